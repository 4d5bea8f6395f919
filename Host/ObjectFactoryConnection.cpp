/*
 * Looks up the generic view factories by id and stores them in static members of CObjectFactory.
 * The members are shared by the whole process, so a later call replaces what an earlier one
 * stored, and an id without a registered object clears its member.
 */
#include <Host/ObjectFactoryConnection.h>

#include <Drillpane/IDrillforgeFactory.h>
#include <Panora/INodeComponentFactory.h>
#include <Panora/INodeFactory.h>
#include <Strata/ObjectFactory.h>

namespace JXV::Host {

void connectObjectFactory(const IObjectRegistry& registry)
{
    namespace view = worksheet::view;
    CObjectFactory::s_viewNodeFactory = registry.getObjectIfAvailable<view::INodeFactory>("GENERIC_VIEW_NODE_FACTORY");
    CObjectFactory::s_viewNodeComponentFactory =
        registry.getObjectIfAvailable<view::INodeComponentFactory>("GENERIC_VIEW_NODE_COMPONENT_FACTORY");
    CObjectFactory::s_generatorFactory =
        registry.getObjectIfAvailable<drillforge::view::IDrillforgeFactory>("GENERIC_EXERCISE_GENERATOR_FACTORY");
}

} // namespace JXV::Host
