/*
 * Tests the notification model and the table that paints it. Notifications are addressed by id or
 * by row; the model tests follow what adding, replacing, highlighting and removing do to the rows,
 * the roles and the lifetime of the attached actions. The table tests send mouse events to the
 * viewport and then look at the model, the cursor or grabbed pixels, since the cells are painted
 * and hold no widgets to ask. Actions and highlights end through the event loop, so the tests must
 * run deferred deletions or wait for timers before they check the outcome.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/NotificationTable.h>
#include <Vistrel/NotificationTableModel.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace JXV::uibase::test {
namespace {

using Model = NotificationTableModel;

constexpr auto first = static_cast<NotificationId>(1);
constexpr auto second = static_cast<NotificationId>(2);
constexpr auto third = static_cast<NotificationId>(3);

// Carries out pending deleteLater() calls at once, for whichever object they were made. The tests
// do not return to an event loop by themselves, so without this a QPointer to a released action
// would still be set.
void releaseDeleted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(NotificationModelTest, PassesTheModelTesterThroughAddsReplacesAndRemovals)
{
    Model model(nullptr);
    // Checks the model's signals and indexes during each change below and aborts the test at the
    // first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.addInfo(first, QStringLiteral("one"), nullptr, true);
    model.addWarning(second, QStringLiteral("two"), new QAction(QStringLiteral("Fix"), &model), false);
    model.addProminentWarning(third, QStringLiteral("three"), nullptr, true);
    model.addInfo(second, QStringLiteral("two again"), nullptr, true);
    model.highlightForDuration(first, 1);
    // The std::size_t picks the overload that takes a row. Row 1 is the second notification, which
    // was replaced and not appended; the next call removes by id, so only the third is left.
    model.removeNotification(std::size_t(1));
    model.removeNotification(first);
    EXPECT_EQ(model.rowCount(), 1);
    releaseDeleted();
}

TEST(NotificationModelTest, CellsCarryTheValuesTheDelegatesPaintWith)
{
    Model model(nullptr);
    auto* action = new QAction(QStringLiteral("Update"), &model);
    model.addWarning(first, QStringLiteral("<b>Old</b> version"), action, false);
    model.addInfo(second, QStringLiteral("Info"), nullptr, true);

    const auto at = [&](int row, int column, int role) { return model.index(row, column).data(role); };
    EXPECT_EQ(at(0, 1, Qt::DisplayRole).toString(), QStringLiteral("<b>Old</b> version"));
    EXPECT_FALSE(at(0, 0, Qt::DisplayRole).isValid());
    EXPECT_TRUE(at(0, 0, Qt::DecorationRole).isValid());
    EXPECT_FALSE(at(0, 1, Qt::DecorationRole).isValid());
    // 132 is AlignVCenter (128) plus AlignHCenter (4), and 129 is AlignVCenter plus AlignLeft (1):
    // only the message column is aligned left.
    EXPECT_EQ(at(0, 0, Qt::TextAlignmentRole).toInt(), 132);
    EXPECT_EQ(at(0, 1, Qt::TextAlignmentRole).toInt(), 129);
    EXPECT_EQ(at(0, 3, Qt::TextAlignmentRole).toInt(), 132);
    EXPECT_EQ(at(0, 2, Qt::BackgroundRole).value<QColor>().name(), QStringLiteral("#fffaeb"));
    EXPECT_EQ(at(1, 2, Qt::BackgroundRole).value<QColor>().name(), QStringLiteral("#6184a8"));
    EXPECT_EQ(at(0, 0, Qt::SizeHintRole).toSize(), QSize(44, 36));
    EXPECT_EQ(at(0, 3, Qt::SizeHintRole).toSize(), QSize(32, 22));
    EXPECT_FALSE(at(0, 1, Qt::SizeHintRole).isValid());
    EXPECT_EQ(at(0, 0, Qt::UserRole).toSize(), QSize(32, 32));
    // UserRole + 1 tells whether the row can be removed, the last argument of the add calls.
    // UserRole + 2 is the text of the action and is invalid where there is none.
    EXPECT_FALSE(at(0, 3, Qt::UserRole + 1).toBool());
    EXPECT_TRUE(at(1, 3, Qt::UserRole + 1).toBool());
    EXPECT_EQ(at(0, 2, Qt::UserRole + 2).toString(), QStringLiteral("Update"));
    EXPECT_FALSE(at(1, 2, Qt::UserRole + 2).isValid());
    // The colour of the line that separates a row from the one above, which is why the first row
    // has none.
    EXPECT_FALSE(at(0, 1, Qt::UserRole + 3).isValid());
    EXPECT_EQ(at(1, 1, Qt::UserRole + 3).value<QColor>().name(), QStringLiteral("#aeaeae"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Message"));
    EXPECT_FALSE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.index(2, 0).isValid());

    // A type value with no look of its own must still give a usable row, only without icon and
    // background.
    model.addNotification(third, static_cast<Model::NotificationType>(9), QStringLiteral("odd"), nullptr, false);
    EXPECT_FALSE(at(2, 0, Qt::DecorationRole).isValid());
    EXPECT_FALSE(at(2, 1, Qt::BackgroundRole).isValid());
}

TEST(NotificationModelTest, ReplacingKeepsThePositionAndASharedActionAlive)
{
    Model model(nullptr);
    // The QPointers turn null when the action is destroyed, which shows when the model lets go of
    // it even though it is also the action's parent.
    QPointer<QAction> keep = new QAction(QStringLiteral("Keep"), &model);
    QPointer<QAction> old = new QAction(QStringLiteral("Old"), &model);
    model.addInfo(first, QStringLiteral("a"), keep, false);
    model.addInfo(second, QStringLiteral("b"), old, false);
    model.addInfo(third, QStringLiteral("c"), nullptr, false);
    model.setHighlighting(second, true);

    // Created after the highlighting call, so that it counts the two replacements alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.addProminentWarning(second, QStringLiteral("b2"), new QAction(QStringLiteral("New"), &model), true);
    // The replacement brings the same action that the old entry held. Releasing the old entry's
    // action without comparing the two would destroy the one now in use.
    model.addInfo(first, QStringLiteral("a2"), keep, true);
    releaseDeleted();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("b2"));
    EXPECT_EQ(model.index(1, 2).data(Qt::UserRole + 2).toString(), QStringLiteral("New"));
    EXPECT_TRUE(model.index(1, 3).data(Qt::UserRole + 1).toBool());
    // This is the highlighted colour of a prominent warning: the highlight set before the
    // replacement stays, while the type changes.
    EXPECT_EQ(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>().name(), QStringLiteral("#e15913"));
    EXPECT_TRUE(old.isNull());
    EXPECT_FALSE(keep.isNull());
    // One signal per replacement, spanning columns 0 to 3 of the row, so a view repaints the whole
    // row.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(1, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(1, 3));

    // Removed and added again, a notification goes to the end.
    model.removeNotification(first);
    releaseDeleted();
    EXPECT_TRUE(keep.isNull());
    model.addInfo(first, QStringLiteral("a3"), nullptr, false);
    EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("a3"));

    // Removals that name nothing change nothing.
    model.removeNotification(static_cast<NotificationId>(99));
    model.removeNotification(std::size_t(model.rowCount()));
    // Row 0 is "b2" by now. Its action has nothing connected, so triggering it leaves the rows as
    // they are; row 17 does not exist and is ignored.
    model.triggerOptionalAction(std::size_t(0));
    model.triggerOptionalAction(std::size_t(17));
    EXPECT_EQ(model.rowCount(), 3);
}

TEST(NotificationModelTest, HighlightTimersClearTheirIdWhenTheyFire)
{
    Model model(nullptr);
    model.addWarning(first, QStringLiteral("a"), nullptr, false);
    model.addWarning(second, QStringLiteral("b"), nullptr, false);
    // The colour is that of a highlighted warning, so this works only for rows of that type.
    const auto highlighted = [&](int row) {
        return model.index(row, 0).data(Qt::BackgroundRole).value<QColor>().name() == QStringLiteral("#fcd356");
    };

    // The first timer ends an overlapping second highlight early.
    model.highlightForDuration(first, 10);
    // An hour is far beyond the 60 seconds waited below, so only the first timer can end the
    // highlight in time.
    model.highlightForDuration(first, 3600 * 1000);
    EXPECT_TRUE(highlighted(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !highlighted(0); }, 60000));

    // Removed before its timer, the notification is untouched; added again, the timer clears it.
    model.highlightForDuration(second, 10);
    model.removeNotification(second);
    model.addWarning(second, QStringLiteral("b again"), nullptr, false);
    // The new entry is highlighted by hand. The timer started for the removed one is still pending
    // and goes by id, so it ends a highlight that it did not start.
    model.setHighlighting(second, true);
    EXPECT_TRUE(highlighted(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !highlighted(1); }, 60000));
}

TEST(NotificationModelTest, AnActionThatRemovesItsOwnNotificationSurvivesItsTrigger)
{
    Model model(nullptr);
    auto* action = new QAction(QStringLiteral("Dismiss"), &model);
    int triggered = 0;
    // The removal happens while the action is still emitting its signal. The model has to put off
    // the deletion, or the setText() call below would use a destroyed object.
    QObject::connect(action, &QAction::triggered, &model, [&] {
        model.removeNotification(first);
        // Still usable after its notification went.
        ++triggered;
        action->setText(QStringLiteral("done"));
    });
    QPointer<QAction> watched = action;
    model.addInfo(first, QStringLiteral("Update ready"), action, true);
    model.triggerOptionalAction(std::size_t(0));
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(model.rowCount(), 0);
    // Out of the model but not yet deleted; the deferred deletion follows in releaseDeleted().
    EXPECT_FALSE(watched.isNull());
    releaseDeleted();
    EXPECT_TRUE(watched.isNull());
}

// A table of three notifications in a shown window, laid out.
struct TableFixture : ::testing::Test
{
    // Declared before the table, so it is destroyed after the table that refers to it.
    Model model{nullptr};
    std::unique_ptr<NotificationTable> table;
    QAction* action = nullptr;
    int triggered = 0;

    void SetUp() override
    {
        action = new QAction(QStringLiteral("Update now"), &model);
        QObject::connect(action, &QAction::triggered, &model, [this] { ++triggered; });
        model.addInfo(first, QStringLiteral("Read <a href=\"https://example.invalid/news\">the news</a> today"),
                      action, true);
        model.addWarning(second, QStringLiteral("Not removable"), nullptr, false);
        model.addProminentWarning(third, QStringLiteral("Removable"), nullptr, true);
        table = std::make_unique<NotificationTable>(&model, nullptr);
        table->resize(600, 200);
        table->show();
        // Lets the window be shown and laid out; cell() needs the final geometry.
        QCoreApplication::processEvents();
    }

    // In viewport coordinates, which is why the mouse events go to the viewport and not to the
    // table.
    QRect cell(int row, int column) const { return table->visualRect(model.index(row, column)); }
    QImage picture() const { return table->viewport()->grab().toImage(); }
    QWidget* viewport() const { return table->viewport(); }
};

TEST_F(TableFixture, RemoveCellsReactToPressAndReleaseAnywhere)
{
    // Not removable: nothing happens.
    const QRect fixed = cell(1, 3);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, fixed.center());
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, fixed.center());
    EXPECT_EQ(model.rowCount(), 3);

    // Released beside the button but inside the cell.
    const QRect removable = cell(2, 3);
    const QPoint corner = removable.topLeft() + QPoint(1, 1);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("Not removable"));
}

TEST_F(TableFixture, ActionCellsTriggerAndEmptyOnesDoNothing)
{
    // Column 2 holds the actions. Row 0 has one and row 1 was added with nullptr, so the second
    // click must leave the counter at 1.
    const QRect withAction = cell(0, 2);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, withAction.center());
    EXPECT_EQ(triggered, 1);
    const QRect without = cell(1, 2);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, without.center());
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(TableFixture, HoverOutlinesTheCloseButtonAndShadesTheActionButton)
{
    const QRect removable = cell(0, 3);
    const QRect actionCell = cell(0, 2);
    // The picture without hovering, so that pixels which have the outline colour anyway are not
    // counted.
    const QImage before = picture();
    QTest::mouseMove(viewport(), removable.center());
    QCoreApplication::processEvents();
    const QImage hovered = picture();
    const QColor outline(QStringLiteral("#48617A"));
    int outlined = 0;
    for (int x = removable.left(); x <= removable.right(); ++x)
        for (int y = removable.top(); y <= removable.bottom(); ++y)
            outlined += hovered.pixelColor(x, y) == outline && before.pixelColor(x, y) != outline;
    EXPECT_GT(outlined, 20);

    const QPoint buttonMiddle = actionCell.center();
    // The mouse is still over the close button of the same row, so this is the action button
    // without hovering.
    const QColor normal = picture().pixelColor(buttonMiddle);
    QTest::mouseMove(viewport(), buttonMiddle);
    QCoreApplication::processEvents();
    const QColor shaded = picture().pixelColor(buttonMiddle);
    EXPECT_NE(normal, shaded);
    // The hover gradient is darker in its middle than the normal one.
    EXPECT_LT(shaded.lightness(), normal.lightness());
}

TEST_F(TableFixture, LinksShowAPointingHandAndOpenOnRelease)
{
    UrlRecorder recorder;
    const QRect message = cell(0, 1);
    // Find a point over the link by the cursor it gives.
    QPoint overLink;
    // Tries every second pixel along the middle of the cell and stops at the first hit, as a found
    // point is no longer null. The text starts with "Read ", so the link does not begin at the
    // left edge.
    for (int x = message.left(); x < message.right() && overLink.isNull(); x += 2) {
        QTest::mouseMove(viewport(), QPoint(x, message.center().y()));
        if (table->cursor().shape() == Qt::PointingHandCursor)
            overLink = QPoint(x, message.center().y());
    }
    ASSERT_FALSE(overLink.isNull());
    // The right end of the cell lies past the text, so the cursor must change back.
    QTest::mouseMove(viewport(), QPoint(message.right() - 2, message.center().y()));
    EXPECT_EQ(table->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(viewport(), Qt::LeftButton, {}, overLink);
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://example.invalid/news")));
    // A click beside the link opens nothing, and the count stays at 1.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(message.right() - 2, message.center().y()));
    EXPECT_EQ(recorder.opened.size(), 1u);
}

TEST_F(TableFixture, NoRowIsEverDrawnSelected)
{
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, cell(1, 0).center());
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, cell(1, 1).center());
    EXPECT_TRUE(table->selectionModel()->selectedIndexes().isEmpty());
    const QImage shown = picture();
    // The type cell keeps the warning background away from its icon and line.
    EXPECT_EQ(shown.pixelColor(cell(1, 0).topLeft() + QPoint(1, 3)).name(), QStringLiteral("#fffaeb"));
    EXPECT_EQ(shown.pixelColor(cell(1, 1).topLeft() + QPoint(cell(1, 1).width() - 3, 3)).name(),
              QStringLiteral("#fffaeb"));
    // The separating line above every row after the first.
    EXPECT_EQ(shown.pixelColor(cell(1, 0).topLeft() + QPoint(1, 0)).name(), QStringLiteral("#aeaeae"));
    // The first row has no line above it, in agreement with the model, which returns no line
    // colour for row 0.
    EXPECT_NE(shown.pixelColor(cell(0, 0).topLeft() + QPoint(1, 0)).name(), QStringLiteral("#aeaeae"));
}

TEST_F(TableFixture, DockBorderFollowsTheLastRow)
{
    QImage border(30, 8, QImage::Format_ARGB32);
    border.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read and before another one is
        // opened on the same image.
        QPainter painter(&border);
        table->renderDockWidgetLowerBorder(&painter);
    }
    // The border is filled with the background of the last row, here the prominent warning, and
    // closes with a grey line in its bottom pixel row.
    EXPECT_EQ(border.pixelColor(5, 3).name(), QStringLiteral("#e18313"));
    EXPECT_EQ(border.pixelColor(5, 7).name(), QStringLiteral("#aeaeae"));

    // The third notification is the last row, so its highlight has to show in the border too.
    model.setHighlighting(third, true);
    {
        QPainter painter(&border);
        table->renderDockWidgetLowerBorder(&painter);
    }
    EXPECT_EQ(border.pixelColor(5, 3).name(), QStringLiteral("#e15913"));
    EXPECT_GT(table->sizeHint().height(), 2);
}

TEST(NotificationTableTest, EmptyTableIsTwoPixelsHighAndPaintsNoBorder)
{
    Model model(nullptr);
    NotificationTable table(&model, nullptr);
    EXPECT_EQ(table.sizeHint().height(), 2);
    EXPECT_EQ(table.minimumSizeHint().height(), 2);
    EXPECT_TRUE(table.horizontalHeader()->isHidden());
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_EQ(table.focusPolicy(), Qt::NoFocus);
    QImage border(10, 4, QImage::Format_ARGB32);
    border.fill(Qt::white);
    {
        QPainter painter(&border);
        table.renderDockWidgetLowerBorder(&painter);
    }
    // With no last row to take a colour from, the image stays white.
    EXPECT_EQ(border.pixelColor(5, 3), QColor(Qt::white));
}

} // namespace
} // namespace JXV::uibase::test
