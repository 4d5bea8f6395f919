// IItem, an item of the scene with its properties and the graph nodes that drive them.
#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/Json.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/ISceneEvent.h>
#include <Kinetra/scene/InvalidItemPathException.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra {

class IBehavior;
class IPage;
class Rectangle;
struct Mat44;
template <class T>
class TreeParentElementBase;

// Items nest at most this many levels below their page: every walk over an item's descendants
// (sync, stacking order, export) goes one call deeper per level.
inline constexpr std::size_t ItemMaxNesting = 1000;

// The output of a graph node that drives one item property. The graph owns the node.
struct NodeReference
{
    std::weak_ptr<const INode> node;
    SlotPath slotPath;
};

// One worksheet element as the behaviour engine sees it: placement, bounds, visibility, drawing
// order, image and behaviours, nested under a page or another item.
class IItem
{
public:
    // The item values a node output can drive, in the order sync visits them.
    enum class Property : int
    {
        RelBounds = 0,
        RelTrafo = 1,
        VisibilityFlag = 2,
        Z = 3,
    };

    // A reference with its node locked: an empty node when the node is gone.
    struct ReferencedSlot
    {
        std::shared_ptr<const INode> node;
        SlotPath slotPath;
    };

    virtual ~IItem() = default;

    virtual const std::optional<std::string>& name() const = 0;
    // The descendant at the path, relative to this item.
    virtual std::shared_ptr<IItem> item(ItemPath path) const = 0;
    // Empty when created under a page or when the parent is gone.
    virtual std::shared_ptr<IItem> parentItem() = 0;
    virtual std::shared_ptr<const IItem> parentItem() const = 0;
    // Empty when created under an item or when the page is gone.
    virtual std::shared_ptr<IPage> parentPage() = 0;
    virtual std::shared_ptr<const IPage> parentPage() const = 0;
    // The page at the top of the item's ancestry.
    virtual std::shared_ptr<const IPage> page() const = 0;
    // Appends child. An item has one parent: a child held elsewhere (by a page or another item) is
    // taken off there first, so adding moves it. Refused, changing nothing: an item this one lies below
    // or this item itself, a tree that would nest past ItemMaxNesting, an item not made by Item::create.
    virtual void addChild(const std::shared_ptr<IItem>& child) = 0;
    // Takes child off this item's list; it is then held by no page or item. False when it is not a child.
    virtual bool removeChild(const std::shared_ptr<IItem>& child) = 0;
    // The list itself, to read: it changes only through addChild and removeChild.
    virtual const std::vector<std::shared_ptr<IItem>>& children() = 0;
    virtual std::vector<std::shared_ptr<const IItem>> children() const = 0;
    virtual ItemPath path() const = 0;
    // Position in the page's items listed depth first, parents before children.
    virtual std::size_t idxInFlattenedPage() const = 0;

    // Getters of unset values throw UnsetPropertyAccessException; setters store without comparing.
    virtual Rectangle relBounds() const = 0;
    virtual void setRelBounds(const Rectangle& bounds) = 0;
    virtual Mat44 relTrafo() const = 0;
    virtual void setRelTrafo(const Mat44& trafo) = 0;
    virtual bool visibilityFlag() const = 0;
    virtual void setVisibilityFlag(bool visible) = 0;
    virtual std::size_t imageContentIndex() const = 0;
    virtual void setImageContentIndex(std::size_t index) = 0;
    virtual bool hasImageContentIndex() const = 0;
    // Set only by sync, once a node drives the item's z.
    virtual int zValue() const = 0;

    virtual void addBehavior(const std::shared_ptr<IBehavior>& behavior) = 0;
    virtual const std::vector<std::shared_ptr<IBehavior>>& behaviors() const = 0;
    virtual bool hasBehavior(std::string behaviorId) const = 0;
    virtual void clearBehaviors() = 0;
    virtual void setVariableZValue(bool variable) = 0;
    virtual bool hasVariableZValue() const = 0;

    // Replaces an earlier reference of the same property; the node is held weakly.
    virtual void addNodeReference(Property property, const std::shared_ptr<const INode>& node,
                                  const SlotPath& slotPath) = 0;
    virtual std::optional<ReferencedSlot> nodeReference(Property property) const = 0;

    // Reads the driving nodes' outputs into the item, appending an event per change, then syncs the
    // children.
    virtual void sync(SceneEventList& events) = 0;
    // Adds this item and its descendants below parent, numbered in flattened order from counter.
    virtual void buildZTree(TreeParentElementBase<int>& parent, int& counter) const = 0;
    // True when target is this item or below it; otherwise index has counted this whole subtree.
    virtual bool findIndexInFlattenedPage(const std::shared_ptr<const IItem>& target, std::size_t& index) const = 0;
};

// The item's entry in the interactive document: driven properties as "<persistent ID>:<slot path>"
// references, the others as values, then "imageContentIndex" and "items" when present.
JXV_KINETRA_EXPORT void to_json(Json& json, const IItem& item);

} // namespace JXV::Kinetra
