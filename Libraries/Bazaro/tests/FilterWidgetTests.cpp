/*
 * Operates a FilterWidget through key presses, clicks and menu actions, and checks when it
 * requests a search, with which text, and which icon and scope it shows. The fixture may store a
 * scope first, then initialises the widget, which picks the scope up, and finally connects a
 * callback that counts requests and notes the filter text at that moment. Text that differs from
 * the last requested one is "waiting" and turns the check mark into a grey magnifier. The
 * remaining tests cover the layout at several widths and the end of the connections with the
 * widget.
 */
#include "BazaroTestSupport.h"

#include <Bazaro/FilterWidget.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace JXV::marketplace::test {
namespace {

using ui::FilterWidget;

// Taken from the widget's own constant, so that the tests write and read the same entry as the
// widget.
const QString SCOPE_KEY = QString::fromLatin1(FilterWidget::SEARCH_SCOPE_KEY);

struct FilterFixture : MarketplaceFixture
{
    explicit FilterFixture(std::optional<int> storedScope = std::nullopt)
    {
        // Has to be written before initialize, which restores the scope. Without a value the entry
        // stays absent, which is the first-start case.
        if (storedScope)
            memory->writeInt(SCOPE_KEY, *storedScope);
        filter.initialize(client, memory);
        requests = filter.connectSearchRequestChangedSignal([this] {
            ++requested;
            // Read inside the callback, so the list holds the text as it was when the request was
            // made, not as later edits left it.
            requestedTexts.push_back(filter.filterText());
        });
    }
    bool showsCheckMark() const
    {
        // QIcon has no equality operator, so both icons are turned into images of the same size
        // and those are compared.
        return iconImage(filter.btnSearch->icon(), {32, 32}) ==
               iconImage(QIcon(QStringLiteral(":/icons/common/magnifying_glass_checkmark_32px.png")), {32, 32});
    }
    bool showsGreyMagnifier() const
    {
        return iconImage(filter.btnSearch->icon(), {32, 32}) ==
               iconImage(QIcon(QStringLiteral(":/icons/common/magnifying_glass_gray_32px.png")), {32, 32});
    }

    FilterWidget filter;
    int requested = 0;
    QStringList requestedTexts;
    // Declared last and so destroyed first: the callback is disconnected while the filter, the
    // counter and the list it uses still exist.
    nod::scoped_connection requests;
};

TEST(FilterWidget, SpacesAloneDisableResetAndSearchForNothing)
{
    FilterFixture fixture;
    QTest::keyClicks(fixture.filter.leFilter, QStringLiteral("   "));
    EXPECT_FALSE(fixture.filter.btnResetFilter->isEnabled());
    EXPECT_FALSE(fixture.filter.isWaitingToBeTriggered());
    QTest::keyClick(fixture.filter.leFilter, Qt::Key_Return);
    // This is a list with one empty string, not an empty list: Return did make a request, and its
    // text was empty.
    EXPECT_EQ(fixture.requestedTexts, QStringList{QString()});
}

TEST(FilterWidget, ReturnRequestsTheTrimmedTextOnceAndTheCheckMarkStays)
{
    FilterFixture fixture;
    QTest::keyClicks(fixture.filter.leFilter, QStringLiteral("  Bruch "));
    EXPECT_TRUE(fixture.filter.isWaitingToBeTriggered());
    EXPECT_TRUE(fixture.showsGreyMagnifier());
    EXPECT_TRUE(fixture.filter.btnResetFilter->isEnabled());
    QTest::keyClick(fixture.filter.leFilter, Qt::Key_Return);
    EXPECT_EQ(fixture.requested, 1);
    EXPECT_EQ(fixture.requestedTexts, QStringList{QStringLiteral("Bruch")});
    EXPECT_TRUE(fixture.showsCheckMark());
    // The trimmed text is still "Bruch", so nothing new is waiting. The "x" afterwards changes the
    // trimmed text and brings the magnifier back.
    QTest::keyClicks(fixture.filter.leFilter, QStringLiteral(" "));
    EXPECT_TRUE(fixture.showsCheckMark());
    QTest::keyClicks(fixture.filter.leFilter, QStringLiteral("x"));
    EXPECT_TRUE(fixture.showsGreyMagnifier());
}

TEST(FilterWidget, SetFilterTextMarksAsRequestedOnlyWhenAsked)
{
    const std::tuple<QString, QString, bool, bool> cases[] = {
        // requested before, text set, markAsRequested, waiting afterwards
        {QString(), QStringLiteral("#12"), false, true},
        {QStringLiteral("#12"), QStringLiteral(" #12 "), false, false},
        {QString(), QStringLiteral("Uhr"), true, false},
        {QString(), QStringLiteral(" Uhr "), true, true},
    };
    for (const auto& [before, text, mark, waiting] : cases) {
        FilterFixture fixture;
        // Sets the last requested text. In the second row that is "#12", so " #12 " trims to the
        // same text and nothing waits.
        fixture.filter.setFilterText(before, true);
        fixture.filter.setFilterText(text, mark);
        EXPECT_EQ(fixture.filter.isWaitingToBeTriggered(), waiting) << text.toStdString();
        EXPECT_EQ(fixture.showsGreyMagnifier(), waiting) << text.toStdString();
        // Setting text never requests a search by itself, even when it is marked as requested.
        EXPECT_EQ(fixture.requested, 0);
    }
}

TEST(FilterWidget, ResetBeforeAnyEditRequestsTheEmptySearch)
{
    FilterFixture fixture;
    const bool initiallyEnabled = fixture.filter.btnResetFilter->isEnabled();
    // Reset is enabled on a fresh widget although the field is empty; it is disabled once spaces
    // alone have been typed.
    EXPECT_TRUE(initiallyEnabled);
    fixture.filter.btnResetFilter->click();
    EXPECT_EQ(fixture.requestedTexts, QStringList{QString()});
    fixture.filter.setFilterText(QStringLiteral("abc"), false);
    fixture.filter.btnResetFilter->click();
    EXPECT_EQ(fixture.filter.leFilter->text(), QString());
    EXPECT_EQ(fixture.requested, 2);
}

TEST(FilterWidget, ScopeIsRestoredShownAndStored)
{
    const std::tuple<std::optional<int>, bool, QString> cases[] = {
        {std::nullopt, true, QStringLiteral("Search in all categories")},
        {0, true, QStringLiteral("Search in all categories")},
        {1, false, QStringLiteral("Search in current category only")},
        {5, false, QStringLiteral("Search in current category only")},
    };
    for (const auto& [stored, global, text] : cases) {
        FilterFixture fixture(stored);
        EXPECT_EQ(fixture.filter.isGlobalFilterScopeActive(), global);
        EXPECT_EQ(fixture.filter.btnSearch->text(), text);
        // The scope is written back in normal form: a stored 5 counts as the current category and
        // becomes 1, and an absent entry becomes 0. The default of -1 would reveal an entry that
        // was never written.
        EXPECT_EQ(fixture.memory->readInt(SCOPE_KEY, -1), global ? 0 : 1);
        EXPECT_TRUE(fixture.showsCheckMark()) << "the default action carries no icon";
        EXPECT_TRUE(fixture.filter.btnSearch->toolTip().startsWith(QStringLiteral("Click here to start the search.<br><br>")));
    }
}

TEST(FilterWidget, ChoosingAScopeStoresItAndSearchesOnce)
{
    FilterFixture fixture(1);
    fixture.filter.actionCurrentCategory->trigger();
    EXPECT_EQ(fixture.requested, 1) << "the active scope chosen again still searches";
    EXPECT_EQ(fixture.memory->readInt(SCOPE_KEY, -1), 1);
    // Changes the stored value behind the widget's back. Reading 1 after the next trigger proves
    // that the scope is written even when it was already active.
    fixture.memory->writeInt(SCOPE_KEY, 7);
    fixture.filter.actionCurrentCategory->trigger();
    EXPECT_EQ(fixture.memory->readInt(SCOPE_KEY, -1), 1);
    fixture.filter.actionAllCategories->trigger();
    // Three triggers so far, three requests, whether or not the scope changed.
    EXPECT_EQ(fixture.requested, 3);
    EXPECT_TRUE(fixture.filter.isGlobalFilterScopeActive());
    EXPECT_EQ(fixture.memory->readInt(SCOPE_KEY, -1), 0);
    // The actions carry the same numbers that are stored for their scopes.
    EXPECT_EQ(fixture.filter.actionAllCategories->data().toInt(), 0);
    EXPECT_EQ(fixture.filter.actionCurrentCategory->data().toInt(), 1);
}

TEST(FilterWidget, FormAndIconsMatchTheResources)
{
    FilterFixture fixture;
    EXPECT_EQ(fixture.filter.objectName(), QStringLiteral("FilterForm"));
    EXPECT_EQ(fixture.filter.leFilter->placeholderText(), QStringLiteral("Enter search term or #ID..."));
    EXPECT_EQ(fixture.filter.btnSearch->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(fixture.filter.btnSearch->property("dv-style").toString(), QStringLiteral("push_button"));
    EXPECT_EQ(iconImage(fixture.filter.btnResetFilter->icon(), {16, 16}),
              iconImage(QIcon(QStringLiteral(":/icons/common/backspace_16px.png")), {16, 16}));
    // Two null images would compare equal, so this makes sure that the icon was really loaded.
    EXPECT_FALSE(iconImage(fixture.filter.btnResetFilter->icon(), {16, 16}).isNull());
    EXPECT_GE(fixture.filter.btnSearch->sizeHint().width(), fixture.filter.btnSearch->menu()->sizeHint().width());
}

// Where the row is short of room the scope button gives way, its menu kept, and the search field
// keeps room for about twenty characters; with room the button is as wide as its menu.
TEST(FilterWidget, TheScopeButtonGivesWayBeforeTheSearchField)
{
    FilterFixture fixture;
    FilterWidget& filter = fixture.filter;
    const int average = filter.leFilter->fontMetrics().averageCharWidth();
    // The size hint is the button's full width, which is at least that of its menu.
    const int full = filter.btnSearch->sizeHint().width();
    for (const int width : {260, 330, 900}) {
        SCOPED_TRACE(width);
        filter.resize(width, 30);
        filter.show();
        // Lets the pending layout events run, since the widths are read right after.
        QApplication::processEvents();
        EXPECT_GE(filter.leFilter->width(), 20 * average);
        EXPECT_NE(filter.btnSearch->menu(), nullptr);
        EXPECT_GE(filter.btnSearch->width(), filter.btnSearch->minimumSizeHint().width());
        // Compares two conditions: the button must have its full width at 900 and must not have it
        // at 260 or 330.
        EXPECT_EQ(filter.btnSearch->width() == full, width == 900);
        // Squeezing may shorten what is drawn, but the text property keeps the whole wording.
        EXPECT_EQ(filter.btnSearch->text(), QStringLiteral("Search in all categories"));
        filter.hide();
    }
}

TEST(FilterWidget, DestructionDisconnectsTheRequestCallbacks)
{
    MarketplaceFixture fixture;
    // A plain connection does not disconnect when it goes out of scope, unlike the scoped one in
    // the fixture. It outlives the widget here, so its state shows that destroying the widget
    // ended it.
    nod::connection connection;
    {
        FilterWidget filter;
        filter.initialize(fixture.client, fixture.memory);
        connection = filter.connectSearchRequestChangedSignal([] {});
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_FALSE(connection.connected());
}

} // namespace
} // namespace JXV::marketplace::test
