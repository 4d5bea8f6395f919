/*
 * Checks the group tree: restoring and storing the selected group, its two selection signals,
 * filtering, the busy indicator, tooltips and icons. Most tests fill the tree through setGroups,
 * which is also when the stored id is looked up, and then select by selectGroup, mouse or
 * keyboard. Selections made by code and those made by the user arrive in separate signal lists, so
 * a test can tell which path ran. The settings memory and the client are handed over by
 * initialize, which comes before setGroups.
 */
#include "BazaroTestSupport.h"

#include <Bazaro/GroupTreeWidget.h>

#include <QHelpEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace JXV::marketplace::test {
namespace {

using ui::GroupTreeWidget;

const QString TREE_KEY = QString::fromLatin1(GroupTreeWidget::SELECTED_GROUP_KEY);

// Two roots; 42 lies three levels deep under 1, beside 43; 7 is a grandchild of 2.
std::vector<MarketplaceGroup> sampleGroups()
{
    // The fourth constructor argument marks a group as locked and the fifth as misc, so 42 is the
    // locked group and 43 the misc one. Both default to false elsewhere.
    return {
        MarketplaceGroup(1, QStringLiteral("Mathematik"),
                         {MarketplaceGroup(11, QStringLiteral("Klasse 1"),
                                           {MarketplaceGroup(42, QStringLiteral("Zahlen"), {}, true),
                                            MarketplaceGroup(43, QStringLiteral("Formen"), {}, false, true)})}),
        MarketplaceGroup(2, QStringLiteral("Deutsch"),
                         {MarketplaceGroup(21, QStringLiteral("Lesen"),
                                           {MarketplaceGroup(7, QStringLiteral("Fibel")),
                                            MarketplaceGroup(8, QStringLiteral("Texte"))}),
                          MarketplaceGroup(22, QStringLiteral("Schreiben"))}),
    };
}

struct TreeFixture : MarketplaceFixture
{
    TreeFixture()
    {
        tree.resize(300, 400);
        tree.initialize(memory, client);
        selections = tree.connectGroupTreeSelectionChangedSignal(
            [this](unsigned long id, const QString& name) { emitted.emplace_back(id, name); });
        userSelections = tree.connectGroupTreeUserSelectionChangedSignal(
            [this](unsigned long id, const QString& name) { userEmitted.emplace_back(id, name); });
    }
    // Walks the whole tree, hidden and collapsed items included, and returns null for an unknown
    // id. The tests dereference the result directly, so ask only for ids that were set.
    QTreeWidgetItem* item(unsigned long id)
    {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->data(0, GroupTreeWidget::IdRole).toUInt() == id)
                return *it;
        return nullptr;
    }

    // The tree is declared first and the scoped connections last, so on destruction the callbacks
    // are disconnected before the vectors they fill disappear.
    GroupTreeWidget tree;
    std::vector<std::pair<unsigned long, QString>> emitted;
    std::vector<std::pair<unsigned long, QString>> userEmitted;
    nod::scoped_connection selections;
    nod::scoped_connection userSelections;
};

TEST(GroupTree, EmptyGroupsLeaveTheTreeEmptyAndRestoreNothing)
{
    TreeFixture fixture;
    fixture.memory->writeInt(TREE_KEY, 42);
    fixture.tree.setGroups({});
    EXPECT_EQ(fixture.tree.topLevelItemCount(), 0);
    EXPECT_TRUE(fixture.emitted.empty());
    // Groups may not have been loaded yet, so an empty list must not overwrite the stored 42 with
    // 0.
    EXPECT_EQ(fixture.memory->readInt(TREE_KEY, -1), 42);
}

TEST(GroupTree, StoredSelectionDeepInTheTreeIsRestoredExpandedStoredAndSignalled)
{
    TreeFixture fixture;
    // The fixture has already initialised the tree at this point, so the restored selection shows
    // that the id is read in setGroups and not in initialize.
    fixture.memory->writeInt(TREE_KEY, 42);
    fixture.tree.setGroups(sampleGroups());
    EXPECT_EQ(fixture.tree.selectedGroupId(), 42u);
    EXPECT_TRUE(fixture.item(1)->isExpanded());
    EXPECT_TRUE(fixture.item(11)->isExpanded());
    // Only the ancestors of 42 are opened; the other root stays collapsed.
    EXPECT_FALSE(fixture.item(2)->isExpanded());
    EXPECT_EQ(fixture.memory->readInt(TREE_KEY, -1), 42);
    EXPECT_EQ(fixture.emitted, (std::vector<std::pair<unsigned long, QString>>{{42, QStringLiteral("Zahlen")}}));
    EXPECT_TRUE(fixture.tree.isLockedGroupSelected());
    EXPECT_FALSE(fixture.tree.isMiscGroupSelected());
    EXPECT_EQ(fixture.tree.fullGroupSelectionPath(), QStringLiteral("Mathematik : Klasse 1 : Zahlen"));
    // The item's roles.
    const QTreeWidgetItem* zahlen = fixture.item(42);
    // The id is kept as an unsigned int under UserRole, and the role after it holds the locked
    // flag.
    EXPECT_EQ(zahlen->data(0, Qt::UserRole).userType(), QMetaType::UInt);
    EXPECT_TRUE(zahlen->data(0, Qt::UserRole + 1).toBool());
    EXPECT_EQ(zahlen->data(0, Qt::ToolTipRole).toString(), QStringLiteral("Zahlen"));
}

TEST(GroupTree, AVanishedStoredIdClearsTheSelectionAndStoresZero)
{
    TreeFixture fixture;
    fixture.tree.setGroups(sampleGroups());
    // The silent selection neither signals nor stores, so it gives the tree a selection to lose
    // without adding an entry to the list checked at the end.
    fixture.tree.selectGroup(43, true);
    fixture.memory->writeInt(TREE_KEY, 99);
    fixture.tree.setGroups(sampleGroups());
    EXPECT_EQ(fixture.tree.selectedGroupId(), 0u);
    EXPECT_EQ(fixture.memory->readInt(TREE_KEY, -1), 0);
    EXPECT_EQ(fixture.emitted, (std::vector<std::pair<unsigned long, QString>>{{0, QString()}}));
}

TEST(GroupTree, SelectGroupReturnsAndSignalsByTheRules)
{
    TreeFixture fixture;
    fixture.tree.setGroups(sampleGroups());
    // Drops whatever filling the tree may have emitted, so the later checks see selectGroup alone.
    fixture.emitted.clear();
    EXPECT_TRUE(fixture.tree.selectGroup(43, true)) << "silent: selects and scrolls";
    EXPECT_EQ(fixture.tree.selectedGroupId(), 43u);
    EXPECT_TRUE(fixture.tree.isMiscGroupSelected());
    EXPECT_TRUE(fixture.item(11)->isExpanded());
    EXPECT_TRUE(fixture.emitted.empty());
    EXPECT_FALSE(fixture.memory->hasValue(TREE_KEY));

    EXPECT_FALSE(fixture.tree.selectGroup(43, false)) << "already selected";
    EXPECT_TRUE(fixture.emitted.empty());

    EXPECT_TRUE(fixture.tree.selectGroup(2, false));
    // Selecting 43 had opened group 1; selecting 2 closes it again because the tree is collapsed
    // before the new path is opened.
    EXPECT_FALSE(fixture.item(1)->isExpanded()) << "everything collapsed first";
    EXPECT_EQ(fixture.tree.fullGroupSelectionPath(), QStringLiteral("Deutsch"));
    EXPECT_EQ(fixture.memory->readInt(TREE_KEY, -1), 2);
    EXPECT_EQ(fixture.emitted, (std::vector<std::pair<unsigned long, QString>>{{2, QStringLiteral("Deutsch")}}));

    // Id 0 means no group: the selection is cleared and signalled with an empty name, yet the
    // result is false because no item was selected.
    EXPECT_FALSE(fixture.tree.selectGroup(0, false));
    EXPECT_EQ(fixture.tree.selectedGroupId(), 0u);
    EXPECT_EQ(fixture.tree.fullGroupSelectionPath(), QString());
    EXPECT_EQ(fixture.emitted.back(), (std::pair<unsigned long, QString>{0, QString()}));
}

TEST(GroupTree, ClicksAlwaysSignalTheUserAndKeysOnlyOnChange)
{
    TreeFixture fixture;
    fixture.tree.setGroups(sampleGroups());
    fixture.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.tree));
    // The rectangle can be used for both clicks, since opening group 2 adds rows below it and
    // leaves its own row in place.
    const QRect deutsch = fixture.tree.visualItemRect(fixture.item(2));
    QTest::mouseClick(fixture.tree.viewport(), Qt::LeftButton, {}, deutsch.center());
    EXPECT_EQ(fixture.tree.selectedGroupId(), 2u);
    EXPECT_TRUE(fixture.item(2)->isExpanded()) << "a click toggles an item with children";
    QTest::mouseClick(fixture.tree.viewport(), Qt::LeftButton, {}, deutsch.center());
    EXPECT_FALSE(fixture.item(2)->isExpanded());
    // The second click leaves the selection at 2 and still signals, unlike a key press, which
    // signals only when the selection moves.
    EXPECT_EQ(fixture.userEmitted, (std::vector<std::pair<unsigned long, QString>>{{2, QStringLiteral("Deutsch")},
                                                                                   {2, QStringLiteral("Deutsch")}}));
    EXPECT_EQ(fixture.memory->readInt(TREE_KEY, -1), 2);
    EXPECT_TRUE(fixture.emitted.empty()) << "user picks use their own signal";

    fixture.userEmitted.clear();
    fixture.tree.setCurrentItem(fixture.item(2));
    // Setting the current item may signal as well, so the list is cleared again before the keys
    // are tested. Up then goes from 2 to 1, and the next Up has no row to go to.
    fixture.userEmitted.clear();
    QTest::keyClick(&fixture.tree, Qt::Key_Up);
    EXPECT_EQ(fixture.tree.selectedGroupId(), 1u);
    EXPECT_EQ(fixture.userEmitted.size(), 1u);
    QTest::keyClick(&fixture.tree, Qt::Key_Up) ;
    EXPECT_EQ(fixture.userEmitted.size(), 1u) << "the selection did not move";
}

TEST(GroupTree, FilteringKeepsThePathsToTheGivenIds)
{
    TreeFixture fixture;
    fixture.tree.setGroups(sampleGroups());
    fixture.tree.filterByIds({7});
    // 7 is the match, and 21 and 2 stay visible because a hidden parent would hide it too. Its
    // sibling 8 goes.
    for (const unsigned long visible : {2ul, 21ul, 7ul})
        EXPECT_FALSE(fixture.item(visible)->isHidden()) << visible;
    for (const unsigned long hidden : {1ul, 11ul, 42ul, 43ul, 8ul, 22ul})
        EXPECT_TRUE(fixture.item(hidden)->isHidden()) << hidden;
    EXPECT_FALSE(fixture.tree.isHidden());
    // A new filter replaces the previous one instead of narrowing it: 1 and 22 were hidden by the
    // first call and return here.
    fixture.tree.filterByIds({1, 22});
    EXPECT_FALSE(fixture.item(1)->isHidden());
    EXPECT_TRUE(fixture.item(11)->isHidden()) << "a match does not show its descendants";
    EXPECT_FALSE(fixture.item(22)->isHidden());
}

TEST(GroupTree, BusyIndicatorFollowsProgressOnlyWhileEmptyAndSitsCentred)
{
    TreeFixture fixture;
    QLabel* busy = fixture.tree.busyIndicator();
    // While the tree is empty the indicator shows from 0 up to but not including 100. Values
    // outside that range, such as -1 and 250, hide it.
    const std::pair<double, bool> emptyTree[] = {{50, true}, {0, true}, {100, false}, {-1, false}, {99.9, true}, {250, false}};
    for (const auto& [progress, shown] : emptyTree) {
        fixture.client->emitGroupsLoadingProgress(progress);
        EXPECT_EQ(!busy->isHidden(), shown) << progress;
    }
    fixture.tree.setGroups(sampleGroups());
    fixture.client->emitGroupsLoadingProgress(50);
    EXPECT_TRUE(busy->isHidden());

    fixture.tree.resize(301, 200);
    fixture.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.tree));
    // An odd width pins down the rounding: (301 - 64) / 2 is 118 in integer division. The vertical
    // position is expected at 40.
    EXPECT_EQ(busy->pos(), QPoint((301 - 64) / 2, 40));
    EXPECT_EQ(busy->size(), QSize(64, 64));
}

TEST(GroupTree, OneProgressConnectionPerTreeDroppedWithIt)
{
    MarketplaceFixture fixture;
    {
        GroupTreeWidget tree;
        tree.initialize(fixture.memory, fixture.client);
        // A repeated initialize must replace the first connection; otherwise one progress signal
        // would be handled twice.
        tree.initialize(fixture.memory, fixture.client);
        EXPECT_EQ(fixture.client->progressSlots(), 1u);
    }
    EXPECT_EQ(fixture.client->progressSlots(), 0u);
    // Emits once more after the tree is gone; a leftover slot would call into a destroyed widget.
    fixture.client->emitGroupsLoadingProgress(10);
}

TEST(GroupTree, WithoutMemoryNothingIsStoredOrRestored)
{
    MarketplaceFixture fixture;
    GroupTreeWidget tree;
    auto memory = std::make_shared<ApplicationMemory>();
    memory->writeInt(TREE_KEY, 42);
    tree.initialize(memory, fixture.client);
    // Releases the test's reference to the memory. Had the tree kept it alive, the stored 42 would
    // be restored below. Selecting still works without a store.
    memory.reset();
    tree.setGroups(sampleGroups());
    EXPECT_EQ(tree.selectedGroupId(), 0u);
    EXPECT_TRUE(tree.selectGroup(7, false));
}

TEST(GroupTree, NamesThatLookLikeMarkupShowAsWrittenAndTooltipsWaitForTheSwitch)
{
    TreeFixture fixture;
    fixture.tree.setGroups({MarketplaceGroup(5, QStringLiteral("<b>Fett</b> & mehr")), MarketplaceGroup(6, QStringLiteral("A & B"))});
    EXPECT_EQ(fixture.item(5)->text(0), QStringLiteral("<b>Fett</b> & mehr"));
    // Tooltips switch to rich text when a string looks like markup, so such a name is escaped and
    // wrapped in qt tags. "A & B" does not look like markup and stays unescaped.
    EXPECT_EQ(fixture.item(5)->data(0, Qt::ToolTipRole).toString(),
              QStringLiteral("<qt>&lt;b&gt;Fett&lt;/b&gt; &amp; mehr</qt>"));
    EXPECT_EQ(fixture.item(6)->data(0, Qt::ToolTipRole).toString(), QStringLiteral("A & B"));

    QHelpEvent toolTip(QEvent::ToolTip, QPoint(5, 5), QPoint(5, 5));
    // Events start out accepted, so the flag is cleared first; finding it set afterwards proves
    // that the tree consumed the event.
    toolTip.ignore();
    QApplication::sendEvent(fixture.tree.viewport(), &toolTip);
    EXPECT_TRUE(toolTip.isAccepted()) << "dropped while tooltips are off";
}

TEST(GroupTree, IconsFollowLockAndExpansion)
{
    TreeFixture fixture;
    fixture.tree.setGroups(sampleGroups());
    // QIcon has no equality operator, so icons are compared through their 16 by 16 images.
    const auto image = [](const QString& name) {
        return iconImage(QIcon(QStringLiteral(":/icons/common/") + name), {16, 16});
    };
    QTreeWidgetItem* locked = fixture.item(42);
    EXPECT_EQ(iconImage(locked->icon(0), {16, 16}), image(QStringLiteral("folder_closed_blue_16px.png")));
    // 42 has no children to expand, so its open icon is requested directly.
    fixture.tree.setIconOpen(locked);
    EXPECT_EQ(iconImage(locked->icon(0), {16, 16}), image(QStringLiteral("folder_blue_16px.png")));
    QTreeWidgetItem* open = fixture.item(1);
    fixture.tree.expandItem(open);
    EXPECT_EQ(iconImage(open->icon(0), {16, 16}), image(QStringLiteral("folder_document_blue_16px.png")));
    // Guards the checks above: if both names gave the same image, they could not tell open from
    // closed.
    EXPECT_NE(image(QStringLiteral("folder_blue_16px.png")), image(QStringLiteral("folder_closed_blue_16px.png")));
}

} // namespace
} // namespace JXV::marketplace::test
