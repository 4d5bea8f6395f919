#include <Kinetra/types/Tree.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/types/JsonRead.h>

#include <algorithm>
#include <string>

namespace JXV::Kinetra {

template <class T>
TreeParentElementBase<T>::TreeParentElementBase(const TreeParentElementBase& other)
{
    children.reserve(other.children.size());
    for (const Element& element : other.children)
        children.push_back(element->clone());
}

template <class T>
TreeParentElementBase<T>& TreeParentElementBase<T>::operator=(const TreeParentElementBase& other)
{
    if (this != &other)
        children = TreeParentElementBase(other).children;
    return *this;
}

template <class T>
bool TreeParentElementBase<T>::applyTreeManipulation(const TreeManipulation<T>& manipulation)
{
    for (const Element& child : children)
    {
        if (child->value == manipulation.element)
        {
            // The list is reordered below: hand over a share that does not alias its slot.
            const Element moved = child;
            performTreeManipulation(moved, manipulation.manipulationType);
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
    case TreeManipulationType::MoveUp:
        if (position != last)
            std::iter_swap(position, position + 1);
        break;
    case TreeManipulationType::MoveDown:
        if (position != children.begin())
            std::iter_swap(position, position - 1);
        break;
    case TreeManipulationType::MoveToTop:
        // The elements after it close up; it goes last.
        std::rotate(position, position + 1, children.end());
        break;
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
    std::int32_t counter = 0;
    for (const auto& element : this->children)
        if (element->findIndex(searched, counter))
            return counter;
    return std::nullopt;
}

namespace {

template <class T>
bool equalElements(const std::vector<std::shared_ptr<TreeValueElementBase<T>>>& left,
                   const std::vector<std::shared_ptr<TreeValueElementBase<T>>>& right)
{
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
    ++counter;
    for (const auto& child : this->children)
        if (child->findIndex(searched, counter))
            return true;
    return false;
}

template <class T>
bool TreeBranch<T>::applyManipulation(const TreeManipulation<T>& manipulation)
{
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

template class TreeParentElementBase<int>;
template class Tree<int>;
template class TreeBranch<int>;
template class TreeLeaf<int>;

// JSON

namespace {

using Element = TreeParentElementBase<int>::Element;

Json elementsToJson(const std::vector<Element>& elements)
{
    Json array = Json::array();
    for (const Element& element : elements)
    {
        const auto* branch = dynamic_cast<const TreeBranch<int>*>(element.get());
        if (!branch)
        {
            array.push_back(element->value);
            continue;
        }
        Json object = Json::object();
        object["v"] = branch->value;
        if (!branch->children.empty())
            object["c"] = elementsToJson(branch->children);
        array.push_back(std::move(object));
    }
    return array;
}

// `level` is the nesting level of the list: 1 for the top level, 2 for a top-level branch's children.
std::vector<Element> elementsFromJson(const Json& array, int level)
{
    std::vector<Element> elements;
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
        auto branch = std::make_shared<TreeBranch<int>>(readJsonInt(item.at("v")));
        const auto children = item.find("c");
        if (children != item.end() && !children->is_null())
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
        return;
    }
    tree.children = elementsFromJson(requireJsonArray(json), 1);
}

} // namespace JXV::Kinetra
