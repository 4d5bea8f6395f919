/*
 * Feeds broken, extreme and very long documents to the reader and the geoboard generator, and
 * checks that each is either refused with a BaseException or handled with a defined result. Small
 * helpers assemble the JSON as text, so a document can hold values that the classes themselves
 * would not write. The text is parsed and read through the factory, and what can be read goes
 * through the generator's operations. Two tests also limit the CPU time, because long bands would
 * make a quadratic algorithm show.
 */
#include "GeoboardTestSupport.h"

#include <Core/testing/CpuTime.h>


namespace JXV::exercise::test {
namespace {

using generator::GeoboardDrillforge;

// Gives a JSON list with the same knot repeated count times; a count of 0 gives an empty list.
std::string knots(std::size_t count, const std::string& knot)
{
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + knot;
    return text + "]";
}

// The points go in as raw text and are not checked here, so a caller can pass something that is no
// list at all, such as 5.
std::string bandJson(const std::string& points)
{
    return R"json({"$(type)": "GeoboardRubberBand", "defaultValue": )json" + points +
           R"json(, "color": [0, 0, 0, 255], "filled": false, "fillColor": [174, 173, 172, 255]})json";
}

// An exercise document of the given type, board and bands (a JSON array text).
Json exerciseDocument(const std::string& type, const std::string& width, const std::string& height,
                      const std::string& bands)
{
    // The arguments are raw JSON text too, so a type name has to bring its own quotes and a number
    // can stand in its place. The other settings are fixed and partly wrong: an unknown axis name,
    // a null direction and the largest 64-bit rotation count.
    const std::string conf = R"json({"boardWidth": )json" + width + R"json(, "boardHeight": )json" + height +
                             R"json(, "exerciseType": )json" + type +
                             R"json(, "numRotationImages": 18446744073709551615, "areaPerimVisibility": "ComputedValueVisible",
                             "coordinatesVisibility": 7, "mirrorAxis": "Sideways", "rotationDir": null,
                             "anglesToShow": "InnerRightAnglesOnly", "rubberBands": )json" +
                             bands + "}";
    // The same band text is used twice, as the elements of the exercise and as the bands of its
    // settings, so both readers meet it.
    return serialization::parseJson(R"json({"elements": )json" + bands + R"json(, "conf": )json" + conf + "}");
}

// Combines boards, band lists and task types. With the long lists limited to one board and three
// types, this makes 6 * 15 * 10 + 2 * 3 = 906 documents.
TEST(GeoboardHostileTests, HostileDocumentsFailCleanlyOrGiveTheDefinedResult)
{
    LogCapture log;
    GeoboardDrillforge generator;
    const std::string triangle = "[" + bandJson("[[0, 0], [2, 0], [1, 2]]") + "]";
    // Besides boards without pegs there are sizes that test the arithmetic: 1099511627776 is 2^40,
    // so the number of pegs would be 2^80 and does not fit into 64 bits, and 2147483648 is one
    // more than a signed 32-bit integer can hold.
    const std::vector<std::pair<std::string, std::string>> boards = {
        {"5", "5"}, {"0", "5"}, {"5", "0"}, {"1099511627776", "1099511627776"}, {"2147483648", "3"}, {"1", "1"}};
    // Bands of 100,000 knots run on one board and the tasks that move them, to keep the test short.
    const std::string longBand = bandJson(knots(100000, "[3, 1]"));
    // A band with neither knots shown nor knots to find.
    const std::string bandWithoutKnots =
        R"json({"$(type)": "GeoboardRubberBand", "color": [0, 0, 0, 255], "filled": false, "fillColor": [174, 173, 172, 255]})json";
    // The flag says whether the list is run with all boards and types. The lists mix long bands,
    // coordinates at the ends of the 32-bit range, wrong JSON types, missing knots and unknown
    // element types.
    const std::vector<std::pair<std::string, bool>> bandLists = {
        {triangle, true},
        {"[" + longBand + "]", false},
        {"[" + bandJson(knots(100000, "[1, 2]")) + "," + bandJson("[[2147483647, -2147483648], [-2147483648, 2147483647], [0, 0]]") + "]", false},
        {"[" + bandJson("[[-2147483648, -2147483648], [2147483647, 2147483647]]") + "]", true},
        {"[null, " + bandJson("[[1, 1]]") + ", null]", true},
        {"null", true},
        {"[]", true},
        {"[" + bandJson("[[1e300, 0]]") + "]", true},
        {"[" + bandJson("5") + "]", true},
        {"[" + bandJson("[[1, 2, 3], {\"x\": 1}]") + "]", true},
        {"[" + bandJson("[[1]]") + "]", true},
        {"[" + bandWithoutKnots + "]", true},
        {"[" + bandWithoutKnots + "," + bandWithoutKnots + "]", true},
        {"[" + bandJson("[[0, 0], [2, 0], [1, 2]]") + "," + bandJson("[[0, 0], [2, 0], [1, 2]]") + "]", true},
        {R"json([{"$(type)": "GeoboardRubberBand", "defaultValue": [[0, 0], [2, 0]], "correctValue": [[1, 1], [2, 2]]}])json", true},
        {R"json([{"$(type)": "Element_int", "defaultValue": 3}, {"$(type)": "Nothing"}, 7])json", true},
        {R"json([{"$(type)": "GeoboardRubberBand", "correctValue": [[0, 0], [1, 1]], "color": [1, 2], "filled": 3}])json", true},
    };
    const std::vector<std::string> types = {"\"CompleteMirrorImage\"", "\"FindMirrorAxis\"", "\"RotateShapes\"",
                                            "\"FindRightAngles\"", "\"FindParallels\"", "\"CalculateArea\"",
                                            "\"CoordinateExercise\"", "\"Unknown\"", "5", "1e300"};
    const ThreadCpuTimer cpu;
    int read = 0;
    int refused = 0;
    for (const auto& [width, height] : boards)
        for (const auto& [bands, everyBoard] : bandLists)
            for (const std::string& type : types) {
                const bool transforming = type == "\"CompleteMirrorImage\"" || type == "\"FindMirrorAxis\"" ||
                                          type == "\"RotateShapes\"";
                // A long list runs only on the 5 by 5 board and only for the types that mirror or
                // rotate the knots.
                if (!everyBoard && (width != "5" || height != "5" || !transforming))
                    continue;
                std::shared_ptr<GeoboardExercise> exercise;
                try {
                    exercise = readThroughFactory<GeoboardExercise>(exerciseDocument(type, width, height, bands));
                } catch (const BaseException&) {
                    // Refusing a document is an allowed outcome, but only with a BaseException.
                    // Another exception type is not caught here and fails the test.
                    ++refused;
                    continue;
                }
                ASSERT_NE(exercise, nullptr);
                ++read;
                const GeoboardExerciseConfig& config = *exercise->actualConfig();
                // Every generator operation answers (a stored band off the board or a solution among
                // the teacher's bands may make the answer "invalid"); none throws.
                generator.validateConfiguration(config);
                // These calls stand outside a try block on purpose: their results may be negative,
                // but an exception would end the test as a failure.
                generator.generate(config);
                generator.regenerate(config, *exercise);
                generator.validate(*exercise);
                generator.generateAdjustedExercise(config, *exercise);
                generator.validateModelFitsExercise(*exercise);
                // These two may refuse with a BaseException, unlike the generator calls above. If
                // the first one throws, the clone is not tried for that document.
                try {
                    exercise->axisVisibilities();
                    exercise->clone();
                } catch (const BaseException&) {
                }
            }
    // Both counters must have moved. Otherwise a reader that refused everything, or one that
    // accepted everything, would pass unnoticed.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
    // Ten times what the whole table takes under the sanitizers on a busy machine (about 50 s).
    EXPECT_LT(cpu.milliseconds(), 600'000.0);
}

// A band read with neither knots shown nor knots to find: its copies keep it so, a configuration
// holding one is refused and makes no exercise, and a stored exercise holding one is made anew.
TEST(GeoboardHostileTests, BandsWithoutKnotsOrPegsMakeNoExercise)
{
    LogCapture log;
    GeoboardDrillforge generator;
    const std::string bandWithoutKnots = R"json({"$(type)": "GeoboardRubberBand"})json";
    const std::string triangle = bandJson("[[0, 0], [2, 0], [1, 2]]");

    const auto knotless = readThroughFactory<GeoboardRubberBand>(serialization::parseJson(bandWithoutKnots));
    ASSERT_NE(knotless, nullptr);
    // Its knots cannot be listed: neither a value nor a correct value is set.
    EXPECT_EQ(thrownMessage<BaseException>([&] { knotless->coordsList(); }),
              "No value or solution assigned to this element");
    EXPECT_THROW(knotless->coords(0), BaseException);
    // Cloning must not turn the missing knots into an empty list that counts as set: the copy is
    // neither shown nor a solution, just like the original.
    const auto copy = knotless->clone();
    EXPECT_FALSE(copy->isFixedValue());
    EXPECT_FALSE(copy->isSolution());
    EXPECT_TRUE(*copy == *knotless);

    const auto config = readThroughFactory<GeoboardExerciseConfig>(readGolden("geoboard-band-without-points.json"));
    ASSERT_EQ(config->rubberBands().size(), 1u);
    const GeoboardExerciseConfig configCopy(*config);
    EXPECT_TRUE(configCopy == *config);
    using geoboard::ExerciseType;
    for (const ExerciseType type : {ExerciseType::CompleteMirrorImage, ExerciseType::FindRightAngles,
                                    ExerciseType::CalculateArea, ExerciseType::RotateShapes}) {
        SCOPED_TRACE(static_cast<int>(type));
        GeoboardExerciseConfig typed(*config);
        typed.setExerciseType(type);
        // The refusal does not depend on the task type, so a transforming, a searching and a
        // measuring task are all tried.
        EXPECT_FALSE(generator.validateConfiguration(typed));
        EXPECT_EQ(generator.generate(typed)->getElementCount(), 0u);
    }

    // Shown with a knotted band, or beside one: the stored exercise is made anew from its settings.
    for (const std::string& bands : {"[" + bandWithoutKnots + "]", "[" + triangle + ", " + bandWithoutKnots + "]"}) {
        SCOPED_TRACE(bands);
        const auto stored = readThroughFactory<GeoboardExercise>(exerciseDocument("\"FindRightAngles\"", "5", "5", bands));
        GeoboardExerciseConfig settings(*stored->actualConfig());
        // Only the settings get a usable band; the element stored in the exercise still has no
        // knots.
        settings.setRubberBands({band(Points{{0, 0}, {2, 0}, {2, 2}})});
        // The stored configuration now has the same bands as the new settings. No changed setting
        // can be the reason for a new exercise, so it has to come from the unusable element.
        stored->actualConfig()->setRubberBands(settings.rubberBands());
        const auto adjusted = generator.generateAdjustedExercise(settings, *stored);
        ASSERT_NE(adjusted, nullptr);
        // The one element is the triangle from the settings. The elements of the stored exercise
        // are gone, including the usable triangle in the second list.
        ASSERT_EQ(adjusted->getElementCount(), 1u);
        EXPECT_TRUE(generator.validate(*adjusted));
    }

    // A board without pegs carries no band either (once a measuring task came out on one).
    for (const auto& [width, height] : {std::pair(0, 5), std::pair(5, 0)}) {
        const auto noPegs = configFor(width, height, ExerciseType::CalculatePerimeter, {band(Points{{0, 1}, {0, 3}})});
        noPegs->setAreaPerimVisibility(geoboard::VisibilityScheme::ComputedValueVisible);
        // With one side 0 there is no peg at all, so even a band whose knots have small
        // coordinates has nowhere to lie.
        EXPECT_FALSE(generator.validateConfiguration(*noPegs));
        EXPECT_EQ(generator.generate(*noPegs)->getElementCount(), 0u);
    }
}

// An error message has to contain the key of the bad value in quotes, so that the faulty place in
// a document can be found.
TEST(GeoboardHostileTests, BrokenValuesNameTheirKey)
{
    LogCapture log;
    const struct
    {
        const char* json;
        const char* key;
    } cases[] = {
        {R"json({"boardWidth": -1})json", "'boardWidth'"},
        {R"json({"boardHeight": 1e300})json", "'boardHeight'"},
        {R"json({"boardWidth": "five"})json", "'boardWidth'"},
        {R"json({"rubberBands": [{"$(type)": "GeoboardRubberBand", "defaultValue": [[1e300, 0]]}]})json", "'defaultValue'"},
        {R"json({"rubberBands": [{"$(type)": "GeoboardRubberBand", "color": [0, 0]}]})json", "'color'"},
    };
    // For a value inside a band, the key that must appear is the inner one, such as
    // 'defaultValue', and not just the list that holds the band.
    for (const auto& [json, key] : cases) {
        GeoboardExerciseConfig config;
        const std::string message = thrownMessage<BaseException>([&] {
            readThroughFactory<GeoboardExerciseConfig>(serialization::parseJson(json));
        });
        // The document and the message are printed on failure, since the loop has no other trace
        // of which row it is in.
        EXPECT_NE(message.find(key), std::string::npos) << json << ": " << message;
    }
}

// A band is a closed loop, so its shape depends neither on the knot where the list starts nor on
// the direction. The comparison has to find a matching start without trying each one in full.
TEST(GeoboardHostileTests, LongBandsAreComparedInLinearTime)
{
    // All knots equal but one: a naive comparison from every start knot is quadratic.
    Points a(100000, Point{1, 1});
    // One odd knot among 99,999 equal ones is the hard case: a comparison from a wrong start
    // agrees for a long stretch before it fails, which for 100,000 starts adds up to billions of
    // steps.
    a[50000] = {2, 2};
    Points b = a;
    // Moves the start by 777 knots, so the odd knot goes from index 50000 to 49223 while the loop
    // stays the same.
    std::rotate(b.begin(), b.begin() + 777, b.end());
    Points c = a;
    // Now two knots differ from the rest, so no start and no direction can make c match a.
    c[99999] = {3, 3};
    const ThreadCpuTimer cpu;
    EXPECT_TRUE(GeoboardExercise::haveSameShape(*band(a), *band(b)));
    // Reversed, the odd knot lies at index 50776. This is the same loop walked the other way and
    // must still match.
    std::reverse(b.begin(), b.end());
    EXPECT_TRUE(GeoboardExercise::haveSameShape(*band(a), *band(b)));
    EXPECT_FALSE(GeoboardExercise::haveSameShape(*band(a), *band(c)));
    // The limit covers all three comparisons and the making of their bands, including the one that
    // must fail, where no early match ends the search.
    EXPECT_LT(cpu.milliseconds(), 500.0);
}

} // namespace
} // namespace JXV::exercise::test
