#pragma once

#include <Panora/AbstractNodeComponentFactory.h>
#include <Panora/PanoraExport.h>

#include <Core/IRegisteredObject.h>

#include <map>
#include <memory>
#include <string>

namespace JXV::worksheet::view {

// "GENERIC_VIEW_NODE_COMPONENT_FACTORY": the node-component counterpart of GenericNodeFactory.
class JXV_PANORA_EXPORT GenericNodeComponentFactory : public AbstractNodeComponentFactory, public AbstractRegisteredObject
{
public:
    explicit GenericNodeComponentFactory(std::shared_ptr<IObjectRegistry> registry);
    ~GenericNodeComponentFactory() override;

    // The factory serving the name; empty when no creator makes one.
    std::shared_ptr<INodeComponentFactory> getFactory(const std::string& name) const;

    QObject* createLegacyComponent(std::string type) const override;
    const QMetaObject* getMetaObject(const std::string& type) const override;

private:
    std::weak_ptr<IObjectRegistry> m_objectRegistry;
    mutable std::map<std::string, std::shared_ptr<INodeComponentFactory>> m_factories;
};

} // namespace JXV::worksheet::view
