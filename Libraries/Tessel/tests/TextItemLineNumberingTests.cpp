/*
 * Checks how TextItemLineNumbering is stored, read, compared and signalled. Beyond plain numbers
 * it covers an optional step size, two enums stored by name and a colour exposed as QColor. A
 * default object is inactive, starts at 1 with step 1, and uses Blockletters at size 8 in grey 128
 * on the left side. Bad enum values fall back to a default, whereas bad values of the other
 * properties are refused with an error.
 */
#include <Tessel/impl/TextItemLineNumbering.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <limits>

namespace JXV::worksheet::model::test {
namespace {

using Numbering = ITextItemLineNumbering;

// The empty step is the non-default value here, as the default is 1. It also means that an object
// filled this way writes no stepSize key.
void fillOtherValues(ITextItemLineNumbering& numbering)
{
    numbering.setIsActive(true);
    numbering.setStartValue(-4);
    numbering.setStepSize(std::nullopt);
    numbering.setFontFamilyMode(Numbering::ActiveFont);
    numbering.setFontSizePt(12);
    numbering.setTextColor(QColor(1, 2, 3, 4));
    numbering.setPlacement(Numbering::BothSides);
}

TEST(TextItemLineNumberingTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    const TextItemLineNumbering defaults;
    TextItemLineNumbering fresh;
    fillOtherValues(fresh);
    expectGoldenFile<ITextItemLineNumbering>("TextItemLineNumbering.json", defaults, fresh);
    // The step was empty before the golden check, so the 1 shows that the check has read a
    // document with a step into fresh.
    EXPECT_EQ(fresh.stepSize(), 1);
}

TEST(TextItemLineNumberingTests, AnEmptyStepIsLeftOutAndReadsBackEmpty)
{
    TextItemLineNumbering numbering;
    SignalCounter counter(numbering.changedSignal());
    numbering.setStepSize(std::nullopt);
    // Going from the default step of 1 to no step counts as one change.
    EXPECT_EQ(counter.count(), 1);
    const Json json = writeJson(numbering);
    EXPECT_FALSE(json.contains("stepSize"));
    // Seven properties less the empty step leave six, so one of the seven keys written is not a
    // property set in fillOtherValues.
    EXPECT_EQ(json.size(), 7u);

    // This object starts with the default step of 1 and still ends up empty: a missing stepSize
    // means "no step", not "keep the held one".
    TextItemLineNumbering read;
    readJson(read, json);
    EXPECT_EQ(read.stepSize(), std::nullopt);
    EXPECT_TRUE(read == static_cast<const ITextItemLineNumbering&>(numbering));
    // A step of 0 is a value of its own and must not compare equal to an empty step.
    read.setStepSize(0);
    EXPECT_FALSE(read == static_cast<const ITextItemLineNumbering&>(numbering));
}

TEST(TextItemLineNumberingTests, SettersEmitOnlyOnAChange)
{
    TextItemLineNumbering numbering;
    // The steps share one object, so "same" means the value held at that moment. The colour
    // comparison includes alpha, which is why 254 with an unchanged grey emits.
    expectEmissions(numbering.changedSignal(), {
        {"same flag", [&] { numbering.setIsActive(false); }, 0},
        {"same start", [&] { numbering.setStartValue(1); }, 0},
        {"new start", [&] { numbering.setStartValue(0); }, 1},
        {"same step", [&] { numbering.setStepSize(1); }, 0},
        {"other step", [&] { numbering.setStepSize(2); }, 1},
        {"same mode", [&] { numbering.setFontFamilyMode(Numbering::Blockletters); }, 0},
        {"new mode", [&] { numbering.setFontFamilyMode(Numbering::ActiveFont); }, 1},
        {"same size", [&] { numbering.setFontSizePt(8); }, 0},
        {"same grey", [&] { numbering.setTextColor(QColor(128, 128, 128)); }, 0},
        {"grey with alpha 254", [&] { numbering.setTextColor(QColor(128, 128, 128, 254)); }, 1},
        {"same side", [&] { numbering.setPlacement(Numbering::LeftSide); }, 0},
        {"new side", [&] { numbering.setPlacement(Numbering::RightSide); }, 1},
    });
    // The table above left the flag false, so setting true and then false makes two real changes.
    expectEmissions(numbering.changedSignal(), holdSteps(numbering.changedSignal(), [&] { numbering.setIsActive(true); },
                                                         [&] { numbering.setIsActive(false); }));
}

TEST(TextItemLineNumberingTests, AssignmentEmitsAtMostOnceAndPassesTheColourThroughQColor)
{
    TextItemLineNumbering numbering;
    TextItemLineNumbering other;
    fillOtherValues(other);
    expectEmissions(numbering.changedSignal(), {
        {"all seven differ", [&] { numbering = other; }, 1},
        {"equal", [&] { numbering = other; }, 0},
    });
    EXPECT_TRUE(numbering == static_cast<const ITextItemLineNumbering&>(other));

    // A stored colour outside the byte range reads as an invalid QColor and arrives as four zeros.
    TextItemLineNumbering stored;
    // Reading does not refuse the 300, although a colour with too few elements is refused further
    // down.
    readJson(stored, Json::parse(R"({"textColor": [300, 0, 0, 255]})"));
    EXPECT_FALSE(stored.textColor().isValid());
    numbering = stored;
    EXPECT_EQ(writeJson(numbering)["textColor"].dump(), "[0,0,0,0]");
}

TEST(TextItemLineNumberingTests, ReadsNamesExactlyAndTurnsNumbersIntoNames)
{
    // Only the exact, case-sensitive name is taken. Anything else, even the number 2 or null,
    // gives LeftSide without an error.
    const std::vector<std::pair<Json, Numbering::Placement>> placements = {
        {"BothSides", Numbering::BothSides}, {"RightSide", Numbering::RightSide}, {"bothsides", Numbering::LeftSide},
        {"Both", Numbering::LeftSide},       {2, Numbering::LeftSide},            {nullptr, Numbering::LeftSide},
        {true, Numbering::LeftSide},         {Json::array(), Numbering::LeftSide},
    };
    for (const auto& [value, expected] : placements) {
        SCOPED_TRACE(value.dump());
        TextItemLineNumbering numbering;
        // Both enums start away from their fallback, so a result of LeftSide or Blockletters
        // proves that the value was replaced and not merely kept.
        numbering.setPlacement(Numbering::RightSide);
        numbering.setFontFamilyMode(Numbering::ActiveFont);
        readJson(numbering, Json{{"placement", value}, {"fontFamilyMode", value}});
        EXPECT_EQ(numbering.placement(), expected);
        // The list holds no font mode name, so this property falls back in each row, including the
        // rows that are valid placements.
        EXPECT_EQ(numbering.fontFamilyMode(), Numbering::Blockletters);
    }

    TextItemLineNumbering numbering;
    const auto* placement = numbering.findProperty("placement");
    const auto* mode = numbering.findProperty("fontFamilyMode");
    // adjustJsonValue is where integers become names: 2 gives BothSides, and the unknown 7 gives
    // the fallback name. Existing names and the floating-point 1.0 pass unchanged. Reading alone
    // does not do this, as the 2 in the table above shows.
    EXPECT_EQ(placement->adjustJsonValue(2), "BothSides");
    EXPECT_EQ(placement->adjustJsonValue(7), "LeftSide");
    EXPECT_EQ(placement->adjustJsonValue("RightSide"), "RightSide");
    EXPECT_EQ(placement->adjustJsonValue(1.0), 1.0);
    EXPECT_EQ(mode->adjustJsonValue(1u), "ActiveFont");
}

TEST(TextItemLineNumberingTests, KeepsValuesForMissingKeysAndRefusesBadOnes)
{
    TextItemLineNumbering numbering;
    fillOtherValues(numbering);
    // The held step is empty at this point, which matters because a missing stepSize reads as
    // empty.
    expectMissingKeysKeepValues(numbering);

    // An explicit null for stepSize is an error, although leaving the key out is the normal way to
    // store an empty step.
    expectBadValuesRefused<TextItemLineNumbering>({
        {"isActive", 0, "type must be boolean, but is number"},
        {"startValue", "1", "type must be number, but is string"},
        {"startValue", 1e300, "out of range"},
        {"stepSize", nullptr, "type must be number, but is null"},
        {"stepSize", std::numeric_limits<double>::infinity(), "out of range"},
        {"fontSizePt", Json::object(), "type must be number, but is object"},
        {"textColor", Json::array({128, 128}), "array index 2 is out of range"},
        {"textColor", "#808080", "cannot use operator[] with a numeric argument with string"},
    });
}

} // namespace
} // namespace JXV::worksheet::model::test
