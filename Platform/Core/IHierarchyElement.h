// IHierarchyElement, how a node reaches its hierarchy.
#pragma once

#include <Core/IHierarchy.h>

#include <memory>

namespace JXV {

// How a node reaches its hierarchy.
template <class Node>
class IHierarchyElement
{
public:
    virtual ~IHierarchyElement() = default;

    // Both give the same pointer; empty until a hierarchy is set.
    virtual std::shared_ptr<IHierarchy<Node>> hierarchy() const = 0;
    virtual std::shared_ptr<IHierarchy<Node>> hierarchy() = 0;
    virtual void setHierarchy(const std::shared_ptr<IHierarchy<Node>>& hierarchy) = 0;
};

} // namespace JXV
