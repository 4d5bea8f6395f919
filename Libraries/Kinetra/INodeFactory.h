// INodeFactory, which makes a node from its node entry (the object the node JSON writes).
#pragma once

#include <Kinetra/Json.h>

#include <memory>

namespace JXV::Kinetra {

class INode;

// Makes a node from its node entry (the object the node JSON writes).
class INodeFactory
{
public:
    virtual ~INodeFactory() = default;

    virtual std::shared_ptr<INode> createNode(const Json& entry) const = 0;
};

} // namespace JXV::Kinetra
