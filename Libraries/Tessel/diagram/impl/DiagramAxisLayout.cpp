/*
 * Computes the geometry of one chart axis: tick labels, tick marks, line and title. The largest
 * value is raised to a round maximum, which is split ever more finely until the labels stand too
 * close together. Labels are first laid out along an abstract axis, with x and width as the
 * running direction, and then turned for vertical axes. createAxis takes those finished labels,
 * adds the marks, the line and the title, and settles each label's distance from the line. A
 * label's place is read back from its printed text, so formatting and parsing must agree.
 */
#include <Tessel/IViewFontMetricsProvider.h>
#include <Tessel/diagram/impl/DiagramArithmetic.h>
#include <Tessel/diagram/DiagramAxisLayout.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

namespace JXV::worksheet::model::diagram {

namespace {

using arithmetic::clampToInt;

// Direction does not matter here: both vertical orientations put the axis length along y, and only
// the mirroring of labels and the end of the line tell them apart.
bool isVerticalAxis(Orientation orientation)
{
    return orientation == Orientation::BottomToTop || orientation == Orientation::TopToBottom;
}

// How many multiplications by 10 bring a value between 0 and 1 to 1 or more.
int decimalsOf(double value)
{
    // Written as a negated comparison so that NaN also leaves here with 0, along with zero and
    // negative values. The upper bound leaves only values that need at least one multiplication.
    if (!(value > 0.0) || value >= 1.0)
        return 0;
    int decimals = 0;
    // For 0.05 the value goes 0.5, 5 and the result is 2; for 0.2 it is 1. Only the first
    // significant digit counts, not the ones after it.
    while (value < 1.0) {
        value *= 10.0;
        ++decimals;
    }
    return decimals;
}

// Fixed notation matters because the text is parsed again by tickLabelValue, which keeps only
// digits and separators: an exponent form such as "1e+06" would be read as 106.
std::string fixedText(double value, int decimals)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

// Texts for the values, with as many decimals as the finest of them needs, measured, and placed
// along an axis of that length so that the first label's centre is at its start and a value's
// place is its share of maxShown.
std::vector<DiagramAxisLabel> placedLabels(const std::vector<double>& values, int length, double maxShown,
                                           bool vertical, const IViewFontMetricsProvider& provider, const Font& font)
{
    // One number of decimals is shared by the whole axis: with 0, 0.05 and 0.1 the finest value
    // needs two, so the texts are "0.00", "0.05" and "0.10".
    int decimals = 0;
    for (const double value : values)
        decimals = std::max(decimals, decimalsOf(value));

    std::vector<DiagramAxisLabel> labels;
    labels.reserve(values.size());
    for (const double value : values) {
        DiagramAxisLabel label;
        const std::string text = fixedText(value, decimals);
        label.text = UniString(text.data(), text.size());
        label.rect = provider.boundingRect(font, label.text);
        // On a vertical axis the text's height is what it occupies along the axis. After the swap,
        // width means the extent along the axis for both directions; createTickLabels swaps it
        // back.
        if (vertical)
            std::swap(label.rect.width, label.rect.height);
        labels.push_back(std::move(label));
    }
    if (labels.empty())
        return labels;

    const int firstWidth = labels.front().rect.width;
    const int lastWidth = labels.back().rect.width;
    const int half = firstWidth / 2;
    // Half of the first and half of the last label are kept free, so that both can be centred on
    // their ticks within the axis. With length 1000 and widths 40 and 60, 950 units remain; the
    // middle value gets position 475 and its centre lies at 495.
    const std::int64_t usable = static_cast<std::int64_t>(length) - firstWidth / 2 - lastWidth / 2;
    for (DiagramAxisLabel& label : labels) {
        // The printed number decides the place, not the exact value, so a label rounded by its
        // decimals stands where its text says. A maximum of zero puts every label at the start
        // instead of dividing by zero.
        const double value = tickLabelValue(label.text);
        const double share = maxShown > 0.0 ? value / maxShown : 0.0;
        const std::int64_t pos = clampToInt(std::round(share * static_cast<double>(usable)));
        label.rect.topLeft.x = clampToInt(pos + half - label.rect.width / 2);
    }
    DiagramAxisLabel& last = labels.back();
    // Halving odd widths loses a unit. With length 1000, a first width of 40 and a last width of
    // 61, the last label would start at 940 and end at 1001, so it is moved back to 939.
    if (static_cast<std::int64_t>(last.rect.topLeft.x) + last.rect.width > length)
        last.rect.topLeft.x = clampToInt(static_cast<std::int64_t>(length) - last.rect.width);
    return labels;
}

// Expects the labels in rising order along the axis, as placedLabels gives them, before any
// mirroring. A gap of exactly minGap still fits, and so does a list with fewer than two labels.
bool fits(const std::vector<DiagramAxisLabel>& labels, int minGap)
{
    for (std::size_t i = 1; i < labels.size(); ++i) {
        const exercise::Rectangle& before = labels[i - 1].rect;
        if (static_cast<std::int64_t>(labels[i].rect.topLeft.x) <
            static_cast<std::int64_t>(before.topLeft.x) + minGap + before.width)
            return false;
    }
    return true;
}

} // namespace

// Copies both lists and hands the copies to the moving constructor, so the members are set in one
// place only.
DiagramAxisLayout::DiagramAxisLayout(const std::vector<DiagramAxisLabel>& tickLabels,
                                     const std::vector<DiagramAxisTickMark>& tickMarks,
                                     const std::optional<DiagramAxisLabel>& axisLabel,
                                     const exercise::Point& renderPosition, int width, int length,
                                     const exercise::Point& lineStart, const exercise::Point& lineLastTickMarkPos,
                                     const exercise::Point& lineEnd)
    : DiagramAxisLayout(std::vector<DiagramAxisLabel>(tickLabels), std::vector<DiagramAxisTickMark>(tickMarks),
                        axisLabel, renderPosition, width, length, lineStart, lineLastTickMarkPos, lineEnd)
{
}

// Takes over the two lists without copying; the title arrives as a const reference and is copied.
DiagramAxisLayout::DiagramAxisLayout(std::vector<DiagramAxisLabel>&& tickLabels,
                                     std::vector<DiagramAxisTickMark>&& tickMarks,
                                     const std::optional<DiagramAxisLabel>& axisLabel,
                                     const exercise::Point& renderPosition, int width, int length,
                                     const exercise::Point& lineStart, const exercise::Point& lineLastTickMarkPos,
                                     const exercise::Point& lineEnd)
    : m_tickLabels(std::move(tickLabels)),
      m_tickMarks(std::move(tickMarks)),
      m_axisLabel(axisLabel),
      m_renderPosition(renderPosition),
      m_width(width),
      m_length(length),
      m_lineStart(lineStart),
      m_lineLastTickMarkPos(lineLastTickMarkPos),
      m_lineEnd(lineEnd)
{
}

// Gives 1 for zero, negative values and values from 0.5 up, 0.5 from 0.1 up to below 0.5, and
// below that a power of ten above the value.
double niceAxisMaxValueForSmallData(double value)
{
    if (value <= 0.0 || value >= 0.5)
        return 1.0;
    if (value >= 0.1)
        return 0.5;
    // Ends: a positive double reaches 1 within some 330 multiplications.
    double result = 10.0;
    // Result and value move in opposite directions. For 0.02 the value goes 0.2, 2 while the
    // result goes 1, 0.1, so the axis ends at 0.1.
    do {
        result /= 10.0;
        value *= 10.0;
    } while (value < 1.0);
    return result;
}

// For finite input the result normally lies above the maximum, so the longest bar stays short of
// the axis maximum. NaN and infinity come back as they are, and a finite value close to the
// largest double can give infinity; callers must check the result.
double DiagramAxisLayout::findNiceMaxAxisValue(double maxValue)
{
    if (std::isnan(maxValue))
        return maxValue;
    if (maxValue < 1.0)
        return niceAxisMaxValueForSmallData(maxValue);
    if (maxValue < 100.0) {
        static constexpr double steps[] = {1.5, 2, 3, 5, 7, 10, 15, 20, 30, 50, 70};
        // The comparison is strict, so 10 gives 15 and not 10. Rounding up changes only the step
        // 1.5, which becomes 2; 70 and above fall through to 100.
        for (const double step : steps)
            if (step > maxValue)
                return std::ceil(step);
        return 100.0;
    }
    if (!std::isfinite(maxValue))
        return maxValue;
    // The power of ten at or below the value is scaled by 1, 2, 5 or 10: 250 has the power 100 and
    // gives 500, 600 gives 1000, and exactly 100 gives 200.
    const double power = std::pow(10.0, std::floor(std::log10(maxValue)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power > maxValue)
            return factor * power;
    return std::ceil(maxValue);
}

// Chooses the number whose divisors become the possible divisions. Above 1 it is the maximum
// itself, so steps are whole numbers; up to 1 it is the reciprocal but at least 10, so 0.5 gives
// 10 and 0.01 gives 100. A tiny maximum can make the reciprocal infinite.
double dividerTarget(double niceMax)
{
    double target = 1.0;
    if (niceMax <= 0.0)
        return target;
    if (niceMax > 1.0)
        target = niceMax;
    else
        target = std::max(1.0 / niceMax, 10.0);
    // A reciprocal such as 1 / 0.001 misses its whole number by rounding; it still names it.
    const double whole = std::round(target);
    // The tolerance is relative to the target. Without the snap, a target just below a whole
    // number would leave a large remainder in tickDivisionCandidates and lose its divisors.
    if (std::isfinite(target) && std::abs(target - whole) <= 1e-9 * std::abs(target))
        return whole;
    return target;
}

// Returns the divisors in rising order, from coarse to fine, which the search in
// createEvenlyPositionedTickLabels relies on. A target of 15 gives 1, 3, 5 and 15, as far as
// kMaxDivisions allows; a target that is not finite gives none.
std::vector<int> tickDivisionCandidates(double niceMax)
{
    std::vector<int> candidates;
    const double target = dividerTarget(niceMax);
    if (!std::isfinite(target))
        return candidates;
    for (int d = 1; d <= DiagramAxisLayout::kMaxDivisions && d <= target; ++d)
        if (std::fmod(target, d) <= 1e-8)
            candidates.push_back(d);
    return candidates;
}

std::vector<DiagramAxisLabel> DiagramAxisLayout::createEvenlyPositionedTickLabels(int length, double maxValue,
                                                                                  bool vertical,
                                                                                  const IViewFontMetricsProvider& provider,
                                                                                  const Font& font)
{
    const double niceMax = findNiceMaxAxisValue(maxValue);
    // The round maximum can overflow although the data is finite: 1.5e308 has the power 1e308, and
    // twice that is infinite. The data's own maximum is then shown, or 0 if that is not finite
    // either.
    if (!std::isfinite(niceMax) || niceMax < kSmallestMaximum) {
        // Beyond what a division can show: the start and the maximum itself.
        const double shown = std::isfinite(niceMax) ? niceMax : (std::isfinite(maxValue) ? maxValue : 0.0);
        return placedLabels({0.0, shown}, length, shown, vertical, provider, font);
    }

    // Neighbouring labels need a twentieth of the axis length between them: 50 units on a length
    // of 1000.
    const int minGap = length / 20;
    std::vector<DiagramAxisLabel> kept;
    // For a maximum of 10 the divisions 1, 2, 5 and 10 give steps of 10, 5, 2 and 1. The search
    // ends at the first division that is too tight; finer ones are not tried.
    for (const int d : tickDivisionCandidates(niceMax)) {
        const double step = niceMax / d;
        std::vector<double> values{0.0};
        double value = 0.0;
        for (int i = 0; i < d; ++i) {
            value += step;
            // The values are a running sum, so rounding can carry the last one past the maximum;
            // such a value is left out.
            if (value > niceMax)
                break;
            values.push_back(value);
        }
        std::vector<DiagramAxisLabel> labels = placedLabels(values, length, niceMax, vertical, provider, font);
        // The last division that fitted is returned. If even the coarsest is too tight it is used
        // all the same, so the axis does not end up without labels.
        if (!fits(labels, minGap))
            return kept.empty() ? labels : kept;
        kept = std::move(labels);
    }
    if (kept.empty())
        return placedLabels({0.0, niceMax}, length, niceMax, vertical, provider, font);
    return kept;
}

// Turns the abstract layout into screen rectangles. Only the coordinate along the axis is final
// afterwards; createAxis sets the one across it.
std::vector<DiagramAxisLabel> DiagramAxisLayout::createTickLabels(int length, double maxValue, Orientation orientation,
                                                                  const IViewFontMetricsProvider& provider,
                                                                  const Font& font)
{
    std::vector<DiagramAxisLabel> labels =
        createEvenlyPositionedTickLabels(length, maxValue, isVerticalAxis(orientation), provider, font);
    for (DiagramAxisLabel& label : labels) {
        const exercise::Rectangle r = label.rect;
        switch (orientation) {
        case Orientation::Horizontal:
            break;
        case Orientation::TopToBottom:
            label.rect = {{r.topLeft.y, r.topLeft.x}, r.height, r.width};
            break;
        case Orientation::BottomToTop:
            // Mirrors the label's centre, since y grows downwards but the values grow upwards.
            // Twice the halved extent is subtracted so that odd sizes stay exact: with length
            // 1000, start 100 and extent 31 the top is 870 and the centre 885, which is 1000 less
            // the old centre 115.
            label.rect = {{r.topLeft.y,
                           clampToInt(static_cast<std::int64_t>(length) - r.topLeft.x - 2 * static_cast<std::int64_t>(r.width / 2))},
                          r.height,
                          r.width};
            break;
        }
    }
    return labels;
}

// The extent across the axis, which must cover what createAxis places there. A title adds its own
// size in that direction: its height below a horizontal axis, its width beside a vertical one. The
// 80 for vertical axes is the same gap that createAxis leaves between tick marks and labels.
int DiagramAxisLayout::axisWidth(int maxLabelExtent, int pointSize, const std::optional<DiagramAxisLabel>& axisLabel,
                                 Orientation orientation, int penThickness, int lineOffset)
{
    std::int64_t width = static_cast<std::int64_t>(maxLabelExtent) + 4 * static_cast<std::int64_t>(pointSize) +
                         penThickness + lineOffset;
    if (axisLabel)
        width += 250 + static_cast<std::int64_t>(orientation == Orientation::Horizontal ? axisLabel->rect.height
                                                                                        : axisLabel->rect.width);
    if (isVerticalAxis(orientation))
        width += 80;
    return clampToInt(width);
}

// Gives one mark per label, in label order, reaching tickLength to both sides of the line. Centres
// use the same integer halving as the line's ends in createAxis, so marks and line meet exactly.
std::vector<DiagramAxisTickMark> DiagramAxisLayout::createTickMarksForLabels(const std::vector<DiagramAxisLabel>& labels,
                                                                             int linePosition, int tickLength,
                                                                             Orientation orientation)
{
    std::vector<DiagramAxisTickMark> marks;
    marks.reserve(labels.size());
    const int from = clampToInt(static_cast<std::int64_t>(linePosition) - tickLength);
    const int to = clampToInt(static_cast<std::int64_t>(linePosition) + tickLength);
    for (const DiagramAxisLabel& label : labels) {
        if (orientation == Orientation::Horizontal) {
            const int c = clampToInt(static_cast<std::int64_t>(label.rect.topLeft.x) + label.rect.width / 2);
            marks.push_back({{c, from}, {c, to}});
        } else {
            const int c = clampToInt(static_cast<std::int64_t>(label.rect.topLeft.y) + label.rect.height / 2);
            marks.push_back({{from, c}, {to, c}});
        }
    }
    return marks;
}

// Expects labels already placed along the axis by createTickLabels for the same length and
// orientation. The width has to be known first, because the line of a vertical axis and the title
// of a horizontal one are measured from it.
DiagramAxisLayout DiagramAxisLayout::createAxis(const exercise::Point& renderPosition, int length, int maxLabelExtent,
                                                std::vector<DiagramAxisLabel>&& tickLabels,
                                                std::optional<DiagramAxisLabel>&& axisLabel, Orientation orientation,
                                                const Font& font, int penThickness, int lineOffset)
{
    const int pointSize = font.pointSize();
    const int tickLength = clampToInt(4 * static_cast<std::int64_t>(pointSize));
    const int width = axisWidth(maxLabelExtent, pointSize, axisLabel, orientation, penThickness, lineOffset);
    const bool vertical = isVerticalAxis(orientation);
    // A vertical axis has its line near the right edge with the labels to its left; a horizontal
    // one has it near the top with the labels below.
    const int linePosition = vertical ? clampToInt(static_cast<std::int64_t>(width) - lineOffset) : lineOffset;

    std::vector<DiagramAxisTickMark> tickMarks =
        createTickMarksForLabels(tickLabels, linePosition, tickLength, orientation);

    exercise::Point lineStart;
    exercise::Point lineLast;
    exercise::Point lineEnd;
    // Without labels the start and the last mark keep the points' initial values; only the end of
    // the line is still set.
    if (!tickLabels.empty()) {
        const exercise::Rectangle& first = tickLabels.front().rect;
        const exercise::Rectangle& last = tickLabels.back().rect;
        if (vertical) {
            lineStart = {linePosition, clampToInt(static_cast<std::int64_t>(first.topLeft.y) + first.height / 2)};
            lineLast = {linePosition, clampToInt(static_cast<std::int64_t>(last.topLeft.y) + last.height / 2)};
        } else {
            lineStart = {clampToInt(static_cast<std::int64_t>(first.topLeft.x) + first.width / 2), linePosition};
            lineLast = {clampToInt(static_cast<std::int64_t>(last.topLeft.x) + last.width / 2), linePosition};
        }
    }
    // The line runs on past the last tick mark to the end of the axis, which for upward growing
    // values is y = 0.
    switch (orientation) {
    case Orientation::Horizontal:
        lineEnd = {length, linePosition};
        break;
    case Orientation::BottomToTop:
        lineEnd = {linePosition, 0};
        break;
    case Orientation::TopToBottom:
        lineEnd = {linePosition, length};
        break;
    }

    // The title is centred along the axis; one longer than the axis gets a negative start. On a
    // vertical axis its x stays as the caller set it, on a horizontal one it sits at the bottom
    // edge of the width.
    if (axisLabel) {
        exercise::Rectangle& rect = axisLabel->rect;
        if (vertical) {
            rect.topLeft.y = length / 2 - rect.height / 2;
        } else {
            rect.topLeft.x = length / 2 - rect.width / 2;
            rect.topLeft.y = clampToInt(static_cast<std::int64_t>(width) - rect.height);
        }
    }

    for (DiagramAxisLabel& label : tickLabels) {
        // Right-aligns the labels beside the marks. With label extent 300, point size 12, pen 20,
        // offset 50 and no title, the width is 498 and the line at 448; labels end at 310, and the
        // widest starts at 10.
        if (vertical)
            label.rect.topLeft.x = clampToInt(static_cast<std::int64_t>(linePosition) - penThickness / 2 - 80 -
                                              tickLength - label.rect.width);
        else
            label.rect.topLeft.y =
                clampToInt(static_cast<std::int64_t>(lineOffset) + tickLength + penThickness / 2);
    }

    return DiagramAxisLayout(std::move(tickLabels), std::move(tickMarks), axisLabel, renderPosition, width, length,
                             lineStart, lineLast, lineEnd);
}

// A minus sign is dropped like any other character, so the result is not negative: "-3" reads as
// 3. Text without digits, or a number too large for a double, gives 0.
double numericValueOfText(std::string_view utf8)
{
    // Only ASCII digits and the two separators count; every other byte, those of non-ASCII
    // characters included, is dropped. The last separator is the decimal mark.
    std::string digits;
    digits.reserve(utf8.size());
    std::size_t kept = 0;
    std::size_t separatorIndex = 0;
    bool separatorSeen = false;
    for (const char byte : utf8) {
        if (byte >= '0' && byte <= '9') {
            digits.push_back(byte);
            ++kept;
        } else if (byte == '.' || byte == ',') {
            // Later separators overwrite earlier ones, which makes the earlier ones mere grouping
            // marks. Separators are counted in kept but not stored in digits.
            separatorIndex = kept;
            separatorSeen = true;
            ++kept;
        }
    }
    if (digits.empty())
        return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        return 0.0;
    // The digits were read as one whole number and are now shifted by the count of digits after
    // the last separator. "1.234,5" gives 12345 with kept 7 and separatorIndex 5, so it is divided
    // by 10 to 1234.5; a trailing separator divides by 1.
    if (separatorSeen)
        value /= std::pow(10.0, static_cast<double>(kept - separatorIndex - 1));
    return value;
}

double tickLabelValue(const UniString& text)
{
    return numericValueOfText(text.toUtf8StdString());
}

} // namespace JXV::worksheet::model::diagram
