/*
 * Runs the command line's exercise job inside the test process and checks its status and what it
 * writes to its output and error streams. The fixture keeps a registry with a DrillforgeManager,
 * the known kinds and a temporary folder; run() reads the arguments against those kinds and passes
 * registry, kinds and command line to the job. Tests that need other kinds or a scripted generator
 * must set them up before calling run(). Successful runs give status 0 and a quiet error stream,
 * bad input gives 2 and a failed generation 1, both with one error line and no exercise printed.
 */
#include "CommandLineSupport.h"

#include <Host/ExerciseJob.h>

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/NumberComparison/impl/NumberComparisonExercise.h>
#include <Drillforge/NumberComparison/impl/SingleNumberComparisonExercise.h>
#include <Drillforge/tests/TestKind.h>

#include <Core/LogCapture.h>
#include <Core/impl/ObjectRegistry.h>

#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace JXV;
using exercise::test::TestKindConfig;
using exercise::test::TestKindDrillforge;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Keeps the two streams apart, so a test can require that an error leaves the output empty and
// that a success writes no error.
struct JobResult
{
    int status;
    std::string out;
    std::string err;
};

// GoogleTest makes a new fixture for each test, so replaced kinds or a scripted generator do not
// reach the next one.
class ExerciseJobTest : public ::testing::Test
{
protected:
    ExerciseJobTest()
    {
        // The registry member is already initialized when the constructor's body runs. Registering
        // the manager under its ID lets the job and the tests look up the same one.
        registry->addRegisteredObject(drillforge::DrillforgeManager::ID,
                                      std::make_shared<drillforge::DrillforgeManager>(registry));
        // The pair ties an option to the JSON setting it fills: \"-cells 4\" ends up as cellCount
        // 4.
        kinds.add(Host::plainExerciseKind<TestKindDrillforge, TestKindConfig>("TestKind", {{"-cells", "cellCount"}}));
    }

    // Runs the job on a command line given as its arguments.
    JobResult run(const std::vector<std::string>& arguments)
    {
        // The kinds take part in reading the arguments as well as in the job, so both steps must
        // see the same set.
        const Host::CommandLine commandLine = Host::test::commandLineOf(arguments, kinds);
        std::ostringstream out;
        std::ostringstream err;
        const int status = Host::runExerciseJob(registry, kinds, commandLine, out, err);
        return {status, out.str(), err.str()};
    }

    // Returns the full path, ready for -config. The stream is a temporary that closes at the end
    // of its statement, so the text is on disk before the path is handed out; a name used twice
    // overwrites the earlier file.
    std::string writeFile(const std::string& name, const std::string& text)
    {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path) << text;
        return path;
    }

    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    Host::ExerciseKinds kinds;
    // Removes the written files together with the fixture, so their paths are valid only within
    // one test.
    QTemporaryDir folder;
};

TEST_F(ExerciseJobTest, WithoutAKindItListsTheKinds)
{
    // A seed without a kind is no error: it is ignored and the same list appears.
    for (const auto& arguments : {std::vector<std::string>{"-exercise"}, {"-exercise", "-seed", "4"}}) {
        const JobResult result = run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "Exercise kinds:\n  TestKind  [-cells cellCount]\n");
        EXPECT_EQ(result.err, "");
    }
    const Host::ExerciseKinds none;
    std::ostringstream out;
    std::ostringstream err;
    // The option is present with no value, built by hand here because the fixture's kinds are not
    // empty.
    Host::runExerciseJob(registry, none, Host::CommandLine({{"-exercise", std::nullopt}}), out, err);
    EXPECT_EQ(out.str(), "Exercise kinds: none yet\n");
}

TEST_F(ExerciseJobTest, BuildsOneExerciseAndPrintsItAsTextAndJson)
{
    const JobResult first = run({"-exercise", "TestKind", "-seed", "42"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    std::istringstream lines(first.out);
    std::string text;
    // The first line is the exercise as text; everything after it is JSON followed by the verdict.
    std::getline(lines, text);
    // The pattern must match the whole line: two single digits and the asked cell, three cells in
    // all, as no option or file changes the count.
    EXPECT_THAT(text, ::testing::MatchesRegex("[0-9] [0-9] \\?"));
    // The JSON, then the generator's verdict.
    const std::string rest = first.out.substr(text.size() + 1);
    // Either verdict is accepted, since this test is about the shape of the output.
    EXPECT_THAT(rest, ::testing::ContainsRegex("\nvalidate: (true|false)\n$"));
    // Cuts at the last \"validate: \", so the parser gets the JSON without the verdict line.
    const auto json = serialization::parseJson(rest.substr(0, rest.rfind("validate: ")));
    EXPECT_EQ(json["elements"].size(), 3u);
    EXPECT_EQ(json["config"]["cellCount"], 3);

    // The same seed gives the same exercise.
    EXPECT_EQ(run({"-exercise", "TestKind", "-seed", "42"}).out, first.out);
}

TEST_F(ExerciseJobTest, TheConfigurationComesFromTheFileAndTheKindsOptions)
{
    // A maximum of 0 leaves 0 as the number in every shown cell, which makes the text predictable
    // without a seed: two cells give \"0 ?\".
    const std::string file = writeFile("config.json", R"({"cellCount": 2, "maximum": 0})");
    JobResult result = run({"-exercise", "TestKind", "-config", file});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, StartsWith("0 ?\n"));

    // The kind's own option is applied after the file.
    result = run({"-exercise", "TestKind", "-config", file, "-cells", "4"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The option replaces the file's count of 2 with 4 while the file's maximum of 0 stays, hence
    // three zeros and the asked cell.
    EXPECT_THAT(result.out, StartsWith("0 0 0 ?\n"));
}

TEST_F(ExerciseJobTest, BadInputGivesOneErrorLineAndStatusTwo)
{
    // Ends after the colon, so parsing itself fails. The array in the next file parses well and is
    // refused only for not being an object.
    const std::string notJson = writeFile("broken.json", "{\"cellCount\": ");
    const std::string array = writeFile("array.json", "[1, 2]");
    const std::string wrongType = writeFile("wrong.json", R"({"cellCount": "many"})");
    const std::string worksheet = writeFile("sheet.json", R"({"format": "VelmoraDocumentTree", "formatVersion": 1})");
    // The raw string needs a delimiter of its own, here j, because the key \"$(type)\" contains a
    // closing bracket followed by a quote, which would end a plain raw string early.
    const std::string otherObject = writeFile("other.json", R"j({"$(type)": "NumberHouseExercise", "config": {}})j");
    const std::string otherKeys = writeFile("keys.json", R"({"numLevels": 3})");
    // Messages are parts of the expected line, as the path of the temporary folder differs from
    // run to run. The number 4294967296 is 2 to the power of 32, one more than 32 unsigned bits
    // can hold, and so too large for the seed as well as for the signed cell count.
    const struct
    {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-exercise", "NoSuchKind"}, "Unknown exercise kind 'NoSuchKind'"},
        {{"-exercise", "TestKind", "-seed", "x"}, "-seed needs a whole number"},
        {{"-exercise", "TestKind", "-seed", "-3"}, "-seed needs a whole number"},
        {{"-exercise", "TestKind", "-seed", "4294967296"}, "-seed needs a whole number"},
        {{"-exercise", "TestKind", "-config", "/no/such/file.json"}, "could not be opened"},
        {{"-exercise", "TestKind", "-config", notJson}, "is no valid JSON"},
        {{"-exercise", "TestKind", "-config", array}, "holds no JSON object"},
        // A setting of the wrong type or beyond its type is named in the host's words, with the file or option.
        {{"-exercise", "TestKind", "-config", wrongType},
         "wrong.json' does not fit 'TestKind': \"cellCount\" takes a whole number, not \"many\""},
        {{"-exercise", "TestKind", "-cells", "lots"}, "The option -cells of TestKind takes a whole number, not 'lots'"},
        {{"-exercise", "TestKind", "-cells", "2.5"}, "The option -cells of TestKind takes a whole number, not '2.5'"},
        {{"-exercise", "TestKind", "-cells", "true"}, "The option -cells of TestKind takes a whole number, not 'true'"},
        {{"-exercise", "TestKind", "-cells", "4294967296"},
         "The option -cells of TestKind takes a whole number from -2147483648 to 2147483647, not '4294967296'"},
        // A file that sets none of the kind's settings is some other file.
        {{"-exercise", "TestKind", "-config", worksheet},
         "sheet.json' is a worksheet, not a TestKind configuration: it holds none of its settings"},
        {{"-exercise", "TestKind", "-config", otherObject},
         "other.json' is a stored NumberHouseExercise, not a TestKind configuration"},
        {{"-exercise", "TestKind", "-config", otherKeys},
         "keys.json' is JSON of another kind, not a TestKind configuration"},
    };
    for (const auto& c : cases) {
        // The last argument is the offending value in these cases, so it identifies a failing one.
        SCOPED_TRACE(c.arguments.back());
        LogCapture log;
        const JobResult result = run(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.err, HasSubstr(c.message));
        // Exactly one line break means one line of error, with no second message after it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(result.out, "");
    }
}

// Settings the kind refuses are bad input; a generation that fails on settings it accepts is not.
TEST_F(ExerciseJobTest, RefusedSettingsAreBadInputAndAFailedGenerationIsNot)
{
    const std::string file = writeFile("config.json", R"({"cellCount": 0, "maximum": 5})");
    // The option is merged over the file before the kind judges the settings: the message names -2
    // from the option, not the file's 0, next to the maximum of 5 from the file.
    JobResult result = run({"-exercise", "TestKind", "-config", file, "-cells", "-2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "The configuration does not fit 'TestKind': the kind refuses the settings \"cellCount\": -2, "
                          "\"maximum\": 5\n");
    EXPECT_EQ(result.out, "");

    const auto manager = registry->getObject<drillforge::DrillforgeManager>(drillforge::DrillforgeManager::ID);
    // Makes every step of the generator fail. It is set on the registry's manager before the run,
    // so that the job's own generation meets it.
    manager->generator<TestKindDrillforge>()->script = [](int) { return TestKindDrillforge::Step::Fail; };
    LogCapture log;
    // Two cells are acceptable settings, so the failure can come only from generating, and the
    // status is 1 instead of 2.
    result = run({"-exercise", "TestKind", "-cells", "2"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "No TestKind exercise could be generated from this configuration\n");
}

// The host's kinds: the settings a kind refuses, or that throw while they are copied or the exercise
// is made on them, give one line that names them and status 2.
TEST_F(ExerciseJobTest, TheHostsKindsNameTheSettingsTheyCannotUse)
{
    // Replaces the fixture's test kind altogether, so the arguments below are read with the host's
    // options.
    kinds = Host::hostExerciseKinds();
    // This band has no points at all; the triangle after it is the same kind of band with three,
    // and is accepted.
    const std::string bandWithoutPoints = writeFile("band.json", R"j({"rubberBands":[{"$(type)":"GeoboardRubberBand"}]})j");
    const std::string triangle =
        writeFile("triangle.json", R"j({"rubberBands":[{"$(type)":"GeoboardRubberBand","defaultValue":[[0,0],[2,0],[0,2]]}]})j");
    const std::string hugeCount = writeFile("huge.json", R"({"exerciseCount":100000000})");
    const std::string fewTasks = writeFile("few.json", R"({"exerciseCount":3})");
    // The same setting is refused at different stages. As an option, 99 breaks the option's range
    // of 1 to 30; from a file it gets as far as the kind, which refuses it. A file's -1 is stopped
    // earlier, because the setting takes no number below 0.
    const std::string houseOf99 = writeFile("house99.json", R"({"numLevels":99})");
    const std::string houseOfMinusOne = writeFile("house-1.json", R"({"numLevels":-1})");
    const std::string sameColours = writeFile(
        "colours.json", R"({"pointColorStyle":2,"firstCustomColorName":"#FF112233","secondCustomColorName":"#FF112233"})");
    const struct
    {
        std::vector<std::string> arguments;
        int status;
        // A std::string, because one message is put together at run time with the path of its
        // file.
        std::string message;
    } cases[] = {
        // A level count out of the kind's range names the option and the range, negative counts included.
        {{"-exercise", "NumberHouse", "-levels", "99"}, 2,
         "The option -levels of NumberHouse takes a whole number from 1 to 30, not '99'\n"},
        {{"-exercise", "NumberHouse", "-levels", "0", "-scheme", "1"}, 2,
         "The option -levels of NumberHouse takes a whole number from 1 to 30, not '0'\n"},
        {{"-exercise", "NumberPyramid", "-levels", "-3"}, 2,
         "The option -levels of NumberPyramid takes a whole number from 2 to 30, not '-3'\n"},
        {{"-exercise", "NumberPyramid", "-levels", "four"}, 2,
         "The option -levels of NumberPyramid takes a whole number from 2 to 30, not 'four'\n"},
        // What the file sets is judged by the kind.
        {{"-exercise", "NumberHouse", "-config", houseOf99}, 2,
         "The configuration does not fit 'NumberHouse': the kind refuses the settings \"numLevels\": 99\n"},
        {{"-exercise", "Geoboard", "-config", bandWithoutPoints}, 2,
         "The configuration does not fit 'Geoboard': the kind refuses the settings \"rubberBands\"\n"},
        {{"-exercise", "PartialWrittenMethod", "-config", hugeCount}, 2,
         "The configuration does not fit 'PartialWrittenMethod': the settings \"exerciseCount\": 100000000 cannot "
         "be used: "},
        {{"-exercise", "NumberHouse", "-levels", "-1"}, 2,
         "The option -levels of NumberHouse takes a whole number from 1 to 30, not '-1'\n"},
        {{"-exercise", "NumberHouse", "-config", houseOfMinusOne}, 2,
         "The configuration file '" + houseOfMinusOne +
             "' does not fit 'NumberHouse': \"numLevels\" takes a whole number from 0, not -1\n"},
        {{"-exercise", "NumberWheel", "-rings", "-1"}, 2,
         "The configuration does not fit 'NumberWheel': the kind refuses the settings \"numRings\": -1\n"},
        {{"-exercise", "NumberRay", "-space", "4"}, 2,
         "The configuration does not fit 'NumberRay': the kind refuses the settings \"numberSpace\": 4\n"},
        {{"-exercise", "TenTwentyFrame", "-config", sameColours}, 2,
         "The configuration does not fit 'TenTwentyFrame': the kind refuses the settings \"pointColorStyle\": 2, "
         "\"firstCustomColorName\": \"#FF112233\", \"secondCustomColorName\": \"#FF112233\"\n"},
        {{"-exercise", "NumberHouse", "-levels", "30"}, 0, ""},
        {{"-exercise", "Geoboard", "-config", triangle}, 0, ""},
        {{"-exercise", "PartialWrittenMethod", "-config", fewTasks}, 0, ""},
    };
    for (const auto& c : cases) {
        // Prints all the arguments, since several cases share a kind or an option and differ only
        // in the value.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        LogCapture log;
        const JobResult result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        // For accepted settings the empty message is not compared; it is enough that something was
        // printed and no error was written. The case with 30 levels shows that the upper limit
        // itself is allowed.
        if (c.status == 0) {
            EXPECT_EQ(result.err, "");
            EXPECT_NE(result.out, "");
            continue;
        }
        // Most messages end with their line break, so together with the count of one below they
        // fix the whole text. The one for the huge exerciseCount stops before the reason, which is
        // left open.
        EXPECT_THAT(result.err, StartsWith(c.message));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(ExerciseJobTest, TheHostsNumberFiguresPrintTheirFigureAndJson)
{
    for (const Host::ExerciseKind& kind : Host::hostExerciseKinds().all())
        kinds.add(kind);
    const JobResult house = run({"-exercise", "NumberHouse", "-levels", "4", "-scheme", "1", "-seed", "5"});
    ASSERT_EQ(house.status, 0) << house.err;
    // The roof line and four levels, each with its left number to find.
    std::istringstream lines(house.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_THAT(line, HasSubstr("["));
    // The roof has already been taken from the stream, so these four reads are the levels asked
    // for, each hiding its left number and showing the right one.
    for (int level = 0; level < 4; ++level) {
        std::getline(lines, line);
        EXPECT_THAT(line, ::testing::MatchesRegex(" *\\? \\| [0-9]+"));
    }
    EXPECT_THAT(house.out, HasSubstr("\"$(type)\": \"NumberHouseExercise\""));
    // Repeats the whole command to show that the seed settles figure and JSON alike.
    EXPECT_EQ(run({"-exercise", "NumberHouse", "-levels", "4", "-scheme", "1", "-seed", "5"}).out, house.out);

    const JobResult pyramid = run({"-exercise", "NumberPyramid", "-levels", "3", "-scheme", "0", "-seed", "5"});
    ASSERT_EQ(pyramid.status, 0) << pyramid.err;
    std::istringstream rows(pyramid.out);
    // One pattern for each row from the top: one cell, then two, then three. With this scheme only
    // the bottom row shows numbers and the rows above are to be found.
    for (const auto& pattern : {" *\\?", " *\\? +\\?", " *[0-9]+ +[0-9]+ +[0-9]+"}) {
        std::getline(rows, line);
        EXPECT_THAT(line, ::testing::MatchesRegex(pattern));
    }
    EXPECT_THAT(pyramid.out, HasSubstr("\"$(type)\": \"NumberPyramidExercise\""));

    // Beyond the limits nothing is generated: the count is refused.
    const JobResult refused = run({"-exercise", "NumberPyramid", "-levels", "40"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("-levels of NumberPyramid takes a whole number from 2 to 30, not '40'"));
}

} // namespace

// Comparison tasks are cells that hold two numbers: the text shows the relation, or "?" for it.
TEST(ExerciseJobTexts, ComparisonTasksShowTheirRelationOrWhatIsAsked)
{
    exercise::NumberComparisonExercise exercise(std::make_shared<exercise::NumberComparisonExerciseConfig>());
    const auto task = [](int left, int right) {
        auto made = std::make_shared<exercise::SingleNumberComparisonExercise>();
        made->setLeftValue(left);
        made->setRightValue(right);
        return made;
    };
    const auto hidden = task(45, 15);
    // Asking for the right number turns the cell round: the relation is shown and the number
    // hidden, so 45 and 15 print as \"45 > ?\".
    hidden->setRightAsSolution(true);
    const auto empty = task(1, 2);
    // The values 1 and 2 are set first so that the reset has something to clear; the cell then
    // prints as \"_\".
    empty->reset();
    exercise.setComparisonElements({task(3, 25), hidden, task(7, 7), empty});
    // Where no number is asked for, the relation becomes the question, for the equal pair 7 and 7
    // just as for 3 and 25.
    EXPECT_EQ(Host::exerciseText(exercise), "[3 ? 25] [45 > ?] [7 ? 7] _");

    // Without the fixture the test needs a registry and manager of its own.
    const auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(drillforge::DrillforgeManager::ID,
                                  std::make_shared<drillforge::DrillforgeManager>(registry));
    for (const char* kind : {"ArrowImage", "NumberComparison"}) {
        const std::vector<std::string> arguments{"-exercise", kind, "-seed", "5"};
        const Host::CommandLine commandLine = Host::test::commandLineOf(arguments);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(Host::runExerciseJob(registry, Host::hostExerciseKinds(), commandLine, out, err), 0) << err.str();
        // The closing quote is part of the search, so a key named \"config\" would not satisfy it.
        EXPECT_THAT(out.str(), HasSubstr("\"conf\""));
        // Unlike the test kind's check, this one requires the generated exercise to pass
        // validation.
        EXPECT_THAT(out.str(), HasSubstr("\nvalidate: true\n"));
    }
}

namespace {

// A kind's own description follows the cells: the geoboard prints its bands' roles and answers.
TEST_F(ExerciseJobTest, TheGeoboardKindPrintsItsBandsAndAnswers)
{
    kinds = Host::hostExerciseKinds();
    // No seed is given although exact points are expected, so these figures must not depend on
    // chance.
    const JobResult mirror = run({"-exercise", "Geoboard", "-type", "FindMirrorAxis"});
    ASSERT_EQ(mirror.status, 0) << mirror.err;
    // Swapping x and y maps this L shape onto itself, (2, 1) to (1, 2) and (2, 0) to (0, 2), which
    // is why a diagonal is its single axis in the answer.
    EXPECT_THAT(mirror.out, HasSubstr("band 0: shown   (0, 0) (2, 0) (2, 1) (1, 1) (1, 2) (0, 2)"));
    EXPECT_THAT(mirror.out, HasSubstr("axes: DiagonalNWSE=ResultOnly\nright angles: none\nparallels: Never\n"));
    EXPECT_THAT(mirror.out, HasSubstr("\"exerciseType\": \"FindMirrorAxis\""));

    const JobResult rotation = run({"-exercise", "Geoboard", "-type", "RotateShapes"});
    ASSERT_EQ(rotation.status, 0) << rotation.err;
    // These are the points of the L shape above after a quarter turn that takes (x, y) to (4 - y,
    // x): (0, 0) becomes (4, 0) and (2, 1) becomes (3, 2). The order of the points is kept, and
    // the text depends on it.
    EXPECT_THAT(rotation.out, HasSubstr("band 2: to draw (4, 0) (4, 2) (3, 2) (3, 1) (2, 1) (2, 0)"));
}

} // namespace
