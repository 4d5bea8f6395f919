/*
 * Keeps a page's list of top-level items, answers lookups and exports the page as JSON. Adding or
 * erasing an item drops the flattened index, and the next index lookup builds it again. Bounds and
 * thumbnail index throw while they are unset, which makes both a precondition of the export. A
 * separate flag decides whether sync walks the items at all.
 */
#include <Kinetra/scene/Page.h>

#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/scene/UnsetPropertyAccessException.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/types/Tree.h>

#include <set>

namespace JXV::Kinetra {

std::shared_ptr<Page> Page::create(const std::shared_ptr<IDocument>& document)
{
    // The number is the page count before addPage runs, so the first page gets 0 and the third
    // gets 2. Adding the page first would shift every number by one.
    if (!document)
        KINETRA_THROW("Pages need a document");
    auto page = std::make_shared<Page>(document->pages().size());
    document->addPage(page);
    return page;
}

Page::Page(std::size_t pageNo) : m_pageNo(pageNo) {}

std::size_t Page::pageNo() const
{
    return m_pageNo;
}

void Page::addItem(const std::shared_ptr<IItem>& item)
{
    // The caller's pointer may be an element of the list the item is taken off.
    const std::shared_ptr<IItem> held = item;
    Item& own = Item::sceneItem(held.get());
    // Items refer back to their page weakly, so page and item do not keep each other alive. The
    // pointer is expired for a page that no shared pointer owns, such as one on the stack.
    const std::weak_ptr<Page> self = weak_from_this();
    if (self.expired())
        KINETRA_THROW("Only a page held by a shared pointer can hold items");
    const Item::NewLevels levels = own.levelsIfPlacedAt(1);
    // Made for this page by create: nothing else can have changed in its tree.
    const bool made = !own.m_held && own.m_parentPage.lock().get() == static_cast<IPage*>(this);
    // Room is made while the item is still with its old holder, so running out of memory here does
    // not leave it without one.
    Item::reserveOneMore(m_items);
    own.takeOffHolder();
    // The test for made reads this field and m_held, so it has to run before both are overwritten.
    own.m_parentPage = self;
    own.m_held = true;
    m_items.push_back(held);
    Item::applyLevels(levels);
    noteItemsChanged();
    if (!made)
        m_itemsToSync = true;
}

bool Page::removeItem(const std::shared_ptr<IItem>& item)
{
    const std::shared_ptr<IItem> held = item;
    auto* own = dynamic_cast<Item*>(held.get());
    // Null, a foreign item type, an item nobody holds and an item of another page all give false
    // and change nothing.
    if (!own || !own->m_held || own->m_parentPage.lock().get() != static_cast<IPage*>(this))
        return false;
    own->takeOffHolder();
    return true;
}

bool Page::eraseItem(const IItem* item)
{
    if (!Item::eraseFrom(m_items, item))
        return false;
    noteItemsChanged();
    return true;
}

std::shared_ptr<IItem> Page::item(ItemPath path) const
{
    // Path {2, 0} takes m_items[2] and asks that item for {0}. An empty path or an index past the
    // end throws, and deeper levels see only the rest of the path.
    if (path.empty() || path.front() >= m_items.size())
        KINETRA_THROW_BUILT(InvalidItemPathException(path));
    const std::shared_ptr<IItem>& found = m_items[path.front()];
    path.pop_front();
    return path.empty() ? found : found->item(std::move(path));
}

const std::vector<std::shared_ptr<IItem>>& Page::items()
{
    return m_items;
}

// Unlike the non-const overload, this builds a new vector on each call, so changing the result
// does not touch the page.
std::vector<std::shared_ptr<const IItem>> Page::items() const
{
    return {m_items.begin(), m_items.end()};
}

Rectangle Page::bounds() const
{
    if (!m_bounds)
        KINETRA_THROW_BUILT(UnsetPropertyAccessException(UniString("bounds")));
    return *m_bounds;
}

void Page::setBounds(const Rectangle& bounds)
{
    m_bounds = bounds;
}

Tree<int> Page::zTree() const
{
    // One tree and one counter go through all items in list order, so the order of m_items matters
    // to the result.
    Tree<int> tree;
    int counter = 0;
    for (const auto& item : m_items)
        item->buildZTree(tree, counter);
    return tree;
}

std::size_t Page::itemIdxInFlattenedPage(const std::shared_ptr<const IItem>& item) const
{
    // Asked once per item while a graph is built or exported: a search each time would grow with the
    // square of the items.
    if (!m_flattenedIndexMade)
        indexFlattenedItems();
    const auto found = m_flattenedIndex.find(item.get());
    if (found == m_flattenedIndex.end())
        KINETRA_THROW("The index must always exist!");
    return found->second;
}

std::size_t Page::thumbnailContentIndex() const
{
    if (!m_thumbnailContentIndex)
        KINETRA_THROW_BUILT(UnsetPropertyAccessException(UniString("thumbnailContentIndex")));
    return *m_thumbnailContentIndex;
}

void Page::setThumbnailContentIndex(std::size_t index)
{
    m_thumbnailContentIndex = index;
}

const std::vector<std::shared_ptr<INode>>& Page::nodesForReset() const
{
    return m_nodesForReset;
}

void Page::setNodesForReset(const std::vector<std::shared_ptr<INode>>& nodes)
{
    m_nodesForReset = nodes;
}

void Page::noteItemToSync()
{
    m_itemsToSync = true;
}

void Page::noteItemsChanged()
{
    m_flattenedIndexMade = false;
}

void Page::indexFlattenedItems() const
{
    // Entries are keyed by address, so those of removed items must go before refilling. The flag
    // is set last: if filling throws, the next lookup starts over.
    m_flattenedIndex.clear();
    std::size_t next = 0;
    // Lists hold only items of this kind: addItem and addChild let no other in.
    for (const auto& item : m_items)
        static_cast<const Item&>(*item).indexInFlattenedPage(m_flattenedIndex, next);
    m_flattenedIndexMade = true;
}

// Without the flag no item is visited, so a change that needs syncing has to set it through
// addItem or noteItemToSync.
void Page::sync(SceneEventList& events)
{
    if (!m_itemsToSync)
        return;
    for (const auto& item : m_items)
        item->sync(events);
}

namespace {

// The reset nodes' persistent IDs, each once, in string order. A node the export left unnumbered
// cannot be named in the document, so it is refused rather than written as something else.
Json resetNodeIds(const IPage& page)
{
    std::set<UniString> ids;
    for (const auto& node : page.nodesForReset())
    {
        // A null node takes the same path as one without an ID and is refused too, with its type
        // left out of the message.
        std::optional<UniString> id = node ? node->persistentID() : std::nullopt;
        if (!id)
            KINETRA_THROW("Reset node of page " + std::to_string(page.pageNo()) +
                          (node ? " of type '" + node->type() + "'" : std::string()) + " has no persistent ID");
        ids.insert(std::move(*id));
    }
    Json json = Json::array();
    for (const auto& id : ids)
        json.push_back(id.toUtf8StdString());
    return json;
}

} // namespace

void to_json(Json& json, const IPage& page)
{
    Json pageJson = Json::object();
    pageJson["bounds"] = page.bounds();
    pageJson["thumbnailContentIndex"] = page.thumbnailContentIndex();
    if (!page.nodesForReset().empty())
        pageJson["nodesForPageReset"] = resetNodeIds(page);
    Json& itemsJson = pageJson["items"] = Json::array();
    for (const auto& item : page.items())
    {
        Json itemJson;
        to_json(itemJson, *item);
        itemsJson.push_back(std::move(itemJson));
    }
    // The caller's json is replaced only here, so a missing property or ID that throws earlier
    // leaves it as it was.
    json = std::move(pageJson);
}

} // namespace JXV::Kinetra
