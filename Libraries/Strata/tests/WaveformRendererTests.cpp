/*
 * Checks the bar pictures WaveformRenderer draws from sound samples, pixel by pixel. One form of
 * renderPixmap spreads the whole sound over the requested width; the other takes a scale in pixels
 * per second, and may return a narrower picture or a null one. A typical test builds a record with
 * oneChannel, renders it, turns the pixmap into an image with readBack and hands that to
 * expectBars, which measures each column with paintedRows. The average behind the bar heights is
 * also tested on its own.
 */
#include <Strata/WaveformRenderer.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using JXV::Media::WaveformSamples;
using JXV::content::WaveformRenderer;

// Differs from the renderer's default blue, so a colour that was ignored would show.
const QColor kBarColor(200, 10, 20);

// With the default duration, 1000 samples make one sample per millisecond, which keeps the
// expected positions easy to work out.
WaveformSamples oneChannel(std::vector<double> samples, int32_t durationMs = 1000)
{
    WaveformSamples record;
    record.channelSamples.emplace(QStringLiteral("left"), std::move(samples));
    record.durationMs = durationMs;
    return record;
}

// Converts to one fixed format with separate alpha, so the checks do not depend on how the
// platform stores a pixmap.
QImage readBack(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// The rows a column is painted in, as {first, last}; {-1, -1} for a clear column. Fails on gaps.
std::pair<int, int> paintedRows(const QImage& image, int column)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Any alpha above zero counts as painted, so faded bars are still found.
        if (qAlpha(image.pixel(column, y)) == 0)
            continue;
        if (first < 0)
            first = y;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(last < 0 || last == y - 1) << "gap in column " << column;
        last = y;
    }
    return {first, last};
}

// Each bar covers the columns x + 1 to x + 3 of every fifth x, with the rows its function gives;
// the two columns between bars stay clear.
template <class RowsOfBar>
void expectBars(const QImage& image, RowsOfBar rowsOfBar)
{
    // A null image has width 0, so without this the loop would check nothing and pass.
    ASSERT_FALSE(image.isNull());
    for (int column = 0; column < image.width(); ++column) {
        const int offset = column % 5;
        // rowsOfBar gets the left edge of the five-column slot: column 7 has offset 2 and asks for
        // the bar at 5.
        const std::pair<int, int> expected = offset == 0 || offset == 4 ? std::pair(-1, -1) : rowsOfBar(column - offset);
        EXPECT_EQ(paintedRows(image, column), expected) << "column " << column;
    }
}

TEST(WaveformRendererTest, SilenceAndNoChannelDrawMinimumBars)
{
    WaveformSamples noChannel;
    WaveformSamples silent = oneChannel(std::vector<double>(1000, 0.0));
    for (const WaveformSamples* record : {&noChannel, &silent}) {
        const QPixmap pixmap = WaveformRenderer(*record).renderPixmap(QSize(100, 40), kBarColor);
        ASSERT_EQ(pixmap.size(), QSize(100, 40));
        const QImage image = readBack(pixmap);
        // Six rows about the middle of 40: 20 - 3 = 17 to 20 + 2 = 22.
        expectBars(image, [](int) { return std::pair(17, 22); });
        EXPECT_EQ(image.pixel(1, 17), kBarColor.rgb());
        // Column 97 lies in the last bar, whose slot starts at 95.
        EXPECT_EQ(qAlpha(image.pixel(97, 22)), 255);
    }
}

TEST(WaveformRendererTest, BarHeightFollowsTheAverageAmplitudeOfItsOwnSamples)
{
    // 1000 samples over 100 pixels: each bar averages 50 samples from 10 x its column. The first half
    // is silent, the second half at 0.2 of full scale, alternating in sign.
    std::vector<double> samples(1000, 0.0);
    // The alternating signs would cancel out if the average did not use absolute values.
    for (std::size_t i = 500; i < samples.size(); ++i)
        samples[i] = i % 2 ? 0.2 : -0.2;
    // The bar at 45 reads samples 450 to 499 and the one at 50 reads 500 to 549, so no bar mixes
    // silence and sound.
    const QImage image = readBack(WaveformRenderer(oneChannel(samples)).renderPixmap(QSize(100, 43), kBarColor));
    // 0.2 x 40 / 0.6 + 3 rounds to 16: rows 21 - 16 to 21 + 15.
    expectBars(image, [](int x) { return x < 50 ? std::pair(18, 23) : std::pair(5, 36); });
}

TEST(WaveformRendererTest, OnlyTheFirstChannelInKeyOrderIsDrawn)
{
    WaveformSamples record;
    // The loud channel goes in first, and the samples member is loud too; minimum bars can
    // therefore only come from "a".
    record.channelSamples.emplace(QStringLiteral("b"), std::vector<double>(100, 0.5));
    record.channelSamples.emplace(QStringLiteral("a"), std::vector<double>(100, 0.0));
    record.samples = std::vector<double>(100, 0.5);
    const QImage image = readBack(WaveformRenderer(record).renderPixmap(QSize(20, 40), kBarColor));
    expectBars(image, [](int) { return std::pair(17, 22); });
}

TEST(WaveformRendererTest, AnInvalidColourDrawsInTheDefaultBlue)
{
    // A default-constructed QColor is invalid. Without any channel the minimum bars are drawn, and
    // pixel (2, 20) lies inside the first.
    const QImage image = readBack(WaveformRenderer(WaveformSamples()).renderPixmap(QSize(10, 40), QColor()));
    EXPECT_EQ(image.pixel(2, 20), qRgb(76, 120, 164));
}

TEST(WaveformRendererTest, FixedScaleShowsAShortSoundWholeAndALongOneFaded)
{
    // 1000 samples a second: exactly 10 samples per pixel at 100 pixels per second.
    const QImage shortSound =
        readBack(WaveformRenderer(oneChannel(std::vector<double>(1000, 0.0), 1000)).renderPixmap(QSize(200, 40), 100, kBarColor));
    // One second at 100 pixels per second needs 100 columns, so the picture is narrower than the
    // 200 requested.
    EXPECT_EQ(shortSound.size(), QSize(100, 40));
    for (int x = 1; x < 100; x += 5)
        EXPECT_EQ(qAlpha(shortSound.pixel(x, 20)), 255) << x;

    // Three seconds would need 300 pixels, more than the 200 available, so the sound is cut and
    // its end faded.
    const QImage longSound =
        readBack(WaveformRenderer(oneChannel(std::vector<double>(3000, 0.0), 3000)).renderPixmap(QSize(200, 40), 100, kBarColor));
    ASSERT_EQ(longSound.size(), QSize(180, 40));
    expectBars(longSound, [](int) { return std::pair(17, 22); });
    // The opacity is set per bar: at x = 100 it is 80 / 100, an alpha of 204. The last bar, at
    // 175, still has about 13, so expectBars sees it as painted. The tolerance of 2 allows for
    // rounding.
    for (int x = 0; x < 180; x += 5) {
        const double opacity = x > 80 ? (180 - x) / 100.0 : 1.0;
        EXPECT_NEAR(qAlpha(longSound.pixel(x + 1, 20)), 255 * opacity, 2) << x;
    }
}

TEST(WaveformRendererTest, FixedScaleRefusesValuesThatGiveNoPicture)
{
    const WaveformRenderer oneSecond(oneChannel(std::vector<double>(1000, 0.1), 1000));
    const WaveformRenderer noLength(oneChannel(std::vector<double>(1000, 0.1), 0));
    const WaveformRenderer negativeLength(oneChannel(std::vector<double>(1000, 0.1), -1000));
    // NaN needs its own case because every ordered comparison with it is false, so a test for
    // scale <= 0 lets it through. The last entry uses the form without a scale.
    const std::vector<std::pair<QPixmap, const char*>> cases = {
        {oneSecond.renderPixmap(QSize(-1, 40), 100, kBarColor), "negative width"},
        {oneSecond.renderPixmap(QSize(100, -40), 100, kBarColor), "negative height"},
        {oneSecond.renderPixmap(QSize(100, 40), 0, kBarColor), "no scale"},
        {oneSecond.renderPixmap(QSize(100, 40), -100, kBarColor), "negative scale"},
        {oneSecond.renderPixmap(QSize(100, 40), std::numeric_limits<float>::quiet_NaN(), kBarColor), "NaN scale"},
        {noLength.renderPixmap(QSize(100, 40), 100, kBarColor), "no duration"},
        {negativeLength.renderPixmap(QSize(100, 40), 100, kBarColor), "negative duration"},
        {oneSecond.renderPixmap(QSize(-100, 40), kBarColor), "negative width, full scale"},
    };
    for (const auto& [pixmap, name] : cases)
        EXPECT_TRUE(pixmap.isNull()) << name;
}

TEST(WaveformRendererTest, AverageAmplitudeStaysWithinTheSamples)
{
    const WaveformRenderer renderer(oneChannel({0.5, -1.0, 0.25, -0.25}));
    constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
    // Ranges are clipped to the four samples: {2, 10} averages the last two, and a start at or
    // past the end gives 0. For {3, all} the sum of first and count would wrap around to 2, so the
    // end cannot be found by plain addition.
    const std::vector<std::tuple<std::size_t, std::size_t, double>> cases = {
        {0, 0, 0.0},     {0, 2, 0.75},   {1, 3, 0.5},    {2, 10, 0.25},
        {3, all, 0.25},  {4, 1, 0.0},    {all, all, 0.0}, {0, all, 0.5},
    };
    for (const auto& [first, count, expected] : cases)
        EXPECT_DOUBLE_EQ(renderer.averageAmplitudeAtSampleRange(first, count), expected) << first << ", " << count;
}

TEST(WaveformRendererTest, HugeAndNonFiniteAmplitudesFillTheHeight)
{
    // Four samples over 20 pixels give each five-pixel bar exactly one sample.
    const QImage image = readBack(WaveformRenderer(oneChannel({1e300, std::nan(""), -INFINITY, 0.0}))
                                      .renderPixmap(QSize(20, 40), kBarColor));
    // The first three bars fill all 40 rows, NaN included, and the zero sample beside them still
    // gets its minimum bar. Such heights must be limited before they become integers, as
    // converting an out-of-range double is undefined.
    expectBars(image, [](int x) { return x < 15 ? std::pair(0, 39) : std::pair(17, 22); });
}

} // namespace
