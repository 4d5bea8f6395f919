// The pie layout of a chart graph.

#include "ChartArithmetic.h"
#include <Tessel/diagram/impl/DiagramGraph.h>

#include <Tessel/IViewFontMetricsProvider.h>
#include <Tessel/diagram/DiagramChartLayouts.h>

#include <numbers>

namespace JXV::worksheet::model::diagram {

namespace {

using chart::clamped;
using chart::rounded;
using chart::truncated;

// A full circle in sixteenths of a degree: 360 * 16.
constexpr double pieFullCircle = 5760.0;

// Trims the longer side equally at both ends, so the centre stays in place. Since d / 2 drops the
// remainder, an odd difference leaves one unit: 1001 by 600 becomes 601 by 600, moved right by
// 200.
void makePieSquare(exercise::Rectangle& area)
{
    const std::int64_t d = std::int64_t(area.width) - area.height;
    if (d > 0)
    {
        area.topLeft.x = clamped(area.topLeft.x + d / 2);
        area.width = clamped(area.width - 2 * (d / 2));
    }
    else if (d < 0)
    {
        area.topLeft.y = clamped(area.topLeft.y + (-d) / 2);
        area.height = clamped(area.height - 2 * ((-d) / 2));
    }
}

void calculatePieSpans(const DiagramData& data, std::size_t rows, PieChartLayout& layout)
{
    layout.spanAngles.assign(rows, 0);
    layout.startAngles.assign(rows, 0);
    double total = 0.0;
    for (std::size_t i = 0; i < rows; ++i)
        total += data.getNumericValue(i);
    // Written as a negation so that a total that is not a number also ends here, leaving all
    // angles at 0.
    if (!(total >= 1e-8))
        return;
    double scale = 1.0;
    if (!std::isfinite(total))
    {
        // Values so large that their sum overflows: share them out relative to the largest.
        for (std::size_t i = 0; i < rows; ++i)
            scale = std::max(scale, data.getNumericValue(i));
        // Two values of 1e308 overflow when added; divided by the largest they are 1 and 1, the
        // total is 2 and each gets 2880.
        total = 0.0;
        for (std::size_t i = 0; i < rows; ++i)
            total += data.getNumericValue(i) / scale;
    }
    std::int64_t start = 0;
    for (std::size_t i = 0; i < rows; ++i)
    {
        layout.startAngles[i] = clamped(start);
        // Each span is cut to a whole unit and the next slice starts where this one ends, so there
        // are no gaps between slices. The loss collects after the last one: seven equal values get
        // 822 each, 5754 of 5760.
        layout.spanAngles[i] = truncated(data.getNumericValue(i) / scale * pieFullCircle / total);
        start += layout.spanAngles[i];
    }
}

} // namespace

void DiagramGraph::updatePieChartLayout() const
{
    PieChartLayout& layout = pieLayout();
    const auto data = diagramData();
    const std::size_t rows = data ? data->numDataPoints() : 0;
    if (rows == 0)
    {
        layout.spanAngles.clear();
        layout.startAngles.clear();
        layout.valueLabels.clear();
        return;
    }
    // The area is shrunk in place, so it must hold the full, unreduced rectangle when this method
    // starts.
    exercise::Rectangle& area = layout.area;
    if (m_valueLabelsPosition == ValueLabelsPosition::Outside)
    {
        const exercise::Size size = maxValueTextSize(m_font);
        // Room for the widest label is kept on both sides, but at most 30 percent of the graph's
        // width each. With a width of 1000 a label of 400 gets 300 per side, leaving 400 for the
        // pie.
        const std::int64_t dx = std::min<std::int64_t>(size.width, truncated(m_shape.width * 0.3));
        const std::int64_t dy = size.height;
        area = {{clamped(area.topLeft.x + dx), clamped(area.topLeft.y + dy)}, clamped(area.width - 2 * dx),
                clamped(area.height - 2 * dy)};
    }
    // The order matters: the square is cut from what the labels leave, and label placement then
    // reads both the final area and the angles.
    makePieSquare(area);
    calculatePieSpans(*data, rows, layout);
    updatePieChartValueLabelLayout();
}

void DiagramGraph::updatePieChartValueLabelLayout() const
{
    if (m_valueLabelsPosition == ValueLabelsPosition::None)
        return;
    PieChartLayout& layout = pieLayout();
    const auto data = diagramData();
    // The smallest of the three counts keeps every index valid if the rows have changed since the
    // angles were made.
    const std::size_t rows = std::min({data ? data->numDataPoints() : 0, layout.startAngles.size(),
                                       layout.spanAngles.size()});
    layout.valueLabels.assign(rows, DiagramAxisLabel{UniString(), {}, Orientation::Horizontal});
    const auto provider = fontMetrics();
    const double radius = layout.area.width * 0.5;
    // The double one step below 1.1.
    const double nearFactor = std::nextafter(1.1, 0.0);
    for (std::size_t i = 0; i < rows; ++i)
    {
        // The middle of the slice in degrees: start 0 and span 2880 give 1440 / 16 = 90, the top
        // of the pie.
        const double mid = (layout.startAngles[i] + layout.spanAngles[i] * 0.5) * 0.0625;
        UniString text = data->getValue(i);
        const exercise::Rectangle r = provider->boundingRect(m_font, text);
        // Negated because angles run counterclockwise while y grows downwards. The resulting
        // positions are relative to the pie's centre, as the area's corner is not added.
        const double theta = mid * (-std::numbers::pi) / 180.0;
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (m_valueLabelsPosition == ValueLabelsPosition::Inside)
        {
            const double distance = radius * 0.66;
            x = std::int64_t(rounded(distance * std::cos(theta))) - r.width / 2;
            y = std::int64_t(rounded(distance * std::sin(theta))) - r.height / 2;
        }
        else
        {
            // The ranges are half open, so 45 degrees counts as top and 135 as left. A label of
            // 200 by 100 at 90 degrees and radius 1000 has its point at (0, -1100) and its corner
            // at (-100, -1200).
            const bool top = mid >= 45.0 && mid < 135.0;
            const bool bottom = mid >= 225.0 && mid < 315.0;
            const double distance = radius * (top || bottom ? nearFactor : 1.15);
            const std::int64_t px = rounded(distance * std::cos(theta));
            const std::int64_t py = rounded(distance * std::sin(theta));
            if (top || bottom)
            {
                // Above the point at the top, hanging below it at the bottom.
                x = px - r.width / 2;
                y = top ? py - r.height : py;
            }
            else
            {
                // Ending at the point on the left half, starting there on the right.
                x = (mid >= 90.0 && mid < 270.0) ? px - r.width : px;
                y = py - r.height / 2;
            }
        }
        // Only the measured width and height are used; the corner of the measured rectangle is
        // ignored.
        layout.valueLabels[i] = {std::move(text), {{clamped(x), clamped(y)}, r.width, r.height},
                                 Orientation::Horizontal};
    }
}

} // namespace JXV::worksheet::model::diagram
