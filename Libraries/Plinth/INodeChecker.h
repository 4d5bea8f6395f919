// INodeChecker, a predicate over one model node.
#pragma once

#include <Plinth/INode.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model {

// A predicate over one model node. Checkers are immutable and keep nothing of the nodes they test.
class INodeChecker
{
public:
    virtual ~INodeChecker() = default;

    virtual bool check(const std::shared_ptr<INode>& node) const = 0;
};

using NodeCheckerList = std::vector<std::shared_ptr<INodeChecker>>;

} // namespace JXV::worksheet::model
