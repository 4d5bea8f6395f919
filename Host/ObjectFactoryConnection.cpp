#include <Host/ObjectFactoryConnection.h>

#include <Panora/INodeComponentFactory.h>
#include <Panora/INodeFactory.h>
#include <Strata/src/Serialization/ObjectFactory.h>

namespace JXV::Host {

void connectObjectFactory(const IObjectRegistry& registry)
{
    namespace view = worksheet::view;
    CObjectFactory::s_viewNodeFactory = registry.getObjectIfAvailable<view::INodeFactory>("GENERIC_VIEW_NODE_FACTORY");
    CObjectFactory::s_viewNodeComponentFactory =
        registry.getObjectIfAvailable<view::INodeComponentFactory>("GENERIC_VIEW_NODE_COMPONENT_FACTORY");
}

} // namespace JXV::Host
