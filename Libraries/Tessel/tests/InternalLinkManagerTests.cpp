#include "ItemModelTestSupport.h"

#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/IHyperlinkItem.h>
#include <Tessel/impl/InternalLinkManager.h>

#include <gtest/gtest.h>

#include <limits>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using PageSignal = IInternalLinkManager::PageSignal;

// A document with pages, links on them and the host's two page signals, which announce a removal
// while the page is still in the document and an insertion once it is there.
class InternalLinkManagerTest : public ::testing::Test
{
protected:
    InternalLinkManagerTest()
    {
        for (int i = 0; i < 6; ++i) {
            pages.push_back(services.create<IDocumentPage>("DOCUMENTPAGE"));
            document->hierarchy()->appendChild(pages.back());
        }
        manager.connectPageInserted(*inserted);
        manager.connectPageRemoved(*removed);
        manager.setShowDanglingLinkInfoFunc([this](int count, const QList<int>& pageNumbers) {
            reports.emplace_back(count, pageNumbers);
        });
    }

    // A link on the page with index `on` to the page with index `to`.
    std::shared_ptr<IHyperlinkItem> link(std::size_t on, int to)
    {
        auto item = services.create<IHyperlinkItem>("HYPERLINK_ITEM");
        pages[on]->hierarchy()->appendChild(item);
        item->setInternalPageLink(to);
        return item;
    }

    void removePage(int index)
    {
        const auto page = std::dynamic_pointer_cast<IDocumentPage>(document->hierarchy()->child(std::size_t(index)));
        removed->emit(page, index);
        document->hierarchy()->removeChild(page);
    }

    void insertPage(const std::shared_ptr<IDocumentPage>& page, int index)
    {
        document->hierarchy()->insertChild(page, std::size_t(index));
        inserted->emit(page, index);
    }

    static std::vector<std::optional<std::int32_t>> numbersOf(const std::vector<std::shared_ptr<IHyperlinkItem>>& items)
    {
        std::vector<std::optional<std::int32_t>> numbers;
        for (const auto& item : items)
            numbers.push_back(item->internalLinkPageNumber());
        return numbers;
    }

    ModelServices services;
    InternalLinkManager& manager = *services.linkManager;
    std::shared_ptr<IDocumentNode> document = services.create<IDocumentNode>("DOCUMENT");
    std::vector<std::shared_ptr<IDocumentPage>> pages;
    std::shared_ptr<PageSignal> inserted = std::make_shared<PageSignal>();
    std::shared_ptr<PageSignal> removed = std::make_shared<PageSignal>();
    std::vector<std::pair<int, QList<int>>> reports;
};

} // namespace

TEST_F(InternalLinkManagerTest, RegistersEachLiveItemOnce)
{
    const auto item = services.create<IHyperlinkItem>("HYPERLINK_ITEM");
    const auto other = services.create<IHyperlinkItem>("HYPERLINK_ITEM");
    manager.registerHyperlinkItem(item);
    manager.registerHyperlinkItem(item);
    manager.registerHyperlinkItem(nullptr);
    manager.unregisterHyperlinkItem(other);
    manager.unregisterHyperlinkItem(nullptr);
    EXPECT_EQ(manager.registeredHyperlinkItems(), InternalLinkManager::HyperlinkItems{item});

    // An item whose last owner lets it go leaves the list.
    auto shortLived = services.create<IHyperlinkItem>("HYPERLINK_ITEM");
    manager.registerHyperlinkItem(shortLived);
    manager.registerHyperlinkItem(other);
    shortLived.reset();
    EXPECT_EQ(manager.registeredHyperlinkItems(), (InternalLinkManager::HyperlinkItems{item, other}));
    manager.unregisterHyperlinkItem(item);
    EXPECT_EQ(manager.registeredHyperlinkItems(), InternalLinkManager::HyperlinkItems{other});
}

TEST_F(InternalLinkManagerTest, InsertingAPageShiftsTheLinksFromItsIndex)
{
    const std::vector<std::shared_ptr<IHyperlinkItem>> links = {link(0, 0), link(1, 2), link(1, 5)};
    insertPage(services.create<IDocumentPage>("DOCUMENTPAGE"), 2);
    EXPECT_EQ(numbersOf(links), (std::vector<std::optional<std::int32_t>>{0, 3, 6}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(InternalLinkManagerTest, LinksAtTheEndsOfIntKeepTheirNumberWithoutOverflow)
{
    const int highest = std::numeric_limits<int>::max();
    const int lowest = std::numeric_limits<int>::min();
    const auto high = link(0, highest);
    const auto low = link(0, lowest);
    insertPage(services.create<IDocumentPage>("DOCUMENTPAGE"), 0);
    // One past int's range names no page, and the text still says where the link pointed.
    EXPECT_EQ(high->internalLinkPageNumber(), std::nullopt);
    EXPECT_EQ(high->url(), QStringLiteral("jxv-internal-page://2147483648"));
    EXPECT_EQ(low->internalLinkPageNumber(), lowest);

    const auto removedLow = link(0, lowest + 1);
    manager.onPageRemoved(nullptr, lowest);
    EXPECT_EQ(removedLow->internalLinkPageNumber(), lowest);
    EXPECT_EQ(low->internalLinkPageNumber(), std::nullopt);
}

TEST_F(InternalLinkManagerTest, RemovedPagesKeepTheirLinksUntilTheyComeBack)
{
    const std::vector<std::shared_ptr<IHyperlinkItem>> links = {link(0, 1), link(3, 2), link(5, 4)};
    const auto page = pages[2];

    removePage(2);
    EXPECT_EQ(numbersOf(links), (std::vector<std::optional<std::int32_t>>{1, std::nullopt, 3}));
    EXPECT_EQ(links[1]->url(), QStringLiteral("jxv-internal-page://"));
    EXPECT_TRUE(links[1]->currentTarget() == IHyperlinkItem::Internal);
    // The link stands on page index 3, which becomes the third page once page 2 is gone.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::pair<int, QList<int>>{1, {3}}));

    // Undoing the removal: the same page at the same place.
    insertPage(page, 2);
    EXPECT_EQ(numbersOf(links), (std::vector<std::optional<std::int32_t>>{1, 2, 4}));
    EXPECT_TRUE(manager.resolveDangling(page->pageId()).empty());
    EXPECT_EQ(manager.registeredHyperlinkItems().size(), 3u);
}

TEST_F(InternalLinkManagerTest, RemovingAnUnlinkedPageDropsItsOlderDanglingLinks)
{
    const auto item = link(0, 3);
    const auto page = pages[3];
    removePage(3);
    insertPage(page, 3);
    item->setInternalPageLink(3);
    ASSERT_FALSE(page->pageId().empty());

    manager.registerDangling(page->pageId(), {item});
    item->setInternalPageLink(1);
    removePage(3);
    EXPECT_TRUE(manager.resolveDangling(page->pageId()).empty());
    EXPECT_EQ(item->internalLinkPageNumber(), 1);

    // Neither an empty id nor an empty list records anything.
    manager.registerDangling("", {item});
    EXPECT_TRUE(manager.resolveDangling("").empty());
}

TEST_F(InternalLinkManagerTest, ABlockerHoldsTheReportBackButNotTheRepair)
{
    const auto item = link(0, 2);
    const auto page = pages[2];
    {
        const auto blocker = manager.danglingLinkInfoBlocker();
        const auto nested = manager.danglingLinkInfoBlocker();
        removePage(2);
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(item->internalLinkPageNumber(), std::nullopt);
    insertPage(page, 2);
    EXPECT_EQ(item->internalLinkPageNumber(), 2);

    removePage(2);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(InternalLinkManagerTest, BlockerMayOutliveItsManager)
{
    // The blocker counts in a place it shares with its manager (the sanitizers catch a write into a
    // freed manager), and holds back only the report of the manager that made it.
    auto ownManager = std::make_unique<InternalLinkManager>();
    auto blocker = ownManager->danglingLinkInfoBlocker();
    ownManager.reset();
    const auto linked = link(0, 3);
    removePage(3);
    EXPECT_EQ(reports.size(), 1u);
    blocker.reset();
}

TEST_F(InternalLinkManagerTest, ReportNamesEachPageOnceAndCountsEveryLink)
{
    link(4, 1);
    link(4, 1);
    link(0, 1);
    link(1, 1);
    removePage(1);
    ASSERT_EQ(reports.size(), 1u);
    // Pages 0 and 1 keep their numbers 1 and 2 (the removed page's own number), page 4 becomes the fourth.
    EXPECT_EQ(reports[0], (std::pair<int, QList<int>>{4, {1, 2, 4}}));

    // Links whose item stands on no page are counted only when their page is found.
    auto loose = services.create<IHyperlinkItem>("HYPERLINK_ITEM");
    loose->setInternalPageLink(2);
    removePage(2);
    EXPECT_EQ(reports.size(), 1u);

    // Without a callback nothing is reported.
    manager.setShowDanglingLinkInfoFunc({});
    link(0, 0);
    removePage(0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(InternalLinkManagerTest, FollowsOnlyTheLastConnectedSignal)
{
    const auto item = link(0, 3);
    const auto otherRemoved = std::make_shared<PageSignal>();
    manager.connectPageRemoved(*otherRemoved);

    removed->emit(pages[0], 0);
    EXPECT_EQ(item->internalLinkPageNumber(), 3);
    otherRemoved->emit(pages[0], 0);
    EXPECT_EQ(item->internalLinkPageNumber(), 2);
}
