/*
 * Tests the value classes behind a cell's look without building a table. A FrameFormat stores its
 * lines as defined and derives scaled lines and offsets from them with a single factor. A
 * CellFormat holds optional values of its own and asks its stack of fallback formats for what it
 * lacks. The tests follow both through setters, copies, assignment, signals and JSON, where golden
 * files fix the written form. Values that belong to the run time, such as the minimum line width,
 * are kept apart from those that count for equality.
 */
#include "TableTestSupport.h"

#include <Tessel/table/CellFormat.h>
#include <Tessel/table/CellFormatStack.h>
#include <Tessel/table/Coords.h>
#include <Tessel/table/FrameFormat.h>
#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/FrameLineFormat.h>
#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/RelativeColor.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::CellFormat;
using tableX::CellFormatStack;
using tableX::Coords;
using tableX::FrameFormat;
using tableX::FrameLineFormat;
using tableX::HAlignment;
using tableX::ReferenceColor;
using tableX::RelativeColor;
using tableX::Side;
using tableX::VAlignment;

using Offsets = std::vector<std::pair<double, double>>;

// The lines (0.05, 0) and (0.02, 0.03), whose unscaled offsets are (0, 0.05) and (0.08, 0.1).
std::vector<FrameLineFormat> twoLines(const std::shared_ptr<tableX::AbstractColor>& color = nullptr)
{
    // A line starts its dist after the end of the line before it and ends one width later: the
    // second starts at 0.05 + 0.03 = 0.08 and ends at 0.08 + 0.02 = 0.1.
    return {FrameLineFormat(color, 0.05, 0.0), FrameLineFormat(color, 0.02, 0.03)};
}

// The count is asserted first because the loop indexes both lists. A failed ASSERT leaves this
// helper only; the calling test goes on.
void expectOffsets(const FrameFormat& frame, const Offsets& expected)
{
    const Offsets& offsets = frame.lineOffsets();
    ASSERT_EQ(offsets.size(), expected.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        EXPECT_NEAR(offsets[i].first, expected[i].first, 1e-12) << "line " << i;
        EXPECT_NEAR(offsets[i].second, expected[i].second, 1e-12) << "line " << i;
    }
}

TEST(TableFrameFormatTest, ScaleFactorAndOffsetsFollowTheLineWidths)
{
    // The factor is the scaling factor if there is one, else the standard width, else 1, and the
    // minimum then raises it if it is larger.
    struct Case
    {
        const char* name;
        std::optional<double> scalingFactor;
        std::optional<double> standardLineWidth;
        // A floor for the factor, not for the width of a line: a factor of 0.01 rises to 0.04, and
        // the 0.02 wide line is then drawn 0.0008 wide.
        double minRenderedLineWidth;
        double factor;
    };
    // Comparisons with NaN are false, so a NaN minimum must neither win over the factor nor spread
    // into the widths.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"scaling factor before standard width", 2.0, 3.0, 0.0, 2.0},
        {"standard width without scaling factor", std::nullopt, 3.0, 0.0, 3.0},
        {"neither", std::nullopt, std::nullopt, 0.0, 1.0},
        {"minimum above the scale", 0.01, std::nullopt, 0.04, 0.04},
        {"minimum below the scale", 1.0, std::nullopt, 0.04, 1.0},
        {"NaN minimum", 2.0, std::nullopt, nan, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFormat frame(twoLines(), c.scalingFactor);
        // Both widths are set after construction, so the derived lines and offsets have to follow
        // the setters.
        frame.setStandardLineWidth(c.standardLineWidth);
        frame.setMinRenderedLineWidth(c.minRenderedLineWidth);
        const auto& scaled = frame.scaledLineFormats();
        ASSERT_EQ(scaled.size(), 2u);
        EXPECT_NEAR(scaled[1].width(), 0.02 * c.factor, 1e-12);
        EXPECT_NEAR(scaled[1].dist(), 0.03 * c.factor, 1e-12);
        // Widths and gaps scale alike, so the offsets scale as a whole: with factor 3 the second
        // line runs from 0.24 to 0.3.
        expectOffsets(frame, {{0.0, 0.05 * c.factor}, {0.08 * c.factor, 0.1 * c.factor}});
        // The stored lines stay as defined.
        EXPECT_EQ(frame.origFormats()[1].width(), 0.02);
    }

    FrameFormat empty({}, 2.0);
    // Neither a factor nor a minimum makes up a line where none is stored.
    empty.setMinRenderedLineWidth(5.0);
    EXPECT_TRUE(empty.scaledLineFormats().empty());
    EXPECT_TRUE(empty.lineOffsets().empty());

    // Negative values are kept and run backwards.
    expectOffsets(FrameFormat({FrameLineFormat(nullptr, -0.1, 0.0), FrameLineFormat(nullptr, 0.05, -0.2)}),
                  {{0.0, -0.1}, {-0.3, -0.25}});
}

TEST(TableFrameFormatTest, CopiesKeepTheirOwnRunTimeValues)
{
    FrameFormat source(twoLines(), 2.0);
    source.setStandardLineWidth(3.0);
    source.setMinRenderedLineWidth(0.04);

    // Copy construction takes the lines, the scaling factor and the standard width, but starts
    // with a minimum of 0.
    const FrameFormat copy(source);
    EXPECT_EQ(copy.minRenderedLineWidth(), 0.0);
    EXPECT_EQ(copy.standardLineWidth(), 3.0);
    EXPECT_TRUE(sameValues(copy, source));

    FrameFormat target;
    target.setMinRenderedLineWidth(0.04);
    target.setStandardLineWidth(7.0);
    // Assignment differs from copying: the target keeps its own minimum of 0.04, while its
    // standard width of 7 gives way to the source's unset one.
    target = FrameFormat(twoLines(), 0.01);
    EXPECT_EQ(target.minRenderedLineWidth(), 0.04);
    EXPECT_EQ(target.standardLineWidth(), std::nullopt);
    // The assigned factor of 0.01 is below the kept minimum, so the lines are scaled by 0.04. The
    // derived lines must be renewed on assignment for this to hold.
    EXPECT_NEAR(target.scaledLineFormats()[0].width(), 0.05 * 0.04, 1e-12);
    const FrameFormat& alias = target;
    // Self-assignment must not lose the lines, as clearing the target before copying would.
    target = alias;
    EXPECT_EQ(target.origFormats().size(), 2u);

    // Only the stored lines and the scaling factor count for equality.
    FrameFormat other(twoLines(), 2.0);
    // Here other has neither the standard width nor the minimum of source, and still counts as
    // equal.
    EXPECT_TRUE(sameValues(other, source));
    EXPECT_FALSE(sameValues(FrameFormat(twoLines(), 1.0), source));
    EXPECT_FALSE(sameValues(FrameFormat(twoLines()), source));
    EXPECT_FALSE(sameValues(FrameFormat({FrameLineFormat(nullptr, 0.05, 0.0)}, 2.0), source));

    // Lines share their colour, compared by value.
    const auto black = std::make_shared<RelativeColor>(Color(0, 0, 0, 255));
    const FrameLineFormat line(black, 0.1, 0.0);
    // Copying a line copies the pointer, so a colour is shared between copies and not cloned.
    EXPECT_EQ(FrameLineFormat(line).color(), black);
    EXPECT_TRUE(sameValues(line, FrameLineFormat(std::make_shared<RelativeColor>(Color(0, 0, 0, 255)), 0.1, 0.0)));
    EXPECT_FALSE(sameValues(line, FrameLineFormat(nullptr, 0.1, 0.0)));
    EXPECT_FALSE(sameValues(line, FrameLineFormat(std::make_shared<RelativeColor>(Color(1, 0, 0, 255)), 0.1, 0.0)));
}

TEST(TableFrameFormatTest, SetLineColorReachesTheDrawnLineWhileTheListsMatch)
{
    const auto red = std::make_shared<RelativeColor>(Color(255, 0, 0, 255));
    FrameFormat frame(twoLines());
    // Asking for the scaled lines first means that the new colour has to reach a list already
    // handed out, not one derived afterwards.
    ASSERT_EQ(frame.scaledLineFormats().size(), 2u);
    frame.setLineColor(red, 1);
    EXPECT_EQ(frame.origFormats()[1].color(), red);
    EXPECT_EQ(frame.scaledLineFormats()[1].color(), red);
    EXPECT_EQ(frame.origFormats()[0].color(), nullptr);

    const FrameFormat before(frame);
    // Index 2 is one past the last line; the call changes nothing.
    frame.setLineColor(nullptr, 2);
    EXPECT_TRUE(sameValues(frame, before));
}

TEST(TableFrameFormatTest, NamedFramesAreFreshBlackValues)
{
    using Lines = std::vector<std::pair<double, double>>;
    // The pairs are width and dist, in the order the lines are stored. The frames have no scaling
    // factor, which leaves room for a standard width to scale them.
    const std::vector<std::pair<FrameFormat, Lines>> frames = {
        {tableX::frameDoubleBold(), {{0.08, 0.0}, {0.04, 0.02}}},
        {tableX::frameDoubleThin(), {{0.01, 0.0}, {0.02, 0.02}}},
        {tableX::frameMedium(), {{0.02, 0.0}}},
        {tableX::frameThin(), {{0.01, 0.0}}},
        {tableX::frameNone(), {{0.0, 0.0}}},
    };
    // Gathers the colours by address. The frames in the vector keep them alive, so no address can
    // be used twice and the size of the set is the number of distinct objects.
    std::set<const tableX::AbstractColor*> colours;
    std::size_t lineCount = 0;
    for (const auto& [frame, lines] : frames) {
        EXPECT_EQ(frame.scalingFactor(), std::nullopt);
        ASSERT_EQ(frame.origFormats().size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const FrameLineFormat& line = frame.origFormats()[i];
            EXPECT_EQ(line.width(), lines[i].first);
            EXPECT_EQ(line.dist(), lines[i].second);
            ASSERT_TRUE(line.color());
            EXPECT_EQ(line.color()->color(), Color(0, 0, 0, 255));
            const auto* relative = dynamic_cast<const RelativeColor*>(line.color().get());
            ASSERT_NE(relative, nullptr);
            // Without a reference colour the black stands on its own and follows no other colour.
            EXPECT_EQ(relative->refColor(), nullptr);
            colours.insert(line.color().get());
            ++lineCount;
        }
    }
    // One colour object per line, and a new one per call.
    EXPECT_EQ(colours.size(), lineCount);
    EXPECT_NE(tableX::frameThin().origFormats()[0].color(), tableX::frameThin().origFormats()[0].color());
    EXPECT_TRUE(sameValues(tableX::frameThin(), tableX::frameThin()));
}

TEST(TableFrameFormatTest, LinesAndFramesMatchTheirGoldenFilesAndShareColoursAfterReading)
{
    const auto handler = loadModelLibraries();
    // Colours are held through an abstract type, so reading one needs the factory manager to
    // create the concrete object.
    const auto manager = factoryManagerOf(*handler);

    // A line without a colour writes no colour key at all.
    EXPECT_EQ(writeJson(FrameLineFormat()), Json::parse(R"({"width": 0.05, "dist": 0.0})"));
    const FrameLineFormat line(0.05, 0.0);
    expectGolden(writeJsonShared(line), "TableFrameLineFormat.json");
    FrameLineFormat readLine;
    readInto(readLine, readGolden("TableFrameLineFormat.json"), manager);
    EXPECT_TRUE(sameValues(readLine, line));

    const auto front = std::make_shared<ReferenceColor>("Front", Color(40, 40, 40, 255));
    const FrameFormat frame(twoLines(front), 2.0);
    const Json written = writeJsonShared(frame);
    expectGolden(written, "TableFrameFormat.json");
    // The shared colour is written once, with the first line; the second line holds a path to it.
    EXPECT_EQ(written["origFormats"][1]["color"], Json({{"$(ref)", "/origFormats/0/color"}}));

    const auto read = readObject<FrameFormat>(readGolden("TableFrameFormat.json"), manager);
    ASSERT_TRUE(read);
    EXPECT_TRUE(sameValues(*read, frame));
    // Comparing the pointers shows that reading resolves the path to the same object and not to an
    // equal second one.
    EXPECT_EQ(read->origFormats()[0].color(), read->origFormats()[1].color());
    EXPECT_EQ(dynamic_cast<const ReferenceColor*>(read->origFormats()[0].color().get())->id(), "Front");
    // The factor 2 is read back as well: 0.05 becomes 0.1, and 0.08 to 0.1 becomes 0.16 to 0.2.
    expectOffsets(*read, {{0.0, 0.1}, {0.16, 0.2}});

    // An object without lines or factor reads as a frame without them.
    FrameFormat bare(twoLines(), 3.0);
    readInto(bare, Json::parse(R"({"origFormats": null})"), manager);
    EXPECT_TRUE(bare.origFormats().empty());
    EXPECT_EQ(bare.scalingFactor(), std::nullopt);
    // A line without width or dist keeps its defaults; a null line is a default line.
    readInto(bare, Json::parse(R"({"origFormats": [{"dist": 0.5}, null]})"), manager);
    ASSERT_EQ(bare.origFormats().size(), 2u);
    EXPECT_EQ(bare.origFormats()[0].width(), 0.05);
    EXPECT_EQ(bare.origFormats()[0].dist(), 0.5);
    EXPECT_TRUE(sameValues(bare.origFormats()[1], FrameLineFormat()));
}

TEST(TableCellFormatTest, NewFormatIsEmptyAndLooksUpNothing)
{
    const CellFormat format;
    // Unset values are left out when writing, which makes a new format an empty object.
    EXPECT_EQ(writeJson(format), Json::object());
    for (const Side side : {Side::Top, Side::Right, Side::Bottom, Side::Left}) {
        EXPECT_EQ(format.frame(side), std::nullopt);
        EXPECT_EQ(format.padding(side), std::nullopt);
    }
    EXPECT_EQ(format.hAlignment(), std::nullopt);
    EXPECT_EQ(format.vAlignment(), std::nullopt);
    EXPECT_EQ(format.backgroundColor(), std::nullopt);
}

TEST(TableCellFormatTest, SettersEmitAsTheirRulesSay)
{
    CellFormat format;
    // The steps build on one another. The sides are given as top, right, bottom, left, and the
    // call for all four emits at most once. Setting compares with the stored value first, but a
    // reset emits even when the side was already unset.
    expectEmissions(format.paddingChangedSignal(),
                    {
                        {"four new sides, once", [&] { format.setPadding(0.2, 0.2, 0.2, 0.2); }, 1},
                        {"the same four again", [&] { format.setPadding(0.2, 0.2, 0.2, 0.2); }, 0},
                        {"only the right side changes", [&] { format.setPadding(0.2, 0.3, 0.2, 0.2); }, 1},
                        {"one side, equal", [&] { format.setPadding(Side::Left, 0.2); }, 0},
                        {"one side, new", [&] { format.setPadding(Side::Left, 0.4); }, 1},
                        {"NaN always differs",
                         [&] { format.setPadding(Side::Top, std::numeric_limits<double>::quiet_NaN()); }, 1},
                        {"reset a set side", [&] { format.resetPadding(Side::Top); }, 1},
                        {"reset an unset side", [&] { format.resetPadding(Side::Top); }, 1},
                        {"frames and background are silent", [&] {
                             format.setFrame(Side::Top, tableX::frameThin());
                             format.setBackgroundColor(nullptr);
                             format.resetBackgroundColor();
                             format.resetFrame();
                         },
                         0},
                    });
    // Alignment differs from padding in its resets, which emit nothing. They still clear the
    // value, so setting Right once more counts as new.
    expectEmissions(format.alignmentChangedSignal(),
                    {
                        {"new horizontal", [&] { format.setHAlignment(HAlignment::Right); }, 1},
                        {"same horizontal", [&] { format.setHAlignment(HAlignment::Right); }, 0},
                        {"new vertical", [&] { format.setVAlignment(VAlignment::Bottom); }, 1},
                        {"same vertical", [&] { format.setVAlignment(VAlignment::Bottom); }, 0},
                        {"resets are silent", [&] {
                             format.resetHAlignment();
                             format.resetVAlignment();
                         },
                         0},
                        {"set again after a reset", [&] { format.setHAlignment(HAlignment::Right); }, 1},
                    });
    EXPECT_EQ(format.padding(Side::Right), 0.3);
    // The top side held 0.2 and then NaN; the reset cleared it instead of bringing an earlier
    // value back.
    EXPECT_EQ(format.padding(Side::Top), std::nullopt);
}

TEST(TableCellFormatTest, LookupsSearchEachFallbackChainBeforeTheNextEntry)
{
    auto a = std::make_shared<CellFormat>();
    auto b = std::make_shared<CellFormat>();
    auto c = std::make_shared<CellFormat>();
    c->setPadding(Side::Top, 0.5);
    c->setHAlignment(HAlignment::Center);
    c->setFrame(Side::Top, tableX::frameMedium());
    b->setPadding(Side::Top, 0.3);
    b->setPadding(Side::Bottom, 0.1);
    b->setHAlignment(HAlignment::Right);
    b->setVAlignment(VAlignment::Bottom);
    b->setFrame(Side::Top, tableX::frameThin());
    // This makes c the fallback of a, which has no values of its own, so whatever is found by way
    // of a comes from c.
    a->setFallback(CellFormatStack({c}));

    CellFormat cell;
    cell.setFallback(CellFormatStack({a, b}));
    // The search goes from a down to c before it turns to b, so c's 0.5 wins over b's 0.3. The
    // bottom side is missing in both a and c and comes from b.
    EXPECT_EQ(cell.padding(Side::Top), 0.5);
    EXPECT_EQ(cell.padding(Side::Bottom), 0.1);
    EXPECT_EQ(cell.padding(Side::Left), std::nullopt);
    EXPECT_EQ(cell.hAlignment(), HAlignment::Center);
    EXPECT_EQ(cell.vAlignment(), VAlignment::Bottom);
    ASSERT_TRUE(cell.frame(Side::Top));
    EXPECT_TRUE(sameValues(*cell.frame(Side::Top), tableX::frameMedium()));

    // A background set to no colour ends the search; resetting it shows the fallback again.
    const auto blue = std::make_shared<RelativeColor>(Color(0, 0, 255, 255));
    b->setBackgroundColor(blue);
    EXPECT_EQ(cell.backgroundColor(), std::optional<std::shared_ptr<tableX::AbstractColor>>(blue));
    cell.setBackgroundColor(nullptr);
    // The optional and the pointer say different things: an empty optional means no background was
    // found, a null pointer inside it means that the background is set to no colour.
    ASSERT_TRUE(cell.backgroundColor());
    EXPECT_EQ(*cell.backgroundColor(), nullptr);
    cell.resetBackgroundColor();
    EXPECT_EQ(*cell.backgroundColor(), blue);

    // Own values win, and setting the own fallback again changes nothing.
    cell.setPadding(Side::Top, 0.9);
    EXPECT_EQ(cell.padding(Side::Top), 0.9);
    cell.setFallback(cell.fallback());
    EXPECT_EQ(cell.fallback().formats().size(), 2u);
    cell.setFallback(CellFormatStack());
    // The alignment came from the fallback, not from the cell itself, so it goes with the stack.
    EXPECT_EQ(cell.hAlignment(), std::nullopt);
}

TEST(TableCellFormatTest, CopiesHaveFreshSignalsAndNoFallbackWhileAssignmentKeepsThem)
{
    auto fallback = std::make_shared<CellFormat>();
    fallback->setVAlignment(VAlignment::Center);
    const auto colour = std::make_shared<RelativeColor>(Color(1, 2, 3, 255));

    CellFormat source;
    source.setFallback(CellFormatStack({fallback}));
    source.setPadding(0.1, 0.2, 0.3, 0.4);
    source.setHAlignment(HAlignment::Center);
    source.setFrame(Side::Left, tableX::frameDoubleBold());
    source.setBackgroundColor(colour);
    SignalCounter sourcePadding(source.paddingChangedSignal());

    CellFormat copy(source);
    EXPECT_TRUE(sameValues(copy, source));
    // The source answers Center through its fallback. The copy has none, and sameValues above
    // still holds because it compares own values only.
    EXPECT_EQ(copy.vAlignment(), std::nullopt);
    EXPECT_EQ(*copy.backgroundColor(), colour);
    copy.setPadding(Side::Top, 0.7);
    // The copy has a signal of its own, so changing it does not reach listeners of the source.
    EXPECT_EQ(sourcePadding.count(), 0);
    EXPECT_EQ(source.padding(Side::Top), 0.1);

    CellFormat target;
    target.setFallback(CellFormatStack({fallback}));
    SignalCounter targetPadding(target.paddingChangedSignal());
    // Assignment replaces the values without emitting, although the padding changes; listeners of
    // the target hear nothing of it.
    target = source;
    EXPECT_EQ(targetPadding.count(), 0);
    EXPECT_TRUE(sameValues(target, source));
    // Neither source nor target sets this value itself: it comes from the fallback that the target
    // kept.
    EXPECT_EQ(target.vAlignment(), VAlignment::Center);
    target.resetPadding(Side::Top);
    // The counter was connected before the assignment and still counts, so the connection survived
    // it.
    EXPECT_EQ(targetPadding.count(), 1);

    // The background compares by identity.
    CellFormat twin(source);
    // An equal colour in a different object makes the formats differ, unlike the colours of frame
    // lines, which compare by value.
    twin.setBackgroundColor(std::make_shared<RelativeColor>(Color(1, 2, 3, 255)));
    EXPECT_FALSE(sameValues(twin, source));
    twin.setBackgroundColor(colour);
    EXPECT_TRUE(sameValues(twin, source));
    // An unset background also differs from one that is set.
    twin.resetBackgroundColor();
    EXPECT_FALSE(sameValues(twin, source));
}

TEST(TableCellFormatTest, ReadingFollowsTheKeysRules)
{
    const auto handler = loadModelLibraries();
    const auto manager = factoryManagerOf(*handler);

    CellFormat left;
    left.setPadding(Side::Left, 0.2);
    expectGolden(writeJsonShared(left), "TableCellFormatLeftPadding.json");
    const auto read = readObject<CellFormat>(readGolden("TableCellFormatLeftPadding.json"), manager);
    ASSERT_TRUE(read);
    EXPECT_TRUE(sameValues(*read, left));
    EXPECT_EQ(read->padding(Side::Top), std::nullopt);

    // A missing "padding" or "frame" keeps the sides; a missing alignment or background unsets it.
    CellFormat kept;
    kept.setPadding(0.1, 0.1, 0.1, 0.1);
    kept.setFrame(Side::Top, tableX::frameThin());
    kept.setHAlignment(HAlignment::Right);
    kept.setBackgroundColor(nullptr);
    // An empty object stands for all keys missing at once. The format has non-default values, so
    // kept and cleared ones can be told apart.
    readInto(kept, Json::object(), manager);
    EXPECT_EQ(kept.padding(Side::Bottom), 0.1);
    EXPECT_TRUE(kept.frame(Side::Top));
    EXPECT_EQ(kept.hAlignment(), std::nullopt);
    EXPECT_EQ(kept.backgroundColor(), std::nullopt);

    // A null background is set to no colour; null sides unset.
    readInto(kept, Json::parse(R"({"padding": [null, 1, null, 2], "backgroundColor": null})"), manager);
    // The array lists top, right, bottom, left: the null at index 0 clears the 0.1 set before, and
    // the 1 at index 1 becomes the right side.
    EXPECT_EQ(kept.padding(Side::Top), std::nullopt);
    EXPECT_EQ(kept.padding(Side::Right), 1.0);
    ASSERT_TRUE(kept.backgroundColor());
    EXPECT_EQ(*kept.backgroundColor(), nullptr);

    // Alignment values outside the name table read as the first entry.
    for (const Json& value : {Json("middle"), Json(nullptr), Json(2), Json("Center")}) {
        SCOPED_TRACE(value.dump());
        CellFormat format;
        // Reading does not throw for such values. "Center" fails to match because names are
        // compared with their case, and 2 is not taken as an index.
        readInto(format, Json({{"hAlignment", value}, {"vAlignment", value}}), manager);
        EXPECT_EQ(format.hAlignment(), HAlignment::Left);
        EXPECT_EQ(format.vAlignment(), VAlignment::Top);
    }
    CellFormat named;
    readInto(named, Json::parse(R"({"hAlignment": "center", "vAlignment": "bottom"})"), manager);
    EXPECT_EQ(named.hAlignment(), HAlignment::Center);
    EXPECT_EQ(named.vAlignment(), VAlignment::Bottom);

    // A frame side is read into a fresh frame and copied: it writes back as it was read.
    const Json framed = Json::parse(
        R"({"frame": [null, {"origFormats": [{"width": 0.5, "dist": 0.0}], "scalingFactor": 2.0}, null, null]})");
    CellFormat withFrame;
    readInto(withFrame, framed, manager);
    // The sides without a frame come back as nulls, so the four positions in the array hold.
    EXPECT_EQ(writeJsonShared(withFrame), framed);
    // The width of 0.5 times the factor 2 ends the line at 1.0, so the derived offsets are there
    // after reading, too.
    EXPECT_NEAR(withFrame.frame(Side::Right)->lineOffsets().at(0).second, 1.0, 1e-12);
}

TEST(TableCellFormatTest, CoordsAreWrittenAsPairsAndCompareWithinTheTolerance)
{
    // The integer 2 is stored as a double and therefore written as 2.0.
    EXPECT_EQ(serialization::JsonSerializer::toJson(Coords{1.5, 2}).dump(), "[1.5,2.0]");
    Coords read;
    serialization::JsonSerializer::fromJson(Json::parse("[3, 4]"), read);
    EXPECT_EQ(read.x, 3.0);
    EXPECT_EQ(read.y, 4.0);
    // The tolerance applies to each coordinate in both directions and lies between the 5e-9
    // accepted here and the 2e-8 refused below.
    EXPECT_TRUE((Coords{1.0, 2.0} == Coords{1.0 + 5e-9, 2.0 - 5e-9}));
    EXPECT_FALSE((Coords{1.0, 2.0} == Coords{1.0 + 2e-8, 2.0}));

    // JSON has no infinity, so writing one throws instead of putting another value in its place.
    EXPECT_THROW(serialization::JsonSerializer::toJson(Coords{std::numeric_limits<double>::infinity(), 0}),
                 BaseException);
    for (const char* bad : {"[3]", "[]", "{\"x\": 1}", "[1, \"2\"]", "[true, 1]", "null"}) {
        SCOPED_TRACE(bad);
        // In [1, "2"] the first number is valid, so an x that is still 7 shows that nothing is
        // stored until both parts have been read.
        Coords untouched{7, 8};
        EXPECT_THROW(serialization::JsonSerializer::fromJson(Json::parse(bad), untouched), std::exception);
        EXPECT_EQ(untouched.x, 7.0);
    }
}

} // namespace
} // namespace JXV::worksheet::model::test
