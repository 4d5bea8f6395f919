// DiagramAxisLayout, one axis of a bar or column chart, with its tick marks and labels.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/Font.h>
#include <Tessel/diagram/DiagramEnums.h>

#include <Drillforge/GeometryTypes.h>

#include <Lexica/UniString.h>

#include <optional>
#include <string_view>
#include <vector>

namespace JXV::worksheet::model {
class IViewFontMetricsProvider;
}

namespace JXV::worksheet::model::diagram {

// A placed text of a chart: tick label, axis title or value label. For turned texts width and
// height are those of the turned text on the page.
struct DiagramAxisLabel
{
    UniString text;
    exercise::Rectangle rect;
    Orientation orientation = Orientation::Horizontal;
};

// The two ends of one tick mark.
struct DiagramAxisTickMark
{
    exercise::Point start;
    exercise::Point end;

    bool operator==(const DiagramAxisTickMark&) const = default;
};

// One axis of a bar or column chart. Line points, title, tick labels and tick marks are relative to
// the render position, which is relative to the top-left corner of the layout's area.
class JXV_TESSEL_EXPORT DiagramAxisLayout
{
public:
    // Tick search limits: more divisions than this are never tried, and maxima that are not finite
    // or this small get the two labels 0 and the maximum.
    static constexpr int kMaxDivisions = 100;
    static constexpr double kSmallestMaximum = 1e-12;

    DiagramAxisLayout(const std::vector<DiagramAxisLabel>& tickLabels, const std::vector<DiagramAxisTickMark>& tickMarks,
                      const std::optional<DiagramAxisLabel>& axisLabel, const exercise::Point& renderPosition, int width,
                      int length, const exercise::Point& lineStart, const exercise::Point& lineLastTickMarkPos,
                      const exercise::Point& lineEnd);
    DiagramAxisLayout(std::vector<DiagramAxisLabel>&& tickLabels, std::vector<DiagramAxisTickMark>&& tickMarks,
                      const std::optional<DiagramAxisLabel>& axisLabel, const exercise::Point& renderPosition, int width,
                      int length, const exercise::Point& lineStart, const exercise::Point& lineLastTickMarkPos,
                      const exercise::Point& lineEnd);

    exercise::Point renderPosition() const { return m_renderPosition; }
    int width() const { return m_width; }
    int length() const { return m_length; }
    const exercise::Point& lineStart() const { return m_lineStart; }
    const exercise::Point& lineEnd() const { return m_lineEnd; }
    const std::optional<DiagramAxisLabel>& axisLabel() const { return m_axisLabel; }
    const std::vector<DiagramAxisLabel>& tickLabels() const { return m_tickLabels; }
    const std::vector<DiagramAxisTickMark>& tickMarks() const { return m_tickMarks; }

    // The rounded maximum of a value axis.
    static double findNiceMaxAxisValue(double maxValue);
    // Tick labels laid along x, the densest even division that fits; never empty.
    static std::vector<DiagramAxisLabel> createEvenlyPositionedTickLabels(int length, double maxValue, bool vertical,
                                                                         const IViewFontMetricsProvider& provider,
                                                                         const Font& font);
    // The same placed along an axis of the given orientation; never empty.
    static std::vector<DiagramAxisLabel> createTickLabels(int length, double maxValue, Orientation orientation,
                                                          const IViewFontMetricsProvider& provider, const Font& font);
    // The extent of the band an axis takes across itself.
    static int axisWidth(int maxLabelExtent, int pointSize, const std::optional<DiagramAxisLabel>& axisLabel,
                         Orientation orientation, int penThickness, int lineOffset);
    static std::vector<DiagramAxisTickMark> createTickMarksForLabels(const std::vector<DiagramAxisLabel>& labels,
                                                                     int linePosition, int tickLength,
                                                                     Orientation orientation);
    // tickLabels must not be empty.
    static DiagramAxisLayout createAxis(const exercise::Point& renderPosition, int length, int maxLabelExtent,
                                        std::vector<DiagramAxisLabel>&& tickLabels,
                                        std::optional<DiagramAxisLabel>&& axisLabel, Orientation orientation,
                                        const Font& font, int penThickness, int lineOffset);

private:
    std::vector<DiagramAxisLabel> m_tickLabels;
    std::vector<DiagramAxisTickMark> m_tickMarks;
    std::optional<DiagramAxisLabel> m_axisLabel;
    exercise::Point m_renderPosition;
    int m_width = 0;
    int m_length = 0;
    exercise::Point m_lineStart;
    exercise::Point m_lineLastTickMarkPos;
    exercise::Point m_lineEnd;
};

// The axis maximum for values below 1.
JXV_TESSEL_EXPORT double niceAxisMaxValueForSmallData(double value);
// The number whose whole divisors are the candidate interval counts of an axis maximum.
JXV_TESSEL_EXPORT double dividerTarget(double niceMax);
// A text read as a number: every byte but ASCII digits, '.' and ',' dropped, the last separator
// taken as the decimal mark, earlier ones dropped; 0 when no number can be read. Never negative.
JXV_TESSEL_EXPORT double numericValueOfText(std::string_view utf8);
// The interval counts the tick search tries for an axis maximum, in order: the whole divisors of
// dividerTarget(niceMax), at most DiagramAxisLayout::kMaxDivisions of them.
JXV_TESSEL_EXPORT std::vector<int> tickDivisionCandidates(double niceMax);
// A tick label's text read back as a number, as a chart row's value text is read.
JXV_TESSEL_EXPORT double tickLabelValue(const UniString& text);

} // namespace JXV::worksheet::model::diagram
