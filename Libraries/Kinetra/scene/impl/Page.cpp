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
    if (!item)
        KINETRA_THROW("Invalid item");
    m_items.push_back(item);
    noteItemsChanged();
    const auto* own = dynamic_cast<const Item*>(item.get());
    if (!own || own->parentPage().get() != this)
        m_itemsToSync = true;
}

std::shared_ptr<IItem> Page::item(ItemPath path) const
{
    if (path.empty() || path.front() >= m_items.size())
        KINETRA_THROW_BUILT(InvalidItemPathException(path));
    const std::shared_ptr<IItem>& found = m_items[path.front()];
    path.pop_front();
    return path.empty() ? found : found->item(std::move(path));
}

std::vector<std::shared_ptr<IItem>>& Page::items()
{
    noteItemsChanged();
    return m_items;
}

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
    if (m_flattenedIndexHolds)
    {
        const auto found = m_flattenedIndex.find(item.get());
        if (found == m_flattenedIndex.end())
            KINETRA_THROW("The index must always exist!");
        return found->second;
    }
    std::size_t index = 0;
    for (const auto& topLevelItem : m_items)
        if (topLevelItem->findIndexInFlattenedPage(item, index))
            return index;
    KINETRA_THROW("The index must always exist!");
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
    m_flattenedIndex.clear();
    m_flattenedIndexMade = true;
    m_flattenedIndexHolds = false;
    std::size_t next = 0;
    for (const auto& item : m_items)
    {
        const auto* own = dynamic_cast<const Item*>(item.get());
        if (!own || own->parentPage().get() != this || !own->indexInFlattenedPage(m_flattenedIndex, next))
        {
            m_flattenedIndex.clear();
            return;
        }
    }
    m_flattenedIndexHolds = true;
}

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
    json = std::move(pageJson);
}

} // namespace JXV::Kinetra
