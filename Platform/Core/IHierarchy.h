// IHierarchy, a node's place in a tree: its owner, parent, root and ordered children, which it keeps alive.
#pragma once

#include <Core/Signals/Signal.h>
#include <Core/Signals/ValuesChangedSignal.h>

#include <nod/nod.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace JXV {

// A node's place in a tree: its owner, parent, root and ordered children, which it keeps
// alive. Node is any class whose hierarchy() returns its IHierarchy<Node> (IHierarchyElement).
template <class Node>
class IHierarchy
{
public:
    using NodePtr = std::shared_ptr<Node>;
    using NodeList = std::vector<NodePtr>;
    using NodeSignal = Signals::ValuesChangedSignal<NodePtr>;
    using ChildAddedSlot = std::function<void(const NodePtr& child, std::size_t index, bool replace)>;
    using ChildMovedSlot = std::function<void(const NodePtr& child, std::size_t index)>;
    using ChildRemovedSlot = std::function<void(const NodePtr& child, bool replace)>;
    using ChildReplacedSlot = std::function<void(const NodePtr& oldChild, const NodePtr& newChild)>;
    using DescendantsAddedSlot = std::function<void(const NodeList& descendants)>;

    virtual ~IHierarchy() = default;

    // Empty once the owner is gone.
    virtual NodePtr owner() const = 0;
    virtual void setParent(const NodePtr& parent) = 0;
    virtual void resetParent() = 0;
    virtual NodePtr parent() const = 0;
    // Carries the new parent.
    virtual const NodeSignal& parentChangedSignal() const = 0;
    // Emitted when the parent of this node or of any ancestor changes.
    virtual const Signals::Signal<>& ancestryChangedSignal() const = 0;
    // The topmost ancestor; the owner itself when there is no parent.
    virtual NodePtr root() const = 0;
    // Carries the new root.
    virtual const NodeSignal& rootChangedSignal() const = 0;

    virtual bool hasChild(const NodePtr& node, bool recursive = false) const = 0;
    // Throws BaseException for an index not less than childCount().
    virtual NodePtr child(std::size_t index) const = 0;
    // -1 when node is not a child.
    virtual std::int32_t childIndex(const NodePtr& node) const = 0;
    virtual std::size_t childCount() const = 0;
    // Appends every descendant, depth first in pre-order.
    virtual void collectDescendants(NodeList& list) const = 0;
    // Children named in order come first, in that order; the others follow as they were.
    virtual void reorderChildren(const NodeList& order) = 0;

    virtual void appendChild(const NodePtr& node) = 0;
    // Takes node from its previous parent; an index past the end appends.
    virtual void insertChild(const NodePtr& node, std::size_t index) = 0;
    virtual void moveChild(const NodePtr& node, std::size_t index) = 0;
    // A node that is not a child is ignored.
    virtual void removeChild(const NodePtr& node) = 0;
    virtual void removeChildAt(std::size_t index) = 0;
    virtual void removeAllChildren() = 0;
    virtual void replaceChild(const NodePtr& oldNode, const NodePtr& newNode) = 0;

    virtual nod::connection connectChildAdded(const ChildAddedSlot& slot) const = 0;
    virtual nod::connection connectChildMoved(const ChildMovedSlot& slot) const = 0;
    virtual nod::connection connectChildRemoved(const ChildRemovedSlot& slot) const = 0;
    virtual nod::connection connectChildReplaced(const ChildReplacedSlot& slot) const = 0;
    // Reports descendants added here and climbs to the root.
    virtual void notifyDescendantsAdded(const NodeList& descendants) = 0;
    virtual nod::connection connectDescendantsAdded(const DescendantsAddedSlot& slot) const = 0;
};

} // namespace JXV
