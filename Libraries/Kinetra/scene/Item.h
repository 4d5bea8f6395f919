// Item, an item of a scene page or a child of another item, numbered by its place.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace JXV::Kinetra {

class JXV_KINETRA_EXPORT Item : public IItem, public std::enable_shared_from_this<Item>
{
public:
    // A top-level item of the page, numbered by the page's current item count.
    static std::shared_ptr<Item> create(const std::shared_ptr<IPage>& page,
                                        const std::optional<std::string>& name = std::nullopt);
    // A child of parent, numbered by its current child count.
    static std::shared_ptr<Item> create(const std::shared_ptr<IItem>& parent,
                                        const std::optional<std::string>& name = std::nullopt);

    const std::optional<std::string>& name() const override;
    std::shared_ptr<IItem> item(ItemPath path) const override;
    std::shared_ptr<IItem> parentItem() override;
    std::shared_ptr<const IItem> parentItem() const override;
    std::shared_ptr<IPage> parentPage() override;
    std::shared_ptr<const IPage> parentPage() const override;
    std::shared_ptr<const IPage> page() const override;
    void addChild(const std::shared_ptr<IItem>& child) override;
    bool removeChild(const std::shared_ptr<IItem>& child) override;
    const std::vector<std::shared_ptr<IItem>>& children() override;
    std::vector<std::shared_ptr<const IItem>> children() const override;
    ItemPath path() const override;
    std::size_t idxInFlattenedPage() const override;

    Rectangle relBounds() const override;
    void setRelBounds(const Rectangle& bounds) override;
    Mat44 relTrafo() const override;
    void setRelTrafo(const Mat44& trafo) override;
    bool visibilityFlag() const override;
    void setVisibilityFlag(bool visible) override;
    std::size_t imageContentIndex() const override;
    void setImageContentIndex(std::size_t index) override;
    bool hasImageContentIndex() const override;
    int zValue() const override;

    void addBehavior(const std::shared_ptr<IBehavior>& behavior) override;
    const std::vector<std::shared_ptr<IBehavior>>& behaviors() const override;
    bool hasBehavior(std::string behaviorId) const override;
    void clearBehaviors() override;
    void setVariableZValue(bool variable) override;
    bool hasVariableZValue() const override;

    void addNodeReference(Property property, const std::shared_ptr<const INode>& node,
                          const SlotPath& slotPath) override;
    std::optional<ReferencedSlot> nodeReference(Property property) const override;

    void sync(SceneEventList& events) override;
    void buildZTree(TreeParentElementBase<int>& parent, int& counter) const override;
    bool findIndexInFlattenedPage(const std::shared_ptr<const IItem>& target, std::size_t& index) const override;
    // Numbers this item and its descendants from next on, in the order findIndexInFlattenedPage
    // counts them.
    void indexInFlattenedPage(std::unordered_map<const IItem*, std::size_t>& index, std::size_t& next) const;
    // The level below its page at which the item lies, 1 for a top-level item and for the top of a
    // tree that no page or item holds.
    std::size_t level() const;

private:
    friend class Page;
    // Each item of the tree with the level it takes when this item is placed at level, or nothing
    // when that is the level it has; throws, changing nothing, when one would lie past the limit.
    using NewLevels = std::vector<std::pair<Item*, std::size_t>>;

    Item(const std::shared_ptr<IPage>& page, ItemPath path, const std::optional<std::string>& name);
    Item(const std::shared_ptr<IItem>& parent, ItemPath path, const std::optional<std::string>& name);

    // The item as one a scene can hold: made by create, so that its parent is always known.
    static Item& sceneItem(IItem* item);
    // Whether item is this one or lies above it.
    bool liesAtOrAbove(const Item& item) const;
    NewLevels levelsIfPlacedAt(std::size_t level);
    static void applyLevels(const NewLevels& levels);
    // Room for one more entry, made before a list changes, growing as the vector itself would.
    static void reserveOneMore(std::vector<std::shared_ptr<IItem>>& list);
    // Takes the item off the page or item that holds it (without renumbering its tree's levels).
    void takeOffHolder();
    // Drops child from the list, telling the page; false when it is not there.
    bool eraseChild(const IItem* child);
    static bool eraseFrom(std::vector<std::shared_ptr<IItem>>& list, const IItem* item);

    // A driving node's output as sync reads it every step: the slot is found once and remembered while
    // it lives, and a node once numbered stays numbered.
    struct DrivingSlot
    {
        NodeReference reference;
        std::weak_ptr<const IOutputSlot> slot;
        // The slot as the OutputSlot<T> of the property's value type.
        const void* typedSlot = nullptr;
        bool numbered = false;
        // The sources generation under which typedSlot was last found alive.
        std::uint64_t generation = 0;
    };

    void syncProperty(Property property, DrivingSlot& driving, SceneEventList& events);
    std::int32_t flattenedIndexAsZ() const;

    // Every step's sync reads these two of every item, so they come first, near the object's start.
    // The references in ascending property order, one entry per property.
    std::vector<std::pair<Property, DrivingSlot>> m_nodeReferences;
    std::vector<std::shared_ptr<IItem>> m_children;
    std::optional<std::string> m_name;
    std::optional<Rectangle> m_relBounds;
    std::optional<Mat44> m_relTrafo;
    std::optional<bool> m_visibilityFlag;
    std::optional<std::int32_t> m_zValue;
    std::optional<std::uint64_t> m_imageContentIndex;
    std::weak_ptr<IItem> m_parentItem;
    std::weak_ptr<IPage> m_parentPage;
    ItemPath m_path;
    std::vector<std::shared_ptr<IBehavior>> m_behaviors;
    bool m_variableZValue = false;
    // Whether the parent named above holds the item in its list: not yet while create adds it, and no
    // longer once it was taken off (the parent is then forgotten).
    bool m_held = false;
    // One more than the levels above it, kept whenever its tree moves.
    std::size_t m_level;
};

} // namespace JXV::Kinetra
