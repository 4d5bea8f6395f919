/*
 * Follows the axis code from numbers to geometry: rounding the largest value to a nice maximum,
 * finding the divisions it allows, choosing and placing tick labels, and working out the width of
 * the band and its parts. Each stage feeds the next, so a change to an early one usually shows up
 * in several tests. Font measures come from a fake provider, which makes exact positions possible,
 * and many expected values are left as sums to show their parts. Labels made by createTickLabels
 * are handed on to createAxis, as in the last test.
 */
#include "DiagramTestSupport.h"

#include <Tessel/diagram/DiagramAxisLayout.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace JXV::worksheet::model::diagram {
namespace {

using test::text;
using test::fontOf;
using test::CountingFontMetricsProvider;
using test::FakeFontMetricsProvider;

// Keeps the order of the labels, so a comparison checks sequence and count together with the
// texts.
std::vector<std::string> textsOf(const std::vector<DiagramAxisLabel>& labels)
{
    std::vector<std::string> texts;
    for (const DiagramAxisLabel& label : labels)
        texts.push_back(label.text.toUtf8StdString());
    return texts;
}

// In these cases the result is strictly above the value: 9 gives 10, but 10 already gives 15, and
// 100 gives 200. Zero and negative values fall back to 1, so an axis has a length even without
// data.
TEST(DiagramAxisLayoutTest, NiceMaximaRoundUpToTheNextStep)
{
    const std::pair<double, double> cases[] = {
        {0, 1},    {-5, 1},   {0.3, 0.5}, {0.7, 1},   {0.05, 0.1}, {0.005, 0.01}, {0.01, 0.1},
        {1, 2},    {1.2, 2},  {2, 3},     {2.5, 3},   {9, 10},     {10, 15},      {69, 70},
        {70, 100}, {100, 200}, {150, 200}, {200, 500}, {999, 1000}, {1000, 2000},
    };
    for (const auto& [value, nice] : cases)
        EXPECT_DOUBLE_EQ(DiagramAxisLayout::findNiceMaxAxisValue(value), nice) << value;
}

// The target is the whole number whose divisors may serve as interval counts. 15 stands for
// itself, while 1 and smaller fractions are scaled to a power of ten, so an axis from 0 to 1 can
// be cut into tenths.
TEST(DiagramAxisLayoutTest, DivisionCandidatesAreTheWholeDivisorsOfTheTarget)
{
    EXPECT_EQ(dividerTarget(0), 1.0);
    EXPECT_EQ(dividerTarget(1), 10.0);
    EXPECT_EQ(dividerTarget(0.5), 10.0);
    EXPECT_EQ(dividerTarget(0.1), 10.0);
    EXPECT_EQ(dividerTarget(0.01), 100.0);
    EXPECT_EQ(dividerTarget(15), 15.0);
    // The reciprocal misses 1000 by rounding; the target still is 1000.
    EXPECT_EQ(dividerTarget(0.001), 1000.0);

    // For 15 the counts 1, 3, 5 and 15 give steps of 15, 5, 3 and 1. For 200 the list stops at 100
    // although 200 divides itself, which keeps the later search bounded.
    const std::pair<double, std::vector<int>> cases[] = {
        {2, {1, 2}},
        {3, {1, 3}},
        {1, {1, 2, 5, 10}},
        {15, {1, 3, 5, 15}},
        {70, {1, 2, 5, 7, 10, 14, 35, 70}},
        {100, {1, 2, 4, 5, 10, 20, 25, 50, 100}},
        {200, {1, 2, 4, 5, 8, 10, 20, 25, 40, 50, 100}},
    };
    for (const auto& [niceMax, candidates] : cases)
        EXPECT_EQ(tickDivisionCandidates(niceMax), candidates) << niceMax;
}

// The same maximum gives different label sets as the axis grows. With nothing to show, the maximum
// is 1, and lengths of 300, 800, 2000 and 100000 yield 1, 2, 5 and 10 intervals. The number of
// decimals follows the step, so the shortest axis reads "0" and "1", not "0.0" and "1.0".
TEST(DiagramAxisLayoutTest, TheDensestDivisionThatFitsIsTaken)
{
    const FakeFontMetricsProvider provider;
    const Font font = fontOf(10);
    // Length and largest value go in, the complete list of texts comes out. The largest value is
    // the raw one: 1.2 becomes a maximum of 2, whose only divisions are 1 and 2, so even a length
    // of 20000 gets no half steps.
    const struct
    {
        int length;
        double maxValue;
        std::vector<std::string> texts;
    } cases[] = {
        // No rows: 0 to 1.
        {100000, 0, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"}},
        {2000, 0, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {800, 0, {"0.0", "0.5", "1.0"}},
        {300, 0, {"0", "1"}},
        // Exactly 10: nice maximum 15 with 1, 3, 5 or 15 intervals.
        {600, 10, {"0", "5", "10", "15"}},
        {100000, 10, {"0", "1",  "2",  "3",  "4",  "5",  "6",  "7",
                      "8", "9", "10", "11", "12", "13", "14", "15"}},
        {20000, 1.2, {"0", "1", "2"}},
        // Too short for any division: the two ends, overlapping.
        {100, 70, {"0", "100"}},
    };
    for (const auto& c : cases) {
        const auto labels = DiagramAxisLayout::createEvenlyPositionedTickLabels(c.length, c.maxValue, false, provider, font);
        EXPECT_EQ(textsOf(labels), c.texts) << c.length << " " << c.maxValue;
        // Fatal, because front() and back() below need at least one label.
        ASSERT_FALSE(labels.empty());
        // The first label's centre stands at the axis start, the last ends within the axis.
        EXPECT_EQ(labels.front().rect.topLeft.x + labels.front().rect.width / 2, labels.front().rect.width / 2);
        // Room for the last label is part of the fit: it may not stick out past the axis end.
        EXPECT_LE(labels.back().rect.topLeft.x + labels.back().rect.width, c.length);
        for (const DiagramAxisLabel& label : labels)
            EXPECT_EQ(label.orientation, Orientation::Horizontal);
    }
}

TEST(DiagramAxisLayoutTest, RepeatedAdditionLeavesTheLastTickOfTinyMaximaOut)
{
    // 0.01 in ten steps of 0.001: the tenth sum passes 0.01, so no label stands at the axis end.
    const FakeFontMetricsProvider provider;
    // The maximum of 0.005 is first rounded to 0.01. The list has ten labels, not eleven;
    // computing each tick as index times step instead of summing would be expected to add "0.010"
    // and change it.
    const auto labels = DiagramAxisLayout::createEvenlyPositionedTickLabels(60000, 0.005, false, provider, fontOf(10));
    EXPECT_EQ(textsOf(labels), (std::vector<std::string>{"0.000", "0.001", "0.002", "0.003", "0.004", "0.005",
                                                          "0.006", "0.007", "0.008", "0.009"}));
}

// Extreme maxima, including the smallest positive double, infinity and NaN, crossed with lengths
// from 0 upwards. The search has to end with at least the two end labels and within a fixed number
// of measurements, whatever comes in.
TEST(DiagramAxisLayoutTest, TheSearchIsBoundedAndAlwaysGivesLabels)
{
    const Font font = fontOf(10);
    const double maxima[] = {1e-7,
                             1e-13,
                             4.9e-324,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             123456789.0,
                             1e15};
    for (const double maxValue : maxima) {
        for (const int length : {0, 1, 700, 1000000}) {
            // Created anew for each case, so the count covers a single search.
            const CountingFontMetricsProvider provider;
            const auto labels =
                DiagramAxisLayout::createEvenlyPositionedTickLabels(length, maxValue, false, provider, font);
            EXPECT_GE(labels.size(), 2u) << maxValue << " " << length;
            // At most 100 divisions of at most 101 labels each.
            EXPECT_LE(provider.boundingRectCalls(), 100u * 101u) << maxValue;
            // On an axis shorter than the label itself, the label's own width is the limit, which
            // means it may start no later than 0. With length 700 and a label 50 wide, it has to
            // end by 700.
            EXPECT_LE(labels.back().rect.topLeft.x + labels.back().rect.width, std::max(length, labels.back().rect.width));
        }
    }
    const FakeFontMetricsProvider provider;
    // The zero is written with as many decimals as the other labels of its step, so a tiny maximum
    // gives a long first text.
    EXPECT_EQ(textsOf(DiagramAxisLayout::createEvenlyPositionedTickLabels(1000, 1e-13, false, provider, font)).front(),
              "0.0000000000000");
}

// Values rise from the bottom while y grows downwards, so the label order is the reverse of the y
// order. The first label is 100 high and ends at 5000, which puts its top at 4900.
TEST(DiagramAxisLayoutTest, BottomToTopLabelsCountFromTheBottom)
{
    const FakeFontMetricsProvider provider;
    const int length = 5000;
    const auto labels = DiagramAxisLayout::createTickLabels(length, 10, Orientation::BottomToTop, provider, fontOf(10));
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels.front().text.toUtf8StdString(), "0");
    // Measured unturned: the label of value 0 ends at the bottom of the axis.
    EXPECT_EQ(labels.front().rect.width, 50);
    EXPECT_EQ(labels.front().rect.height, 100);
    EXPECT_EQ(labels.front().rect.topLeft.y + labels.front().rect.height, length);
    EXPECT_LT(labels.back().rect.topLeft.y, labels.front().rect.topLeft.y);
    EXPECT_GE(labels.back().rect.topLeft.y, 0);
    // The direction of the axis decides where labels stand, not how they are turned; the texts
    // stay upright.
    for (const DiagramAxisLabel& label : labels)
        EXPECT_EQ(label.orientation, Orientation::Horizontal);

    // The same length and maximum give the same number of labels in either direction; only the
    // places are mirrored, with zero now at the top.
    const auto down = DiagramAxisLayout::createTickLabels(length, 10, Orientation::TopToBottom, provider, fontOf(10));
    ASSERT_EQ(down.size(), labels.size());
    EXPECT_EQ(down.front().rect.topLeft.y, 0);
}

// The title counts with its height on a horizontal axis and with its width on a vertical one: 500
// + 40 + 7 + 250 + 120 = 917 against 500 + 40 + 7 + 250 + 300 + 80 = 1177.
TEST(DiagramAxisLayoutTest, AxisBandWidth)
{
    DiagramAxisLabel title;
    // Width and height differ, so swapping them would change the expected sums.
    title.rect = {{0, 0}, 300, 120};
    // extent + 4 x point size + pen + offset (+ 250 + title across the axis) (+ 80 when vertical)
    EXPECT_EQ(DiagramAxisLayout::axisWidth(500, 10, std::nullopt, Orientation::Horizontal, 7, 150), 500 + 40 + 7 + 150);
    EXPECT_EQ(DiagramAxisLayout::axisWidth(500, 10, title, Orientation::Horizontal, 7, 0), 500 + 40 + 7 + 250 + 120);
    EXPECT_EQ(DiagramAxisLayout::axisWidth(500, 10, title, Orientation::BottomToTop, 7, 0), 500 + 40 + 7 + 250 + 300 + 80);
    EXPECT_EQ(DiagramAxisLayout::axisWidth(500, 10, std::nullopt, Orientation::TopToBottom, 0, 0), 500 + 40 + 80);
    // The sum is capped at the largest int instead of overflowing to a negative width.
    EXPECT_EQ(DiagramAxisLayout::axisWidth(std::numeric_limits<int>::max(), 10, title, Orientation::BottomToTop, 7, 0),
              std::numeric_limits<int>::max());
}

TEST(DiagramAxisLayoutTest, AxesPlaceLineTicksLabelsAndTitle)
{
    const FakeFontMetricsProvider provider;
    const Font font = fontOf(10);
    DiagramAxisLabel title;
    title.text = UniString("km");
    title.rect = {{0, 0}, 100, 100};

    auto ticks = DiagramAxisLayout::createTickLabels(600, 10, Orientation::Horizontal, provider, font);
    // Maximum 10 becomes 15 in three intervals, so four labels; the tick marks below must match
    // them one to one.
    ASSERT_EQ(ticks.size(), 4u);
    const auto horizontal = DiagramAxisLayout::createAxis({10, 20}, 600, 100, std::move(ticks), title,
                                                          Orientation::Horizontal, font, 6, 150);
    EXPECT_EQ(horizontal.width(), 100 + 40 + 6 + 150 + 250 + 100);
    EXPECT_EQ(horizontal.renderPosition(), (exercise::Point{10, 20}));
    // The line starts under the centre of the first label, 50 / 2 = 25, and lies at the offset of
    // 150 from the top of the band.
    EXPECT_EQ(horizontal.lineStart(), (exercise::Point{25, 150}));
    EXPECT_EQ(horizontal.lineEnd(), (exercise::Point{600, 150}));
    ASSERT_EQ(horizontal.tickMarks().size(), 4u);
    // A mark reaches 40, the size of four times the point size, to both sides of the line: 150 -
    // 40 = 110 and 150 + 40 = 190. The labels start below that, after half the pen of 6.
    EXPECT_EQ(horizontal.tickMarks().front(), (DiagramAxisTickMark{{25, 110}, {25, 190}}));
    EXPECT_EQ(horizontal.tickLabels().front().rect.topLeft.y, 150 + 40 + 3);
    ASSERT_TRUE(horizontal.axisLabel());
    // Centred along the axis, 600 / 2 less half the title's 100, and flush with the far edge: 646
    // - 100 = 546.
    EXPECT_EQ(horizontal.axisLabel()->rect.topLeft, (exercise::Point{300 - 50, horizontal.width() - 100}));

    auto upTicks = DiagramAxisLayout::createTickLabels(5000, 10, Orientation::BottomToTop, provider, font);
    // Taken before the labels are moved into the axis; afterwards the vector's contents can't be
    // relied on.
    const int count = static_cast<int>(upTicks.size());
    DiagramAxisLabel turned = title;
    turned.orientation = Orientation::BottomToTop;
    const auto vertical = DiagramAxisLayout::createAxis({0, 0}, 5000, 100, std::move(upTicks), turned,
                                                        Orientation::BottomToTop, font, 6, 0);
    const int width = vertical.width();
    EXPECT_EQ(width, 100 + 40 + 6 + 250 + 100 + 80);
    // The vertical line stands on the right edge of the band and runs upwards, from the centre of
    // the zero label at 4950 to 0.
    EXPECT_EQ(vertical.lineStart(), (exercise::Point{width, 5000 - 50}));
    EXPECT_EQ(vertical.lineEnd(), (exercise::Point{width, 0}));
    ASSERT_EQ(static_cast<int>(vertical.tickMarks().size()), count);
    // The band is 576 wide, so the marks run from 536 to 616. The first label starts at 576 - 3 -
    // 80 - 40 - 50 = 403 and, being 50 wide, ends at 453, left of the marks.
    EXPECT_EQ(vertical.tickMarks().front(), (DiagramAxisTickMark{{width - 40, 4950}, {width + 40, 4950}}));
    // Right-aligned, clear of the tick marks.
    EXPECT_EQ(vertical.tickLabels().front().rect.topLeft.x, width - 3 - 80 - 40 - 50);
    ASSERT_TRUE(vertical.axisLabel());
    // The title sits at the left edge, opposite the line, and is centred on the length: 2500 - 50
    // = 2450.
    EXPECT_EQ(vertical.axisLabel()->rect.topLeft, (exercise::Point{0, 2500 - 50}));
}

} // namespace
} // namespace JXV::worksheet::model::diagram
