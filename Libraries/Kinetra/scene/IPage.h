// IPage, one page of the scene: its top-level items, bounds, thumbnail and the nodes reset with it.
#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/Json.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/ISceneEvent.h>
#include <Kinetra/scene/InvalidItemPathException.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::Kinetra {

class IItem;
class Rectangle;
template <class T>
class Tree;

// One page of the scene: its top-level items, bounds, thumbnail and the nodes reset with it.
class IPage
{
public:
    virtual ~IPage() = default;

    virtual std::size_t pageNo() const = 0;
    // Appends a top-level item; one held elsewhere (by another page or an item) is taken off there
    // first, so adding moves it. An item not made by Item::create is refused.
    virtual void addItem(const std::shared_ptr<IItem>& item) = 0;
    // Takes a top-level item off the page; it is then held by no page or item. False when it is not one.
    virtual bool removeItem(const std::shared_ptr<IItem>& item) = 0;
    // The item at the path, which starts with the item's index on this page.
    virtual std::shared_ptr<IItem> item(ItemPath path) const = 0;
    // The list itself, to read: it changes only through addItem and removeItem.
    virtual const std::vector<std::shared_ptr<IItem>>& items() = 0;
    virtual std::vector<std::shared_ptr<const IItem>> items() const = 0;
    virtual Rectangle bounds() const = 0;
    virtual void setBounds(const Rectangle& bounds) = 0;
    // The items as a tree whose values are their flattened indices; computed on every call.
    virtual Tree<int> zTree() const = 0;
    virtual std::size_t itemIdxInFlattenedPage(const std::shared_ptr<const IItem>& item) const = 0;
    virtual std::size_t thumbnailContentIndex() const = 0;
    virtual void setThumbnailContentIndex(std::size_t index) = 0;
    virtual const std::vector<std::shared_ptr<INode>>& nodesForReset() const = 0;
    virtual void setNodesForReset(const std::vector<std::shared_ptr<INode>>& nodes) = 0;
    virtual void sync(SceneEventList& events) = 0;
};

// "bounds", "thumbnailContentIndex", "nodesForPageReset" (sorted distinct persistent IDs, only when
// there are any) and "items" (always).
JXV_KINETRA_EXPORT void to_json(Json& json, const IPage& page);

} // namespace JXV::Kinetra
