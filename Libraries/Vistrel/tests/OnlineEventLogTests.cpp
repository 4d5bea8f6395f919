/*
 * Drives the event log window with simulated mouse and key events and checks where it stands, what
 * it copies, what closes it and how its rows are ordered and sized. Events go into the history,
 * reach the event model on a turn of the event loop, and become visible when a click on the
 * indicator opens the log. The event model counts rows from the oldest event while the log's own
 * model counts from the newest, so log->eventModel() and log->model() number the same rows in
 * opposite directions. The last tests leave the window aside and ask its delegate directly for
 * text areas and row heights.
 */
#include "OnlineTestSupport.h"
#include "VistrelTestSupport.h"

#include <Vistrel/Network/OnlineEventLog.h>
#include <Vistrel/Network/impl/OnlineEventModel.h>

#include <Core/LogCapture.h>

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace JXV::uibase {
namespace {

// Each test starts with a known text on the clipboard, which belongs to the whole application and
// would otherwise carry over from the test before.
class OnlineEventLogTest : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        test::ShownMainWindow::SetUp();
        // A marker: a test that expects no copy checks that this text is still there, and a copy
        // of an empty log must replace it.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }

    void TearDown() override { log->hide(); }

    void showLog()
    {
        QTest::mouseClick(indicator, Qt::LeftButton);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(log->isVisible());
        // The list lays its rows out on the next turn.
        test::runOneTurn();
    }

    static QString clipboardText() { return QGuiApplication::clipboard()->mimeData()->text(); }
    static QString clipboardHtml() { return QGuiApplication::clipboard()->mimeData()->html(); }

    // Walks the event model backwards, since its last row is the newest event: with three events
    // it reads rows 2, 1, 0. The lines are the display texts, with outside text still escaped for
    // HTML.
    QStringList linesNewestFirst() const
    {
        QStringList lines;
        const auto* model = log->eventModel();
        for (int row = model->rowCount() - 1; row >= 0; --row)
            lines << model->data(model->index(row), Qt::DisplayRole).toString();
        return lines;
    }
};

TEST_F(OnlineEventLogTest, StandsAboveTheIndicatorWithRightEdgesAlignedDpr)
{
    addEvents(3, [](int i) { return i == 1 ? test::failure() : test::success(); });
    showLog();
    const QRect shown = log->geometry();
    // The expected corner is given relative to the indicator. With an indicator 30 wide and a log
    // 520 wide, x is 30 - 520 - 1 = -491, so the log covers -491 to 28. A y of minus the log's
    // height puts its lower edge directly on the indicator's upper one.
    EXPECT_EQ(shown.topLeft(), indicator->mapToGlobal(QPoint(indicator->width() - log->width() - 1, -log->height())));
    // QRect::bottom() is the last row inside the rectangle (top + height - 1), so one more is the
    // first row below the log.
    EXPECT_EQ(shown.bottom() + 1, indicator->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(shown.width(), 520);
    EXPECT_GT(shown.height(), 0);
    EXPECT_LE(shown.height(), 500);
    EXPECT_TRUE(log->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(log->windowFlags().testFlag(Qt::Tool));
    test::keepGrab(*log, QStringLiteral("OnlineEventLog"));

    // A long log stops at 500 pixels and scrolls.
    addEvents(80, [](int) { return test::success(); });
    // The log is opened afresh, so its geometry is checked for all 83 rows: the 3 from before and
    // these 80.
    log->hide();
    showLog();
    EXPECT_EQ(log->height(), 500);
    EXPECT_TRUE(log->verticalScrollBar()->isVisible());
    EXPECT_EQ(log->geometry().bottom() + 1, indicator->mapToGlobal(QPoint(0, 0)).y());
}

TEST_F(OnlineEventLogTest, APressInsideCopiesTheLogNewestFirstAndStaysOpen)
{
    // Event 1 has an ampersand in its host, so its display text holds &amp; and the HTML and plain
    // copies must differ.
    addEvents(3, [](int i) {
        return i == 1 ? test::failure("https://b&b.invalid/x") : test::success("https://host" + std::to_string(i) + ".invalid/");
    });
    showLog();
    const QStringList lines = linesNewestFirst();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QLatin1String("host2")));

    const QModelIndex first = log->model()->index(0, 0);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, log->visualRect(first).center());
    EXPECT_TRUE(log->isVisible());
    // The HTML copy takes the escaped lines as they are, joined by line-break tags.
    EXPECT_EQ(clipboardHtml(), lines.join(QStringLiteral("<br/>")));
    QString plain = lines.join(QLatin1Char('\n'));
    // In the plain copy the escaping is undone. The ampersand is the only escaped character in
    // these three lines, so one replacement gives the whole expected text.
    plain.replace(QLatin1String("&amp;"), QLatin1String("&"));
    EXPECT_EQ(clipboardText(), plain);
    EXPECT_FALSE(clipboardText().endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(clipboardText().contains(QLatin1String("https://b&b.invalid")));

    // Below the last row copies too.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    // Row 2 is the last of three. The two assertions make sure that the point is inside the
    // viewport and yet on no row; otherwise the click would test the same case as above.
    const QRect last = log->visualRect(log->model()->index(2, 0));
    const QPoint below(last.center().x(), last.bottom() + 2);
    ASSERT_LT(below.y(), log->viewport()->height());
    ASSERT_FALSE(log->indexAt(below).isValid());
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(clipboardHtml(), lines.join(QStringLiteral("<br/>")));
}

TEST_F(OnlineEventLogTest, AnEmptyLogCopiesEmptyText)
{
    showLog();
    log->copyLogToClipboard();
    // A null and an empty QString compare equal, so either passes; the marker from SetUp() does
    // not.
    EXPECT_EQ(clipboardText(), QString());
    EXPECT_EQ(clipboardHtml(), QString());
}

TEST_F(OnlineEventLogTest, APressOnTheScrollBarScrollsWithoutCopyingOrClosing)
{
    addEvents(60, [](int) { return test::success(); });
    showLog();
    QScrollBar* bar = log->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->value(), 0);
    // The point is in the groove near the lower end, above the last square, where a style may draw
    // an arrow button. For a bar 16 wide and 480 high it is (8, 460). With the bar at 0 the handle
    // is at the top, so the press pages down.
    const QPoint nearEnd(bar->width() / 2, bar->height() - bar->width() - 4);
    QTest::mousePress(bar, Qt::LeftButton, {}, nearEnd);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, nearEnd);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(clipboardText(), QStringLiteral("untouched"));
}

TEST_F(OnlineEventLogTest, APressOnAnotherWindowHidesTheLogAndStillReachesIt)
{
    test::CountingWidget other;
    other.resize(100, 100);
    other.move(log->geometry().right() + 300, 0);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    showLog();
    QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(log->isVisible());
    // Exactly one press: closing the log must neither swallow the click nor deliver it twice.
    EXPECT_EQ(other.presses, 1);
    EXPECT_EQ(clipboardText(), QStringLiteral("untouched"));
    // The filter went with the log: later presses are the window's alone.
    QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(other.presses, 2);
}

TEST_F(OnlineEventLogTest, EscapeHidesTheLogWhereverTheFocusIs)
{
    test::CountingWidget other;
    other.resize(80, 80);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    showLog();
    // An ordinary key goes through to the window and leaves the log open. Only this one is counted
    // there; the Escape that follows closes the log and is not passed on.
    QTest::keyClick(&other, Qt::Key_A);
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(other.keys, 1);
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_FALSE(log->isVisible());
    EXPECT_EQ(other.keys, 1) << "Escape is the log's";
}

TEST_F(OnlineEventLogTest, MinimisingAnyWindowHidesTheLog)
{
    test::CountingWidget other;
    other.resize(80, 80);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    showLog();
    // The minimised window is not the one that holds the indicator, and the log still has to go.
    other.showMinimized();
    EXPECT_FALSE(log->isVisible());
}

TEST_F(OnlineEventLogTest, ANewEventWhileShownComesOnTop)
{
    addEvents(2, [](int) { return test::success(); });
    showLog();
    // Put straight into the history with the log open: the row appears after the next turn, at
    // index 0, above the two older ones.
    access->history->addEvent(test::failure("https://newest.invalid/"));
    test::runOneTurn();
    EXPECT_EQ(log->model()->rowCount(), 3);
    EXPECT_TRUE(log->model()->index(0, 0).data().toString().contains(QLatin1String("newest.invalid")));
    EXPECT_TRUE(log->isVisible());
}

TEST_F(OnlineEventLogTest, EventsOfOneTurnWhileShownComeOnTopNewestFirst)
{
    addEvents(2, [](int) { return test::success("https://older.invalid/"); });
    showLog();
    // The three arrive together in one turn, yet the log must not show them as a block in arrival
    // order: new2 comes first, then new1 and new0, then the older two.
    for (int i = 0; i < 3; ++i)
        access->history->addEvent(test::failure("https://new" + std::to_string(i) + ".invalid/"));
    test::runOneTurn();
    ASSERT_EQ(log->model()->rowCount(), 5);
    const QStringList hosts = {"new2", "new1", "new0", "older", "older"};
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(log->model()->index(row, 0).data().toString().contains(hosts[row])) << row;
}

TEST_F(OnlineEventLogTest, ALongLogShowsItsFirstRowsAndLaysOutTheRestOverTheNextTurns)
{
    // host0 is the oldest and host1499 the newest, so in the log they are rows 1499 and 0.
    addEvents(1500, [](int i) { return test::success("https://host" + std::to_string(i) + ".invalid/"); });
    showLog();
    EXPECT_EQ(log->height(), 500);
    const QModelIndex newest = log->model()->index(0, 0);
    EXPECT_TRUE(log->viewport()->rect().intersects(log->visualRect(newest)))
        << log->visualRect(newest).y() << " " << log->viewport()->height();
    EXPECT_TRUE(newest.data().toString().contains(QLatin1String("host1499.invalid")));
    // The newest row is visible straight after opening, but the end can be reached only once the
    // remaining rows have been laid out, which takes further turns.
    for (int turn = 0; turn < 100; ++turn)
        test::runOneTurn();
    log->scrollToBottom();
    const QModelIndex oldest = log->model()->index(1499, 0);
    EXPECT_TRUE(log->viewport()->rect().intersects(log->visualRect(oldest)));
    EXPECT_TRUE(oldest.data().toString().contains(QLatin1String("host0.invalid")));
}

// The row heights come from wrapping the line's text, without a document per row: they must be the
// document's own.
TEST_F(OnlineEventLogTest, RowHeightsAreThoseOfTheTextDocument)
{
    const std::string longHost = "https://" + std::string(200, 'h') + ".invalid/";
    // The texts cover the cases where wrapping by hand could differ from a text document: several
    // lines, a word too long for one line, escaped characters, runs of spaces and tabs that HTML
    // collapses, and white space at the ends.
    const std::shared_ptr<const IEventDesc> events[] = {
        test::success(),
        test::failure("https://a-rather-long-host-name.with.several.labels.example.invalid/x",
                      network::NetworkError::ContentNotFoundError, network::HttpStatus{404}),
        test::success(longHost),
        test::success("https://b&b<i>.invalid/"),
        test::success("https://two  spaces\tand\ttabs.invalid/"),
        test::enabledState(false, "DV  AUTH   SERVICE  "),
        std::make_shared<network::AuthenticatorUnexpectedErrorEventDesc>(
            "DV_AUTH_SERVICE", network::NetworkError::UnknownServerError, network::HttpStatus{503}),
        std::make_shared<test::StrangeEventDesc>(" " + std::string(300, 'x') + "\n"),
    };
    // The event of unknown type in the list makes the model log a warning.
    LogCapture warnings;
    for (const auto& event : events)
        access->history->addEvent(event);
    test::runOneTurn();
    showLog();
    auto* delegate = qobject_cast<OnlineEventLogDelegate*>(log->itemDelegateForColumn(0));
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    // A row 500 wide leaves 468 for the text, from 28 to 495 inclusive, so that is the width both
    // calculations wrap to.
    option.rect = QRect(0, 0, 500, 40);
    for (int row = 0; row < log->model()->rowCount(); ++row) {
        const QModelIndex index = log->model()->index(row, 0);
        const QString text = index.data().toString();
        SCOPED_TRACE(text.left(120).toStdString());
        const auto document =
            delegate->textDocument(text, qvariant_cast<QFont>(index.data(Qt::FontRole)), delegate->textRect(option, index));
        // The document's height is cut to whole pixels, raised to at least the icon's 20, and 8 is
        // added for the margins. A document 17.6 high gives 17, then 20, then 28; one 51 high
        // gives 59.
        const int expected = std::max(static_cast<int>(document->size().height()), 20) + 8;
        // Asked twice: the second answer is the remembered one.
        EXPECT_EQ(delegate->sizeHint(option, index).height(), expected);
        EXPECT_EQ(delegate->sizeHint(option, index).height(), expected);
    }
}

TEST_F(OnlineEventLogTest, TheDelegateLaysTextBesideTheIcon)
{
    addEvents(1, [](int) { return test::success(); });
    showLog();
    const QModelIndex index = log->model()->index(0, 0);
    auto* delegate = qobject_cast<OnlineEventLogDelegate*>(log->itemDelegateForColumn(0));
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    // The row does not start at the origin, so a text area calculated without the row's own
    // position would show up here.
    option.rect = QRect(10, 20, 500, 40);
    const QRect text = delegate->textRect(option, index);
    EXPECT_EQ(text.left(), 10 + 28);
    // QRect::right() is the last column inside: the row ends at 10 + 500 - 1 = 509 and the text at
    // 505, which leaves 4 pixels free.
    EXPECT_EQ(text.right(), 10 + 495);
    EXPECT_EQ(text.top(), 24);
    const QSize hint = delegate->sizeHint(option, index);
    EXPECT_EQ(hint.width(), 500);
    // 28 is the smallest row: the 20 pixel icon with 4 pixels above and below it.
    EXPECT_GE(hint.height(), 28);
}

} // namespace
} // namespace JXV::uibase
