// Seeded random charts: every kind and setting, odd value texts and sizes. Layout and painting
// finish and throw nothing, and the layouts keep their promises.

#include "ChartTestSupport.h"

#include <Tessel/diagram/DiagramGraphRenderer.h>

#include <Tessel/RecordingPainter.h>

#include <random>

namespace JXV::worksheet::model::diagram::test {
namespace {

// Draws from three sources with equal chance: the list of odd texts, whole numbers from 0 to 999,
// and decimals with either a comma or a point. The fraction is joined as plain digits, so 7, a
// comma and 42 give "7,42".
std::string randomValue(std::mt19937& random)
{
    // Mixes empty and non-numeric texts, a negative, both separators, a unit, and 400 nines, which
    // lie beyond the range of a double. Adding or removing an entry changes what the seeded rounds
    // draw.
    static const std::vector<std::string> odd = {"", "0", "-5", "x", "1,000.5", "0,001", "0.0000001", "1e308",
                                                 std::string(400, '9'), std::string(30, '9'), "4,5 m", ".", ",,",
                                                 "12.5", "0.10", "99999999999", "€ 7"};
    switch (random() % 3)
    {
    case 0:
        return odd[random() % odd.size()];
    case 1:
        return std::to_string(random() % 1000);
    default:
        return std::to_string(random() % 100) + (random() % 2 ? "," : ".") + std::to_string(random() % 1000);
    }
}

// Checks that the bars lie inside the chart area, then that their lengths agree with the scale a
// reader sees on the tick labels. The assertions are fatal only to this function, so the caller
// goes on after a failure. Row i of the data must belong to bar i, which the caller asserts by
// size beforehand.
void expectBarsOnTheirTicks(const Chart& chart, const BarColumnChartLayout& layout, bool bar, const std::string& where)
{
    const exercise::Rectangle& area = layout.chartArea;
    for (const exercise::Rectangle& b : layout.bars)
    {
        ASSERT_GE(b.width, 0) << where;
        ASSERT_GE(b.height, 0) << where;
        ASSERT_GE(b.topLeft.x, 0) << where;
        ASSERT_GE(b.topLeft.y, 0) << where;
        // Widened before adding, as the sum of two large ints could overflow and then pass the
        // comparison.
        ASSERT_LE(std::int64_t(b.topLeft.x) + b.width, area.width) << where;
        ASSERT_LE(std::int64_t(b.topLeft.y) + b.height, area.height) << where;
    }
    // Values run along x in a bar chart and along y in a column chart.
    const auto& axis = bar ? layout.xAxis : layout.yAxis;
    // With the value axis hidden there is no scale to compare with, so only the bounds above are
    // checked.
    if (!axis || layout.bars.empty())
        return;
    const auto& ticks = axis->tickLabels();
    ASSERT_FALSE(ticks.empty()) << where;
    // The scale is read back from the text of the last label, so a wrong label fails as well as a
    // wrong length.
    const double top = tickLabelValue(ticks.back().text);
    // A label's centre stands for its tick; label edges would shift the distance with the width of
    // the text.
    const auto centre = [&](const DiagramAxisLabel& t) {
        return bar ? std::int64_t(t.rect.topLeft.x) + t.rect.width / 2 : std::int64_t(t.rect.topLeft.y) + t.rect.height / 2;
    };
    // Along the value direction; on an axis too short for its two labels the last one is pushed
    // back past the first, and the rows then get no length.
    const double distance = std::max(0.0, double(bar ? centre(ticks.back()) - centre(ticks.front())
                                                     : centre(ticks.front()) - centre(ticks.back())));
    const auto data = chart.data;
    // The first value replaces the starting 0, so a maximum below zero would be kept and caught by
    // the test below.
    double max = 0.0;
    for (std::size_t i = 0; i < data->numDataPoints(); ++i)
        max = i == 0 ? data->getNumericValue(i) : std::max(max, data->getNumericValue(i));
    // Both are divisors further down: top scales the place, max scales the tolerance.
    if (top <= 0.0 || max < 1e-8)
        return;
    for (std::size_t i = 0; i < layout.bars.size(); ++i)
    {
        const double value = data->getNumericValue(i);
        const int length = bar ? layout.bars[i].width : layout.bars[i].height;
        // The value's place on the axis, up to the rounding of the largest row and the truncation.
        const double place = distance / top * value;
        // With distance 1000, top 15 and value 9 the place is 600. If the largest value is 10, the
        // tolerance is 1.9; the largest row itself is allowed 2.
        ASSERT_NEAR(length, place, 1.0 + value / max)
            << where << " row " << i << " of " << layout.bars.size() << " value " << value << " max " << max << " top "
            << top << " distance " << distance << " area " << area.width << "x" << area.height << " ticks "
            << ticks.size() << " last " << ticks.back().text.toUtf8StdString();
    }
}

// Expects the labels in rising value order and at least one of them, since the last is read
// without a check.
void expectTicksApart(const DiagramAxisLayout& axis, bool vertical, const std::string& where)
{
    const auto& ticks = axis.tickLabels();
    // A label set of two may overlap on a very short axis.
    if (ticks.size() > 2)
        for (std::size_t i = 1; i < ticks.size(); ++i)
        {
            const auto& a = ticks[i - 1].rect;
            const auto& b = ticks[i].rect;
            if (vertical)
            {
                // y grows downwards while values rise upwards, so the next label must end at or
                // above the top of the one before. Touching is allowed.
                ASSERT_LE(std::int64_t(b.topLeft.y) + b.height, a.topLeft.y) << where;
            }
            else
            {
                ASSERT_GE(b.topLeft.x, std::int64_t(a.topLeft.x) + a.width) << where;
            }
        }
    // The far end is checked even for two labels: the top of a vertical axis is 0, the end of a
    // horizontal one is its length.
    const auto& last = ticks.back().rect;
    if (vertical)
    {
        ASSERT_GE(last.topLeft.y, 0) << where;
    }
    else
    {
        ASSERT_LE(std::int64_t(last.topLeft.x) + last.width, axis.length()) << where;
    }
}

TEST(ChartPropertyTest, RandomChartsLayOutAndPaintWithinTheirPromises)
{
    // A fixed seed makes a failing round come back under the same number. Each round depends on
    // the draws before it, so it can't be run alone by skipping the others.
    std::mt19937 random(52);
    const std::vector<DiagramType> types = {DiagramType::BarChart, DiagramType::ColumnChart, DiagramType::PieChart};
    RecordingPainter painter;
    for (int round = 0; round < 10000; ++round)
    {
        // 0 to 30 rows, so charts without data are drawn too.
        const std::size_t rows = random() % 31;
        std::vector<std::string> values;
        for (std::size_t i = 0; i < rows; ++i)
            values.push_back(randomValue(random));
        const DiagramType type = types[random() % 3];
        Chart chart(valueRows(values), type, int(random() % 40));
        // The numbers are cast straight to the enums, so an enumerator with a value outside these
        // ranges is never drawn.
        chart.graph->setAxes(static_cast<Axes>(random() % 4));
        chart.graph->setGridLines(static_cast<GridLines>(random() % 3));
        chart.graph->setValueLabelsPosition(static_cast<ValueLabelsPosition>(random() % 3));
        if (random() % 2)
            chart.graph->setXAxisLabel(UniString("title"));
        if (random() % 2)
            chart.graph->setYAxisLabel(UniString("other title"));
        // 0 to 20000 inclusive; either side can be zero.
        const int width = int(random() % 20001);
        const int height = int(random() % 20001);
        chart.graph->setShape({{int(random() % 1000), int(random() % 1000)}, width, height});
        const std::string where = "round " + std::to_string(round);

        // One painter serves every round, so the previous chart's calls are dropped first.
        painter.clear();
        ASSERT_NO_THROW(DiagramGraphRenderer(&painter).render(*chart.graph)) << where;
        ASSERT_FALSE(painter.sawNonFinite()) << where;
        if (type == DiagramType::PieChart)
        {
            const PieChartLayout& layout = chart.pie();
            ASSERT_EQ(layout.spanAngles.size(), rows) << where;
            std::int64_t sum = 0;
            for (const int span : layout.spanAngles)
                sum += span;
            double total = 0.0;
            for (std::size_t i = 0; i < rows; ++i)
                total += chart.data->getNumericValue(i);
            // Spans are whole numbers, so each row may lose up to one unit: three rows must add up
            // to between 5757 and 5760.
            ASSERT_LE(sum, 5760) << where;
            // Without a positive total there are no shares to fill the circle, and only the upper
            // bound holds.
            if (total >= 1e-8)
            {
                ASSERT_GE(sum, 5760 - std::int64_t(rows)) << where;
            }
        }
        else
        {
            const BarColumnChartLayout& layout = chart.bars();
            const bool bar = type == DiagramType::BarChart;
            // Must come before the helper, which uses the bar index to read the data.
            ASSERT_EQ(layout.bars.size(), rows) << where;
            expectBarsOnTheirTicks(chart, layout, bar, where);
            // The value axis is vertical exactly when the chart is not a bar chart, hence the
            // negated flag. A hidden axis is skipped.
            if (const auto& valueAxis = bar ? layout.xAxis : layout.yAxis)
                expectTicksApart(*valueAxis, !bar, where);
        }
    }
}

} // namespace
} // namespace JXV::worksheet::model::diagram::test
