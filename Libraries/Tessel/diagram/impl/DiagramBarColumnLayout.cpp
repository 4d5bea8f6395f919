// The bar and column layouts of a chart graph.

#include "ChartArithmetic.h"
#include <Tessel/diagram/impl/DiagramGraph.h>

#include <Tessel/IViewFontMetricsProvider.h>
#include <Tessel/diagram/DiagramChartLayouts.h>

namespace JXV::worksheet::model::diagram {

namespace {

using chart::clamped;
using chart::rounded;
using chart::truncated;

constexpr int axisMargin = 150;
constexpr int outsideLabelGap = 200;

int largestLabelHeight(const std::vector<DiagramAxisLabel>& labels)
{
    int result = 0;
    for (const DiagramAxisLabel& label : labels)
        result = std::max(result, label.rect.height);
    return result;
}

int largestLabelWidth(const std::vector<DiagramAxisLabel>& labels)
{
    int result = 0;
    for (const DiagramAxisLabel& label : labels)
        result = std::max(result, label.rect.width);
    return result;
}

std::size_t chartRowCount(const std::shared_ptr<DiagramData>& data)
{
    return data ? data->numDataPoints() : 0;
}

// A margin of 150 before and after the rows, each only while the extent stays positive.
void takeAxisMargins(std::int32_t& start, std::int32_t& extent)
{
    if (extent <= axisMargin)
        return;
    start = clamped(std::int64_t(start) + axisMargin);
    extent -= axisMargin;
    if (extent - axisMargin > 0)
        extent -= axisMargin;
}

// The plot's bottom meets the centre of the label of value 0.
void bottomOnZeroTick(exercise::Rectangle& chartArea, const std::vector<DiagramAxisLabel>& ticks)
{
    if (ticks.empty())
        return;
    const std::int64_t centre = std::int64_t(ticks.front().rect.topLeft.y) + ticks.front().rect.height / 2;
    if (centre > 0)
        chartArea.height = clamped(centre);
}

} // namespace

void DiagramGraph::updateBarChartLayout() const
{
    BarColumnChartLayout& layout = barColumnLayout();
    layout.chartArea = {{0, 0}, layout.area.width, layout.area.height};
    std::vector<DiagramAxisLabel> ticks = calculateBarAxisMetricsAndAdjustChartArea();
    calculateBars(calculateMaxBarLength(ticks));
    updateBarAxesLayout(std::move(ticks));
    updateBarChartValueLabelLayout();
}

void DiagramGraph::updateColumnChartLayout() const
{
    BarColumnChartLayout& layout = barColumnLayout();
    layout.chartArea = {{0, 0}, layout.area.width, layout.area.height};
    std::vector<DiagramAxisLabel> ticks = calculateColumnAxisMetricsAndAdjustChartArea();
    calculateColumns(calculateMaxColumnLength(ticks));
    updateColumnAxesLayout(std::move(ticks));
    updateColumnChartValueLabelLayout();
}

std::vector<DiagramAxisLabel> DiagramGraph::calculateBarAxisMetricsAndAdjustChartArea() const
{
    exercise::Rectangle& area = barColumnLayout().chartArea;
    const Font font = axisFont();
    const int pen = penThickness();
    std::vector<DiagramAxisLabel> ticks;
    if (hasYAxis())
    {
        const int extent = std::min(maxLabelTextSize(font).width, maxTextWidthBarChart());
        const int band =
            DiagramAxisLayout::axisWidth(extent, font.pointSize(), yAxisLabelLayout(), Orientation::BottomToTop, pen, 0);
        if (std::int64_t(area.width) - band > 0)
        {
            area.topLeft.x = clamped(std::int64_t(area.topLeft.x) + band);
            area.width -= band;
        }
        takeAxisMargins(area.topLeft.y, area.height);
    }
    if (hasXAxis())
    {
        const auto provider = fontMetrics();
        ticks = DiagramAxisLayout::createTickLabels(area.width, maxDataValue(), Orientation::Horizontal, *provider, font);
        if (m_valueLabelsPosition == ValueLabelsPosition::Outside)
        {
            area.width -= calculateBarChartExtraSpaceForOutsideLabels(ticks);
            ticks = DiagramAxisLayout::createTickLabels(area.width, maxDataValue(), Orientation::Horizontal, *provider,
                                                        font);
        }
        const int band = DiagramAxisLayout::axisWidth(largestLabelHeight(ticks), font.pointSize(), xAxisLabelLayout(),
                                                      Orientation::Horizontal, pen, hasYAxis() ? 0 : axisMargin);
        if (std::int64_t(area.height) - band > 0)
            area.height -= band;
    }
    else if (m_valueLabelsPosition == ValueLabelsPosition::Outside)
    {
        area.width -= calculateBarColumnChartExtraSpaceForOutsideLabels(area.width, area.width);
    }
    return ticks;
}

std::vector<DiagramAxisLabel> DiagramGraph::calculateColumnAxisMetricsAndAdjustChartArea() const
{
    exercise::Rectangle& area = barColumnLayout().chartArea;
    const Font font = axisFont();
    const int pen = penThickness();
    std::vector<DiagramAxisLabel> ticks;
    if (hasXAxis())
    {
        const int extent = std::min(maxLabelTextSize(font).height, maxTextHeightColumnChart());
        const int band =
            DiagramAxisLayout::axisWidth(extent, font.pointSize(), xAxisLabelLayout(), Orientation::Horizontal, pen, 0);
        if (std::int64_t(area.height) - band > 0)
            area.height -= band;
        takeAxisMargins(area.topLeft.x, area.width);
    }
    if (hasYAxis())
    {
        const auto provider = fontMetrics();
        ticks = DiagramAxisLayout::createTickLabels(area.height, maxDataValue(), Orientation::BottomToTop, *provider,
                                                    font);
        const int band = DiagramAxisLayout::axisWidth(largestLabelWidth(ticks), font.pointSize(), yAxisLabelLayout(),
                                                      Orientation::BottomToTop, pen, hasXAxis() ? 0 : axisMargin);
        if (std::int64_t(area.width) - band > 0)
        {
            area.topLeft.x = clamped(std::int64_t(area.topLeft.x) + band);
            area.width -= band;
        }
        bottomOnZeroTick(area, ticks);
        if (m_valueLabelsPosition == ValueLabelsPosition::Outside)
        {
            const int extra = calculateColumnChartExtraSpaceForOutsideLabels(ticks);
            area.topLeft.y = clamped(std::int64_t(area.topLeft.y) + extra);
            area.height -= extra;
            ticks = DiagramAxisLayout::createTickLabels(area.height, maxDataValue(), Orientation::BottomToTop,
                                                        *provider, font);
            bottomOnZeroTick(area, ticks);
        }
    }
    else if (m_valueLabelsPosition == ValueLabelsPosition::Outside)
    {
        const int extra = calculateBarColumnChartExtraSpaceForOutsideLabels(area.height, area.height);
        area.topLeft.y = clamped(std::int64_t(area.topLeft.y) + extra);
        area.height -= extra;
    }
    return ticks;
}

int DiagramGraph::calculateMaxBarLength(const std::vector<DiagramAxisLabel>& ticks) const
{
    if (ticks.empty())
        return barColumnLayout().chartArea.width;
    const exercise::Rectangle& first = ticks.front().rect;
    const exercise::Rectangle& last = ticks.back().rect;
    const std::int64_t distance =
        (std::int64_t(last.topLeft.x) + last.width / 2) - (std::int64_t(first.topLeft.x) + first.width / 2);
    const double top = tickLabelValue(ticks.back().text);
    if (top == 0.0)
        return 0;
    const int result = rounded(double(distance) / top * maxDataValue());
    return result < 1 ? 0 : result;
}

int DiagramGraph::calculateMaxColumnLength(const std::vector<DiagramAxisLabel>& ticks) const
{
    if (ticks.empty())
        return barColumnLayout().chartArea.height;
    const exercise::Rectangle& first = ticks.front().rect;
    const exercise::Rectangle& last = ticks.back().rect;
    const std::int64_t distance =
        (std::int64_t(first.topLeft.y) + first.height / 2) - (std::int64_t(last.topLeft.y) + last.height / 2);
    const double top = tickLabelValue(ticks.back().text);
    if (top == 0.0)
        return 0;
    const int result = rounded(double(distance) / top * maxDataValue());
    return result < 1 ? 0 : result;
}

void DiagramGraph::calculateBars(int maxLength) const
{
    BarColumnChartLayout& layout = barColumnLayout();
    const int unit = calculateBarColumnGap(layout.chartArea.height);
    const int thickness = calculateBarColumnWidth(unit);
    layout.bars.clear();
    const std::vector<int> lengths = calculateBarColumnLengths(maxLength);
    for (std::size_t i = 0; i < lengths.size(); ++i)
        layout.bars.push_back({{0, clamped(3 * std::int64_t(unit) * std::int64_t(i))}, lengths[i], thickness});
}

void DiagramGraph::calculateColumns(int maxLength) const
{
    BarColumnChartLayout& layout = barColumnLayout();
    const int unit = calculateBarColumnGap(layout.chartArea.width);
    const int thickness = calculateBarColumnWidth(unit);
    layout.bars.clear();
    const std::vector<int> lengths = calculateBarColumnLengths(maxLength);
    for (std::size_t i = 0; i < lengths.size(); ++i)
        layout.bars.push_back({{clamped(3 * std::int64_t(unit) * std::int64_t(i)),
                                clamped(std::int64_t(layout.chartArea.height) - lengths[i])},
                               thickness,
                               lengths[i]});
}

std::vector<int> DiagramGraph::calculateBarColumnLengths(int maxLength) const
{
    const auto data = diagramData();
    const std::size_t rows = chartRowCount(data);
    std::vector<int> lengths(rows, 0);
    const double max = maxDataValue();
    if (rows == 0 || max < 1e-8)
        return lengths;
    for (std::size_t i = 0; i < rows; ++i)
        lengths[i] = truncated(data->getNumericValue(i) * double(maxLength) / max);
    return lengths;
}

int DiagramGraph::calculateBarColumnGap(int extent) const
{
    const std::size_t rows = chartRowCount(diagramData());
    if (rows == 0)
        return 0;
    return clamped(std::int64_t(extent) / (3 * std::int64_t(rows) - 1));
}

int DiagramGraph::calculateBarColumnWidth(int gap) const
{
    return clamped(2 * std::int64_t(gap));
}

int DiagramGraph::calculateBarColumnChartExtraSpaceForOutsideLabels(int maxLength, int available) const
{
    const auto data = diagramData();
    const std::size_t rows = chartRowCount(data);
    const std::vector<int> lengths = calculateBarColumnLengths(maxLength);
    if (rows == 0 || lengths.size() != rows)
        return 0;
    const auto provider = fontMetrics();
    const std::int64_t halfPen = penThickness() / 2;
    std::int64_t largestNeed = 0;
    std::int64_t largestWidth = 0;
    std::int64_t largestLength = 0;
    for (std::size_t i = 0; i < rows; ++i)
    {
        const std::int64_t width = provider->boundingRect(m_font, data->getValue(i)).width;
        const std::int64_t need = width + lengths[i] + halfPen + outsideLabelGap;
        if (i == 0 || need > largestNeed)
        {
            largestNeed = need;
            largestWidth = width;
            largestLength = lengths[i];
        }
    }
    if (largestNeed < available)
        return 0;
    const double half = available * 0.5;
    double room = half;
    // A row of length 0 would divide by zero: it gets half the extent.
    if (largestLength != 0)
    {
        const double ratio = double(available - largestWidth - halfPen - outsideLabelGap) / double(largestLength);
        room = std::min(half, available - ratio * available);
    }
    // Never more than half, and never a growth of the chart area.
    return std::clamp(truncated(room), 0, std::max(0, truncated(half)));
}

int DiagramGraph::calculateBarChartExtraSpaceForOutsideLabels(const std::vector<DiagramAxisLabel>& ticks) const
{
    return calculateBarColumnChartExtraSpaceForOutsideLabels(calculateMaxBarLength(ticks),
                                                             barColumnLayout().chartArea.width);
}

int DiagramGraph::calculateColumnChartExtraSpaceForOutsideLabels(const std::vector<DiagramAxisLabel>& ticks) const
{
    return calculateBarColumnChartExtraSpaceForOutsideLabels(calculateMaxColumnLength(ticks),
                                                             barColumnLayout().chartArea.height);
}

std::vector<DiagramAxisLabel> DiagramGraph::createLabelAxisTickLabels(int offset) const
{
    const BarColumnChartLayout& layout = barColumnLayout();
    const exercise::Rectangle& area = layout.chartArea;
    const bool bar = m_diagramType == DiagramType::BarChart;
    std::vector<DiagramAxisLabel> labels;
    labels.push_back(
        {UniString(), {{0, bar ? clamped(std::int64_t(area.height) + 2 * std::int64_t(offset)) : 0}, 0, 0},
         Orientation::Horizontal});
    const auto data = diagramData();
    const std::size_t rows = chartRowCount(data);
    if (layout.bars.size() != rows)
        return labels;
    const auto provider = fontMetrics();
    const Font font = axisFont();
    for (std::size_t i = 0; i < rows; ++i)
    {
        const exercise::Rectangle& b = layout.bars[i];
        UniString text = data->getLabel(bar ? rows - 1 - i : i);
        exercise::Rectangle r = provider->boundingRect(font, text);
        if (bar)
            r.topLeft.y = clamped(std::int64_t(area.height) + offset - (std::int64_t(b.topLeft.y) + b.height / 2) -
                                  r.height / 2);
        else
            r.topLeft.x = clamped(std::int64_t(b.topLeft.x) + offset + b.width / 2 - r.width / 2);
        labels.push_back({std::move(text), r, Orientation::Horizontal});
    }
    return labels;
}

void DiagramGraph::updateBarAxesLayout(std::vector<DiagramAxisLabel>&& ticks) const
{
    BarColumnChartLayout& layout = barColumnLayout();
    const exercise::Rectangle& area = layout.chartArea;
    const Font font = axisFont();
    layout.gridLines.clear();
    layout.xAxis.reset();
    if (hasXAxis() && !ticks.empty())
    {
        const int ox =
            clamped(std::int64_t(area.topLeft.x) - ticks.front().rect.topLeft.x - ticks.front().rect.width / 2);
        const int h = largestLabelHeight(ticks);
        layout.xAxis = DiagramAxisLayout::createAxis({ox, clamped(std::int64_t(area.topLeft.y) + area.height)},
                                                     area.width, h, std::move(ticks), xAxisLabelLayout(),
                                                     Orientation::Horizontal, font, penThickness(), axisMargin);
        if (hasGridLines())
        {
            const int high = clamped(std::int64_t(area.height) + axisMargin);
            for (const DiagramAxisLabel& t : layout.xAxis->tickLabels())
            {
                const int g = clamped(std::int64_t(ox) + t.rect.topLeft.x + t.rect.width / 2 - area.topLeft.x);
                if (m_gridLines == GridLines::WithIntermediateStep && !layout.gridLines.empty())
                {
                    const int m = int((std::int64_t(g) + layout.gridLines.back().start.x) / 2);
                    layout.gridLines.push_back({{m, -axisMargin}, {m, high}});
                }
                layout.gridLines.push_back({{g, -axisMargin}, {g, high}});
            }
            // The line at value 0 would lie on the name axis.
            if (hasYAxis() && !layout.gridLines.empty())
                layout.gridLines.erase(layout.gridLines.begin());
        }
    }
    layout.yAxis.reset();
    if (hasYAxis())
    {
        std::vector<DiagramAxisLabel> labels = createLabelAxisTickLabels(axisMargin);
        const int w = std::min(largestLabelWidth(labels), maxTextWidthBarChart());
        layout.yAxis = DiagramAxisLayout::createAxis(
            {0, clamped(std::int64_t(area.topLeft.y) - axisMargin)}, clamped(std::int64_t(area.height) + 2 * axisMargin),
            w, std::move(labels), yAxisLabelLayout(), Orientation::BottomToTop, font, penThickness(), 0);
    }
}

void DiagramGraph::updateColumnAxesLayout(std::vector<DiagramAxisLabel>&& ticks) const
{
    BarColumnChartLayout& layout = barColumnLayout();
    const exercise::Rectangle& area = layout.chartArea;
    const Font font = axisFont();
    layout.gridLines.clear();
    layout.xAxis.reset();
    if (hasXAxis())
    {
        std::vector<DiagramAxisLabel> labels = createLabelAxisTickLabels(axisMargin);
        const int h = std::min(largestLabelHeight(labels), maxTextHeightColumnChart());
        layout.xAxis = DiagramAxisLayout::createAxis(
            {clamped(std::int64_t(area.topLeft.x) - axisMargin), clamped(std::int64_t(area.topLeft.y) + area.height)},
            clamped(std::int64_t(area.width) + 2 * axisMargin), h, std::move(labels), xAxisLabelLayout(),
            Orientation::Horizontal, font, penThickness(), 0);
    }
    layout.yAxis.reset();
    if (hasYAxis() && !ticks.empty())
    {
        const int w = largestLabelWidth(ticks);
        layout.yAxis = DiagramAxisLayout::createAxis({0, area.topLeft.y}, area.height, w, std::move(ticks),
                                                     yAxisLabelLayout(), Orientation::BottomToTop, font, penThickness(),
                                                     axisMargin);
        if (hasGridLines())
        {
            const int high = clamped(std::int64_t(area.width) + axisMargin);
            for (const DiagramAxisLabel& t : layout.yAxis->tickLabels())
            {
                const int g = clamped(std::int64_t(t.rect.topLeft.y) + t.rect.height / 2);
                if (m_gridLines == GridLines::WithIntermediateStep && !layout.gridLines.empty())
                {
                    const int m = int((std::int64_t(g) + layout.gridLines.back().start.y) / 2);
                    layout.gridLines.push_back({{-axisMargin, m}, {high, m}});
                }
                layout.gridLines.push_back({{-axisMargin, g}, {high, g}});
            }
            if (hasXAxis() && !layout.gridLines.empty())
                layout.gridLines.erase(layout.gridLines.begin());
        }
    }
}

namespace {

// The value labels of bars (bar) or columns.
void placeValueLabels(BarColumnChartLayout& layout, const DiagramData* data, std::size_t rows,
                      const IViewFontMetricsProvider& provider, const Font& font, bool outside, bool bar, int pen)
{
    if (layout.bars.size() != rows)
    {
        layout.valueLabels.clear();
        return;
    }
    layout.valueLabels.assign(rows, DiagramAxisLabel{UniString(), {}, Orientation::Horizontal});
    for (std::size_t i = 0; i < rows; ++i)
    {
        UniString text = data->getValue(i);
        const exercise::Rectangle r = provider.boundingRect(font, text);
        const exercise::Rectangle& b = layout.bars[i];
        std::int64_t x = std::int64_t(b.topLeft.x) + b.width / 2 - r.width / 2;
        std::int64_t y = std::int64_t(b.topLeft.y) + b.height / 2 - r.height / 2;
        if (outside && bar)
            x = std::int64_t(b.topLeft.x) + b.width + pen / 2 + outsideLabelGap;
        else if (outside)
            y = std::int64_t(b.topLeft.y) - pen / 2 - r.height - outsideLabelGap;
        layout.valueLabels[i] = {std::move(text), {{clamped(x), clamped(y)}, r.width, r.height},
                                 Orientation::Horizontal};
    }
}

} // namespace

void DiagramGraph::updateBarChartValueLabelLayout() const
{
    if (!showValueLabels())
        return;
    const auto data = diagramData();
    placeValueLabels(barColumnLayout(), data.get(), chartRowCount(data), *fontMetrics(), m_font,
                     m_valueLabelsPosition == ValueLabelsPosition::Outside, true, penThickness());
}

void DiagramGraph::updateColumnChartValueLabelLayout() const
{
    if (!showValueLabels())
        return;
    const auto data = diagramData();
    placeValueLabels(barColumnLayout(), data.get(), chartRowCount(data), *fontMetrics(), m_font,
                     m_valueLabelsPosition == ValueLabelsPosition::Outside, false, penThickness());
}

double DiagramGraph::maxDataValue() const
{
    const auto data = diagramData();
    double result = 0.0;
    for (std::size_t i = 0; i < chartRowCount(data); ++i)
    {
        const double value = data->getNumericValue(i);
        if (i == 0 || value > result)
            result = value;
    }
    return result;
}

exercise::Size DiagramGraph::maxLabelTextSize(const Font& font) const
{
    return maxTextSize([](const DiagramData& data, std::size_t i) { return data.getLabel(i); }, font);
}

exercise::Size DiagramGraph::maxValueTextSize(const Font& font) const
{
    return maxTextSize([](const DiagramData& data, std::size_t i) { return data.getValue(i); }, font);
}

int DiagramGraph::maxTextWidthBarChart() const
{
    const bool narrow = m_valueLabelsPosition == ValueLabelsPosition::Outside && hasYAxis();
    return truncated(barColumnLayout().area.width * (narrow ? 0.25 : 0.5));
}

int DiagramGraph::maxTextHeightColumnChart() const
{
    const bool narrow = m_valueLabelsPosition == ValueLabelsPosition::Outside && hasXAxis();
    return truncated(barColumnLayout().area.height * (narrow ? 0.25 : 0.5));
}

} // namespace JXV::worksheet::model::diagram
