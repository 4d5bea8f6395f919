// INodeFactory, which makes view nodes by model type id or legacy class name.
#pragma once

#include <Panora/INode.h>

#include <QString>

#include <memory>
#include <vector>

class QObject;
struct QMetaObject;

namespace JXV::worksheet::view {

// Makes view nodes by type name: the model node type ids and, for the legacy archive, the class
// names of the legacy format.
class INodeFactory
{
public:
    virtual ~INodeFactory() = default;

    // Exact, case-sensitive.
    virtual bool supportsType(QString type) const = 0;
    virtual const std::vector<QString>& supportedTypes() const = 0;
    // A new legacy object for the node's type, owned by the caller; null when none.
    virtual QObject* createLegacyNode(std::shared_ptr<model::INode> node) const = 0;
    virtual QObject* createLegacyNode(QString type) const = 0;
    // The Qt class description of the legacy class the name stands for; null when none.
    virtual const QMetaObject* getMetaObject(QString type) const = 0;
    // A view node bound to the given model node; empty when none.
    virtual std::shared_ptr<INode> createNode(std::shared_ptr<model::IEditableNode> node) const = 0;
    // A view node for a new model node of the type; empty when none.
    virtual std::shared_ptr<INode> createNode(const QString& type) const = 0;
};

} // namespace JXV::worksheet::view
