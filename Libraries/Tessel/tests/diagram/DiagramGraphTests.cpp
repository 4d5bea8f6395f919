/*
 * Checks the chart graph's settings: the rules that tie axes, grid lines and titles to the chart
 * kind, the layout that is computed on request, text measuring, JSON and copying. GraphFixture
 * binds a graph to rows, font metrics and a pen parameter and records each emitted set of changed
 * properties. In the expected values the outer vector counts emissions and the inner set names
 * what one emission reported. A test calls take() to compare and clear the record, so a later step
 * is judged by its own emissions.
 */
#include <Serialization/testing/ValueTestSupport.h>
#include "DiagramTestSupport.h"

#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/impl/DiagramGraph.h>

#include <Core/AbstractAppStateParam.h>
#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JXV::worksheet::model::diagram {
namespace {

using test::text;
using model::test::readGolden;
using model::test::readJson;
using model::test::writeJson;
using serialization::Json;
using test::CountingFontMetricsProvider;
using CP = IDiagramGraph::ChangedProperty;
using Changes = std::set<CP>;

// Starts at 20, so that a later value of 40 shows the graph following its parameter.
class PenThickness : public Hostwork::AbstractAppStateParam<int>
{
public:
    PenThickness() : Hostwork::AbstractAppStateParam<int>(20) {}
};

// A graph over three rows with a counting provider, recording the sets it emits.
struct GraphFixture : ::testing::Test
{
    // The order of the members matters: data, provider and pen must exist before graph is built
    // from them, and emitted before connection, whose slot writes into it. Destruction runs
    // backwards, so the slot is cut first.
    std::shared_ptr<DiagramData> data = std::make_shared<DiagramData>();
    std::shared_ptr<CountingFontMetricsProvider> provider = std::make_shared<CountingFontMetricsProvider>();
    std::shared_ptr<PenThickness> pen = std::make_shared<PenThickness>();
    DiagramGraph graph{data, provider, pen};
    std::vector<Changes> emitted;
    nod::scoped_connection connection =
        graph.changedPropertiesSignal().connect([this](const Changes& changes) { emitted.push_back(changes); });

    // Hands over the recorded sets and leaves the record empty. Called without using the result,
    // it discards the emissions of a test's preparation.
    std::vector<Changes> take() { return std::exchange(emitted, {}); }
};

TEST_F(GraphFixture, ANewGraphIsABarChartWithBothAxes)
{
    EXPECT_EQ(graph.diagramType(), DiagramType::BarChart);
    EXPECT_EQ(graph.valueLabelsPosition(), ValueLabelsPosition::Inside);
    EXPECT_EQ(graph.axes(), Axes::XY);
    EXPECT_EQ(graph.gridLines(), GridLines::WithoutIntermediateStep);
    EXPECT_TRUE(graph.valueAxisLabel().isEmpty());
    EXPECT_TRUE(graph.nameAxisLabel().isEmpty());
    EXPECT_EQ(graph.shape(), exercise::Rectangle{});
    EXPECT_EQ(graph.fontColor(), colors::invalid);
    // std::as_const selects the const overload of layout(). The other overload gives a record that
    // can be written to, which the caching test below uses.
    EXPECT_TRUE(std::dynamic_pointer_cast<const BarColumnChartLayout>(std::as_const(graph).layout()));
}

TEST_F(GraphFixture, APieChartForcesAxesAndGridLinesOff)
{
    graph.setDiagramType(DiagramType::PieChart);
    // One emission carries the kind together with the settings it forced, so a listener never has
    // to combine several sets for one call.
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::DiagramType, CP::Axes, CP::GridLines}}));
    EXPECT_EQ(graph.axes(), Axes::None);
    EXPECT_EQ(graph.gridLines(), GridLines::None);

    graph.setAxes(Axes::XY);
    graph.setGridLines(GridLines::WithIntermediateStep);
    EXPECT_TRUE(take().empty()) << "ignored on a pie";
    EXPECT_EQ(graph.axes(), Axes::None);

    // The axes and grid lines from before the pie are not brought back. They stay None, so the
    // kind is the one property reported.
    graph.setDiagramType(DiagramType::BarChart);
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::DiagramType}}));
    EXPECT_EQ(graph.axes(), Axes::None);
    EXPECT_EQ(graph.gridLines(), GridLines::None);
}

TEST_F(GraphFixture, BarAndColumnSwapTheirTitlesAndGridRules)
{
    // Grid lines need the axis along which the values run: x on a bar chart, y on a column chart.
    // With the x axis alone they are accepted here and dropped by the switch to columns.
    graph.setAxes(Axes::X);
    graph.setGridLines(GridLines::WithIntermediateStep);
    take();
    graph.setDiagramType(DiagramType::ColumnChart);
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::DiagramType, CP::GridLines}}));
    EXPECT_EQ(graph.axes(), Axes::X);
    EXPECT_EQ(graph.gridLines(), GridLines::None);
    graph.setGridLines(GridLines::WithIntermediateStep);
    EXPECT_TRUE(take().empty()) << "a column chart's grid needs the y axis";

    // The value title sits on y in a column chart and on x in a bar chart. While just the x axis
    // is shown, the switch back reports the x title and leaves out the y title.
    graph.setValueAxisLabel(text("A"));
    graph.setDiagramType(DiagramType::BarChart);
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::YAxisLabel}, {CP::DiagramType, CP::XAxisLabel}}));

    graph.setAxes(Axes::XY);
    graph.setNameAxisLabel(text("B"));
    take();
    // With both axes shown, the switch exchanges two different titles, so both sides are reported:
    // x goes from "A" to "B" and y from "B" to "A".
    graph.setDiagramType(DiagramType::ColumnChart);
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::DiagramType, CP::XAxisLabel, CP::YAxisLabel}}));
    EXPECT_EQ(graph.xAxisLabel(), text("B"));
    EXPECT_EQ(graph.yAxisLabel(), text("A"));

    // With "A" on both axes the exchange changes no visible text, so the titles stay out of the
    // set.
    graph.setNameAxisLabel(text("A"));
    take();
    graph.setDiagramType(DiagramType::BarChart);
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::DiagramType}})) << "equal titles";
}

TEST_F(GraphFixture, AxesDecideTheGridLines)
{
    graph.setAxes(Axes::None);
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::Axes, CP::GridLines}}));

    // The axes come back first, because a bar chart without its x axis has no grid lines to switch
    // on.
    graph.setAxes(Axes::XY);
    graph.setGridLines(GridLines::WithoutIntermediateStep);
    take();
    graph.setAxes(Axes::Y);
    EXPECT_EQ(graph.gridLines(), GridLines::None) << "a bar chart's values run along x";

    graph.setDiagramType(DiagramType::ColumnChart);
    graph.setGridLines(GridLines::WithIntermediateStep);
    EXPECT_EQ(graph.gridLines(), GridLines::WithIntermediateStep);
    // Removing the x axis costs a column chart nothing, since its grid lines follow the y axis
    // that stays.
    graph.setAxes(Axes::XY);
    graph.setAxes(Axes::Y);
    EXPECT_EQ(graph.gridLines(), GridLines::WithIntermediateStep);
}

TEST_F(GraphFixture, ScreenAxisTitlesMapToRolesByKind)
{
    // Titles are stored by role, value or name, and the screen side is worked out from the kind.
    // The x title is thus the value title on a bar chart and the name title on a column chart.
    graph.setXAxisLabel(text("T"));
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::XAxisLabel}}));
    EXPECT_EQ(graph.valueAxisLabel(), text("T"));

    graph.setDiagramType(DiagramType::ColumnChart);
    take();
    graph.setXAxisLabel(text("U"));
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::XAxisLabel}}));
    EXPECT_EQ(graph.nameAxisLabel(), text("U"));

    DiagramGraph pie(data, provider, pen);
    pie.setDiagramType(DiagramType::PieChart);
    std::vector<Changes> pieEmitted;
    // Connected after the pie kind is set, so that emission is not in the record.
    nod::scoped_connection pieConnection =
        pie.changedPropertiesSignal().connect([&](const Changes& changes) { pieEmitted.push_back(changes); });
    // A pie has no screen axes, so a title given by side is dropped. A title given by role is
    // stored, though without an emission, since nothing visible changes; hasAnyAxisLabelSet finds
    // it while xAxisLabel stays empty.
    pie.setXAxisLabel(text("T"));
    EXPECT_TRUE(pie.valueAxisLabel().isEmpty());
    EXPECT_FALSE(pie.hasAnyAxisLabelSet());
    pie.setValueAxisLabel(text("T"));
    EXPECT_TRUE(pieEmitted.empty());
    EXPECT_EQ(pie.valueAxisLabel(), text("T"));
    EXPECT_TRUE(pie.xAxisLabel().isEmpty());
    EXPECT_TRUE(pie.hasAnyAxisLabelSet());
}

TEST_F(GraphFixture, ValueTextsStayReadable)
{
    // The cases recolour row 1, while row 0 keeps its default "#ed0000" for the checks after the
    // loop.
    data->appendDataElement();
    // Inside a bar the text colour follows the sum of red, green and blue. "#29af15" gives 41 +
    // 175 + 21 = 237 and white text, "#ffbb00" gives 255 + 187 + 0 = 442 and black. In eight-digit
    // names the alpha comes first: with 0x80 the same red gets black text, with 0xff white.
    // Outside the bar, or without labels, black is expected.
    const struct
    {
        std::string colorName;
        ValueLabelsPosition position;
        Color expected;
    } cases[] = {
        {"#ed0000", ValueLabelsPosition::Inside, colors::white},   // sum 237
        {"#29af15", ValueLabelsPosition::Inside, colors::white},
        {"#ffbb00", ValueLabelsPosition::Inside, colors::black},   // sum 442
        {"#80ed0000", ValueLabelsPosition::Inside, colors::black}, // alpha 128
        {"#ffed0000", ValueLabelsPosition::Inside, colors::white},
        {"red", ValueLabelsPosition::Inside, colors::black},
        // No colour at all: black instead of an exception.
        {"", ValueLabelsPosition::Inside, colors::black},
        {"#ed0000", ValueLabelsPosition::Outside, colors::black},
        {"#ed0000", ValueLabelsPosition::None, colors::black},
    };
    for (const auto& c : cases) {
        data->setColorName(1, c.colorName);
        graph.setValueLabelsPosition(c.position);
        EXPECT_EQ(graph.valueTextColor(1), c.expected) << "'" << c.colorName << "'";
    }

    // A font colour that was set wins over both the row colour and the position, which is still
    // None after the last case.
    const Color set(10, 20, 30, 255);
    graph.setFontColor(set);
    EXPECT_EQ(graph.valueTextColor(0), set);
    EXPECT_EQ(graph.valueTextColor(1), set);
    // Back to Inside before the reset, so row 0 can show the computed white again; with the
    // position None it would be black.
    graph.setValueLabelsPosition(ValueLabelsPosition::Inside);
    take();
    graph.resetFontColor();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(graph.valueTextColor(0), colors::white);
}

TEST_F(GraphFixture, AxisFontIsTwoPointsSmallerFromThreePoints)
{
    // Two points are taken off while something remains: 12 gives 10 and 3 gives 1. At 2 nothing
    // would be left, so the size is kept.
    for (const auto& [size, axisSize] : {std::pair{12, 10}, {3, 1}, {2, 2}}) {
        Font font;
        font.setPointSize(size);
        graph.setFont(font);
        EXPECT_EQ(graph.axisFont().pointSize(), axisSize) << size;
    }
}

TEST_F(GraphFixture, TheAreaLeavesTwoPercentOnEachSide)
{
    // The margin is cut to whole units. 2 % of 10000 is 200, leaving 10000 - 2 * 200 = 9600; of 50
    // it is 1, so x moves from 5 to 6 and 48 remain; of 49 it is 0.98, which becomes 0 and leaves
    // the shape as it is.
    const std::pair<exercise::Rectangle, exercise::Rectangle> cases[] = {
        {{{0, 0}, 10000, 6000}, {{200, 120}, 9600, 5760}},
        {{{5, 7}, 49, 49}, {{5, 7}, 49, 49}},
        {{{5, 7}, 50, 50}, {{6, 8}, 48, 48}},
    };
    for (const auto& [shape, area] : cases) {
        graph.setShape(shape);
        EXPECT_EQ(graph.layout()->area, area);
    }
}

TEST_F(GraphFixture, TheLayoutIsComputedOnlyAfterAChange)
{
    graph.setShape({{0, 0}, 10000, 6000});
    graph.setValueAxisLabel(text("metres"));
    graph.setNameAxisLabel(text("animal"));
    const auto first = std::as_const(graph).layout();
    const std::size_t measured = provider->calls();
    // A mark in the record survives a request without a change: nothing was computed.
    const exercise::Rectangle mark{{-1, -1}, -1, -1};
    graph.layout()->area = mark;
    const auto second = std::as_const(graph).layout();
    // Compares the pointers: an unchanged graph hands out the same record again.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->area, mark) << "computed once";
    EXPECT_EQ(provider->calls(), measured);

    // The rows, the font and the pen thickness each make the next request compute again.
    // The record is reused in place while the chart kind stays.
    const std::shared_ptr<DiagramChartLayout> record = graph.layout();
    // Plants the mark and asks for the layout; the mark disappears only if the area was written
    // anew. This works just while the graph still uses this record, so the helper must not be
    // called after the change of kind below.
    const auto recomputed = [&] {
        record->area = mark;
        return std::as_const(graph).layout()->area != mark;
    };
    data->setValue(0, text("5"));
    EXPECT_TRUE(recomputed()) << "rows";
    Font font;
    font.setPointSize(20);
    graph.setFont(font);
    EXPECT_TRUE(recomputed()) << "font";
    pen->setValue(40);
    EXPECT_TRUE(recomputed()) << "pen";
    EXPECT_EQ(graph.penThickness(), 40);
    graph.setFontColor(Color(1, 2, 3, 255));
    EXPECT_FALSE(recomputed()) << "the font colour leaves the layout alone";

    graph.setDiagramType(DiagramType::PieChart);
    const auto pie = std::dynamic_pointer_cast<const PieChartLayout>(std::as_const(graph).layout());
    ASSERT_TRUE(pie);
    // A pie needs a record of another type, so a new one takes the place of the old. The cast to
    // the base type makes the two pointers comparable.
    EXPECT_NE(static_cast<const DiagramChartLayout*>(pie.get()), first.get());
    EXPECT_EQ(pie->spanAngles.size(), 1u);
}

TEST_F(GraphFixture, RowsChangedBehindABlockedSignalStillGetTheirLayout)
{
    graph.setShape({{0, 0}, 10000, 6000});
    // This request makes a layout for one row before the rows change, so an outdated layout exists
    // that could wrongly be returned later.
    ASSERT_EQ(std::static_pointer_cast<const BarColumnChartLayout>(std::as_const(graph).layout())->bars.size(), 1u);
    {
        // Inside this scope the graph gets no word of the two appends. A layout that relied on the
        // signal alone would still have one bar for three rows.
        const auto blocker = Signals::SignalBlocker::create(data->changedSignal());
        data->appendDataElement();
        data->appendDataElement();
    }
    const auto layout = std::static_pointer_cast<const BarColumnChartLayout>(std::as_const(graph).layout());
    EXPECT_EQ(layout->bars.size(), 3u);
    EXPECT_EQ(layout->valueLabels.size(), 3u);
}

TEST_F(GraphFixture, MeasuresTheLargestRowTexts)
{
    Font font;
    font.setPointSize(10);
    data->setValue(0, text("12"));
    data->appendDataElement();
    data->setValue(1, text("4,5 m"));
    // The callback chooses which text of a row is measured. The test provider's figures amount to
    // 50 per character and 100 in height, so "4,5 m" with five characters gives 250 by 100 and
    // beats "12" with 100 by 100.
    const auto size = graph.maxTextSize([](const DiagramData& rows, std::size_t i) { return rows.getValue(i); }, font);
    EXPECT_EQ(size, (exercise::Size{5 * 50, 100}));

    // reset leaves one row, so it takes the removal as well to get to none, where the size is the
    // default one.
    data->reset();
    data->removeDataElement(0);
    EXPECT_EQ(graph.maxTextSize([](const DiagramData& rows, std::size_t i) { return rows.getValue(i); }, font),
              exercise::Size{});
}

TEST_F(GraphFixture, MeasuresTheVisibleAxisTitles)
{
    Font font;
    font.setPointSize(12);
    graph.setFont(font);
    // The axis is visible but has no title yet, so there is no layout to return.
    EXPECT_FALSE(graph.xAxisLabelLayout());
    graph.setValueAxisLabel(text("km"));
    graph.setNameAxisLabel(text("name"));
    const auto x = graph.xAxisLabelLayout();
    ASSERT_TRUE(x);
    EXPECT_EQ(x->text, text("km"));
    EXPECT_EQ(x->rect, (exercise::Rectangle{{0, 0}, 2 * 50, 100}));
    EXPECT_EQ(x->orientation, Orientation::Horizontal);
    const auto y = graph.yAxisLabelLayout();
    ASSERT_TRUE(y);
    // The title runs upwards, so its measures change places: the four characters of "name" make
    // 200 of height, and the text height of 100 becomes the width.
    EXPECT_EQ(y->rect, (exercise::Rectangle{{0, 0}, 100, 4 * 50}));
    EXPECT_EQ(y->orientation, Orientation::BottomToTop);
    // Hiding the axis is enough to lose the layout; the title itself was not cleared.
    graph.setAxes(Axes::X);
    EXPECT_FALSE(graph.yAxisLabelLayout());
}

TEST_F(GraphFixture, WritesItsSettingsAndReadsThemBackThroughTheRules)
{
    // Apart from the axes, the settings given here differ from those of a new graph, so a value
    // lost in writing or reading cannot be covered up by a default. The grid lines are accepted
    // because both axes are on.
    graph.setDiagramType(DiagramType::ColumnChart);
    graph.setValueLabelsPosition(ValueLabelsPosition::Outside);
    graph.setGridLines(GridLines::WithIntermediateStep);
    graph.setValueAxisLabel(text("metres"));
    graph.setNameAxisLabel(text("animal"));
    graph.setShape({{100, 200}, 10000, 6000});
    Font font;
    font.setPointSize(12);
    graph.setFont(font);
    graph.setFontColor(Color(10, 20, 30, 255));
    const Json written = writeJson(graph);
    const Json golden = readGolden("diagram/DiagramGraph.json");
    EXPECT_EQ(written, golden) << written.dump(2);

    DiagramGraph read(data, provider, pen);
    readJson(read, golden);
    EXPECT_TRUE(read == graph);
    EXPECT_FALSE(read != graph);

    // A name outside the table reads as the first row; the rules hold while reading.
    Json pie = golden;
    // The golden chart has both axes and grid lines. Changing its kind to a pie makes the JSON
    // contradict the rules, and reading settles this in favour of the kind.
    pie["diagramType"] = "PieChart";
    pie["axes"] = "XY";
    DiagramGraph readPie(data, provider, pen);
    readJson(readPie, pie);
    EXPECT_EQ(readPie.diagramType(), DiagramType::PieChart);
    EXPECT_EQ(readPie.axes(), Axes::None);
    EXPECT_EQ(readPie.gridLines(), GridLines::None);

    for (const Json& name : {Json("Donut"), Json("barchart"), Json(7), Json(nullptr)}) {
        Json other = golden;
        other["diagramType"] = name;
        DiagramGraph readOther(data, provider, pen);
        // Starts as a column chart, so a bar chart afterwards must come from reading and not from
        // the default.
        readOther.setDiagramType(DiagramType::ColumnChart);
        readJson(readOther, other);
        EXPECT_EQ(readOther.diagramType(), DiagramType::BarChart) << name.dump();
    }
    // Stored numbers become names before reading.
    const auto* property = graph.findProperty("diagramType");
    ASSERT_TRUE(property);
    EXPECT_EQ(property->adjustJsonValue(Json(1)), Json("ColumnChart"));
    EXPECT_EQ(property->adjustJsonValue(Json(9)), Json("BarChart"));
    EXPECT_EQ(property->adjustJsonValue(Json("PieChart")), Json("PieChart"));

    // The cast makes a value that no name belongs to; writing falls back to "None".
    graph.setAxes(static_cast<Axes>(7));
    EXPECT_EQ(writeJson(graph)["axes"], "None");
}

TEST_F(GraphFixture, AssignmentReportsOneSetAndCopiesBindTheSameRows)
{
    DiagramGraph equal(data, provider, pen);
    // Both graphs still have the settings and rows they were made with, so the assignment has
    // nothing to report.
    graph = equal;
    EXPECT_TRUE(take().empty());

    auto otherData = std::make_shared<DiagramData>();
    otherData->appendDataElement();
    DiagramGraph pie(otherData, provider, pen);
    pie.setDiagramType(DiagramType::PieChart);
    pie.setValueLabelsPosition(ValueLabelsPosition::Outside);
    int dataEmissions = 0;
    nod::scoped_connection dataConnection = data->changedSignal().connect([&] { ++dataEmissions; });
    // The rows are copied into the graph's own data object, not shared: data keeps its identity,
    // grows to two rows and emits once. The settings arrive as one set, including the axes and
    // grid lines that the pie had switched off.
    graph = pie;
    EXPECT_EQ(take(), (std::vector<Changes>{{CP::DiagramType, CP::Axes, CP::GridLines, CP::ValueLabelsPosition}}));
    EXPECT_EQ(dataEmissions, 1);
    EXPECT_EQ(data->numDataPoints(), 2u);
    EXPECT_TRUE(graph == pie);

    const DiagramGraph copy(graph);
    EXPECT_TRUE(copy == graph);
    // Copy construction differs from assignment here: the copy refers to the same rows object,
    // with a signal of its own.
    EXPECT_EQ(copy.diagramData(), data);
    EXPECT_NE(&copy.changedPropertiesSignal(), &graph.changedPropertiesSignal());
}

TEST(DiagramGraphTest, AGraphWhoseRowsAreGoneShowsNoRows)
{
    auto data = std::make_shared<DiagramData>();
    auto provider = std::make_shared<CountingFontMetricsProvider>();
    DiagramGraph graph(data, provider, nullptr);
    graph.setShape({{0, 0}, 1000, 1000});
    // This resets the shared_ptr, not the rows: the last owner lets go and the object is
    // destroyed. The graph does not keep its rows alive, yet diagramData() still gives an object
    // to call, with no rows in it.
    data.reset();
    EXPECT_EQ(graph.diagramData()->numDataPoints(), 0u);
    EXPECT_EQ(std::static_pointer_cast<const BarColumnChartLayout>(std::as_const(graph).layout())->bars.size(), 0u);
    // The graph was made without a pen parameter, which reads as a thickness of 0.
    EXPECT_EQ(graph.penThickness(), 0);
    // The provider is dropped in the same way. A title then still has a layout, but with an empty
    // rectangle, since nothing can measure it.
    provider.reset();
    graph.setValueAxisLabel(text("gone"));
    ASSERT_TRUE(graph.xAxisLabelLayout());
    EXPECT_EQ(graph.xAxisLabelLayout()->rect, exercise::Rectangle{});
}

} // namespace
} // namespace JXV::worksheet::model::diagram
