// The chart legend: column search, layout tables, when the layout is kept or made again, painting
// and its JSON.

#include <Serialization/testing/ValueTestSupport.h>
#include "ChartTestSupport.h"

#include <Tessel/diagram/DiagramLegendRenderer.h>
#include <Tessel/diagram/impl/DiagramLegend.h>

#include <Tessel/RecordingPainter.h>

#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::diagram::test {
namespace {

using model::test::readGolden;
using model::test::readJson;
using model::test::thrownMessage;
using model::test::writeJson;
using serialization::Json;
using Rect = exercise::Rectangle;

// Measures each label as its table says (an unknown label as an empty box), with one line height.
class LabelFontMetrics : public IViewFontMetricsProvider, public AbstractRegisteredObject
{
public:
    LabelFontMetrics(int lineHeight, std::map<std::string, Rect> labels)
        : m_lineHeight(lineHeight), m_labels(std::move(labels))
    {
    }

    // The font plays no part here, so the numbers in a test follow from the label table and the
    // line height alone.
    Rect boundingRect(const Font&, const UniString& text) const override
    {
        ++m_calls;
        const auto found = m_labels.find(text.toUtf8StdString());
        return found == m_labels.end() ? Rect{} : found->second;
    }

    int height(const Font&) const override
    {
        ++m_calls;
        return m_lineHeight;
    }

    int calls() const { return m_calls; }

private:
    int m_lineHeight;
    std::map<std::string, Rect> m_labels;
    mutable int m_calls = 0;
};

// The fake's measures, saturating at the int range instead of overflowing for huge fonts.
class SaturatingFontMetrics : public IViewFontMetricsProvider, public AbstractRegisteredObject
{
public:
    Rect boundingRect(const Font& font, const UniString& text) const override
    {
        // The count is widened first, so the products below are formed in 64 bits. A point size
        // near INT_MAX times even a few characters would overflow int.
        const std::int64_t count = FakeFontMetricsProvider::characterCount(text.toUtf8StdString());
        return {{0, 0}, saturated(count * font.pointSize() * FakeFontMetricsProvider::kCharWidthPerPoint),
                height(font)};
    }

    int height(const Font& font) const override
    {
        return saturated(static_cast<std::int64_t>(font.pointSize()) * FakeFontMetricsProvider::kLineHeightPerPoint);
    }

private:
    static int saturated(std::int64_t value)
    {
        // Clamped before the cast, which would otherwise drop the upper bits: at 10 per point, a
        // size of INT_MAX - 1 gives 21474836460, which becomes INT_MAX.
        return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
    }
};

// Builds the number 1 wrapped in the given number of arrays, from the inside out; zero levels give
// the bare number. Each level is moved into the next, so the depth does not multiply the copying.
Json nestedArrays(int levels)
{
    Json value = 1;
    for (int level = 0; level < levels; ++level)
        value = Json::array({std::move(value)});
    return value;
}

// Rows labelled by the given texts, in palette colours.
std::shared_ptr<DiagramData> rowsLabelled(const std::vector<std::string>& labels)
{
    auto data = std::make_shared<DiagramData>();
    // New data comes with one row. It is removed so that the rows match the labels one to one and
    // an empty list gives no rows at all.
    data->removeDataElement(0);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        data->appendDataElement();
        data->setLabel(i, text(labels[i]));
        // The values count from 1: "1", "2" and so on.
        data->setValue(i, text(std::to_string(i + 1)));
    }
    return data;
}

// Labels "a", "b", … measured with the given widths (boxes at the origin, one line high).
struct MeasuredRows
{
    // The legend holds its rows and its provider weakly, so this object has to live as long as the
    // legends made from it.
    std::shared_ptr<DiagramData> data;
    std::shared_ptr<LabelFontMetrics> provider;

    // The offset becomes the corner of each measured box, as for metrics whose boxes do not start
    // at the origin.
    MeasuredRows(int lineHeight, const std::vector<int>& widths, exercise::Point offset = {0, 0})
    {
        std::vector<std::string> labels;
        std::map<std::string, Rect> boxes;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            // One letter per row, counted from 'a', so labels stay distinct and readable for up to
            // 26 rows.
            labels.emplace_back(1, char('a' + i));
            boxes[labels.back()] = Rect{offset, widths[i], lineHeight};
        }
        data = rowsLabelled(labels);
        provider = std::make_shared<LabelFontMetrics>(lineHeight, boxes);
    }

    // The rows and the provider are shared with the legend, so a later change to the rows reaches
    // it.
    std::unique_ptr<DiagramLegend> legend(const Rect& shape) const
    {
        auto made = std::make_unique<DiagramLegend>(data, provider);
        made->setShape(shape);
        return made;
    }
};

struct SignalCounts
{
    int shape = 0;
    int font = 0;
    int fontColor = 0;
    nod::scoped_connection shapeConnection;
    nod::scoped_connection fontConnection;
    nod::scoped_connection fontColorConnection;

    // The handlers point at this object, so it must stay where it was made while the connections
    // last. They end with it.
    explicit SignalCounts(const IDiagramLegend& legend)
    {
        shapeConnection = legend.shapeChangedSignal().connect([this] { ++shape; });
        fontConnection = legend.fontChangedSignal().connect([this] { ++font; });
        fontColorConnection = legend.fontColorChangedSignal().connect([this] { ++fontColor; });
    }

    // The order is shape, font, font colour; the expected lists in the tests follow it.
    std::vector<int> counts() const { return {shape, font, fontColor}; }
};

TEST(DiagramLegendTest, OneRowAtLineHeightThirtyPlacesItsBulletAndLabel)
{
    struct Case
    {
        const char* name;
        // Where the measured box begins relative to the point at which the text is placed.
        exercise::Point measuredOffset;
        Rect text;
    };
    // The bullet: side trunc(0.333 × 30) = 9, 10 below the line top, at 2 % of the width and height.
    const std::vector<Case> cases = {
        {"box at the origin", {0, 0}, {{38, 2}, 45, 30}},
        // Qt's boxes start above the baseline: the label moves by its offset and is cut at the top.
        {"box above the baseline", {-1, -24}, {{37, 0}, 45, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredRows rows(30, {45}, c.measuredOffset);
        const auto legend = rows.legend({{500, 700}, 1000, 100});
        const auto layout = legend->layout();
        // The rectangles are relative to the legend, so its corner at (500, 700) does not appear
        // in them. The label starts two bullet sides right of the bullet's left edge, 20 + 9 + 9 =
        // 38. In the second case the top edge 2 - 24 = -22 is cut to 0, which leaves 30 - 22 = 8
        // of the height.
        EXPECT_EQ(layout->bulletRects, std::vector<Rect>({{{20, 12}, 9, 9}}));
        EXPECT_EQ(layout->textRects, std::vector<Rect>({c.text}));
    }
}

TEST(DiagramLegendTest, TheWidestArrangementThatFitsIsChosenAmongEveryColumnCount)
{
    // At line height 30 the fixed parts for 1 … 5 columns are 19, 69, 119, 169, 219.
    struct Case
    {
        const char* name;
        std::vector<int> widths;
        int width;
        // The expected number of layout rows comes first, then the number of columns.
        std::pair<int, int> rowsAndColumns;
    };
    // The fixed part is trunc(2 × 0.333 × 30 × columns) plus 30 for each gap, so two columns need
    // 39 + 30 = 69. Rows are dealt out to the columns in turn and a column is as wide as its
    // widest label. With three columns the labels 1000 and 2000 share the first one, so the total
    // falls to 119 + 2000 = 2119, below the 3069 of two columns. A search that stopped at the
    // first count that does not fit would miss this.
    const std::vector<Case> cases = {
        // Totals 300, 500, 700, 900, 1100 against 0.96 × width.
        {"768 takes three", {281, 150, 150, 150, 150}, 800, {2, 3}},
        {"500.16 takes two", {281, 150, 150, 150, 150}, 521, {3, 2}},
        {"499.2 takes one", {281, 150, 150, 150, 150}, 520, {5, 1}},
        {"1056 takes four", {281, 150, 150, 150, 150}, 1100, {2, 4}},
        {"1104 takes all five", {281, 150, 150, 150, 150}, 1150, {1, 5}},
        // Totals 2019, 3069, 2119, 3169, 3219: three fit where two do not.
        {"three beat two", {1000, 0, 0, 2000, 0}, 2605, {2, 3}},
        {"four beat two", {1000, 0, 0, 2000, 0}, 3302, {2, 4}},
        {"nothing fits", {1000, 0, 0, 2000, 0}, 2000, {5, 1}},
        {"no width", {10, 10}, 0, {2, 1}},
        {"negative width", {10, 10}, -500, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredRows rows(30, c.widths);
        DiagramLegend legend(rows.data, rows.provider);
        EXPECT_EQ(legend.calculateNumOfRowsAndColumns(c.width), c.rowsAndColumns);
    }
}

// The search stops once the fixed part alone passes the width; that never changes the answer of
// trying every column count.
TEST(DiagramLegendTest, StoppingTheColumnSearchEarlyGivesTheSameAnswer)
{
    // A fixed seed repeats the same rounds on every run with the same library, so the round number
    // in a failure can be found again.
    std::mt19937 random(5309);
    for (int round = 0; round < 3000; ++round) {
        std::uniform_int_distribution<int> rowCount(1, 12);
        // Zero is included: with no line height the fixed part vanishes and the label widths alone
        // decide.
        std::uniform_int_distribution<int> lineHeight(0, 60);
        std::uniform_int_distribution<int> labelWidth(0, 400);
        // Widths of zero and below are drawn too, for which one column is the answer unless
        // everything measures as zero.
        std::uniform_int_distribution<int> legendWidth(-10, 2500);
        const int lh = lineHeight(random);
        std::vector<int> widths(static_cast<std::size_t>(rowCount(random)));
        for (int& w : widths)
            w = labelWidth(random);
        const int width = legendWidth(random);

        // One column is the answer even when not a single count fits.
        int expected = 1;
        // This loop tries every count and keeps the last that fits, which is the largest. Stopping
        // early can agree with it because the fixed part does not shrink as columns are added and
        // label widths are not negative.
        for (std::size_t j = 1; j <= widths.size(); ++j) {
            // The bullet part is truncated on its own before the gaps are added: for two columns
            // at line height 30, 39.96 becomes 39, and 39 + 30 = 69.
            std::int64_t total = static_cast<std::int64_t>(2 * 0.333 * static_cast<double>(lh * static_cast<int>(j))) +
                                 static_cast<std::int64_t>(j - 1) * lh;
            for (std::size_t k = 0; k < j; ++k) {
                int column = 0;
                // Column k holds the rows k, k + j, k + 2j and so on.
                for (std::size_t i = k; i < widths.size(); i += j)
                    column = std::max(column, widths[i]);
                total += column;
            }
            // The total is compared with 96 % of the width unrounded, so 269 still fits a width of
            // 281, where the limit is 269.76.
            if (static_cast<double>(total) <= 0.96 * width)
                expected = static_cast<int>(j);
        }
        const MeasuredRows rows(lh, widths);
        DiagramLegend legend(rows.data, rows.provider);
        const auto [layoutRows, columns] = legend.calculateNumOfRowsAndColumns(width);
        ASSERT_EQ(columns, expected) << "round " << round;
        // The number of layout rows is rounded up: five rows in three columns need (5 + 2) / 3 =
        // 2.
        ASSERT_EQ(layoutRows, (static_cast<int>(widths.size()) + expected - 1) / expected) << "round " << round;
    }
}

TEST(DiagramLegendTest, LayoutTables)
{
    struct Case
    {
        const char* name;
        std::vector<int> widths;
        Rect shape;
        std::vector<Rect> bullets;
        std::vector<Rect> texts;
    };
    // In the first case the margins are 2 % of 800 and 200, 16 and 4. The first label begins at 16
    // + 18 = 34, and the next bullet follows the widest label and the gap: 34 + 281 + 63 = 378. In
    // "too narrow" the pitch is (192 - 30) / 2 = 81, and a label from 19 on keeps 50 - 19 = 31 of
    // its width. In "narrow gap" trunc(269.76 - 39.96) - 200 leaves 29, which is raised to 30, so
    // the second bullet stands at 23 + 100 + 30 = 153.
    const std::vector<Case> cases = {
        // Three columns, two layout rows: row pitch lround((192 − 30) / 1) = 162; column gap
        // (trunc(768 − 59.94) − 581) / 2 = 63.
        {"three columns",
         {281, 150, 150, 150, 150},
         {{10, 20}, 800, 200},
         {{{16, 14}, 9, 9}, {{378, 14}, 9, 9}, {{609, 14}, 9, 9}, {{16, 176}, 9, 9}, {{378, 176}, 9, 9}},
         {{{34, 4}, 281, 30}, {{396, 4}, 150, 30}, {{627, 4}, 150, 30}, {{34, 166}, 150, 30}, {{396, 166}, 150, 30}}},
        // Nothing fits: one column, one layout row per data row, labels cut at the right edge.
        {"too narrow",
         {100, 100, 100},
         {{0, 0}, 50, 200},
         {{{1, 14}, 9, 9}, {{1, 95}, 9, 9}, {{1, 176}, 9, 9}},
         {{{19, 4}, 31, 30}, {{19, 85}, 31, 30}, {{19, 166}, 31, 30}}},
        // 0.96 × 20 is below the line height: every layout row at one y, everything cut at the bottom.
        {"tiny height",
         {100, 100, 100},
         {{0, 0}, 50, 20},
         {{{1, 10}, 9, 9}, {{1, 10}, 9, 9}, {{1, 10}, 9, 9}},
         {{{19, 0}, 31, 20}, {{19, 0}, 31, 20}, {{19, 0}, 31, 20}}},
        // A gap below the line height is raised to it.
        {"narrow gap",
         {100, 100},
         {{0, 0}, 281, 40},
         {{{5, 10}, 9, 9}, {{153, 10}, 9, 9}},
         {{{23, 0}, 100, 30}, {{171, 0}, 100, 30}}},
        // Past the right or bottom edge a rectangle keeps its place and has no length.
        {"outside", {100}, {{0, 0}, 10, 5}, {{{0, 10}, 9, 0}}, {{{18, 0}, 0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredRows rows(30, c.widths);
        const auto legend = rows.legend(c.shape);
        // The shape's corner has no influence here: the first case lies at (10, 20) and its first
        // bullet still stands at the margin.
        const auto layout = legend->layout();
        EXPECT_EQ(layout->bulletRects, c.bullets);
        EXPECT_EQ(layout->textRects, c.texts);
    }
}

TEST(DiagramLegendTest, IdealShapeTakesTwoLinesPerLayoutRowLessOne)
{
    struct Case
    {
        std::vector<int> widths;
        int width;
        int height;
    };
    // The height is (2 × layout rows - 1) × 30: two rows at width 800 give 90, five rows at 520
    // give 270. Without any rows the formula would be negative, so one line is kept.
    const std::vector<Case> cases = {
        {{281, 150, 150, 150, 150}, 800, 90},
        {{281, 150, 150, 150, 150}, 520, 270},
        {{281, 150, 150, 150, 150}, 1150, 30},
        {{}, 800, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const MeasuredRows rows(30, c.widths);
        DiagramLegend legend(rows.data, rows.provider);
        SignalCounts signals(legend);
        // The corner and the width are taken over, while the height passed in, 0, is replaced by
        // the calculated one.
        legend.setIdealShapeforWidth({{10, 20}, c.width, 0});
        EXPECT_EQ(legend.shape(), (Rect{{10, 20}, c.width, c.height}));
        // Corner, width and height change together in one emission, not in one each.
        EXPECT_EQ(signals.counts(), std::vector<int>({1, 0, 0}));
    }
}

TEST(DiagramLegendTest, WithoutRowsNothingIsLaidOutOrDrawn)
{
    const MeasuredRows rows(30, {});
    DiagramLegend legend(rows.data, rows.provider);
    // No layout rows, but still one column, so that code dividing by the column count does not
    // meet zero.
    EXPECT_EQ(legend.calculateNumOfRowsAndColumns(500), std::make_pair(0, 1));
    legend.setIdealShapeforWidth({{0, 0}, 500, 0});
    EXPECT_EQ(legend.shape(), (Rect{{0, 0}, 500, 30}));
    EXPECT_TRUE(legend.layout()->textRects.empty());
    EXPECT_TRUE(legend.layout()->bulletRects.empty());
    RecordingPainter painter;
    DiagramLegendRenderer(&painter).render(legend);
    // The font entry is compared with itself, since its text is not the point here; the next line
    // checks that it is a font entry at all. The frame of save and restore is written even when
    // there is nothing between.
    EXPECT_EQ(painter.lines(), std::vector<std::string>({"save", painter.lines().at(1), "setPenWidth 20", "restore"}));
    EXPECT_EQ(painter.lines().at(1).rfind("setFont ", 0), 0u);
}

// Graph and legend hold the rows weakly: a legend kept longer than its chart lays out as empty.
TEST(DiagramLegendTest, ALegendWhoseRowsAreGoneIsEmpty)
{
    MeasuredRows rows(30, {100, 100});
    DiagramLegend legend(rows.data, rows.provider);
    legend.setShape({{0, 0}, 500, 100});
    ASSERT_EQ(legend.layout()->textRects.size(), 2u);
    // The data held by the test is the only owner, so the legend's weak link expires here, after a
    // layout was made with two rows.
    rows.data.reset();
    // The legend still hands out data that can be asked, which has no rows.
    EXPECT_EQ(legend.diagramData()->numDataPoints(), 0u);
    EXPECT_TRUE(legend.layout()->textRects.empty());
    EXPECT_EQ(legend.calculateNumOfRowsAndColumns(500), std::make_pair(0, 1));
    legend.setIdealShapeforWidth({{0, 0}, 500, 0});
    EXPECT_EQ(legend.shape().height, 30);
    RecordingPainter painter;
    DiagramLegendRenderer(&painter).render(legend);
    // The same four entries as for a legend without rows: save, font, pen width and restore.
    EXPECT_EQ(painter.lines().size(), 4u);
}

// Without its font metrics provider every text measures as empty; nothing fails.
TEST(DiagramLegendTest, ALegendWhoseProviderIsGoneMeasuresNothing)
{
    const auto data = rowsLabelled({"one", "two", "three"});
    auto provider = std::make_shared<FakeFontMetricsProvider>();
    DiagramLegend legend(data, provider);
    // The legend does not keep the provider alive, so from here on it has nothing to measure with.
    provider.reset();
    legend.setIdealShapeforWidth({{0, 0}, 500, 0});
    // The line height counts as 0 as well, which makes the ideal height 0 instead of one line.
    EXPECT_EQ(legend.shape(), (Rect{{0, 0}, 500, 0}));
    legend.setShape({{0, 0}, 500, 100});
    const auto layout = legend.layout();
    // The rows are still there, so each keeps its rectangle; just the measured width is missing.
    ASSERT_EQ(layout->textRects.size(), 3u);
    for (const Rect& rect : layout->textRects)
        EXPECT_EQ(rect.width, 0);
}

class LegendLifecycleTest : public ::testing::Test
{
protected:
    std::shared_ptr<DiagramData> data = rowsLabelled({"fox", "red deer", "wild boar"});
    std::shared_ptr<CountingFontMetricsProvider> provider = std::make_shared<CountingFontMetricsProvider>();
    // Made from the two members above, which must be declared first and which own what the legend
    // links weakly.
    DiagramLegend legend{data, provider};

    void SetUp() override
    {
        // Font and shape are set before a test asks for a layout, so the first layout already has
        // these values.
        legend.setFont(fontOf(3));
        legend.setShape({{0, 0}, 1000, 200});
    }

    // A legend built afresh with this one's font and shape.
    DiagramLegendLayout freshLayout() const
    {
        // The new legend starts without cached measures, so comparing with its layout shows that
        // one kept or made again holds what a full calculation gives. It measures through the same
        // counting provider, so a test has to check the number of calls before it calls this.
        DiagramLegend fresh(data, provider);
        fresh.setFont(legend.font());
        fresh.setShape(legend.shape());
        // Returned by value, since the legend that made the layout ends with this function.
        return *std::as_const(fresh).layout();
    }
};

TEST_F(LegendLifecycleTest, AMoveKeepsTheLayoutAndAResizeMakesItAgainFromTheCaches)
{
    const auto layout = std::as_const(legend).layout();
    // A copy is needed because a resize refills the same layout object: after it, the pointer
    // taken above shows the new rectangles.
    const DiagramLegendLayout before = *layout;
    const std::size_t measured = provider->calls();

    SignalCounts signals(legend);
    legend.setShape({{70, -30}, 1000, 200});
    EXPECT_EQ(signals.counts(), std::vector<int>({1, 0, 0}));
    // The same object, not just equal contents: rectangles are relative to the legend, so a move
    // leaves them valid.
    EXPECT_EQ(std::as_const(legend).layout(), layout);
    EXPECT_EQ(*layout, before);

    // Setting the same shape again must not emit.
    legend.setShape({{70, -30}, 1000, 200});
    EXPECT_EQ(signals.counts(), std::vector<int>({1, 0, 0}));

    legend.setShape({{70, -30}, 300, 200});
    EXPECT_EQ(signals.counts(), std::vector<int>({2, 0, 0}));
    // The layout is not asked for again between the resize and this check, so the held object
    // itself was updated.
    EXPECT_NE(*layout, before);
    // Label sizes do not depend on the legend's width, so the resize needs no measuring. This
    // comes before freshLayout(), which adds calls of its own.
    EXPECT_EQ(provider->calls(), measured);
    EXPECT_EQ(*layout, freshLayout());
}

TEST_F(LegendLifecycleTest, AFontColourKeepsTheLayoutAndAFontDiscardsIt)
{
    const auto layout = std::as_const(legend).layout();
    const std::size_t measured = provider->calls();
    SignalCounts signals(legend);

    legend.setFontColor(Color(1, 2, 3, 255));
    // The second, equal colour must not be counted; one emission is expected for both calls.
    legend.setFontColor(Color(1, 2, 3, 255));
    EXPECT_EQ(signals.counts(), std::vector<int>({0, 0, 1}));
    EXPECT_EQ(std::as_const(legend).layout(), layout);
    EXPECT_EQ(provider->calls(), measured);

    legend.setFont(fontOf(5));
    // As with the colour, an equal font is no change and emits nothing.
    legend.setFont(fontOf(5));
    EXPECT_EQ(signals.counts(), std::vector<int>({0, 1, 1}));
    const auto remade = std::as_const(legend).layout();
    EXPECT_NE(remade, layout);
    // Line height and the three labels measured in the new font.
    EXPECT_EQ(provider->calls(), measured + 4);
    // "red deer" has eight characters, so at five points its width is 8 × 5 times the width per
    // point.
    EXPECT_EQ(remade->textRects.at(1).width, 8 * 5 * FakeFontMetricsProvider::kCharWidthPerPoint);
    EXPECT_EQ(*remade, freshLayout());
}

TEST_F(LegendLifecycleTest, AFontChangeReachesTheLayoutOnlyThroughTheFontSignal)
{
    const auto layout = std::as_const(legend).layout();
    {
        const auto blocker = Signals::SignalBlocker::create(legend.fontChangedSignal());
        // The font itself is changed here; what the blocker holds back is the news of it.
        legend.setFont(fontOf(5));
    }
    // The layout still fits the old font, because discarding it depends on the signal and not on a
    // comparison of fonts.
    EXPECT_EQ(std::as_const(legend).layout(), layout);

    {
        const auto delayer = Signals::SignalDelayer::create(legend.fontChangedSignal());
        legend.setFont(fontOf(6));
        // While the delayer lives the signal has not arrived, so the old layout is still handed
        // out.
        EXPECT_EQ(std::as_const(legend).layout(), layout);
    }
    // The delayer has ended and let the held signal through, which discards the layout.
    EXPECT_NE(std::as_const(legend).layout(), layout);
    EXPECT_EQ(*std::as_const(legend).layout(), freshLayout());
}

TEST_F(LegendLifecycleTest, ChangedRowsDiscardTheLayout)
{
    const auto layout = std::as_const(legend).layout();
    data->appendDataElement();
    // The label is changed after the append, so the new layout has to contain the text and not
    // just the additional row.
    data->setLabel(3, text("otter"));
    const auto remade = std::as_const(legend).layout();
    EXPECT_NE(remade, layout);
    EXPECT_EQ(remade->textRects.size(), 4u);
    EXPECT_EQ(remade->bulletRects.size(), 4u);
    EXPECT_EQ(*remade, freshLayout());

    // Rows added while the rows' signal is blocked still get their rectangles, also on a resize.
    {
        const auto blocker = Signals::SignalBlocker::create(data->changedSignal());
        data->appendDataElement();
    }
    // A legend that relied on the signal alone would still have four rectangles here.
    EXPECT_EQ(std::as_const(legend).layout()->textRects.size(), 5u);
    {
        const auto blocker = Signals::SignalBlocker::create(data->changedSignal());
        data->appendDataElement();
        // The resize makes the layout again from cached measures, which were taken for five rows;
        // the sixth must not be missing from them.
        legend.setShape({{0, 0}, 600, 200});
    }
    EXPECT_EQ(std::as_const(legend).layout()->bulletRects.size(), 6u);
    // After the blocked changes the result is still what a new legend calculates from the same
    // rows.
    EXPECT_EQ(*std::as_const(legend).layout(), freshLayout());
}

TEST(DiagramLegendRendererTest, PaintsEachLabelThenItsSquareInTheRowColour)
{
    const MeasuredRows rows(30, {100, 100});
    // This name gives no valid colour. The row is not skipped: its square is drawn with an invalid
    // brush.
    rows.data->setColorName(1, "no colour");
    const auto legend = rows.legend({{1000, 2000}, 300, 100});
    legend->setFontColor(Color(10, 20, 30, 255));
    RecordingPainter painter;
    DiagramLegendRenderer(&painter).render(*legend);
    // Here the coordinates include the legend's corner: the first label stands at 1000 + 6 + 18 =
    // 1024. The gap is trunc(288 - 39.96) - 200 = 48, so the second bullet stands at 1000 + 24 +
    // 100 + 48 = 1172. Each label and each square has its own save and restore, so a colour set
    // for one does not reach the next.
    const std::vector<std::string> expected = {
        "save",
        painter.lines().at(1),
        "setPenWidth 20",
        "save",
        "setPenColor #ff0a141e",
        "drawText 1024 2002 100 30 33 \"a\" 0",
        "restore",
        "save",
        "setBrush #ffed0000",
        "drawRect 1006 2012 9 9",
        "restore",
        "save",
        "setPenColor #ff0a141e",
        "drawText 1190 2002 100 30 33 \"b\" 0",
        "restore",
        "save",
        "setBrush invalid",
        "drawRect 1172 2012 9 9",
        "restore",
        "restore",
    };
    EXPECT_EQ(painter.lines(), expected);
    EXPECT_EQ(painter.lines().at(1).rfind("setFont ", 0), 0u);
}

// A painter that fails on its first square.
class FailingSquarePainter : public RecordingPainter
{
public:
    void drawRect(const exercise::Rectangle&) override { throw std::runtime_error("painter failed"); }
};

TEST(DiagramLegendRendererTest, AFailingPainterLeavesItsStateRestored)
{
    const MeasuredRows rows(30, {100, 100});
    const auto legend = rows.legend({{0, 0}, 300, 100});
    FailingSquarePainter painter;
    // The label is drawn before its square, so two saves are open at the throw, the outer one and
    // that of the square. Both have to be closed while the exception passes through.
    EXPECT_THROW(DiagramLegendRenderer(&painter).render(*legend), std::runtime_error);
    expectBalanced(painter.text(), "failing painter");
    // Without a painter nothing is painted.
    DiagramLegendRenderer(nullptr).render(*legend);
}

TEST(DiagramLegendJsonTest, WritesItsTypeAndThreeKeysAndReadsBackToTheSameLayout)
{
    const auto data = rowsLabelled({"fox", "red deer", "wild boar"});
    const auto provider = std::make_shared<FakeFontMetricsProvider>();
    DiagramLegend legend(data, provider);
    Font font("DejaVu Sans");
    font.setPointSize(3);
    legend.setFont(font);
    legend.setFontColor(Color(10, 20, 30, 255));
    // Called after the font is set, since the height it calculates depends on the line height.
    legend.setIdealShapeforWidth({{100, 6000}, 1000, 0});
    const Json written = writeJson(legend);
    // On a mismatch the written JSON is printed in full, so it can be compared with the stored
    // one.
    EXPECT_EQ(written, readGolden("diagram/DiagramLegend.json")) << written.dump(2);

    DiagramLegend read(data, provider);
    SignalCounts signals(read);
    readJson(read, written);
    // Reading sets the values without a single emission, so listeners do not hear of them one by
    // one.
    EXPECT_EQ(signals.counts(), std::vector<int>({0, 0, 0}));
    EXPECT_TRUE(read == legend);
    EXPECT_FALSE(read != legend);
    EXPECT_EQ(*std::as_const(read).layout(), *std::as_const(legend).layout());

    // Read into a legend that was laid out already, the values take effect at the next layout.
    DiagramLegend laidOut(data, provider);
    laidOut.setShape({{0, 0}, 200, 900});
    // Makes a layout for the old shape before reading, so that one wrongly kept would show in the
    // comparison below.
    ASSERT_EQ(std::as_const(laidOut).layout()->textRects.size(), 3u);
    readJson(laidOut, written);
    // No signal announces the values read, yet the old layout must not be used again.
    EXPECT_EQ(*std::as_const(laidOut).layout(), *std::as_const(legend).layout());

    // Missing keys keep their values.
    readJson(laidOut, Json::object());
    EXPECT_TRUE(laidOut == legend);
}

TEST(DiagramLegendJsonTest, LegendsCompareByTheirValuesAndRows)
{
    const auto data = rowsLabelled({"fox", "owl"});
    const auto provider = std::make_shared<FakeFontMetricsProvider>();
    DiagramLegend legend(data, provider);
    // Each entry changes a single thing, in the legend or in its rows, so a value left out of the
    // comparison makes exactly its own entry fail. The colour differs from opaque black by one
    // step of alpha.
    const std::vector<std::function<void(DiagramLegend&, DiagramData&)>> changes = {
        [](DiagramLegend& l, DiagramData&) { l.setShape({{0, 1}, 0, 0}); },
        [](DiagramLegend& l, DiagramData&) { l.setFont(fontOf(9)); },
        [](DiagramLegend& l, DiagramData&) { l.setFontColor(Color(0, 0, 0, 254)); },
        [](DiagramLegend&, DiagramData& d) { d.setLabel(1, text("bat")); },
        [](DiagramLegend&, DiagramData& d) { d.setColorName(0, "#000000"); },
        [](DiagramLegend&, DiagramData& d) { d.appendDataElement(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A copy of the rows, so that changing them leaves the first legend alone. It also shows
        // that rows are compared by content and not by address.
        const auto otherData = std::make_shared<DiagramData>(*data);
        DiagramLegend other(otherData, provider);
        // Equality is checked before the change, so that the inequality below can come from
        // nothing else.
        EXPECT_TRUE(other == legend) << i;
        changes[i](other, *otherData);
        EXPECT_FALSE(other == legend) << i;
        EXPECT_TRUE(other != legend) << i;
    }
}

TEST(DiagramLegendJsonTest, HostileValuesAreRefusedNamingTheirKey)
{
    LogCapture capture;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        std::string key;
        Json value;
    };
    // The values fail in different ways: the wrong JSON type, too few elements, numbers that are
    // not finite, numbers far outside int such as 1e300, and arrays nested 400 deep.
    const std::vector<Case> cases = {
        {"shape", "wide"},
        {"shape", Json::array({Json::array({0, 0}), 5})},
        {"shape", Json::array({Json::array({0, 0}), "5", 5})},
        {"shape", Json::array({Json::array({0, nan}), 5, 5})},
        {"shape", Json::array({Json::array({0, 0}), infinity, 5})},
        {"shape", Json::array({Json::array({0, 0}), 1e300, 5})},
        {"shape", Json::object()},
        {"font", 7},
        {"font", Json::array({12})},
        {"font", Json{{"pointSize", "12"}}},
        {"font", Json{{"pointSize", nan}}},
        {"font", Json{{"pointSize", 1e20}}},
        {"font", Json{{"italic", 1}}},
        {"font", Json{{"pointSize", nestedArrays(400)}}},
        {"fontColor", "black"},
        {"fontColor", Json::array({1, 2})},
        {"fontColor", Json::array({1, 2, 3, infinity})},
        {"fontColor", nestedArrays(400)},
    };
    const auto data = rowsLabelled({"fox", "owl"});
    const auto provider = std::make_shared<FakeFontMetricsProvider>();
    // The time runs over all cases together, including the deeply nested ones.
    const ThreadCpuTimer cpu;
    for (const Case& c : cases) {
        // The dump is cut to 80 characters, since a value nested 400 deep would print about 800.
        // NaN and infinity show up as null in it.
        SCOPED_TRACE(c.key + ": " + c.value.dump().substr(0, 80));
        DiagramLegend legend(data, provider);
        legend.setShape({{1, 2}, 300, 40});
        const Json before = writeJson(legend);
        // A complete, valid object in which one key is replaced, so the error can come from that
        // key alone.
        Json input = before;
        input[c.key] = c.value;
        const std::string message = thrownMessage<BaseException>([&] { readJson(legend, input); });
        // The message must name both the key and the type, so that a broken file can be traced to
        // its place.
        EXPECT_NE(message.find("Failed to deserialize Framework B property '" + c.key + "' of 'DiagramLegend'"),
                  std::string::npos)
            << message;
        // The refused value has left no trace: the key still writes what it held before.
        EXPECT_EQ(writeJson(legend).at(c.key), before.at(c.key));
        // After the failed read the legend remains usable and lays out both rows.
        EXPECT_EQ(std::as_const(legend).layout()->textRects.size(), 2u);
    }
    EXPECT_LT(cpu.milliseconds(), 2000.0);
}

// A stored font near the int range reads as it is; measuring and laying out with it stay in range.
TEST(DiagramLegendJsonTest, AHugeFontLaysOutWithinTheLegend)
{
    const auto data = rowsLabelled({"fox", "red deer", "wild boar"});
    const auto provider = std::make_shared<SaturatingFontMetrics>();
    DiagramLegend legend(data, provider);
    Json json = writeJson(legend);
    // Put into the JSON directly, so the size takes the same way in as one from a stored file.
    json["font"]["pointSize"] = INT_MAX - 1;
    readJson(legend, json);
    EXPECT_EQ(legend.font().pointSize(), INT_MAX - 1);
    legend.setIdealShapeforWidth({{0, 0}, INT_MAX, 0});
    // The labels fill the int range, so they end up in one column with three layout rows. The
    // height would be five times the line height, far beyond int, and is held at INT_MAX.
    EXPECT_EQ(legend.shape().height, INT_MAX);
    // A small legend, where nearly everything is cut, and the largest possible one, where sums of
    // position and length come close to the limit.
    for (const Rect shape : {Rect{{0, 0}, 1000, 100}, Rect{{0, 0}, INT_MAX, INT_MAX}}) {
        legend.setShape(shape);
        const auto layout = std::as_const(legend).layout();
        for (const auto* list : {&layout->textRects, &layout->bulletRects})
            for (const Rect& rect : *list) {
                // Clipped: inside the legend, or past its edge without a length.
                EXPECT_GE(rect.width, 0);
                EXPECT_GE(rect.height, 0);
                // The sum is formed in 64 bits, as position plus width could overflow int in the
                // very check that looks for it.
                EXPECT_TRUE(rect.width == 0 || static_cast<std::int64_t>(rect.topLeft.x) + rect.width <= shape.width);
                EXPECT_TRUE(rect.height == 0 || static_cast<std::int64_t>(rect.topLeft.y) + rect.height <= shape.height);
                EXPECT_GE(rect.topLeft.x, 0);
                EXPECT_GE(rect.topLeft.y, 0);
            }
        // Painting adds the legend's corner and draws the clipped rectangles, so it is tried with
        // the same extreme layout.
        RecordingPainter painter;
        DiagramLegendRenderer(&painter).render(legend);
        expectBalanced(painter.text(), "huge font");
    }
}

} // namespace
} // namespace JXV::worksheet::model::diagram::test
