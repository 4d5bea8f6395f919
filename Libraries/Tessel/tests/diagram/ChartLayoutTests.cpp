// Bar, column and pie layouts measured by the fake provider (a character is 5 units wide per point,
// a line 10 units high per point; the graph's font has 14 points, its axis font 12).

#include "ChartTestSupport.h"

#include <cmath>
#include <numbers>

namespace JXV::worksheet::model::diagram::test {
namespace {

using Rect = exercise::Rectangle;

// Rows take 3n - 1 units in all: two for each bar and one for each gap between bars. Five rows
// need 14 units and start 3 units apart, 3 * 71 = 213. Lengths are relative to the largest value,
// so 1 of 5 gives 1960 / 5 = 392.
TEST(BarColumnLayoutTest, RowsShareTheExtentInUnitsOfTwoBarsAndOneGap)
{
    struct Case
    {
        int shapeHeight;
        std::vector<std::string> values;
        std::vector<Rect> bars;
    };
    // Shape height 1040 leaves an area 1000 high: unit 1000 / 14 = 71, the last 6 units stay empty.
    const std::vector<Case> cases = {
        {1040, {"1", "2", "3", "4", "5"},
         {{{0, 0}, 392, 142}, {{0, 213}, 784, 142}, {{0, 426}, 1176, 142}, {{0, 639}, 1568, 142}, {{0, 852}, 1960, 142}}},
        {104, {"7"}, {{{0, 0}, 1960, 100}}},
        // All values 0 ("-" is no part of a number): every length 0.
        {1040, {"0", "-0"}, {{{0, 0}, 0, 400}, {{0, 600}, 0, 400}}},
    };
    for (const Case& c : cases)
    {
        Chart chart(valueRows(c.values));
        chart.graph->setAxes(Axes::None);
        chart.graph->setValueLabelsPosition(ValueLabelsPosition::None);
        // The expected areas fit a margin of a fiftieth of the shape on each side, truncated: 2040
        // loses 2 * 40 and leaves 1960, 1040 loses 2 * 20, and 104 loses 2 * 2.
        chart.graph->setShape({{0, 0}, 2040, c.shapeHeight});
        const BarColumnChartLayout& layout = chart.bars();
        EXPECT_EQ(layout.chartArea, (Rect{{0, 0}, 1960, c.shapeHeight == 1040 ? 1000 : 100}));
        EXPECT_EQ(layout.bars, c.bars) << c.values.size() << " rows";
        EXPECT_FALSE(layout.xAxis);
        EXPECT_FALSE(layout.yAxis);
    }
}

// The same division as for rows, turned by 90 degrees. As y grows downwards, a shorter column has
// the larger top: value 2 of 4 is 980 high and starts at 1960 - 980 = 980.
TEST(BarColumnLayoutTest, ColumnsGrowUpwardsFromTheChartAreaBottom)
{
    Chart chart(valueRows({"2", "4"}), DiagramType::ColumnChart);
    chart.graph->setAxes(Axes::None);
    chart.graph->setValueLabelsPosition(ValueLabelsPosition::Inside);
    chart.graph->setShape({{0, 0}, 1040, 2040});
    const BarColumnChartLayout& layout = chart.bars();
    // Width 1000: unit 200; lengths relative to the whole height 1960.
    EXPECT_EQ(layout.bars, (std::vector<Rect>{{{0, 980}, 400, 980}, {{600, 0}, 400, 1960}}));
    ASSERT_EQ(layout.valueLabels.size(), 2u);
    // "2": 70 wide, 140 high, centred on its column.
    EXPECT_EQ(layout.valueLabels[0].rect, (Rect{{165, 1400}, 70, 140}));
}

// Room for a label and a gap of 200 is taken from the value extent, but the bars keep at least
// half. The long number would leave 1960 - 1400 - 200 = 360, less than half, so 980 applies. A
// shape 500 wide has an extent of 480, hence 240 for the zero row.
TEST(BarColumnLayoutTest, OutsideLabelsTakeAtMostHalfTheValueExtent)
{
    struct Case
    {
        std::string value;
        int shapeWidth;
        int chartWidth;
    };
    const std::vector<Case> cases = {
        // A 20-character text (1400 wide) leaves no room: half of 1960 stays.
        {"12345678901234567890", 2040, 980},
        // "5" (70 wide): ratio (1960 - 70 - 200) / 1960 of the width stays.
        {"5", 2040, 1690},
        // A row of length 0 would divide by zero: half the extent.
        {"0 and a long text that never fits", 500, 240},
    };
    for (const Case& c : cases)
    {
        Chart chart(valueRows({c.value}));
        chart.graph->setAxes(Axes::None);
        chart.graph->setValueLabelsPosition(ValueLabelsPosition::Outside);
        chart.graph->setShape({{0, 0}, c.shapeWidth, 1040});
        const BarColumnChartLayout& layout = chart.bars();
        EXPECT_EQ(layout.chartArea.width, c.chartWidth) << c.value;
        ASSERT_EQ(layout.valueLabels.size(), 1u);
        // The label starts 200 past the end of its own bar, even where it then runs beyond the
        // area: for the long number it starts at 980 + 200 = 1180 and is 1400 wide. For the zero
        // row it starts at 200.
        EXPECT_EQ(layout.valueLabels[0].rect.topLeft.x, layout.bars[0].width + 200) << c.value;
    }
}

// Grid line positions expected from the value axis's tick labels.
std::vector<int> tickCentres(const BarColumnChartLayout& layout)
{
    std::vector<int> centres;
    // Tick rectangles are relative to the axis's render position, while grid lines are relative to
    // the chart area. Adding the one and subtracting the other makes the two comparable. The axis
    // is dereferenced unchecked, so callers must first assert that it exists.
    for (const DiagramAxisLabel& tick : layout.xAxis->tickLabels())
        centres.push_back(layout.xAxis->renderPosition().x + tick.rect.topLeft.x + tick.rect.width / 2 -
                          layout.chartArea.topLeft.x);
    return centres;
}

TEST(BarColumnLayoutTest, GridLinesStandAtTheTicksWithoutTheOneOnTheNameAxis)
{
    for (const GridLines grid : {GridLines::WithoutIntermediateStep, GridLines::WithIntermediateStep})
    {
        Chart chart(valueRows({"3", "9", "4,5"}));
        chart.graph->setGridLines(grid);
        chart.graph->setShape({{0, 0}, 10000, 6000});
        const BarColumnChartLayout& layout = chart.bars();
        ASSERT_TRUE(layout.xAxis);
        const std::vector<int> ticks = tickCentres(layout);
        // Guards the front() below and makes sure there are several intervals to compare.
        ASSERT_GE(ticks.size(), 3u);
        EXPECT_EQ(ticks.front(), 0) << "the 0 tick lies on the chart area's left edge";
        std::vector<int> expected;
        // Starts at 1 because no grid line is drawn on the 0 tick, where the name axis stands.
        // Intermediate lines come before the tick that closes their interval, so ticks at 0, 100
        // and 200 would give 50, 100, 150, 200. The order matters, as whole vectors are compared.
        for (std::size_t i = 1; i < ticks.size(); ++i)
        {
            if (grid == GridLines::WithIntermediateStep)
                expected.push_back((ticks[i] + ticks[i - 1]) / 2);
            expected.push_back(ticks[i]);
        }
        std::vector<int> actual;
        for (const exercise::Line& line : layout.gridLines)
        {
            EXPECT_EQ(line.start.x, line.end.x);
            // Grid lines overshoot the chart area by 150 at the top and at the bottom.
            EXPECT_EQ(line.start.y, -150);
            EXPECT_EQ(line.end.y, layout.chartArea.height + 150);
            actual.push_back(line.start.x);
        }
        EXPECT_EQ(actual, expected);
    }
}

// With the value axis alone, nothing else marks the 0 position, so the grid line there is kept,
// unlike in the test above. The axis still reserves the line offset of 150 in its width.
TEST(BarColumnLayoutTest, WithoutTheNameAxisTheFirstGridLineAndTheOffsetStay)
{
    Chart chart(valueRows({"3", "9"}));
    chart.graph->setAxes(Axes::X);
    chart.graph->setShape({{0, 0}, 10000, 6000});
    const BarColumnChartLayout& layout = chart.bars();
    EXPECT_FALSE(layout.yAxis);
    ASSERT_TRUE(layout.xAxis);
    // Tick labels 120 high (12 points), tick length 48, no pen, line offset 150.
    EXPECT_EQ(layout.xAxis->width(), 120 + 4 * 12 + 0 + 150);
    EXPECT_EQ(layout.chartArea.topLeft.y, 0) << "no margins above and below the rows";
    // 6000 less margins of 120 at top and bottom is 5760; the axis takes 318 of it, which leaves
    // 5442.
    EXPECT_EQ(layout.chartArea.height, 5760 - layout.xAxis->width());
    ASSERT_FALSE(layout.gridLines.empty());
    EXPECT_EQ(layout.gridLines.front().start.x, 0);
}

TEST(BarColumnLayoutTest, TheAxisBandsHoldThePenAndAMissingPenCountsAsZero)
{
    Chart withPen(valueRows({"3", "9"}), DiagramType::BarChart, 20);
    withPen.graph->setAxes(Axes::X);
    withPen.graph->setShape({{0, 0}, 10000, 6000});
    // The pen's 20 units are added to the band: 338 instead of 318.
    EXPECT_EQ(withPen.bars().xAxis->width(), 120 + 4 * 12 + 20 + 150);

    Chart withoutPen(valueRows({"3", "9"}));
    // Replaces the graph by one built on the same data and provider but with a null pen. The
    // settings made on a graph go with it, so axes and shape are set afterwards.
    withoutPen.graph = std::make_unique<DiagramGraph>(withoutPen.data, withoutPen.provider, nullptr);
    withoutPen.graph->setAxes(Axes::X);
    withoutPen.graph->setShape({{0, 0}, 10000, 6000});
    EXPECT_EQ(withoutPen.bars().xAxis->width(), 120 + 4 * 12 + 0 + 150);
}

// Bar lengths must follow the scale of the axis and not fill the area. With a top tick of 10
// placed 9000 units from the 0 tick, the value 9 would end at 9000 / 10 * 9 = 8100.
TEST(BarColumnLayoutTest, TheLargestRowEndsAtItsValueOnTheAxis)
{
    for (const DiagramType type : {DiagramType::BarChart, DiagramType::ColumnChart})
    {
        Chart chart(valueRows({"3", "9", "4,5"}), type);
        chart.graph->setShape({{0, 0}, 10000, 6000});
        const BarColumnChartLayout& layout = chart.bars();
        const bool bar = type == DiagramType::BarChart;
        // The value axis is horizontal for bars and vertical for columns.
        const DiagramAxisLayout& axis = bar ? *layout.xAxis : *layout.yAxis;
        const DiagramAxisLabel& first = axis.tickLabels().front();
        const DiagramAxisLabel& last = axis.tickLabels().back();
        const double top = tickLabelValue(last.text);
        // The last tick lies strictly above the largest value, so a bar stretched to the full
        // extent would fail the checks below.
        ASSERT_GT(top, 9.0);
        if (bar)
        {
            const int zero = axis.renderPosition().x + first.rect.topLeft.x + first.rect.width / 2;
            const int end = axis.renderPosition().x + last.rect.topLeft.x + last.rect.width / 2;
            EXPECT_EQ(zero, layout.chartArea.topLeft.x);
            // Index 1 is the row with the largest value, 9.
            EXPECT_EQ(layout.bars[1].width, std::lround((end - zero) / top * 9.0));
        }
        else
        {
            // The plot's bottom is the centre of the 0 tick.
            const int zero = axis.renderPosition().y + first.rect.topLeft.y + first.rect.height / 2;
            const int end = axis.renderPosition().y + last.rect.topLeft.y + last.rect.height / 2;
            EXPECT_EQ(zero, layout.chartArea.topLeft.y + layout.chartArea.height);
            // The 0 tick is at the bottom and y grows downwards, so the subtraction is turned
            // round to stay positive.
            EXPECT_EQ(layout.bars[1].height, std::lround((zero - end) / top * 9.0));
            // Bars are relative to the chart area, so a column standing on its bottom edge ends at
            // the area's height, without the area's own offset.
            EXPECT_EQ(layout.bars[1].topLeft.y + layout.bars[1].height, layout.chartArea.height);
        }
    }
}

// Three rows give four labels: an empty one first, then the row names in reverse order, because
// the axis is read from the bottom upwards.
TEST(BarColumnLayoutTest, NameAxisLabelsStandLevelWithTheirRows)
{
    Chart chart({{"fox", "3"}, {"red deer", "9"}, {"wild boar", "4,5"}});
    chart.graph->setShape({{0, 0}, 10000, 6000});
    const BarColumnChartLayout& layout = chart.bars();
    ASSERT_TRUE(layout.yAxis);
    const auto& labels = layout.yAxis->tickLabels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].text, UniString());
    EXPECT_EQ(layout.yAxis->tickMarks().size(), 4u);
    // From the bottom row upwards; the label's centre on the page is level with its bar's centre
    // up to the remainder of the row division.
    EXPECT_EQ(labels[1].text, UniString("wild boar"));
    EXPECT_EQ(labels[3].text, UniString("fox"));
    // Three rows take 3 * 3 - 1 = 8 units. The remainder of this division, 0 to 7, is left over
    // below the last bar.
    const int unit = layout.chartArea.height / 8;
    const int remainder = layout.chartArea.height - 8 * unit;
    for (std::size_t i = 1; i < labels.size(); ++i)
    {
        // Labels run upwards and bars downwards, so label 1 belongs to bar 2 and label 3 to bar 0.
        const Rect& bar = layout.bars[3 - i];
        const int labelCentre = layout.yAxis->renderPosition().y + labels[i].rect.topLeft.y + labels[i].rect.height / 2;
        // Each label is lower than its bar's centre by the remainder, so the sum is exact and
        // needs no tolerance.
        EXPECT_EQ(labelCentre, layout.chartArea.topLeft.y + bar.topLeft.y + bar.height / 2 + remainder) << i;
    }
}

// Without rows the name axis keeps one label and one tick mark, which matches the count of rows
// plus one seen with three rows. The value axis still needs a range above zero.
TEST(BarColumnLayoutTest, NoRowsGiveOnlyTheAxes)
{
    for (const DiagramType type : {DiagramType::BarChart, DiagramType::ColumnChart})
    {
        Chart chart({}, type);
        chart.graph->setShape({{0, 0}, 10000, 6000});
        const BarColumnChartLayout& layout = chart.bars();
        EXPECT_TRUE(layout.bars.empty());
        EXPECT_TRUE(layout.valueLabels.empty());
        const DiagramAxisLayout& nameAxis = type == DiagramType::BarChart ? *layout.yAxis : *layout.xAxis;
        const DiagramAxisLayout& valueAxis = type == DiagramType::BarChart ? *layout.xAxis : *layout.yAxis;
        EXPECT_EQ(nameAxis.tickLabels().size(), 1u);
        EXPECT_EQ(nameAxis.tickMarks().size(), 1u);
        // The axis of the maximum 0 ends at 1.
        EXPECT_EQ(tickLabelValue(valueAxis.tickLabels().back().text), 1.0);
    }
}

// A full circle is 5760, sixteen steps to a degree. Each span is cut to a whole number and each
// start is the sum of the spans before it. For 1 and 3, the first span is 5760 / 4 = 1440. A total
// of 0 gives spans of 0, and no rows give empty lists.
TEST(PieLayoutTest, SpansFollowTheValuesTruncated)
{
    struct Case
    {
        std::vector<std::string> values;
        std::vector<int> spans;
        std::vector<int> starts;
    };
    const std::vector<Case> cases = {
        {{"1", "3"}, {1440, 4320}, {0, 1440}},
        {{"2", "2", "2"}, {1920, 1920, 1920}, {0, 1920, 3840}},
        {{"1", "1", "1", "1", "1", "1", "1"}, {822, 822, 822, 822, 822, 822, 822}, {0, 822, 1644, 2466, 3288, 4110, 4932}},
        {{"0", "0"}, {0, 0}, {0, 0}},
        {{}, {}, {}},
    };
    for (const Case& c : cases)
    {
        Chart chart(valueRows(c.values), DiagramType::PieChart);
        chart.graph->setShape({{0, 0}, 1000, 1000});
        const PieChartLayout& layout = chart.pie();
        EXPECT_EQ(layout.spanAngles, c.spans);
        EXPECT_EQ(layout.startAngles, c.starts);
        if (c.values.size() == 7)
        {
            // 5760 / 7 is about 822.9 and is cut to 822, so seven spans end at 5754. The last 6
            // steps stay open and are not given to the last slice.
            EXPECT_EQ(layout.startAngles.back() + layout.spanAngles.back(), 5754);
        }
    }
}

// The longer side is trimmed by the same whole amount at both ends. For 400 x 300 that is 50, so x
// becomes 8 + 50 = 58. For 401 x 300 it is 101 / 2 = 50 as well, which leaves a width of 301: an
// odd difference stays one unit off square. An area of 300 x 300 is left alone.
TEST(PieLayoutTest, TheAreaBecomesASquareAroundItsCentre)
{
    // Shapes 416 and 417 wide, 312 high leave areas of 400 x 300 and 401 x 300 at (8, 6).
    for (const auto& [width, square] :
         std::vector<std::pair<int, Rect>>{{416, {{58, 6}, 300, 300}}, {417, {{58, 6}, 301, 300}}, {312, {{6, 6}, 300, 300}}})
    {
        Chart chart(valueRows({"1"}), DiagramType::PieChart);
        chart.graph->setShape({{0, 0}, width, 312});
        EXPECT_EQ(chart.pie().area, square) << width;
    }
}

// The two limits are treated differently: exactly 45 degrees belongs to the top band, exactly 135
// no longer does. A row with 1 of 4 parts spans 90 degrees and has its middle at 45; with 3 of 4
// it spans 270, with the middle at 135.
TEST(PieLayoutTest, OutsideLabelBandsSwitchAtExactly45And135Degrees)
{
    struct Case
    {
        std::vector<std::string> values;
        double mid;
        bool top;
    };
    // Row 0's middle: 1:3 gives 45 degrees (top band), 3:1 gives 135 (a side, the left half).
    for (const Case& c : std::vector<Case>{{{"1", "3"}, 45.0, true}, {{"3", "1"}, 135.0, false}})
    {
        Chart chart(valueRows(c.values), DiagramType::PieChart);
        chart.graph->setValueLabelsPosition(ValueLabelsPosition::Outside);
        chart.graph->setShape({{0, 0}, 5000, 5000});
        const PieChartLayout& layout = chart.pie();
        ASSERT_EQ(layout.valueLabels.size(), 2u);
        const double radius = layout.area.width * 0.5;
        // Slices run counterclockwise while y grows downwards, so the angle is negated before sine
        // and cosine are used.
        const double theta = c.mid * -std::numbers::pi / 180.0;
        const Rect& r = layout.valueLabels[0].rect;
        if (c.top)
        {
            // This literal is the double just below 1.1, so it is not the same number as 1.1.
            const double distance = radius * 1.0999999999999999;
            // In the top band the middle of the label's bottom edge is on the point, so the text
            // stands above the circle. Label positions are relative to the centre of the pie, not
            // to the page.
            EXPECT_EQ(r.topLeft.y + r.height, std::lround(distance * std::sin(theta)));
            EXPECT_EQ(r.topLeft.x + r.width / 2, std::lround(distance * std::cos(theta)));
        }
        else
        {
            const double distance = radius * 1.15;
            // On the left half the middle of the label's right edge is on the point, so the text
            // extends away from the circle.
            EXPECT_EQ(r.topLeft.x + r.width, std::lround(distance * std::cos(theta)));
            EXPECT_EQ(r.topLeft.y + r.height / 2, std::lround(distance * std::sin(theta)));
        }
    }
}

TEST(PieLayoutTest, InsideLabelsSitCentredAtTwoThirdsOfTheRadius)
{
    Chart chart(valueRows({"1", "1", "1", "1"}), DiagramType::PieChart);
    chart.graph->setShape({{0, 0}, 1000, 1000});
    const PieChartLayout& layout = chart.pie();
    ASSERT_EQ(layout.valueLabels.size(), 4u);
    // Row 0's middle at 45 degrees: up and to the right of the centre.
    const double distance = layout.area.width * 0.5 * 0.66;
    const Rect& r = layout.valueLabels[0].rect;
    EXPECT_EQ(r.topLeft.x + r.width / 2, std::lround(distance * std::cos(std::numbers::pi / 4)));
    EXPECT_EQ(r.topLeft.y + r.height / 2, -std::lround(distance * std::sin(std::numbers::pi / 4)));
}

// Each value has 300 digits, far beyond the integer types, yet the shares must come out as for
// small equal values: a quarter of 5760 each.
TEST(PieLayoutTest, ValuesTooLargeToAddStillFillTheCircle)
{
    const std::string huge(300, '9');
    Chart chart(valueRows({huge, huge, huge, huge}), DiagramType::PieChart);
    chart.graph->setShape({{0, 0}, 1000, 1000});
    const PieChartLayout& layout = chart.pie();
    EXPECT_EQ(layout.spanAngles, (std::vector<int>{1440, 1440, 1440, 1440}));
}

} // namespace
} // namespace JXV::worksheet::model::diagram::test
