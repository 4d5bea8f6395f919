// Tree, a page's stacking order: an ordered forest of branches (groups) and leaves carrying item numbers.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/types/TreeManipulation.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace JXV::Kinetra {

// A page's stacking order: an ordered forest whose elements carry the numbers of the page's items.
// A group is a branch, every other item a leaf; an element's pre-order position is its stacking
// position. The templates are instantiated for int only.

template <class T>
class TreeParentElementBase;

// Any element of a tree.
template <class T>
class TreeValueElementBase
{
public:
    virtual ~TreeValueElementBase() = default;

    // A leaf equals a leaf of the same value; a branch a branch of the same value whose children
    // are equal in order. A leaf never equals a branch.
    virtual bool equals(const TreeValueElementBase<T>& other) const = 0;
    // True when this element or one below it holds `searched`; otherwise `counter` has advanced by
    // the number of elements passed in pre-order.
    virtual bool findIndex(T searched, std::int32_t& counter) const = 0;
    // Moves the first element below this one that the manipulation names; a leaf has none.
    virtual bool applyManipulation(const TreeManipulation<T>& manipulation) = 0;
    // An equal element that shares nothing with this one.
    virtual std::shared_ptr<TreeValueElementBase<T>> clone() const = 0;
    // The element's list of children, none for a leaf: a cheaper kind test than a cast across the
    // virtual bases.
    virtual const TreeParentElementBase<T>* childList() const = 0;

    T value{};

protected:
    TreeValueElementBase() = default;
    explicit TreeValueElementBase(T elementValue) : value(elementValue) {}
    TreeValueElementBase(const TreeValueElementBase&) = default;
    TreeValueElementBase& operator=(const TreeValueElementBase&) = default;
};

// An ordered list of elements: the top level of a tree or a branch's children.
template <class T>
class TreeParentElementBase
{
public:
    using Element = std::shared_ptr<TreeValueElementBase<T>>;

    TreeParentElementBase() = default;
    // Adopts the elements given.
    explicit TreeParentElementBase(std::vector<Element> elements) : children(std::move(elements)) {}
    // A copy holds copies of the elements, so moving elements in one copy leaves the others alone.
    TreeParentElementBase(const TreeParentElementBase& other);
    TreeParentElementBase& operator=(const TreeParentElementBase& other);
    TreeParentElementBase(TreeParentElementBase&&) noexcept = default;
    TreeParentElementBase& operator=(TreeParentElementBase&&) noexcept = default;
    ~TreeParentElementBase() = default;

    // Moves the first element in pre-order whose value the manipulation names, within the list
    // that holds it; false when no element has that value.
    bool applyTreeManipulation(const TreeManipulation<T>& manipulation);
    // Moves `child` (found by identity) within this list. A list of fewer than two elements is left
    // alone; otherwise a child that is not in it fails with "Child must be part of the vector!".
    void performTreeManipulation(const Element& child, TreeManipulationType type);

    std::vector<Element> children;
};

// The root of a stacking order: no value of its own, its children are the top-level elements.
template <class T>
class Tree : public virtual TreeParentElementBase<T>
{
public:
    Tree() = default;
    explicit Tree(std::vector<typename TreeParentElementBase<T>::Element> elements)
        : TreeParentElementBase<T>(std::move(elements))
    {
    }
    Tree(const Tree&) = default;
    Tree(Tree&&) noexcept = default;
    Tree& operator=(const Tree&) = default;
    // Spelled out: the defaulted one could move the shared base twice under virtual inheritance.
    Tree& operator=(Tree&& other) noexcept
    {
        TreeParentElementBase<T>::operator=(std::move(other));
        m_positions = std::move(other.m_positions);
        return *this;
    }

    // The number of elements before the first one holding `searched`, in pre-order; none when no
    // element holds it. Every item's z is looked up in its page's tree each step, so the positions
    // are indexed on the first lookup and kept until the tree changes through its own functions
    // (copies share the index: they are equal).
    std::optional<std::int32_t> preOrderIndex(T searched) const;

    // As the base's, keeping the index of positions current.
    bool applyTreeManipulation(const TreeManipulation<T>& manipulation);
    void performTreeManipulation(const typename TreeParentElementBase<T>::Element& child, TreeManipulationType type);
    // For code that edits `children` or an element's value directly after a lookup.
    void positionsChanged() { m_positions.reset(); }

    // Same number of top-level elements, equal element by element.
    friend bool operator==(const Tree& left, const Tree& right) { return left.equalsTree(right); }

private:
    bool equalsTree(const Tree& other) const;

    // Each value's first pre-order position; null until the first lookup.
    mutable std::shared_ptr<const std::unordered_map<T, std::int32_t>> m_positions;
};

// An element with children, possibly none.
template <class T>
class TreeBranch : public virtual TreeValueElementBase<T>, public virtual TreeParentElementBase<T>
{
public:
    TreeBranch() = default;
    explicit TreeBranch(T branchValue, std::vector<typename TreeParentElementBase<T>::Element> elements = {})
        : TreeValueElementBase<T>(branchValue)
        , TreeParentElementBase<T>(std::move(elements))
    {
    }
    // Copies own copies of the children (see clone). Elements are held by pointer and never assigned.
    TreeBranch(const TreeBranch&) = default;
    TreeBranch& operator=(const TreeBranch&) = delete;

    bool equals(const TreeValueElementBase<T>& other) const override;
    bool findIndex(T searched, std::int32_t& counter) const override;
    bool applyManipulation(const TreeManipulation<T>& manipulation) override;
    std::shared_ptr<TreeValueElementBase<T>> clone() const override;
    const TreeParentElementBase<T>* childList() const override { return this; }
};

// An element without children.
template <class T>
class TreeLeaf : public virtual TreeValueElementBase<T>
{
public:
    TreeLeaf() = default;
    explicit TreeLeaf(T leafValue) : TreeValueElementBase<T>(leafValue) {}
    TreeLeaf(const TreeLeaf&) = default;
    TreeLeaf& operator=(const TreeLeaf&) = delete;

    bool equals(const TreeValueElementBase<T>& other) const override;
    bool findIndex(T searched, std::int32_t& counter) const override;
    bool applyManipulation(const TreeManipulation<T>& manipulation) override;
    std::shared_ptr<TreeValueElementBase<T>> clone() const override;
    const TreeParentElementBase<T>* childList() const override { return nullptr; }
};

extern template class JXV_KINETRA_EXPORT TreeParentElementBase<int>;
extern template class JXV_KINETRA_EXPORT Tree<int>;
extern template class JXV_KINETRA_EXPORT TreeBranch<int>;
extern template class JXV_KINETRA_EXPORT TreeLeaf<int>;

// Branches nest at most this deep when a tree is read; deeper input is refused.
inline constexpr int TreeMaxReadDepth = 256;

// An array of the top-level elements; a leaf is its value, a branch {"v": value, "c": [children]}
// with "c" only when it has children. An empty tree is null.
JXV_KINETRA_EXPORT void to_json(Json& json, const Tree<int>& tree);
// Null or an array, anything else fails with type error 302. A branch needs "v"; a leaf is an
// integer (a float cut toward zero, a boolean 1 or 0). Nesting deeper than TreeMaxReadDepth fails.
// Nothing is stored unless the whole tree reads.
JXV_KINETRA_EXPORT void from_json(const Json& json, Tree<int>& tree);

} // namespace JXV::Kinetra
