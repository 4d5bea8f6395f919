/*
 * Copies, reorders, searches, compares and serialises the stacking-order forest. A move request
 * descends by alternating between a list's search and the applyManipulation of its elements, and
 * ends in the list that holds the match, where siblings are swapped or rotated. Position lookups
 * use an index built on demand, which Tree's own move functions and from_json drop whenever the
 * order may have changed. Cloning, comparison and the JSON functions recurse through the same
 * child lists.
 */
#include <Kinetra/types/Tree.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/types/JsonRead.h>

#include <algorithm>
#include <string>

namespace JXV::Kinetra {

template <class T>
TreeParentElementBase<T>::TreeParentElementBase(const TreeParentElementBase& other)
{
    // Cloning a branch runs this constructor again for its own children, so the whole subtree is
    // duplicated. Elements must not be null.
    children.reserve(other.children.size());
    for (const Element& element : other.children)
        children.push_back(element->clone());
}

template <class T>
TreeParentElementBase<T>& TreeParentElementBase<T>::operator=(const TreeParentElementBase& other)
{
    // The full copy exists before the old list is released, so a failed clone changes nothing and
    // `other` may even be a list inside this one's subtree.
    if (this != &other)
        children = TreeParentElementBase(other).children;
    return *this;
}

template <class T>
bool TreeParentElementBase<T>::applyTreeManipulation(const TreeManipulation<T>& manipulation)
{
    for (const Element& child : children)
    {
        // An element is tested before its subtree, so with a repeated value the first in pre-order
        // moves and later ones stay.
        if (child->value == manipulation.element)
        {
            // The list is reordered below: hand over a share that does not alias its slot.
            const Element moved = child;
            performTreeManipulation(moved, manipulation.manipulationType);
            // Leaving at once matters, since the list being looped over was just reordered. True
            // means found, even if the element was already at the end it was sent to.
            return true;
        }
        if (child->applyManipulation(manipulation))
            return true;
    }
    return false;
}

template <class T>
void TreeParentElementBase<T>::performTreeManipulation(const Element& child, TreeManipulationType type)
{
    if (children.size() < 2)
        return;
    const auto position = std::find(children.begin(), children.end(), child);
    if (position == children.end())
        KINETRA_THROW("Child must be part of the vector!");

    const auto last = children.end() - 1;
    switch (type)
    {
    // The end of the list is the top. Moving 2 up in [1, 2, 3] gives [1, 3, 2]; a neighbouring
    // group is passed whole, with all it contains.
    case TreeManipulationType::MoveUp:
        if (position != last)
            std::iter_swap(position, position + 1);
        break;
    case TreeManipulationType::MoveDown:
        if (position != children.begin())
            std::iter_swap(position, position - 1);
        break;
    // Rotating keeps the order of the others: 2 to the top of [1, 2, 3, 4] gives [1, 3, 4, 2].
    case TreeManipulationType::MoveToTop:
        // The elements after it close up; it goes last.
        std::rotate(position, position + 1, children.end());
        break;
    // Likewise 3 to the bottom of [1, 2, 3, 4] gives [3, 1, 2, 4].
    case TreeManipulationType::MoveToBottom:
        // The elements before it move back by one; it goes first.
        std::rotate(children.begin(), position, position + 1);
        break;
    default:
        break;
    }
}

template <class T>
std::optional<std::int32_t> Tree<T>::preOrderIndex(T searched) const
{
    if (!m_positions) {
        // Pre-order without recursion: a stack of the lists entered and the next position in each.
        auto positions = std::make_shared<std::unordered_map<T, std::int32_t>>();
        using List = std::vector<typename TreeParentElementBase<T>::Element>;
        std::vector<std::pair<const List*, std::size_t>> open{{&this->children, 0}};
        std::int32_t counter = 0;
        while (!open.empty()) {
            // These refer into the last stack entry, so neither may be used after the emplace_back
            // below, which can reallocate the stack.
            auto& [list, next] = open.back();
            if (next == list->size()) {
                open.pop_back();
                continue;
            }
            const TreeValueElementBase<T>& element = *(*list)[next++];
            // emplace keeps an existing entry while the counter still advances. For 5, 7 with
            // children 5 and 8, then 9, the index holds 5 at 0, 7 at 1, 8 at 3 and 9 at 4.
            positions->emplace(element.value, counter++);
            if (const TreeParentElementBase<T>* branch = element.childList(); branch && !branch->children.empty())
                open.emplace_back(&branch->children, 0);
        }
        // Stored only once complete, and replaced rather than edited later, because copies of the
        // tree may share it.
        m_positions = std::move(positions);
    }
    const auto found = m_positions->find(searched);
    if (found == m_positions->end())
        return std::nullopt;
    return found->second;
}

template <class T>
bool Tree<T>::applyTreeManipulation(const TreeManipulation<T>& manipulation)
{
    // Needed here as well: the base search calls the base's non-virtual performTreeManipulation,
    // not the one below that resets the index.
    m_positions.reset();
    return TreeParentElementBase<T>::applyTreeManipulation(manipulation);
}

template <class T>
void Tree<T>::performTreeManipulation(const typename TreeParentElementBase<T>::Element& child,
                                      TreeManipulationType type)
{
    m_positions.reset();
    TreeParentElementBase<T>::performTreeManipulation(child, type);
}

namespace {

template <class T>
bool equalElements(const std::vector<std::shared_ptr<TreeValueElementBase<T>>>& left,
                   const std::vector<std::shared_ptr<TreeValueElementBase<T>>>& right)
{
    // With both end iterators given, lists of different length compare unequal instead of being
    // read past the end.
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const auto& a, const auto& b) { return a->equals(*b); });
}

} // namespace

template <class T>
bool Tree<T>::equalsTree(const Tree& other) const
{
    return equalElements(this->children, other.children);
}

template <class T>
bool TreeBranch<T>::equals(const TreeValueElementBase<T>& other) const
{
    const auto* branch = dynamic_cast<const TreeBranch<T>*>(&other);
    return branch && branch->value == this->value && equalElements(this->children, branch->children);
}

template <class T>
bool TreeBranch<T>::findIndex(T searched, std::int32_t& counter) const
{
    if (this->value == searched)
        return true;
    // Counted only after a mismatch, so on success the counter is the number of elements before
    // the match. Searching 8 in branch 7 with children 5 and 8, from 0, ends at 2.
    ++counter;
    for (const auto& child : this->children)
        if (child->findIndex(searched, counter))
            return true;
    return false;
}

template <class T>
bool TreeBranch<T>::applyManipulation(const TreeManipulation<T>& manipulation)
{
    // Only the children are searched; the list holding this branch has already tested its value.
    return this->applyTreeManipulation(manipulation);
}

template <class T>
std::shared_ptr<TreeValueElementBase<T>> TreeBranch<T>::clone() const
{
    return std::make_shared<TreeBranch<T>>(*this);
}

template <class T>
bool TreeLeaf<T>::equals(const TreeValueElementBase<T>& other) const
{
    const auto* leaf = dynamic_cast<const TreeLeaf<T>*>(&other);
    return leaf && leaf->value == this->value;
}

template <class T>
bool TreeLeaf<T>::findIndex(T searched, std::int32_t& counter) const
{
    if (this->value == searched)
        return true;
    ++counter;
    return false;
}

template <class T>
bool TreeLeaf<T>::applyManipulation(const TreeManipulation<T>& /*manipulation*/)
{
    return false;
}

template <class T>
std::shared_ptr<TreeValueElementBase<T>> TreeLeaf<T>::clone() const
{
    return std::make_shared<TreeLeaf<T>>(*this);
}

// The member bodies are visible only here, so another element type needs its own instantiation
// here and a matching extern declaration in the header.
template class TreeParentElementBase<int>;
template class Tree<int>;
template class TreeBranch<int>;
template class TreeLeaf<int>;

// JSON

namespace {

using Element = TreeParentElementBase<int>::Element;

Json elementsToJson(const std::vector<Element>& elements)
{
    Json array(Json::value_t::array);
    auto& items = array.get_ref<Json::array_t&>();
    items.reserve(elements.size());
    for (const Element& element : elements)
    {
        const TreeParentElementBase<int>* branch = element->childList();
        if (!branch)
        {
            items.emplace_back(element->value);
            continue;
        }
        // A branch stays an object even without children, {"v": 2}, which is what tells it from
        // the leaf 2 on reading.
        auto& members = items.emplace_back(Json::value_t::object).get_ref<Json::object_t&>();
        members.reserve(2);
        members.emplace("v", element->value);
        if (!branch->children.empty())
            members.emplace("c", elementsToJson(branch->children));
    }
    return array;
}

// `level` is the nesting level of the list: 1 for the top level, 2 for a top-level branch's children.
std::vector<Element> elementsFromJson(const Json& array, int level)
{
    std::vector<Element> elements;
    // Tested before the depth, so an empty list one level past the limit is still accepted.
    if (array.empty())
        return elements;
    if (level > TreeMaxReadDepth)
        KINETRA_THROW("A tree nests deeper than " + std::to_string(TreeMaxReadDepth) + " levels");
    elements.reserve(array.size());
    for (const Json& item : array)
    {
        if (!item.is_object())
        {
            elements.push_back(std::make_shared<TreeLeaf<int>>(readJsonInt(item)));
            continue;
        }
        auto branch = std::make_shared<TreeBranch<int>>(readJsonInt(readJsonKey(item, "v"), "v"));
        // A missing, null or empty "c" all give a branch without children.
        const Json* children = findJsonKey(item, "c");
        if (children && !children->is_null())
            branch->children = elementsFromJson(requireJsonArray(*children), level + 1);
        elements.push_back(std::move(branch));
    }
    return elements;
}

} // namespace

void to_json(Json& json, const Tree<int>& tree)
{
    json = tree.children.empty() ? Json(nullptr) : elementsToJson(tree.children);
}

void from_json(const Json& json, Tree<int>& tree)
{
    if (json.is_null())
    {
        tree.children.clear();
        tree.positionsChanged();
        return;
    }
    // The new list is complete before it is assigned, so failing input leaves both the old
    // elements and their index valid.
    tree.children = elementsFromJson(requireJsonArray(json), 1);
    tree.positionsChanged();
}

} // namespace JXV::Kinetra
