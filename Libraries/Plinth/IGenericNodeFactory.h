// IGenericNodeFactory ("GENERIC_MODEL_NODE_FACTORY"), which makes nodes of every registered type id.
#pragma once

#include <Plinth/INodeFactory.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::worksheet::model {

// Makes nodes of every type id registered with the node factory registry
// ("GENERIC_MODEL_NODE_FACTORY").
class IGenericNodeFactory : public virtual INodeFactory, public virtual IRegisteredObject
{
public:
    ~IGenericNodeFactory() override = default;

    // The node of the factory registered for the type id, or createDefaultNode() without one.
    std::shared_ptr<INode> createNode(QString type) const override = 0;
    // A new, completed undefined node.
    virtual std::shared_ptr<INode> createDefaultNode() const = 0;
};

} // namespace JXV::worksheet::model
