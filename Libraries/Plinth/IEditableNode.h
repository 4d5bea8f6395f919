// IEditableNode, a node that is edited: it also hands out its content-reference collector.
#pragma once

#include <Plinth/IContentRefCollector.h>
#include <Plinth/INode.h>

#include <memory>

namespace JXV::worksheet::model {

// A node that is edited: it also hands out its content-reference collector.
class IEditableNode : public virtual INode
{
public:
    ~IEditableNode() override = default;

    virtual std::shared_ptr<IContentRefCollector> contentRefCollector() const = 0;
};

} // namespace JXV::worksheet::model
