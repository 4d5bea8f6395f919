#include "OnlineTestSupport.h"
#include "VistrelTestSupport.h"

#include <Vistrel/Network/impl/OnlineEventLog.h>
#include <Vistrel/Network/impl/OnlineEventModel.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace JXV::uibase {
namespace {

class OnlineEventLogTest : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        test::ShownMainWindow::SetUp();
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }

    void TearDown() override { log->hide(); }

    void showLog()
    {
        QTest::mouseClick(indicator, Qt::LeftButton);
        ASSERT_TRUE(log->isVisible());
        // The list lays its rows out on the next turn.
        test::runOneTurn();
    }

    static QString clipboardText() { return QGuiApplication::clipboard()->mimeData()->text(); }
    static QString clipboardHtml() { return QGuiApplication::clipboard()->mimeData()->html(); }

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
    EXPECT_EQ(shown.topLeft(), indicator->mapToGlobal(QPoint(indicator->width() - log->width() - 1, -log->height())));
    EXPECT_EQ(shown.bottom() + 1, indicator->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(shown.width(), 520);
    EXPECT_GT(shown.height(), 0);
    EXPECT_LE(shown.height(), 500);
    EXPECT_TRUE(log->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(log->windowFlags().testFlag(Qt::Tool));
    test::keepGrab(*log, QStringLiteral("OnlineEventLog"));

    // A long log stops at 500 pixels and scrolls.
    addEvents(80, [](int) { return test::success(); });
    log->hide();
    showLog();
    EXPECT_EQ(log->height(), 500);
    EXPECT_TRUE(log->verticalScrollBar()->isVisible());
    EXPECT_EQ(log->geometry().bottom() + 1, indicator->mapToGlobal(QPoint(0, 0)).y());
}

TEST_F(OnlineEventLogTest, APressInsideCopiesTheLogNewestFirstAndStaysOpen)
{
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
    EXPECT_EQ(clipboardHtml(), lines.join(QStringLiteral("<br/>")));
    QString plain = lines.join(QLatin1Char('\n'));
    plain.replace(QLatin1String("&amp;"), QLatin1String("&"));
    EXPECT_EQ(clipboardText(), plain);
    EXPECT_FALSE(clipboardText().endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(clipboardText().contains(QLatin1String("https://b&b.invalid")));

    // Below the last row copies too.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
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
    other.showMinimized();
    EXPECT_FALSE(log->isVisible());
}

TEST_F(OnlineEventLogTest, ANewEventWhileShownComesOnTop)
{
    addEvents(2, [](int) { return test::success(); });
    showLog();
    access->history->addEvent(test::failure("https://newest.invalid/"));
    EXPECT_EQ(log->model()->rowCount(), 3);
    EXPECT_TRUE(log->model()->index(0, 0).data().toString().contains(QLatin1String("newest.invalid")));
    EXPECT_TRUE(log->isVisible());
}

TEST_F(OnlineEventLogTest, TheDelegateLaysTextBesideTheIcon)
{
    addEvents(1, [](int) { return test::success(); });
    showLog();
    const QModelIndex index = log->model()->index(0, 0);
    auto* delegate = qobject_cast<OnlineEventLogDelegate*>(log->itemDelegateForColumn(0));
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 20, 500, 40);
    const QRect text = delegate->textRect(option, index);
    EXPECT_EQ(text.left(), 10 + 28);
    EXPECT_EQ(text.right(), 10 + 495);
    EXPECT_EQ(text.top(), 24);
    const QSize hint = delegate->sizeHint(option, index);
    EXPECT_EQ(hint.width(), 500);
    EXPECT_GE(hint.height(), 28);
}

} // namespace
} // namespace JXV::uibase
