// HierarchyElement, which holds a node's hierarchy, the only lasting shared reference to it in the model.
#pragma once

#include <Core/IHierarchyElement.h>

#include <memory>

namespace JXV {

// Holds the node's hierarchy, the only lasting shared reference to it in the model.
// A hierarchy belongs to one node: a copy starts without one, and assignment keeps the target's.
template <class Node>
class HierarchyElement : public virtual IHierarchyElement<Node>
{
public:
    HierarchyElement() = default;
    HierarchyElement(const HierarchyElement&) : HierarchyElement() {}
    HierarchyElement& operator=(const HierarchyElement&) { return *this; }
    ~HierarchyElement() override = default;

    std::shared_ptr<IHierarchy<Node>> hierarchy() const override { return m_hierarchy; }
    std::shared_ptr<IHierarchy<Node>> hierarchy() override { return m_hierarchy; }
    void setHierarchy(const std::shared_ptr<IHierarchy<Node>>& hierarchy) override { m_hierarchy = hierarchy; }

private:
    std::shared_ptr<IHierarchy<Node>> m_hierarchy;
};

} // namespace JXV
