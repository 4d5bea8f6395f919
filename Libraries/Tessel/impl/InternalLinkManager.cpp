/*
 * Keeps links that name a page by number in step while pages are inserted and removed. Registered
 * links are held weakly, and each page signal walks those still alive and moves the ones behind
 * the change by one. Links to a removed page are parked under its page id and get a number again
 * when a page with that id is inserted. A callback reports such dangling links unless a blocker is
 * alive.
 */
#include <Tessel/impl/InternalLinkManager.h>

#include <Tessel/IDocumentPage.h>
#include <Tessel/IHyperlinkItem.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace JXV::worksheet::model {

InternalLinkManager::ScopedDanglingLinkInfoBlocker::ScopedDanglingLinkInfoBlocker(std::shared_ptr<int> count)
    : m_count(std::move(count))
{
    // Uses the member because count has been moved from. The counter is shared, so a blocker may
    // outlive the manager, and blockers nest: with two alive, reports resume after both are gone.
    ++*m_count;
}

InternalLinkManager::ScopedDanglingLinkInfoBlocker::~ScopedDanglingLinkInfoBlocker()
{
    --*m_count;
}

InternalLinkManager::InternalLinkManager() = default;

InternalLinkManager::~InternalLinkManager() = default;

void InternalLinkManager::registerHyperlinkItem(std::shared_ptr<IHyperlinkItem> item)
{
    if (!item)
        return;
    // A live item's control block cannot belong to an expired entry, so ownership identifies it.
    if (m_registeredOwners.insert(item).second)
        m_registeredItems.push_back(item);
}

void InternalLinkManager::unregisterHyperlinkItem(std::shared_ptr<IHyperlinkItem> item)
{
    if (!item)
        return;
    if (m_registeredOwners.erase(item) == 0)
        return;
    std::erase_if(m_registeredItems, [&item](const std::weak_ptr<IHyperlinkItem>& entry) { return entry.lock() == item; });
}

// Returns a separate list of owning pointers, so callers can change links or registrations while
// looping over it. Expired entries are dropped from both containers on the way.
InternalLinkManager::HyperlinkItems InternalLinkManager::registeredHyperlinkItems()
{
    HyperlinkItems items;
    items.reserve(m_registeredItems.size());
    std::erase_if(m_registeredItems, [this, &items](const std::weak_ptr<IHyperlinkItem>& entry) {
        auto item = entry.lock();
        if (!item) {
            m_registeredOwners.erase(entry);
            return true;
        }
        items.push_back(std::move(item));
        return false;
    });
    return items;
}

namespace {

// Moves a link by delta pages in 64-bit arithmetic. A number past int's range names no page: the
// link keeps it in its text and reads as having no page number.
void shiftLink(IHyperlinkItem& item, int number, int delta)
{
    // Widened before adding: a link to 2147483647 moved by 1 gives 2147483648 without overflow,
    // which no longer fits an int and is written as text.
    const std::int64_t shifted = std::int64_t{number} + delta;
    if (shifted >= std::numeric_limits<int>::min() && shifted <= std::numeric_limits<int>::max())
        item.setInternalPageLink(static_cast<int>(shifted));
    else
        item.setUrl(IHyperlinkItem::INTERNAL_TARGET_URL_PREFIX + QString::number(shifted));
}

} // namespace

void InternalLinkManager::connectPageInserted(const PageSignal& signal)
{
    // The lambda captures this, so the connection must not outlast the manager.
    m_pageInsertedConnection = signal.connect(
        [this](std::shared_ptr<IDocumentPage> page, int index) { onPageInserted(std::move(page), index); });
}

void InternalLinkManager::onPageInserted(std::shared_ptr<IDocumentPage> page, int index)
{
    // Inserting at index 2 turns links to 1, 2 and 5 into 1, 3 and 6. This has to run before the
    // parked links are restored, or they would be moved on from index to index + 1.
    for (const auto& item : registeredHyperlinkItems())
        if (const auto number = item->internalLinkPageNumber(); number && *number >= index)
            shiftLink(*item, *number, 1);
    if (!page)
        return;
    // A copied page must not take over the links of the page it was copied from.
    page->ensureDistinctPageId();
    for (const auto& item : resolveDangling(page->pageId()))
        item->setInternalPageLink(index);
}

void InternalLinkManager::connectPageRemoved(const PageSignal& signal)
{
    m_pageRemovedConnection = signal.connect(
        [this](std::shared_ptr<IDocumentPage> page, int index) { onPageRemoved(std::move(page), index); });
}

void InternalLinkManager::onPageRemoved(std::shared_ptr<IDocumentPage> page, int index)
{
    HyperlinkItems dangling;
    for (const auto& item : registeredHyperlinkItems()) {
        // Read once, before the link is changed. Removing index 2 leaves a link to 1 alone, takes
        // the page from a link to 2, and turns 3 into 2.
        const auto number = item->internalLinkPageNumber();
        if (!number)
            continue;
        if (*number == index) {
            dangling.push_back(item);
            // Still an internal link, without a page, and still registered.
            item->setTarget(IHyperlinkItem::Internal);
        } else if (*number > index) {
            shiftLink(*item, *number, -1);
        }
    }
    // Called with an empty list as well, so that links parked earlier under the same id are
    // dropped.
    if (page)
        registerDangling(page->ensurePageId(), dangling);
    if (!dangling.empty())
        showDanglingLinkInfo(dangling, index);
}

void InternalLinkManager::setShowDanglingLinkInfoFunc(ShowDanglingLinkInfoFunc func)
{
    m_showDanglingLinkInfo = std::move(func);
}

std::unique_ptr<IInternalLinkManager::IScopedDanglingLinkInfoBlocker> InternalLinkManager::danglingLinkInfoBlocker()
{
    return std::make_unique<ScopedDanglingLinkInfoBlocker>(m_blockerCount);
}

void InternalLinkManager::registerDangling(const std::string& pageId, const HyperlinkItems& items)
{
    if (pageId.empty())
        return;
    if (items.empty())
        m_danglingLinks.erase(pageId);
    else
        m_danglingLinks[pageId] = items;
}

// Takes the entry out of the map, so a second insertion with the same id finds nothing to restore.
InternalLinkManager::HyperlinkItems InternalLinkManager::resolveDangling(const std::string& pageId)
{
    const auto entry = m_danglingLinks.find(pageId);
    if (entry == m_danglingLinks.end())
        return {};
    HyperlinkItems items = std::move(entry->second);
    m_danglingLinks.erase(entry);
    return items;
}

void InternalLinkManager::showDanglingLinkInfo(const HyperlinkItems& items, int removedIndex)
{
    if (!m_showDanglingLinkInfo || *m_blockerCount > 0)
        return;
    int count = 0;
    QList<int> pageNumbers;
    for (const auto& item : items) {
        const std::shared_ptr<INode> page = item->page();
        const auto pageHierarchy = page ? page->hierarchy() : nullptr;
        const auto document = pageHierarchy ? pageHierarchy->parent() : nullptr;
        const auto documentHierarchy = document ? document->hierarchy() : nullptr;
        // A link whose page is not placed in a document has no position, so it is neither listed
        // nor counted.
        if (!documentHierarchy)
            continue;
        const int position = documentHierarchy->childIndex(page);
        if (position == -1)
            continue;
        // With removedIndex 3, positions 0 and 3 give 1 and 4, and position 5 gives 5.
        const std::int64_t number = position <= removedIndex ? std::int64_t{position} + 1 : position;
        if (number > std::numeric_limits<int>::max())
            continue;
        pageNumbers.append(static_cast<int>(number));
        ++count;
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first. Three links
    // on pages numbered 4, 1 and 4 give a count of 3 and the numbers 1 and 4.
    std::sort(pageNumbers.begin(), pageNumbers.end());
    pageNumbers.erase(std::unique(pageNumbers.begin(), pageNumbers.end()), pageNumbers.end());
    if (count > 0)
        m_showDanglingLinkInfo(count, pageNumbers);
}

} // namespace JXV::worksheet::model
