/*
 * Exercises the toolbar elements that wrap a check box, a combo box, a line edit and an editable
 * list of datapoints. The recurring question is which changes are reported: user input is, while
 * values set by code are silent, except that the line edit element reports new text either way.
 * The datapoint list asks its owner through signals to add or remove rows, and the owner answers
 * by calling back into the list, sometimes while the signal is still being delivered. Effects that
 * depend on layout or timers are waited for on the event loop.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/DatapointListToolbarElement.h>
#include <Vistrel/ToolbarElementKinds.h>
#include <Vistrel/UndoRedoLineEdit.h>
#include <Vistrel/VerticalScrollArea.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace JXV::uibase {
namespace {

using Datapoint = DatapointListToolbarElement::Datapoint;

// Stores the arguments of each emission by value, so references passed by a signal cannot dangle
// later. The slot captures this, so a recorder must stay where it was built. The vector is
// declared before the connection, so it exists before the first call and outlives the last.
template <class... Args>
struct Recorder
{
    std::vector<std::tuple<std::decay_t<Args>...>> calls;
    nod::scoped_connection connection;

    explicit Recorder(const Signals::Signal<Args...>& signal)
        : connection(signal.connect([this](Args... args) { calls.emplace_back(args...); }))
    {
    }
};

// Waits on the event loop until the condition holds; the limit only guards against a hang.
template <class Condition>
bool eventually(Condition condition)
{
    // Returns as soon as the condition holds and false if the limit runs out, so a generous limit
    // costs nothing when the test passes.
    return QTest::qWaitFor(condition, 60000);
}

// Row 1, for example, has the value 10 and the legend "Legend 1". Two calls with the same count
// give equal lists, which the tests use to pass an unchanged list.
std::vector<Datapoint> datapoints(int count)
{
    std::vector<Datapoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({QString::number(i * 10), QStringLiteral("Legend %1").arg(i), QStringLiteral("#336699")});
    return points;
}

TEST(CheckBoxToolbarElementTest, ClickEmitsTheNewStateAndSetCheckedDoesNot)
{
    CheckBoxToolbarElement element(QStringLiteral("Grid"), false);
    Recorder<bool> recorder(*element.checkedSignal());
    element.show();

    element.setChecked(true);
    EXPECT_TRUE(element.isChecked());
    EXPECT_TRUE(recorder.calls.empty());

    // The silent setChecked left the box checked, so the first click reports false and the second
    // true.
    QTest::mouseClick(element.checkBox(), Qt::LeftButton);
    QTest::mouseClick(element.checkBox(), Qt::LeftButton);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_FALSE(std::get<0>(recorder.calls[0]));
    EXPECT_TRUE(std::get<0>(recorder.calls[1]));
    EXPECT_EQ(element.checkBox()->cursor().shape(), Qt::ArrowCursor);
}

TEST(VariantComboBoxToolbarElementTest, UnknownValueLeavesNoCurrentEntry)
{
    VariantComboBoxToolbarElement element(QStringLiteral("Type"));
    element.comboBox()->addItem(QStringLiteral("Bars"), 1);
    element.comboBox()->addItem(QStringLiteral("Lines"), 2);
    element.comboBox()->addItem(QStringLiteral("Text"), QStringLiteral("two"));

    element.setVariantValue(2);
    EXPECT_EQ(element.comboBox()->currentIndex(), 1);
    EXPECT_EQ(element.variantValue(), QVariant(2));
    element.setVariantValue(QStringLiteral("two"));
    EXPECT_EQ(element.comboBox()->currentIndex(), 2);
    element.setVariantValue(QStringLiteral("TWO"));
    EXPECT_EQ(element.comboBox()->currentIndex(), -1) << "matched with case";

    // With no current entry the element has no value to give, so variantValue() is an invalid
    // QVariant rather than the 7 that was asked for.
    element.setVariantValue(7);
    EXPECT_EQ(element.comboBox()->currentIndex(), -1);
    EXPECT_FALSE(element.variantValue().isValid());
}

TEST(LineEditToolbarElementTest, TypingEmitsOnceAfterThePause)
{
    LineEditToolbarElement element(QStringLiteral("Title"), QString());
    Recorder<QString> recorder(*element.textSignal());
    element.show();

    QTest::keyClicks(element.lineEdit(), QStringLiteral("abc"));
    EXPECT_TRUE(recorder.calls.empty()) << "nothing while typing";
    ASSERT_TRUE(eventually([&] { return !recorder.calls.empty(); }));
    // Waits for two more pauses after the first report, so a second one caused by the same typing
    // would show up in the count.
    QTest::qWait(2 * LineEditToolbarElement::PAUSE_MS);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(recorder.calls[0]), QStringLiteral("abc"));
}

TEST(LineEditToolbarElementTest, SetTextEmitsAtOnceOnlyForNewText)
{
    LineEditToolbarElement element(QStringLiteral("Title"), QStringLiteral("x"));
    Recorder<QString> recorder(*element.textSignal());
    // Setting the text it already has reports nothing. The new text below is reported before
    // setText returns, without the pause that typing needs.
    element.setText(QStringLiteral("x"));
    EXPECT_TRUE(recorder.calls.empty());
    element.setText(QStringLiteral("y"));
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(recorder.calls[0]), QStringLiteral("y"));
    EXPECT_EQ(element.text(), QStringLiteral("y"));

    // A megabyte of text: the edit keeps what it can hold, the signal reports what was set.
    const QString huge(1 << 20, QLatin1Char('m'));
    element.setText(huge);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(std::get<0>(recorder.calls[1]).size(), huge.size());
}

class DatapointListTest : public ::testing::Test
{
protected:
    // Columns are 0 for the row number, 1 for the value, 2 for the legend, 3 for the colour and 4
    // for the remove button. Rows count from 0, and a position outside the grid gives null.
    QWidget* editor(DatapointListToolbarElement& list, std::size_t index, int column)
    {
        return list.widgetForDatapoint(index, column);
    }
};

TEST_F(DatapointListTest, TypingDigitsEmitsEachEditWithTheRowIndex)
{
    auto points = datapoints(3);
    // Empties the value so that the two keys give exactly "1" and "12". Otherwise they would
    // extend the 10 already there.
    points[1].value.clear();
    DatapointListToolbarElement list(QStringLiteral("Data"), points, 300);
    Recorder<std::size_t, Datapoint> recorder(*list.datapointSignal());
    list.show();

    auto* value = qobject_cast<QLineEdit*>(editor(list, 1, 1));
    ASSERT_NE(value, nullptr);
    QTest::keyClicks(value, QStringLiteral("12"));
    // Unlike the single line edit, the list reports each key at once, and the whole datapoint
    // comes with it, including the untouched legend.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(std::get<0>(recorder.calls[0]), 1u);
    EXPECT_EQ(std::get<1>(recorder.calls[0]).value, QStringLiteral("1"));
    EXPECT_EQ(std::get<0>(recorder.calls[1]), 1u);
    EXPECT_EQ(std::get<1>(recorder.calls[1]).value, QStringLiteral("12"));
    EXPECT_EQ(std::get<1>(recorder.calls[1]).legend, QStringLiteral("Legend 1"));
    EXPECT_EQ(list.datapoints()[1].value, QStringLiteral("12"));
    EXPECT_EQ(list.lastTouchedRow(), 1u);
}

TEST_F(DatapointListTest, GridRowsHoldNumberEditorsColourAndRemove)
{
    DatapointListToolbarElement list(QStringLiteral("Data"), datapoints(2), 300);
    EXPECT_EQ(qobject_cast<QLabel*>(editor(list, 1, 0))->text(), QStringLiteral("2"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor(list, 0, 2))->text(), QStringLiteral("Legend 0"));
    EXPECT_EQ(editor(list, 0, 3)->styleSheet(), QStringLiteral("min-width: 0px; background-color: #336699; border: none;"));
    // The colour button asks for a square.
    EXPECT_EQ(editor(list, 0, 3)->sizeHint().width(), editor(list, 0, 3)->sizeHint().height());
    // With two rows, row 2 is the first one missing, and column 5 is the first past the remove
    // button.
    EXPECT_EQ(editor(list, 2, 1), nullptr);
    EXPECT_EQ(editor(list, 0, 5), nullptr);
}

TEST_F(DatapointListTest, AddOnAnEmptyListAsksWithRowZero)
{
    DatapointListToolbarElement list(QStringLiteral("Data"), {}, 300);
    int asked = 0;
    nod::scoped_connection connection = list.addSignal()->connect([&] { ++asked; });
    const auto buttons = list.addButtonRow()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    buttons.front()->click();
    EXPECT_EQ(asked, 1);
    // The touched row is the index the new row would get, which is the current number of rows: 0
    // here and 3 for a list of three.
    EXPECT_EQ(list.lastTouchedRow(), 0u);
    EXPECT_TRUE(list.datapoints().empty()) << "adding is the owner's answer";
}

TEST_F(DatapointListTest, AddOnThreeRowsScrollsTheFourthIntoView)
{
    // A height of 70 is too little for four rows, so the new one can only be seen by scrolling.
    DatapointListToolbarElement list(QStringLiteral("Data"), datapoints(3), 70);
    list.show();
    test::runOneTurn();
    // The owner adds the row from inside the signal, so the list has already grown when click()
    // returns.
    nod::scoped_connection connection =
        list.addSignal()->connect([&] { list.addDatapoint({QStringLiteral("4"), QStringLiteral("new"), QStringLiteral("#000000")}); });
    list.addButtonRow()->findChildren<QPushButton*>().front()->click();
    EXPECT_EQ(list.lastTouchedRow(), 3u);
    ASSERT_EQ(list.datapoints().size(), 4u);

    auto* label = qobject_cast<QLabel*>(editor(list, 3, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("4"));
    // Maps the label into viewport coordinates and requires it to be inside completely; a partly
    // visible row does not count.
    const auto visible = [&] {
        const QWidget* viewport = list.scrollArea()->viewport();
        const QRect inViewport(label->mapTo(viewport, QPoint(0, 0)), label->size());
        return viewport->rect().contains(inViewport);
    };
    EXPECT_TRUE(eventually(visible));
    EXPECT_GT(list.scrollArea()->verticalScrollBar()->value(), 0);
}

TEST_F(DatapointListTest, SetDatapointsKeepsOrRebuildsTheWidgets)
{
    DatapointListToolbarElement list(QStringLiteral("Data"), datapoints(3), 300);
    Recorder<std::size_t, Datapoint> recorder(*list.datapointSignal());
    // Held weakly, so one pointer answers both questions: whether the editor is still the same
    // widget and, later, whether it has been deleted.
    QPointer<QWidget> legend = editor(list, 1, 2);

    list.setDatapoints(datapoints(3));
    EXPECT_EQ(editor(list, 1, 2), legend.data()) << "an equal list changes nothing";

    auto changed = datapoints(3);
    changed[1].legend = QStringLiteral("Renamed");
    changed[2].color = QStringLiteral("#FF0000");
    list.setDatapoints(changed);
    EXPECT_EQ(editor(list, 1, 2), legend.data()) << "same length: updated in place";
    EXPECT_EQ(qobject_cast<QLineEdit*>(legend.data())->text(), QStringLiteral("Renamed"));
    EXPECT_TRUE(editor(list, 2, 3)->styleSheet().contains(QStringLiteral("#FF0000")));
    EXPECT_TRUE(recorder.calls.empty()) << "setting texts is no edit";

    list.setDatapoints(datapoints(5));
    EXPECT_NE(editor(list, 1, 2), legend.data()) << "a longer list rebuilds";
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor(list, 4, 2))->text(), QStringLiteral("Legend 4"));
    // Once the deferred deletes have run, the replaced editor must be gone and the QPointer null.
    test::runDeferredDeletes();
    EXPECT_FALSE(legend);
}

TEST_F(DatapointListTest, RebuildFromInsideAnEditorsSignalIsSafe)
{
    DatapointListToolbarElement list(QStringLiteral("Data"), datapoints(3), 300);
    list.show();
    // The owner answers each edit with a longer list, so the grid is rebuilt while the editor's
    // textEdited is still being delivered.
    nod::scoped_connection edits = list.datapointSignal()->connect([&](std::size_t, Datapoint) {
        // The list already contains the edit when the signal arrives; copying it here is what
        // keeps the typed 7 in the rebuilt grid.
        auto points = list.datapoints();
        points.push_back({QStringLiteral("9"), QStringLiteral("more"), QStringLiteral("#00FF00")});
        list.setDatapoints(points);
    });
    // One key means one edit and so one added row, from 3 to 4. The key is appended to the 0 of
    // the first row, giving 07.
    QTest::keyClicks(qobject_cast<QLineEdit*>(editor(list, 0, 1)), QStringLiteral("7"));
    EXPECT_EQ(list.datapoints().size(), 4u);
    EXPECT_EQ(list.datapoints()[0].value, QStringLiteral("07"));

    // The same for a remove answered at once, from inside the button's click.
    nod::scoped_connection removes = list.removeSignal()->connect([&](std::size_t index) { list.removeDatapoint(index); });
    // The values are now 07, 10, 20 and 9. Removing index 1 moves 20 into its place.
    qobject_cast<QPushButton*>(editor(list, 1, 4))->click();
    ASSERT_EQ(list.datapoints().size(), 3u);
    EXPECT_EQ(list.datapoints()[1].value, QStringLiteral("20"));
    test::runOneTurn();
    test::runDeferredDeletes();
    // Three rows are left, so the valid indexes end at 2 and 3 is the first one past them.
    list.removeDatapoint(3);
    EXPECT_EQ(list.datapoints().size(), 3u) << "an index past the end is ignored";
}

TEST_F(DatapointListTest, AddButtonFollowsTheScrollBar)
{
    DatapointListToolbarElement list(QStringLiteral("Data"), datapoints(12), 120);
    list.show();
    // The row with the add button leaves a right margin as wide as the scroll bar, and none
    // without a bar. The margin may follow the bar a little later, so both are waited for.
    const auto rightMargin = [&] { return list.addButtonRow()->layout()->contentsMargins().right(); };
    ASSERT_TRUE(eventually([&] { return list.scrollArea()->isScrollBarVisible(); }));
    ASSERT_TRUE(eventually([&] { return rightMargin() > 0; }));
    EXPECT_EQ(rightMargin(), list.scrollArea()->verticalScrollBar()->width());

    list.setDatapoints(datapoints(1));
    ASSERT_TRUE(eventually([&] { return !list.scrollArea()->isScrollBarVisible(); }));
    EXPECT_TRUE(eventually([&] { return rightMargin() == 0; }));
}

TEST_F(DatapointListTest, TenThousandDatapointsAreShown)
{
    DatapointListToolbarElement list(QStringLiteral("Data"), datapoints(10000), 300);
    EXPECT_EQ(qobject_cast<QLabel*>(editor(list, 9999, 0))->text(), QStringLiteral("10000"));
    auto points = datapoints(10000);
    // The length stays the same, so this takes the path that updates widgets in place, here for
    // one changed row among ten thousand.
    points[5000].legend = QStringLiteral("changed");
    list.setDatapoints(points);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor(list, 5000, 2))->text(), QStringLiteral("changed"));
}

} // namespace
} // namespace JXV::uibase
