#include <Kinetra/scene/Item.h>

#include <Kinetra/behaviors/IBehavior.h>
#include <Kinetra/impl/SourcesGeneration.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/impl/Utils.h>
#include <Kinetra/scene/IPage.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/scene/UnsetPropertyAccessException.h>
#include <Kinetra/scene/Page.h>
#include <Kinetra/types/Tree.h>

#include <algorithm>
#include <limits>

namespace JXV::Kinetra {

namespace {

// The value the referenced output holds now; none while the node is gone or the slot is empty.
// A missing slot or one of another type fails like the typed lookup of the node's own code. The
// slot found is remembered while it lives, so a step reads it without a search or a string built.
template <class T, class Driving>
std::optional<T> referencedValue(Driving& driving)
{
    // Every step reads every reference: a numbered node's remembered slot is read while no node or
    // slot ended since it was found, without asking the node or the slot whether they live.
    const std::uint64_t generation = SourcesGeneration::current();
    if (driving.typedSlot && driving.generation == generation)
        return static_cast<const OutputSlot<T>*>(driving.typedSlot)->value();
    // A node the export cannot number is as good as gone: the document could not name it either.
    // Numbers are only ever set, so a node once numbered need not be asked again.
    const std::shared_ptr<const INode> node = driving.reference.node.lock();
    if (!node)
        return std::nullopt;
    if (!driving.numbered)
    {
        driving.numbered = node->persistentID().has_value();
        if (!driving.numbered)
            return std::nullopt;
    }
    if (!driving.typedSlot || driving.slot.expired())
    {
        const std::shared_ptr<const IOutputSlot> found = node->outputSlot(driving.reference.slotPath);
        const auto slot = detail::typedSlot<const OutputSlot<T>>(
            found, "OutputSlot '" + detail::joinedSlotPath(driving.reference.slotPath), "outputSlot");
        // A slot the node does not keep (made for this one call) is not remembered.
        if (found.use_count() <= 2)
            return slot->value();
        driving.slot = found;
        driving.typedSlot = slot.get();
    }
    driving.generation = generation;
    return static_cast<const OutputSlot<T>*>(driving.typedSlot)->value();
}

// Stores the referenced value when it differs from the stored one, number by number, and reports
// the change. A value never set counts as changed, from the zero rectangle or the identity placement.
template <class Event, class T, class Driving>
void syncValue(std::optional<T>& stored, Driving& driving, SceneEventList& events)
{
    const std::optional<T> value = referencedValue<T>(driving);
    if (!value || (stored && *stored == *value))
        return;
    const T previous = stored.value_or(T());
    stored = *value;
    events.push_back(std::make_shared<Event>(previous, *value));
}

const char* drivenPropertyName(IItem::Property property)
{
    switch (property)
    {
    case IItem::Property::RelBounds:
        return "relBounds";
    case IItem::Property::RelTrafo:
        return "relTrafo";
    case IItem::Property::VisibilityFlag:
        return "visibilityFlag";
    case IItem::Property::Z:
        return "z";
    }
    return "unknown";
}

[[noreturn]] void refuseNesting()
{
    KINETRA_THROW("Items nest at most " + std::to_string(ItemMaxNesting) + " levels deep");
}

// The level below its page at which an item lies, 1 for a top-level item. An item of another kind
// tells it only by its path, which holds the page index and one index per level.
std::size_t levelOf(const IItem& item)
{
    if (const auto* own = dynamic_cast<const Item*>(&item))
        return own->level();
    return item.path().size() - 1;
}

// The page at the end of the item's parent chain when it is of this kind: a page of another kind
// looks after itself, and an item whose chain is broken is reached by no page.
std::shared_ptr<Page> ownPageOf(IItem& item)
{
    std::shared_ptr<IItem> parent;
    IItem* at = &item;
    for (;;)
    {
        if (const auto page = at->parentPage())
            return std::dynamic_pointer_cast<Page>(page);
        parent = at->parentItem();
        if (!parent)
            return nullptr;
        at = parent.get();
    }
}

// Tells that page that the item may change in sync.
void notePageOfItemToSync(IItem& item)
{
    if (const auto page = ownPageOf(item))
        page->noteItemToSync();
}

} // namespace

std::shared_ptr<Item> Item::create(const std::shared_ptr<IPage>& page, const std::optional<std::string>& name)
{
    if (!page)
        KINETRA_THROW("Either page or parent item must always be set");
    std::shared_ptr<Item> item(new Item(page, ItemPath{page->pageNo(), page->items().size()}, name));
    page->addItem(item);
    return item;
}

std::shared_ptr<Item> Item::create(const std::shared_ptr<IItem>& parent, const std::optional<std::string>& name)
{
    if (!parent)
        KINETRA_THROW("Either page or parent item must always be set");
    if (levelOf(*parent) >= ItemMaxNesting)
        refuseNesting();
    ItemPath path = parent->path();
    path.push_back(parent->children().size());
    std::shared_ptr<Item> item(new Item(parent, std::move(path), name));
    parent->addChild(item);
    return item;
}

Item::Item(const std::shared_ptr<IPage>& page, ItemPath path, const std::optional<std::string>& name)
    : m_name(name), m_parentPage(page), m_path(std::move(path)), m_level(1)
{
}

Item::Item(const std::shared_ptr<IItem>& parent, ItemPath path, const std::optional<std::string>& name)
    : m_name(name), m_parentItem(parent), m_path(std::move(path)), m_level(levelOf(*parent) + 1)
{
}

std::size_t Item::level() const
{
    return m_level;
}

const std::optional<std::string>& Item::name() const
{
    return m_name;
}

// A loop, not a call per level: a caller's path may be far longer than any tree is deep.
std::shared_ptr<IItem> Item::item(ItemPath path) const
{
    if (path.empty() || path.front() >= m_children.size())
        KINETRA_THROW_BUILT(InvalidItemPathException(path));
    std::shared_ptr<IItem> found = m_children[path.front()];
    path.pop_front();
    while (!path.empty())
    {
        const std::vector<std::shared_ptr<IItem>>& children = found->children();
        if (path.front() >= children.size())
            KINETRA_THROW_BUILT(InvalidItemPathException(path));
        std::shared_ptr<IItem> child = children[path.front()];
        found = std::move(child);
        path.pop_front();
    }
    return found;
}

std::shared_ptr<IItem> Item::parentItem()
{
    return m_parentItem.lock();
}

std::shared_ptr<const IItem> Item::parentItem() const
{
    return m_parentItem.lock();
}

std::shared_ptr<IPage> Item::parentPage()
{
    return m_parentPage.lock();
}

std::shared_ptr<const IPage> Item::parentPage() const
{
    return m_parentPage.lock();
}

std::shared_ptr<const IPage> Item::page() const
{
    if (auto page = parentPage())
        return page;
    if (const auto parent = parentItem())
        return parent->page();
    KINETRA_THROW("Either page or parent item must always be set");
}

Item& Item::sceneItem(IItem* item)
{
    if (!item)
        KINETRA_THROW("Invalid item");
    // An item of another kind could hold any list, itself included, where no walk could follow it.
    auto* own = dynamic_cast<Item*>(item);
    if (!own)
        KINETRA_THROW("Only items made by Item::create can be placed in a scene");
    return *own;
}

bool Item::liesAtOrAbove(const Item& item) const
{
    for (std::shared_ptr<const IItem> at = shared_from_this(); at; at = at->parentItem())
        if (at.get() == static_cast<const IItem*>(&item))
            return true;
    return false;
}

// One walk over the tree, only when it moves to another level: a new child is made at its level,
// and a tree moved between holders of one level keeps its levels.
Item::NewLevels Item::levelsIfPlacedAt(std::size_t level)
{
    NewLevels levels;
    if (level == m_level)
        return levels;
    NewLevels pending{{this, level}};
    while (!pending.empty())
    {
        const auto [item, at] = pending.back();
        pending.pop_back();
        if (at > ItemMaxNesting)
            refuseNesting();
        levels.emplace_back(item, at);
        // Lists hold only items of this kind: addChild lets no other in.
        for (const auto& child : item->m_children)
            pending.emplace_back(static_cast<Item*>(child.get()), at + 1);
    }
    return levels;
}

// Made before anything changes, so that the append cannot fail after it.
void Item::reserveOneMore(std::vector<std::shared_ptr<IItem>>& list)
{
    if (list.size() == list.capacity())
        list.reserve(std::max<std::size_t>(4, 2 * list.size()));
}

void Item::applyLevels(const NewLevels& levels)
{
    for (const auto& [item, level] : levels)
        item->m_level = level;
}

void Item::takeOffHolder()
{
    if (!m_held)
        return;
    if (const auto parent = m_parentItem.lock())
    {
        if (auto* own = dynamic_cast<Item*>(parent.get()))
            own->eraseChild(this);
        else
            parent->removeChild(shared_from_this());
    }
    else if (const auto page = m_parentPage.lock())
    {
        if (auto* own = dynamic_cast<Page*>(page.get()))
            own->eraseItem(this);
        else
            page->removeItem(shared_from_this());
    }
    m_parentItem.reset();
    m_parentPage.reset();
    m_held = false;
}

bool Item::eraseFrom(std::vector<std::shared_ptr<IItem>>& list, const IItem* item)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [item](const std::shared_ptr<IItem>& held) { return held.get() == item; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

bool Item::eraseChild(const IItem* child)
{
    if (!eraseFrom(m_children, child))
        return false;
    if (const auto page = ownPageOf(*this))
        page->noteItemsChanged();
    return true;
}

void Item::addChild(const std::shared_ptr<IItem>& child)
{
    // The caller's pointer may be an element of the list the child is taken off.
    const std::shared_ptr<IItem> held = child;
    Item& own = sceneItem(held.get());
    if (liesAtOrAbove(own))
        KINETRA_THROW("Item '" + itemPathText(m_path) + "' cannot hold itself or an item it lies below");
    const NewLevels levels = own.levelsIfPlacedAt(m_level + 1);
    // Made for this item by create: nothing else can have changed in its tree.
    const bool made = !own.m_held && own.m_parentItem.lock().get() == static_cast<IItem*>(this);
    reserveOneMore(m_children);
    own.takeOffHolder();
    own.m_parentItem = weak_from_this();
    own.m_held = true;
    m_children.push_back(held);
    applyLevels(levels);
    const auto page = ownPageOf(*this);
    if (!page)
        return;
    page->noteItemsChanged();
    if (!made)
        page->noteItemToSync();
}

bool Item::removeChild(const std::shared_ptr<IItem>& child)
{
    const std::shared_ptr<IItem> held = child;
    auto* own = dynamic_cast<Item*>(held.get());
    if (!own || !own->m_held || own->m_parentItem.lock().get() != static_cast<IItem*>(this))
        return false;
    // The tree taken off starts again at the first level.
    const NewLevels levels = own->levelsIfPlacedAt(1);
    own->takeOffHolder();
    applyLevels(levels);
    return true;
}

const std::vector<std::shared_ptr<IItem>>& Item::children()
{
    return m_children;
}

std::vector<std::shared_ptr<const IItem>> Item::children() const
{
    return {m_children.begin(), m_children.end()};
}

ItemPath Item::path() const
{
    return m_path;
}

std::size_t Item::idxInFlattenedPage() const
{
    return page()->itemIdxInFlattenedPage(shared_from_this());
}

Rectangle Item::relBounds() const
{
    if (!m_relBounds)
        KINETRA_THROW_BUILT(UnsetPropertyAccessException(UniString("relBounds")));
    return *m_relBounds;
}

void Item::setRelBounds(const Rectangle& bounds)
{
    m_relBounds = bounds;
}

Mat44 Item::relTrafo() const
{
    if (!m_relTrafo)
        KINETRA_THROW_BUILT(UnsetPropertyAccessException(UniString("relTrafo")));
    return *m_relTrafo;
}

void Item::setRelTrafo(const Mat44& trafo)
{
    m_relTrafo = trafo;
}

bool Item::visibilityFlag() const
{
    if (!m_visibilityFlag)
        KINETRA_THROW_BUILT(UnsetPropertyAccessException(UniString("visibilityFlag")));
    return *m_visibilityFlag;
}

void Item::setVisibilityFlag(bool visible)
{
    m_visibilityFlag = visible;
}

std::size_t Item::imageContentIndex() const
{
    if (!m_imageContentIndex)
        KINETRA_THROW_BUILT(UnsetPropertyAccessException(UniString("imageContentIndex")));
    return *m_imageContentIndex;
}

void Item::setImageContentIndex(std::size_t index)
{
    m_imageContentIndex = index;
}

bool Item::hasImageContentIndex() const
{
    return m_imageContentIndex.has_value();
}

int Item::zValue() const
{
    if (!m_zValue)
        KINETRA_THROW_BUILT(UnsetPropertyAccessException(UniString("zValue")));
    return *m_zValue;
}

void Item::addBehavior(const std::shared_ptr<IBehavior>& behavior)
{
    if (!behavior)
        KINETRA_THROW("Invalid behavior");
    m_behaviors.push_back(behavior);
}

const std::vector<std::shared_ptr<IBehavior>>& Item::behaviors() const
{
    return m_behaviors;
}

bool Item::hasBehavior(std::string behaviorId) const
{
    for (const auto& behavior : m_behaviors)
        if (behavior->behaviorId() == behaviorId)
            return true;
    return false;
}

void Item::clearBehaviors()
{
    m_behaviors.clear();
}

void Item::setVariableZValue(bool variable)
{
    m_variableZValue = variable;
}

bool Item::hasVariableZValue() const
{
    return m_variableZValue;
}

namespace {

template <class References>
auto referenceOf(References& references, IItem::Property property)
{
    return std::lower_bound(references.begin(), references.end(), property,
                            [](const auto& entry, IItem::Property wanted) { return entry.first < wanted; });
}

} // namespace

void Item::addNodeReference(Property property, const std::shared_ptr<const INode>& node, const SlotPath& slotPath)
{
    DrivingSlot driving{NodeReference{node, slotPath}, {}, nullptr, false};
    const auto found = referenceOf(m_nodeReferences, property);
    if (found != m_nodeReferences.end() && found->first == property)
        found->second = std::move(driving);
    else
        m_nodeReferences.emplace(found, property, std::move(driving));
    notePageOfItemToSync(*this);
}

std::optional<IItem::ReferencedSlot> Item::nodeReference(Property property) const
{
    const auto found = referenceOf(m_nodeReferences, property);
    if (found == m_nodeReferences.end() || found->first != property)
        return std::nullopt;
    return ReferencedSlot{found->second.reference.node.lock(), found->second.reference.slotPath};
}

void Item::sync(SceneEventList& events)
{
    // The list is ordered by property, so events come as bounds, placement, visibility, z.
    for (auto& [property, driving] : m_nodeReferences)
        syncProperty(property, driving, events);
    for (const auto& child : m_children)
        child->sync(events);
}

// A reference whose node is gone or whose slot holds no value changes nothing.
void Item::syncProperty(Property property, DrivingSlot& driving, SceneEventList& events)
{
    switch (property)
    {
    case Property::RelBounds:
        syncValue<RelBoundsItemEvent>(m_relBounds, driving, events);
        return;
    case Property::RelTrafo:
        syncValue<RelTrafoItemEvent>(m_relTrafo, driving, events);
        return;
    case Property::VisibilityFlag:
        // An unset flag counts as false, so a false value leaves it unset.
        if (const auto visible = referencedValue<bool>(driving))
        {
            const bool previous = m_visibilityFlag.value_or(false);
            if (*visible != previous)
            {
                m_visibilityFlag = *visible;
                events.push_back(std::make_shared<VisibilityFlagItemEvent>(previous, *visible));
            }
        }
        return;
    case Property::Z:
        if (const auto z = referencedValue<int>(driving))
        {
            // The drawing order starts at the item's place in the page.
            if (!m_zValue)
                m_zValue = flattenedIndexAsZ();
            if (*z != *m_zValue)
            {
                const int previous = *m_zValue;
                m_zValue = *z;
                events.push_back(std::make_shared<ZItemEvent>(previous, *z));
            }
        }
        return;
    }
}

std::int32_t Item::flattenedIndexAsZ() const
{
    const std::size_t index = idxInFlattenedPage();
    if (index > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        KINETRA_THROW("The flattened index of item '" + itemPathText(m_path) + "' exceeds the z range");
    return static_cast<std::int32_t>(index);
}

void Item::buildZTree(TreeParentElementBase<int>& parent, int& counter) const
{
    if (m_children.empty())
    {
        parent.children.push_back(std::make_shared<TreeLeaf<int>>(counter++));
        return;
    }
    auto branch = std::make_shared<TreeBranch<int>>(counter++);
    parent.children.push_back(branch);
    for (const auto& child : m_children)
        child->buildZTree(*branch, counter);
}

void Item::indexInFlattenedPage(std::unordered_map<const IItem*, std::size_t>& index, std::size_t& next) const
{
    index.emplace(this, next++);
    for (const auto& child : m_children)
        static_cast<const Item&>(*child).indexInFlattenedPage(index, next);
}

bool Item::findIndexInFlattenedPage(const std::shared_ptr<const IItem>& target, std::size_t& index) const
{
    if (target.get() == static_cast<const IItem*>(this))
        return true;
    ++index;
    for (const auto& child : m_children)
        if (child->findIndexInFlattenedPage(target, index))
            return true;
    return false;
}

namespace {

// "<persistent ID>:<slot path>"; the document can only name a node the export numbered.
std::optional<std::string> referenceText(const IItem& item, IItem::Property property)
{
    const auto reference = item.nodeReference(property);
    if (!reference)
        return std::nullopt;
    const std::string subject =
        std::string("Property '") + drivenPropertyName(property) + "' of item '" + itemPathText(item.path()) + "'";
    if (!reference->node)
        KINETRA_THROW(subject + " refers to a node that no longer exists");
    if (!reference->node->persistentID())
        KINETRA_THROW(subject + " refers to a node without persistent ID");
    return Utils::to_string(*reference->node, reference->slotPath);
}

template <class Value>
void writeValueOrReference(Json& json, const IItem& item, IItem::Property property, const std::string& key,
                           Value value)
{
    if (auto reference = referenceText(item, property))
        json[key + "Ref"] = std::move(*reference);
    else
        json[key] = value();
}

} // namespace

void to_json(Json& json, const IItem& item)
{
    Json entry = Json::object();
    writeValueOrReference(entry, item, IItem::Property::RelTrafo, "relativeTrafo",
                          [&] { return Json(item.relTrafo()); });
    writeValueOrReference(entry, item, IItem::Property::RelBounds, "relativeBounds",
                          [&] { return Json(item.relBounds()); });
    writeValueOrReference(entry, item, IItem::Property::VisibilityFlag, "visibilityFlag",
                          [&] { return Json(item.visibilityFlag()); });
    writeValueOrReference(entry, item, IItem::Property::Z, "z", [&] { return Json(item.idxInFlattenedPage()); });
    if (item.hasImageContentIndex())
        entry["imageContentIndex"] = item.imageContentIndex();
    const auto children = item.children();
    if (!children.empty())
    {
        Json& items = entry["items"] = Json::array();
        for (const auto& child : children)
        {
            Json childJson;
            to_json(childJson, *child);
            items.push_back(std::move(childJson));
        }
    }
    json = std::move(entry);
}

} // namespace JXV::Kinetra
