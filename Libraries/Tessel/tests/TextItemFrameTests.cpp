/*
 * Checks how TextItemFrame is stored, read, compared and signalled. A default frame has style 0,
 * line width 10, black and no shadow, and fillOtherValues moves all four away from that. The
 * emission tables run their steps in order on one object, so a step's expected count depends on
 * what the steps before it left behind.
 */
#include <Tessel/impl/TextItemFrame.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <limits>

namespace JXV::worksheet::model::test {
namespace {

using FrameStyle = ITextItemFrame::FrameStyle;

// Keep these values different from the defaults: a property set to its default would no longer
// count as differing in the assignment test.
void fillOtherValues(ITextItemFrame& frame)
{
    frame.setStyle(FrameStyle{-3});
    frame.setColor(Color(1, 2, 3, 4));
    frame.setLineWidth(25);
    frame.setHasShadow(true);
}

TEST(TextItemFrameTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    const TextItemFrame defaults;
    TextItemFrame fresh;
    fillOtherValues(fresh);
    expectGoldenFile<ITextItemFrame>("TextItemFrame.json", defaults, fresh);
}

TEST(TextItemFrameTests, SettersEmitOnlyOnAChange)
{
    TextItemFrame frame;
    // The last number in a row is the count for that step alone. Width 11 emits once because 10
    // was held, and the second shadow step emits nothing because the first already set it.
    expectEmissions(frame.changedSignal(), {
        {"same width", [&] { frame.setLineWidth(10); }, 0},
        {"new width", [&] { frame.setLineWidth(11); }, 1},
        {"same style", [&] { frame.setStyle(FrameStyle{0}); }, 0},
        {"style outside any table", [&] { frame.setStyle(FrameStyle{1234}); }, 1},
        {"same colour", [&] { frame.setColor(colors::black); }, 0},
        {"other alpha", [&] { frame.setColor(Color(0, 0, 0, 254)); }, 1},
        {"shadow", [&] { frame.setHasShadow(true); }, 1},
        {"same shadow", [&] { frame.setHasShadow(true); }, 0},
    });
    EXPECT_EQ(frame.color(), Color(0, 0, 0, 254));
    // The width is 11 by now, so 1 and 2 are both real changes. A held value would emit nothing in
    // any case.
    expectEmissions(frame.changedSignal(), holdSteps(frame.changedSignal(), [&] { frame.setLineWidth(1); },
                                                     [&] { frame.setLineWidth(2); }));
}

TEST(TextItemFrameTests, AssignmentEmitsAtMostOnce)
{
    TextItemFrame frame;
    TextItemFrame other;
    fillOtherValues(other);
    // The second row expects 0 only because the first row has just made the two frames equal.
    expectEmissions(frame.changedSignal(), {
        {"all four differ", [&] { frame = other; }, 1},
        {"equal", [&] { frame = other; }, 0},
        {"itself", [&] { const TextItemFrame& same = frame; frame = same; }, 0},
    });
    EXPECT_TRUE(frame == static_cast<const ITextItemFrame&>(other));
    other.setHasShadow(false);
    EXPECT_TRUE(frame != static_cast<const ITextItemFrame&>(other));
}

TEST(TextItemFrameTests, ReadsNumbersAsTheyAreStored)
{
    // Fractions are cut towards zero, so -2.9 gives -2 and not -3. 4294967298 is 2^32 + 2 and
    // keeps only its low 32 bits, giving 2. A key left out of the text keeps the default, here 0
    // or 10.
    const struct
    {
        const char* json;
        int style;
        int lineWidth;
    } cases[] = {
        {R"({"style": 2.9})", 2, 10},
        {R"({"style": -2.9})", -2, 10},
        {R"({"style": 4294967298})", 2, 10},
        {R"({"style": 77, "lineWidth": true})", 77, 1},
        {R"({"lineWidth": false})", 0, 0},
        {R"({"lineWidth": 3.99})", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        TextItemFrame frame;
        readJson(frame, Json::parse(c.json));
        EXPECT_EQ(frame.style(), FrameStyle{c.style});
        EXPECT_EQ(frame.lineWidth(), c.lineWidth);
    }

    TextItemFrame frame;
    frame.setStyle(FrameStyle{-40});
    // A style without a name is written as its plain number, so it survives saving.
    EXPECT_EQ(writeJson(frame)["style"], -40);
}

TEST(TextItemFrameTests, KeepsValuesForMissingKeysAndRefusesBadOnes)
{
    TextItemFrame frame;
    fillOtherValues(frame);
    expectMissingKeysKeepValues(frame);
    // A null document is accepted and changes nothing, so the width stays at the 25 from
    // fillOtherValues.
    readJson(frame, nullptr);
    EXPECT_EQ(frame.lineWidth(), 25);

    // The style refuses the boolean that lineWidth takes as 1, and 1e300 is refused where 2^32 + 2
    // wrapped. A colour needs four elements, so three fail at index 3.
    expectBadValuesRefused<TextItemFrame>({
        {"style", true, "type must be number, but is boolean"},
        {"style", "2", "type must be number, but is string"},
        {"style", 1e300, "out of range"},
        {"style", std::numeric_limits<double>::infinity(), "out of range"},
        {"color", Json::array({1, 2, 3}), "array index 3 is out of range"},
        {"color", "#ff0000", "cannot use operator[] with a numeric argument with string"},
        {"color", Json::array({1, 2, 3, nullptr}), "type must be number, but is null"},
        {"lineWidth", nullptr, "type must be number, but is null"},
        {"lineWidth", -1e300, "out of range"},
        {"hasShadow", 1, "type must be boolean, but is number"},
    });
}

} // namespace
} // namespace JXV::worksheet::model::test
