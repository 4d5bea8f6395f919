/*
 * Tests DigitColors, a settings object with two flags, a solution colour and a list of digit
 * colours, and a signal that tells of changes. Values go in through setters, assignment, JSON or a
 * comma-separated text, and the tests check both the result and how often the signal was sent.
 * Setters, assignment and the text form emit at most once per call and only for a real change.
 * JSON keeps alpha and out-of-range components, whereas the text form loses alpha.
 */
#include <Tessel/impl/DigitColors.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Core/Signals/SignalBlocker.h>

#include <gmock/gmock.h>

#include <functional>

namespace JXV::worksheet::model::test {
namespace {

using ::testing::HasSubstr;

const QColor kGreen(0, 188, 0);
const QColor kBlue(0, 0, 188);
const QColor kRed(188, 0, 0);
// One entry per decimal position starting with the ones, with the three colours repeating.
const QList<QColor> kDefaultDigits{kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen};
// All seven are opaque, so they survive the text form, which carries no alpha.
const QList<QColor> kOtherDigits{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::gray};

// The values of the golden file, set through the public setters.
void fillGoldenValues(DigitColors& colors)
{
    // Both flags are the opposite of their defaults, and the first and last digit colours are
    // changed, so a value that is not read back shows up. The alphas 40 and 128 prove that JSON
    // keeps alpha.
    colors.setApplyColorToDigits(true);
    colors.setOverrideColorForSolutions(false);
    QList<QColor> digits = kDefaultDigits;
    digits[0] = QColor(1, 2, 3);
    digits[6] = QColor(10, 20, 30, 40);
    colors.setDigitColors(digits);
    colors.setSolutionColor(QColor(255, 0, 0, 128));
}

TEST(DigitColorsTests, StartsWithTheDefaults)
{
    const DigitColors colors;
    EXPECT_FALSE(colors.applyColorToDigits());
    EXPECT_TRUE(colors.overrideColorForSolutions());
    EXPECT_EQ(colors.digitColors(), kDefaultDigits);
    EXPECT_EQ(colors.solutionColor(), kGreen);
    EXPECT_EQ(colors.defaultSolutionColor(), kGreen);
    // The order is apply flag, override flag, solution colour, then the seven digit colours from
    // the ones upwards: ten items in all.
    EXPECT_EQ(colors.toString(), "inactive,active,#00bc00,#00bc00,#0000bc,#bc0000,#00bc00,#0000bc,#bc0000,#00bc00");
    EXPECT_EQ(writeJson(colors).dump(),
              R"j({"$(type)":"DigitColors","applyColorToDigits":false,"overrideColorForSolutions":true,)j"
              R"j("digitColors":[[0,188,0,255],[0,0,188,255],[188,0,0,255],[0,188,0,255],[0,0,188,255],)j"
              R"j([188,0,0,255],[0,188,0,255]],"solutionColor":[0,188,0,255]})j");
}

TEST(DigitColorsTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    DigitColors expected;
    fillGoldenValues(expected);
    DigitColors fresh;
    expectGoldenFile<IDigitColors>("DigitColors.json", expected, fresh);
}

TEST(DigitColorsTests, SettersEmitOncePerEffectiveChange)
{
    DigitColors colors;
    // The steps share one object and build on each other. The first reset finds the defaults in
    // place and stays silent, while the one after "new digits" has something to undo. Alpha counts
    // as part of the colour, so 254 instead of 255 is a change.
    expectEmissions(colors.changedSignal(), {
        {"same flag", [&] { colors.setApplyColorToDigits(false); }, 0},
        {"new flag", [&] { colors.setApplyColorToDigits(true); }, 1},
        {"same override", [&] { colors.setOverrideColorForSolutions(true); }, 0},
        {"new override", [&] { colors.setOverrideColorForSolutions(false); }, 1},
        {"same digits", [&] { colors.setDigitColors(kDefaultDigits); }, 0},
        {"reset digits at defaults", [&] { colors.resetDigitColors(); }, 0},
        {"new digits", [&] { colors.setDigitColors(kOtherDigits); }, 1},
        {"reset digits", [&] { colors.resetDigitColors(); }, 1},
        {"same solution", [&] { colors.setSolutionColor(kGreen); }, 0},
        {"other alpha", [&] { colors.setSolutionColor(QColor(0, 188, 0, 254)); }, 1},
        {"reset solution", [&] { colors.resetSolutionColor(); }, 1},
        {"reset solution again", [&] { colors.resetSolutionColor(); }, 0},
    });
}

TEST(DigitColorsTests, AssignmentEmitsAtMostOnceAndKeepsTheObject)
{
    DigitColors target;
    DigitColors source;
    fillGoldenValues(source);
    // The address is kept to show that assignment copies the values but not the signal; listeners
    // connected to the target must stay connected.
    const Signals::Signal<>* signal = &target.changedSignal();
    SignalCounter counter(target.changedSignal());

    target = static_cast<const IDigitColors&>(source);
    // All four settings differ, yet the listener is called once, after a single assignment.
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(sameValues(target, source));
    EXPECT_EQ(&target.changedSignal(), signal);

    counter.reset();
    target.applySettings(&source);
    // The source equals the target by now, so applying it again is no change.
    EXPECT_EQ(counter.count(), 0);

    // While the signal is blocked the values still change, and nothing is emitted later.
    const DigitColors defaults;
    {
        // The inner scope ends the block before the count is checked; a signal saved up and sent
        // on unblocking would be counted.
        const auto blocker = Signals::SignalBlocker::create(target.changedSignal());
        target = static_cast<const IDigitColors&>(defaults);
    }
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(sameValues(target, defaults));
}

struct TextCase
{
    const char* text;
    bool apply;
    bool overrideColor;
    QColor solution;
    QList<QColor> digits;
    // How many signals the whole text may cause: one if anything changed, otherwise none.
    int emissions;
};

TEST(DigitColorsTests, AppliesItsTextForm)
{
    // The last colour is Qt::gray written as numbers; in the text it is #a0a0a4.
    const QList<QColor> others{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, QColor(160, 160, 164)};
    // Fewer than three items change nothing, so "active,active" leaves the apply flag false. Empty
    // items are skipped before counting. A flag is true only for the exact word "active", so
    // "Active" and "yes" both mean false. Digit colours are taken only when there are exactly
    // seven; with six or eight the old list stays. In an eight-digit colour alpha comes first:
    // #80ff0000 is red with alpha 128.
    const std::vector<TextCase> cases = {
        {"active,active", false, true, kGreen, kDefaultDigits, 0},
        {"", false, true, kGreen, kDefaultDigits, 0},
        {"active,inactive,#ff0000", true, false, QColor(255, 0, 0), kDefaultDigits, 1},
        {"Active,yes,#00bc00", false, false, kGreen, kDefaultDigits, 1},
        {"active,,inactive,#1a2b3c", true, false, QColor(26, 43, 60), kDefaultDigits, 1},
        {"inactive,active,#00bc00,#ff0000,#00ff00,#0000ff,#00ffff,#ff00ff,#ffff00", false, true, kGreen, kDefaultDigits,
         0},
        {"inactive,active,#00bc00,#ff0000,#00ff00,#0000ff,#00ffff,#ff00ff,#ffff00,#a0a0a4,#000000", false, true, kGreen,
         kDefaultDigits, 0},
        {"inactive,active,#00bc00,#ff0000,#00ff00,#0000ff,#00ffff,#ff00ff,#ffff00,#a0a0a4", false, true, kGreen, others,
         1},
        {"inactive,active,#80ff0000", false, true, QColor(255, 0, 0, 128), kDefaultDigits, 1},
        {"inactive,active,red", false, true, QColor(255, 0, 0), kDefaultDigits, 1},
        // Text Qt cannot read gives an invalid colour, whose components (black) are stored.
        {"inactive,active,no colour", false, true, QColor(0, 0, 0), kDefaultDigits, 1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh object for each text, so that the emission count is measured against the
        // defaults.
        DigitColors colors;
        SignalCounter counter(colors.changedSignal());
        colors.applySettingsFromString(QString::fromUtf8(c.text));
        EXPECT_EQ(colors.applyColorToDigits(), c.apply);
        EXPECT_EQ(colors.overrideColorForSolutions(), c.overrideColor);
        EXPECT_EQ(colors.solutionColor(), c.solution);
        EXPECT_EQ(colors.digitColors(), c.digits);
        EXPECT_EQ(counter.count(), c.emissions);
    }
}

TEST(DigitColorsTests, TextFormRoundTripsExceptForAlpha)
{
    DigitColors source;
    source.setApplyColorToDigits(true);
    source.setDigitColors(kOtherDigits);
    source.setSolutionColor(QColor(1, 2, 3));
    DigitColors copy;
    copy.applySettingsFromString(source.toString());
    EXPECT_TRUE(sameValues(copy, source));

    source.setSolutionColor(QColor(1, 2, 3, 128));
    copy.applySettingsFromString(source.toString());
    // The text holds #010203 without the alpha of 128, so reading it gives an opaque colour.
    EXPECT_EQ(copy.solutionColor(), QColor(1, 2, 3, 255));
}

TEST(DigitColorsTests, AnswersDigitColoursWithinTheStoredList)
{
    DigitColors colors;
    // Hundreds is the third position, index 2, which is red in the default list.
    EXPECT_EQ(colors.digitColor(IDigitColors::Hundreds), kRed);
    // 7 is the one value past the positions the enumeration can hold (a negative one it cannot).
    EXPECT_EQ(colors.digitColor(static_cast<IDigitColors::ValueDigitName>(7)), QColor(Qt::black));

    // The list need not have seven entries. With two stored, Tens finds the second one, and
    // Hundreds falls past the end and is answered with black.
    colors.setDigitColors({Qt::red, Qt::green});
    EXPECT_EQ(colors.digitColors().size(), 2);
    EXPECT_EQ(colors.digitColor(IDigitColors::Tens), QColor(Qt::green));
    EXPECT_EQ(colors.digitColor(IDigitColors::Hundreds), QColor(Qt::black));

    // Null is accepted as an empty list instead of being refused, and then even Ones gives black.
    readJson(colors, Json::parse(R"j({"digitColors": null})j"));
    EXPECT_TRUE(colors.digitColors().isEmpty());
    EXPECT_EQ(colors.digitColor(IDigitColors::Ones), QColor(Qt::black));
}

TEST(DigitColorsTests, ComponentsOutsideTheByteRangeGiveInvalidColours)
{
    DigitColors colors;
    // 300 lies above and -1 below the range 0 to 255. Reading still succeeds, and only the
    // affected colour is invalid; its neighbour in the list stays valid.
    readJson(colors,
             Json::parse(R"j({"digitColors": [[300, 0, 0, 255], [0, 0, 0, 255]], "solutionColor": [0, -1, 0, 255]})j"));
    EXPECT_FALSE(colors.digitColors()[0].isValid());
    EXPECT_TRUE(colors.digitColors()[1].isValid());
    EXPECT_FALSE(colors.digitColor(IDigitColors::Ones).isValid());
    EXPECT_FALSE(colors.solutionColor().isValid());
    // Stored as read: written back unchanged.
    EXPECT_EQ(writeJson(colors)["solutionColor"].dump(), "[0,-1,0,255]");
}

TEST(DigitColorsTests, ComparesAndCopiesByValue)
{
    DigitColors a;
    DigitColors b;
    // The two comparisons are independent: changing the digits of b leaves the solution colours
    // equal, and the other way round.
    EXPECT_TRUE(a.hasSameDigitColors(&b));
    EXPECT_TRUE(a.hasSameSolutionColor(&b));
    b.setDigitColors(kOtherDigits);
    EXPECT_FALSE(a.hasSameDigitColors(&b));
    EXPECT_TRUE(a.hasSameSolutionColor(&b));
    EXPECT_FALSE(sameValues(a, b));
    b.setSolutionColor(Qt::red);
    EXPECT_FALSE(a.hasSameSolutionColor(&b));
}

TEST(DigitColorsTests, KeepsDefaultsForMissingKeysAndNamesTheKeyOfBadValues)
{
    DigitColors colors;
    readJson(colors, Json::parse(R"j({"$(type)": "DigitColors"})j"));
    EXPECT_TRUE(sameValues(colors, DigitColors()));

    LogCapture capture;
    const struct
    {
        const char* json;
        const char* key;
        // What the JSON library reported; it has to survive inside the exception that names the
        // key.
        const char* cause;
    } cases[] = {
        {R"j({"digitColors": [[1, 2, 3]]})j", "digitColors", "array index 3 is out of range"},
        {R"j({"digitColors": [[1, 2, 3, 4], "red"]})j", "digitColors", "numeric argument with string"},
        {R"j({"solutionColor": "red"})j", "solutionColor", "numeric argument with string"},
        {R"j({"solutionColor": [0, 0, 0, null]})j", "solutionColor", "type must be number, but is null"},
        {R"j({"applyColorToDigits": 1})j", "applyColorToDigits", "type must be boolean, but is number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new target for each case, so no value from an earlier read can affect the next.
        DigitColors target;
        const std::string message = thrownMessage<BaseException>([&] { readJson(target, Json::parse(c.json)); });
        // Key and cause are looked for in the same message, so whoever reads the log learns both
        // where and why reading failed.
        EXPECT_THAT(message, HasSubstr(std::string("Failed to deserialize Framework B property '") + c.key + "'"));
        EXPECT_THAT(message, HasSubstr(c.cause));
    }
}

} // namespace
} // namespace JXV::worksheet::model::test
