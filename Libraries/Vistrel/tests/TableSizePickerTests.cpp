/*
 * Drives the popup grid for choosing a table size, first on its own and then through the toolbar
 * button that opens it. Pointer moves over the grid change the size at once, and a press or key
 * then ends the selection with a report of true for accepted or false for cancelled. Sizes are
 * written as columns then rows, while the displayed text puts rows first, so {3, 2} reads 2⨯3. A
 * finished popup is deleted through a deferred delete, so the tests hold it weakly and run those
 * deletes explicitly when they need it gone.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/TableX/impl/TableSizeItemBarButton.h>
#include <Vistrel/TableX/TableSizeSelectionWidget.h>

#include <Core/Signals/SignalBlocker.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <vector>

namespace JXV::uibase {
namespace {

using TableSize = TableSizeSelectionWidget::TableSize;

// The centre of the grid cell in column and row (0-based), in the grid frame's coordinates.
QPoint cellCentre(TableSizeSelectionWidget& popup, int column, int row)
{
    return popup.cell(column, row)->geometry().center();
}

// Opens a popup on a button before each test and records what its two signals report. The second
// button stands apart from the first and serves as a target for input outside the popup.
class TableSizeSelectionTest : public ::testing::Test
{
protected:
    TableSizeSelectionTest()
    {
        m_window.resize(500, 400);
        m_button = new QPushButton(QStringLiteral("Table"), &m_window);
        m_button->setGeometry(20, 20, 80, 30);
        m_other = new QPushButton(QStringLiteral("Other"), &m_window);
        m_other->setGeometry(400, 20, 80, 30);
        m_window.show();
        open(TableSize{3, 2});
    }
    // Runs before the members are destroyed, so the popup goes while the window and its button
    // still exist. If the popup has already deleted itself, the QPointer is null and the delete
    // does nothing.
    ~TableSizeSelectionTest() override { delete m_popup.data(); }

    // Can be called again once the previous popup is gone. Each call makes fresh vectors, and the
    // slots share ownership of them, so an earlier popup can neither write into the new records
    // nor outlive its own.
    void open(TableSize size)
    {
        m_popup = new TableSizeSelectionWidget(m_button, size);
        m_sizes = std::make_shared<std::vector<TableSize>>();
        m_finished = std::make_shared<std::vector<bool>>();
        m_popup->sizeChangedSignal()->connect([sizes = m_sizes](TableSize s) { sizes->push_back(s); });
        m_popup->selectionFinishedSignal()->connect([finished = m_finished](bool accepted) { finished->push_back(accepted); });
        m_popup->show();
        test::runOneTurn();
    }

    // Sends the move straight to the grid frame, so the result does not depend on the real cursor
    // and is there when the call returns. The point may lie outside the frame, but the popup must
    // still exist.
    void moveTo(QPoint inGrid)
    {
        QWidget* grid = m_popup->gridFrame();
        QMouseEvent event(QEvent::MouseMove, inGrid, grid->mapToGlobal(inGrid), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid, &event);
    }

    bool selected(int column, int row) const
    {
        // A selected cell is recognised by its window colour being at least partly opaque; an
        // unselected one has alpha 0.
        return m_popup->cell(column, row)->palette().color(QPalette::Window).alpha() != 0;
    }

    QWidget m_window;
    QPushButton* m_button = nullptr;
    QPushButton* m_other = nullptr;
    QPointer<TableSizeSelectionWidget> m_popup;
    std::shared_ptr<std::vector<TableSize>> m_sizes;
    std::shared_ptr<std::vector<bool>> m_finished;
};

TEST_F(TableSizeSelectionTest, OpensBelowTheButtonWithTheSizeSelected)
{
    EXPECT_EQ(m_popup->tableSize(), (TableSize{3, 2}));
    // The popup overlaps the button's last pixel row: with the button at y 20 and 30 high, it
    // starts at y 49 of the window.
    EXPECT_EQ(m_popup->pos(), m_button->mapToGlobal(QPoint(0, m_button->height() - 1)));
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(selected(column, row), column < 3 && row < 2) << column << "," << row;
    }
    EXPECT_EQ(m_popup->cell(0, 0)->size(), QSize(24, 18));
    EXPECT_EQ(m_popup->property("dv-style").toString(), QStringLiteral("sidebar"));
    EXPECT_EQ(TableSizeSelectionWidget::sizeText({3, 2}), QString::fromUtf8("2\u2A2F3"));
}

TEST_F(TableSizeSelectionTest, PointerSelectsTheSizeAndShowsItAsTooltip)
{
    // Cell indexes start at 0 and sizes at 1, so the cell in column 4 and row 3 gives {5, 4},
    // shown as 4⨯5.
    QTest::mouseMove(m_popup->gridFrame(), cellCentre(*m_popup, 4, 3));
    test::runOneTurn();
    if (m_popup->tableSize() != TableSize{5, 4})
        moveTo(cellCentre(*m_popup, 4, 3)); // a platform whose cursor moves send no events
    EXPECT_EQ(m_popup->tableSize(), (TableSize{5, 4}));
    ASSERT_FALSE(m_sizes->empty());
    EXPECT_EQ(m_sizes->back(), (TableSize{5, 4}));
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("4\u2A2F5"));
    EXPECT_TRUE(selected(4, 3));
    EXPECT_FALSE(selected(5, 3));

    moveTo(cellCentre(*m_popup, 7, 7));
    EXPECT_EQ(m_popup->tableSize(), (TableSize{8, 8}));
}

TEST_F(TableSizeSelectionTest, OutsideTheGridKeepsTheLastSelection)
{
    moveTo(cellCentre(*m_popup, 1, 5));
    ASSERT_EQ(m_popup->tableSize(), (TableSize{2, 6}));
    const QRect grid = m_popup->gridFrame()->rect();
    // One point beyond each of the four sides and one far off diagonally. QRect::right() and
    // bottom() name the last pixel inside, so adding 10 is clearly outside.
    for (const QPoint outside : {QPoint(-5, 20), QPoint(20, -5), QPoint(grid.right() + 10, 20),
                                 QPoint(20, grid.bottom() + 10), QPoint(-300, -300)}) {
        moveTo(outside);
        EXPECT_EQ(m_popup->tableSize(), (TableSize{2, 6})) << outside.x() << "," << outside.y();
    }
}

TEST_F(TableSizeSelectionTest, ZeroSizeDeselectsAllAndEmitsNothing)
{
    // Drops whatever was recorded so far, so the check below sees only what setTableSize emits.
    m_sizes->clear();
    m_popup->setTableSize({0, 4});
    EXPECT_TRUE(m_sizes->empty());
    EXPECT_FALSE(selected(0, 0));
}

TEST_F(TableSizeSelectionTest, LeftPressAcceptsTheCellAndEndsWatching)
{
    // No move comes first, so the press itself has to select its cell: column 5 and row 1 give {6,
    // 2}.
    const QPoint cell = cellCentre(*m_popup, 5, 1);
    QMouseEvent press(QEvent::MouseButtonPress, cell, m_popup->gridFrame()->mapToGlobal(cell), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_popup->gridFrame(), &press);
    EXPECT_EQ(*m_finished, std::vector<bool>{true});
    ASSERT_TRUE(m_popup) << "deleted on a later turn";
    EXPECT_EQ(m_popup->tableSize(), (TableSize{6, 2}));
    EXPECT_FALSE(m_popup->isVisible());

    // Watching ended: a move no longer changes the size.
    moveTo(cellCentre(*m_popup, 0, 0));
    EXPECT_EQ(m_popup->tableSize(), (TableSize{6, 2}));
    // Runs just the pending deferred deletes, after which the QPointer must read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_popup);
}

TEST_F(TableSizeSelectionTest, CancellingExitsReportFalse)
{
    enum class Exit { Escape, RightPress, Cancel };
    for (const Exit exit : {Exit::Escape, Exit::RightPress, Exit::Cancel}) {
        // The first pass uses the popup from the fixture. Later passes find it deleted and open
        // another, whose empty record makes the single false below belong to that pass alone.
        if (!m_popup)
            open(TableSize{3, 2});
        moveTo(cellCentre(*m_popup, 6, 6));
        switch (exit) {
        case Exit::Escape:
            // The key goes to the other button, not to the popup, so this also checks that Escape
            // is noticed while another widget receives it.
            QTest::keyClick(m_other, Qt::Key_Escape);
            break;
        case Exit::RightPress: {
            const QPoint cell = cellCentre(*m_popup, 1, 1);
            QMouseEvent press(QEvent::MouseButtonPress, cell, m_popup->gridFrame()->mapToGlobal(cell), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(m_popup->gridFrame(), &press);
            break;
        }
        case Exit::Cancel:
            m_popup->cancel();
            break;
        }
        EXPECT_EQ(*m_finished, std::vector<bool>{false}) << static_cast<int>(exit);
        // A popup still watching would turn this move into {1, 1}; the size has to stay at what it
        // was.
        moveTo(cellCentre(*m_popup, 0, 0));
        EXPECT_NE(m_popup->tableSize(), (TableSize{1, 1})) << "no longer watching";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(m_popup);
    }
}

TEST_F(TableSizeSelectionTest, LeftClickOutsideAcceptsAndReachesTheWidgetUnderIt)
{
    moveTo(cellCentre(*m_popup, 3, 4));
    int clicked = 0;
    QObject::connect(m_other, &QPushButton::clicked, [&] { ++clicked; });
    // Press and release are sent separately so that the state in between can be checked: the
    // selection is finished, the popup is still readable because its deletion is deferred, and the
    // button is already down.
    QTest::mousePress(m_other, Qt::LeftButton);
    EXPECT_EQ(*m_finished, std::vector<bool>{true});
    EXPECT_EQ(m_popup->tableSize(), (TableSize{4, 5}));
    EXPECT_TRUE(m_other->isDown()) << "the press was passed on";
    QTest::mouseRelease(m_other, Qt::LeftButton);
    EXPECT_EQ(clicked, 1);
}

// Covers the button that opens the popup, shows the size as its text and passes on the final
// report. It is checkable because unchecking is one of the ways to cancel.
class TableSizeItemBarButtonTest : public ::testing::Test
{
protected:
    TableSizeItemBarButtonTest()
    {
        m_window.resize(400, 400);
        m_button = new TableSizeItemBarButton(&m_window);
        m_button->setGeometry(20, 20, 80, 30);
        m_button->setCheckable(true);
        m_window.show();
        m_connection = m_button->selectionFinishedSignal()->connect([this](bool accepted) { m_finished.push_back(accepted); });
    }

    void moveOverCell(int column, int row)
    {
        // Needs an open popup: openPopup() returns null once the selection has finished, and the
        // lines below dereference it.
        TableSizeSelectionWidget* popup = m_button->openPopup();
        QWidget* grid = popup->gridFrame();
        const QPoint at = popup->cell(column, row)->geometry().center();
        QMouseEvent event(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &event);
    }

    QWidget m_window;
    TableSizeItemBarButton* m_button = nullptr;
    std::vector<bool> m_finished;
    // Declared last so that it disconnects first on destruction. The slot writes to m_finished and
    // would otherwise still be connected while the window destroys the button.
    nod::scoped_connection m_connection;
};

TEST_F(TableSizeItemBarButtonTest, NewButtonReadsTwoByThree)
{
    EXPECT_EQ(m_button->text(), QString::fromUtf8("2\u2A2F3"));
    EXPECT_EQ(m_button->tableSize(), (TableSize{3, 2}));
    EXPECT_EQ(m_button->font().pixelSize(), 11);
    EXPECT_EQ(m_button->font().family(), QStringLiteral("Monospace"));
    // The given text loses to the text made from the default size.
    TableSizeItemBarButton withText(QIcon(), QStringLiteral("ignored"), nullptr);
    EXPECT_EQ(withText.text(), QString::fromUtf8("2\u2A2F3"));
}

TEST_F(TableSizeItemBarButtonTest, TextFollowsThePointerAndALeftPressAccepts)
{
    m_button->click();
    ASSERT_NE(m_button->openPopup(), nullptr);
    moveOverCell(4, 3);
    EXPECT_EQ(m_button->text(), QString::fromUtf8("4\u2A2F5"));
    EXPECT_EQ(m_button->tableSize(), (TableSize{5, 4}));
    EXPECT_TRUE(m_finished.empty());

    // The press lands away from the pointed cell, so accepting must keep {5, 4} from the last
    // move.
    QTest::mousePress(&m_window, Qt::LeftButton, Qt::NoModifier, QPoint(390, 390));
    EXPECT_EQ(m_finished, std::vector<bool>{true});
    EXPECT_EQ(m_button->tableSize(), (TableSize{5, 4}));
    EXPECT_EQ(m_button->openPopup(), nullptr);
}

TEST_F(TableSizeItemBarButtonTest, CancelledSelectionsRestoreTheSizeFromBefore)
{
    enum class Exit { Escape, RightPress, Uncheck };
    for (const Exit exit : {Exit::Escape, Exit::RightPress, Exit::Uncheck}) {
        m_finished.clear();
        // setChecked() does not emit clicked, so the slot is called by hand. Setting the state
        // explicitly starts each pass checked, whatever the previous exit left behind.
        m_button->setChecked(true);
        m_button->onClicked(true);
        moveOverCell(6, 6);
        ASSERT_EQ(m_button->tableSize(), (TableSize{7, 7}));
        switch (exit) {
        case Exit::Escape:
            QTest::keyClick(&m_window, Qt::Key_Escape);
            break;
        case Exit::RightPress:
            QTest::mousePress(&m_window, Qt::RightButton, Qt::NoModifier, QPoint(390, 390));
            break;
        case Exit::Uncheck:
            m_button->setChecked(false);
            break;
        }
        EXPECT_EQ(m_finished, std::vector<bool>{false}) << static_cast<int>(exit);
        // The moves had already changed the button to {7, 7}, so a cancel has to put back both the
        // size and the text from before the popup opened.
        EXPECT_EQ(m_button->tableSize(), (TableSize{3, 2})) << static_cast<int>(exit);
        EXPECT_EQ(m_button->text(), QString::fromUtf8("2\u2A2F3"));
        EXPECT_EQ(m_button->openPopup(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TableSizeItemBarButtonTest, BlockedSignalDropsTheReport)
{
    // Kept in a local so that it lives through the click and the Escape. Only the report is lost;
    // the size is still restored.
    const auto blocker = Signals::SignalBlocker::create(m_button->selectionFinishedSignal());
    m_button->click();
    QTest::keyClick(&m_window, Qt::Key_Escape);
    EXPECT_TRUE(m_finished.empty());
    EXPECT_EQ(m_button->tableSize(), (TableSize{3, 2}));
}

} // namespace
} // namespace JXV::uibase
