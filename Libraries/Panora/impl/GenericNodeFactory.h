#pragma once

#include <Panora/AbstractNodeFactory.h>
#include <Panora/PanoraExport.h>

#include <Core/IRegisteredObject.h>

#include <QString>

#include <map>
#include <memory>

namespace JXV::worksheet::view {

// "GENERIC_VIEW_NODE_FACTORY": answers for every type name through the type-specific factory that
// the creator registered for the name makes on first demand. Its supported types are the names
// registered when it was built; creators added later are still used.
class JXV_PANORA_EXPORT GenericNodeFactory : public AbstractNodeFactory, public AbstractRegisteredObject
{
public:
    explicit GenericNodeFactory(std::shared_ptr<IObjectRegistry> registry);
    ~GenericNodeFactory() override;

    // The factory serving the name; empty when no creator makes one.
    std::shared_ptr<INodeFactory> getFactory(const QString& name) const;

    QObject* createLegacyNode(std::shared_ptr<model::INode> node) const override;
    QObject* createLegacyNode(QString type) const override;
    const QMetaObject* getMetaObject(QString type) const override;
    std::shared_ptr<INode> createNode(std::shared_ptr<model::IEditableNode> node) const override;
    // Empty without asking for the model node factory when no factory serves the type.
    std::shared_ptr<INode> createNode(const QString& type) const override;

private:
    std::weak_ptr<IObjectRegistry> m_objectRegistry;
    mutable std::map<QString, std::shared_ptr<INodeFactory>> m_factories;
};

} // namespace JXV::worksheet::view
