// The host's own kinds that draw a figure: the generator-bound number house and pyramid.

#include <Host/ExerciseJob.h>

#include <Drillforge/DrillforgeManager.h>

#include <Core/impl/ObjectRegistry.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <vector>

using namespace JXV;
using ::testing::HasSubstr;

namespace {

// What one job leaves behind: its status and the two streams as text, kept after the registry and
// the streams are gone.
struct JobResult
{
    int status;
    std::string out;
    std::string err;
};

// Runs one exercise job in process, on a new registry that holds just the exercise manager. Two
// calls share no registry, so equal output for equal arguments comes from the seed and not from
// leftover objects.
JobResult runJob(const std::vector<std::string>& arguments)
{
    const auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(drillforge::DrillforgeManager::ID,
                                  std::make_shared<drillforge::DrillforgeManager>(registry));
    // Finds an argument by its exact text anywhere in the list. The lambdas refer to locals of
    // this function, so the command line built from them must not be kept beyond the call.
    const auto position = [&](const std::string& name) { return std::find(arguments.begin(), arguments.end(), name); };
    const Host::CommandLine commandLine{
        [&](const std::string& name) { return position(name) != arguments.end(); },
        [&](const std::string& name) -> std::optional<std::string> {
            const auto it = position(name);
            // An option that is absent or stands last has no value; otherwise the next argument is
            // taken whatever it looks like, so "-levels", "4" gives "4".
            if (it == arguments.end() || it + 1 == arguments.end())
                return std::nullopt;
            return *(it + 1);
        }};
    std::ostringstream out;
    std::ostringstream err;
    const int status = Host::runExerciseJob(registry, Host::hostExerciseKinds(), commandLine, out, err);
    // The manager was made with the very registry that holds it, so the registered objects are
    // released explicitly once the job is done.
    registry->releaseRegisteredObjects();
    return {status, out.str(), err.str()};
}

TEST(NumberFigureJobTests, HousesAndPyramidsPrintTheirFigureAndJson)
{
    const JobResult house = runJob({"-exercise", "NumberHouse", "-levels", "4", "-scheme", "1", "-seed", "5"});
    ASSERT_EQ(house.status, 0) << house.err;
    // The roof line and four levels, each with its left number to find.
    std::istringstream lines(house.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_THAT(line, HasSubstr("["));
    for (int level = 0; level < 4; ++level) {
        std::getline(lines, line);
        // MatchesRegex must match the whole line, so a level is a question mark, a bar and one
        // number, with nothing after it.
        EXPECT_THAT(line, ::testing::MatchesRegex(" *\\? \\| [0-9]+"));
    }
    EXPECT_THAT(house.out, HasSubstr("\"$(type)\": \"NumberHouseExercise\""));
    // The same seed must print the same text, figure and JSON alike.
    EXPECT_EQ(runJob({"-exercise", "NumberHouse", "-levels", "4", "-scheme", "1", "-seed", "5"}).out, house.out);

    const JobResult pyramid = runJob({"-exercise", "NumberPyramid", "-levels", "3", "-scheme", "0", "-seed", "5"});
    ASSERT_EQ(pyramid.status, 0) << pyramid.err;
    std::istringstream rows(pyramid.out);
    // With scheme 0 the pyramid is printed from the top: one and then two unknowns, above a bottom
    // row of three given numbers.
    for (const auto& pattern : {" *\\?", " *\\? +\\?", " *[0-9]+ +[0-9]+ +[0-9]+"}) {
        std::getline(rows, line);
        EXPECT_THAT(line, ::testing::MatchesRegex(pattern));
    }
    EXPECT_THAT(pyramid.out, HasSubstr("\"$(type)\": \"NumberPyramidExercise\""));

    // Beyond the limits nothing is generated.
    const JobResult refused = runJob({"-exercise", "NumberPyramid", "-levels", "40"});
    EXPECT_EQ(refused.status, 1);
}

} // namespace
