/*
 * Checks how UserContentMigrator runs two migration steps in order, using fakes for the steps, a
 * stub checker and a private object registry. A test fills the registry through makeDriver, which
 * builds the driver and begins recording its state changes, then sets the fakes' outcomes or
 * figures where needed and calls start() or a query. Results are read from the driver's state, the
 * recorded changes, the captured log, the event history and the fakes' start counters. Loops over
 * several cases swap in a new registry before each makeDriver call, so that no step of an earlier
 * case can be found.
 */
#include "MigrationTestSupport.h"

#include <Trovia/UserContentMigrationEvents.h>
#include <Trovia/UserContentMigrator.h>

#include <Core/LogCapture.h>
#include <Core/Signals/SignalBlocker.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

#include <limits>

namespace JXV::content::al::test {
namespace {

using State = IUserContentMigrator::State;
using Outcome = FakeStep::Outcome;

class MigrationDriver : public ::testing::Test
{
protected:
    // Registers the steps (an empty one is left out) and builds the driver over them.
    std::shared_ptr<UserContentMigrator> makeDriver(std::optional<State> first, std::optional<State> second)
    {
        // Registration has to come before the driver is built, because its constructor already
        // looks up the first step, and the second as well when the first is NotNecessary or
        // Finished. Leaving a step out does not reset its field, which may still point to the fake
        // of an earlier call.
        if (first) {
            step2021 = std::make_shared<FakeStep>(2021, *first);
            registry->addRegisteredObject(UserContentMigrator::STEP_2021_ID, step2021);
        }
        if (second) {
            step2023 = std::make_shared<FakeStep>(2023, *second);
            registry->addRegisteredObject(UserContentMigrator::STEP_2023_ID, step2023);
        }
        auto driver = std::make_shared<UserContentMigrator>(std::make_shared<StubChecker>(), registry);
        // Connecting after construction means that states holds later changes only; the initial
        // state has to be read from state(). Assigning stateLink also drops the link to the
        // previous driver.
        states.clear();
        stateLink = driver->connectStateChanged([this](State state) { states.push_back(state); });
        return driver;
    }
    std::vector<std::string> infos() const
    {
        std::vector<std::string> result;
        // Cuts each line after its first "] ", so that tests compare the bare message without its
        // prefix.
        for (const auto& line : log.texts(LogStream::Level::Info))
            result.push_back(line.substr(line.find("] ") + 2));
        return result;
    }

    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    // Shared with the registry, so a test can set outcomes and read counters on the very object
    // the driver runs.
    std::shared_ptr<FakeStep> step2021;
    std::shared_ptr<FakeStep> step2023;
    std::vector<State> states;
    // Declared after states and therefore destroyed before it, which ends the connection while the
    // vector its callback writes to still exists.
    nod::scoped_connection stateLink;
    LogCapture log;
};

// The first step's state is the driver's own unless it is NotNecessary or Finished; only then does
// the second step's state count. So Finished with Aborted gives Aborted, while Necessary gives
// Necessary with no second step registered at all.
TEST_F(MigrationDriver, InitialStateFollowsTheFirstStepThenTheSecond)
{
    const struct
    {
        State first;
        std::optional<State> second; // empty: not registered, so it must not be fetched
        State expected;
    } rows[] = {
        {State::NotNecessary, State::NotNecessary, State::NotNecessary},
        {State::NotNecessary, State::Necessary, State::Necessary},
        {State::Finished, State::Aborted, State::Aborted},
        {State::Finished, State::Finished, State::Finished},
        {State::Finished, State::Undefined, State::Undefined},
        {State::Necessary, std::nullopt, State::Necessary},
        {State::Aborted, std::nullopt, State::Aborted},
        {State::Running, std::nullopt, State::Running},
        {State::Undefined, std::nullopt, State::Undefined},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.first) + " / " + (row.second ? std::to_string(*row.second) : "-"));
        // With the old registry, a second step from an earlier row would still be registered, and
        // the rows with an empty second could not show that it is left unfetched.
        registry = std::make_shared<ObjectRegistry>();
        const auto driver = makeDriver(row.first, row.second);
        EXPECT_EQ(driver->state(), row.expected);
        // The driver's events carry this 0, which tells them apart from those of the steps with
        // 2021 and 2023.
        EXPECT_EQ(driver->migratorID(), 0);
        EXPECT_EQ(driver->migrator2021(), step2021);
    }
    // A step missing from the registry makes the lookup throw out of the constructor.
    registry = std::make_shared<ObjectRegistry>();
    EXPECT_THROW(makeDriver(State::Finished, std::nullopt), BaseException);
}

TEST_F(MigrationDriver, NothingToDoOnlyLogsTheStart)
{
    for (const State state : {State::NotNecessary, State::Finished}) {
        registry = std::make_shared<ObjectRegistry>();
        const auto driver = makeDriver(State::NotNecessary, state);
        // The capture runs from the creation of the fixture, so clearing here leaves just the
        // lines that start() writes.
        log.clear();
        EXPECT_NO_THROW(driver->start());
        EXPECT_EQ(driver->state(), state);
        EXPECT_EQ(step2021->starts + step2023->starts, 0);
        EXPECT_EQ(infos(), std::vector<std::string>{"User Content Migration started"});
        EXPECT_TRUE(log.warnings().empty());
        EXPECT_TRUE(states.empty());
    }
}

TEST_F(MigrationDriver, AFinishedFirstStepIsSkipped)
{
    const auto driver = makeDriver(State::Finished, State::Necessary);
    ASSERT_EQ(driver->state(), State::Necessary);
    driver->start();
    EXPECT_EQ(step2021->starts, 0);
    EXPECT_EQ(step2023->starts, 1);
    EXPECT_EQ(driver->state(), State::Finished);
    // One Running and Finished pair, from the second step alone; a run through both steps gives
    // two pairs.
    EXPECT_EQ(states, (std::vector<State>{State::Running, State::Finished}));
    // The first step's Finished event came before it was fetched and stays its own.
    EXPECT_EQ(eventLines(*driver->eventHistory()),
              (std::vector<std::string>{"StartedUserContentMigrationEventDesc 0", "StartedUserContentMigrationEventDesc 2023",
                                        "FinishedUserContentMigrationEventDesc 2023",
                                        "FinishedUserContentMigrationEventDesc 0"}));
}

TEST_F(MigrationDriver, AnAbortedFirstStepStopsTheRunAndRunsAgainFromTheStart)
{
    const auto driver = makeDriver(State::Necessary, State::Necessary);
    step2021->outcome = Outcome::Abort;
    log.clear();
    driver->start();
    EXPECT_EQ(driver->state(), State::Aborted);
    EXPECT_EQ(step2023->starts, 0);
    // The step caught its own failure: nothing escaped to be logged as an abort.
    EXPECT_EQ(infos(), std::vector<std::string>{"User Content Migration started"});
    EXPECT_EQ(states, (std::vector<State>{State::Running, State::Aborted}));

    step2021->outcome = Outcome::Finish;
    states.clear();
    driver->start();
    // The counters span both runs: step 1 ran in each, while step 2's single start belongs to the
    // second.
    EXPECT_EQ(step2021->starts, 2);
    EXPECT_EQ(step2023->starts, 1);
    EXPECT_EQ(driver->state(), State::Finished);
    // Finished also shows up midway, when step 1 has ended and step 2 has not begun, so a listener
    // cannot take the first Finished for the end of the run.
    EXPECT_EQ(states, (std::vector<State>{State::Running, State::Finished, State::Running, State::Finished}));

    // Finished: a further start does nothing and throws nothing.
    states.clear();
    EXPECT_NO_THROW(driver->start());
    EXPECT_EQ(step2021->starts, 2);
    EXPECT_TRUE(states.empty());
}

// start() keeps a step's exception to itself and logs which step it came from, whereas a step that
// ends as Aborted by itself adds no line. The resulting state depends on the step: a throw in step
// 1 gives Aborted, a throw in step 2 leaves Running.
TEST_F(MigrationDriver, AnExceptionEscapingAStepIsLoggedAsItsAbort)
{
    const struct
    {
        Outcome first;
        Outcome second;
        State expected;
        std::vector<std::string> infos;
    } rows[] = {
        {Outcome::Throw, Outcome::Finish, State::Aborted,
         {"User Content Migration started", "User Content Migration step 1 aborted"}},
        {Outcome::Finish, Outcome::Throw, State::Running,
         {"User Content Migration started", "User Content Migration step 2 aborted"}},
        {Outcome::Finish, Outcome::Abort, State::Aborted, {"User Content Migration started"}},
        {Outcome::Finish, Outcome::NotNecessary, State::NotNecessary, {"User Content Migration started"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.first) * 10 + int(row.second));
        registry = std::make_shared<ObjectRegistry>();
        const auto driver = makeDriver(State::Necessary, State::Necessary);
        step2021->outcome = row.first;
        step2023->outcome = row.second;
        log.clear();
        EXPECT_NO_THROW(driver->start());
        // After step 2 the driver takes the step's state, whatever it is.
        EXPECT_EQ(driver->state(), row.expected);
        EXPECT_EQ(infos(), row.infos);
    }
}

// Unlike an exception from a step, a refused start does leave start(), after one warning has been
// logged, and it changes neither the state nor the step.
TEST_F(MigrationDriver, StartingInAStateThatCannotStartThrows)
{
    for (const State state : {State::Undefined, State::Running}) {
        registry = std::make_shared<ObjectRegistry>();
        const auto driver = makeDriver(state, std::nullopt);
        log.clear();
        try {
            driver->start();
            ADD_FAILURE() << "no exception";
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.what(), "Unable to start migration");
        }
        EXPECT_EQ(driver->state(), state);
        EXPECT_EQ(step2021->starts, 0);
        // Stops the test here if the warning is missing, since the next checks index the first
        // element.
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find("[start] Exception thrown! Unable to start migration"), std::string::npos);
        // With position 0, rfind can match only at the very start, so this is a prefix test.
        // Ending the text at the bracket leaves the source line number free to change.
        EXPECT_EQ(log.warnings()[0].rfind("Libraries/Trovia/impl/UserContentMigrator.cpp(", 0), 0u);
    }

    // A second step that cannot start: the first step's outcome stays.
    for (const State second : {State::Undefined, State::Running}) {
        // The constructor accepts this pair because a Necessary first step settles the state. The
        // refusal comes inside start(), once step 1 has already run, and its message names step 2.
        registry = std::make_shared<ObjectRegistry>();
        const auto driver = makeDriver(State::Necessary, second);
        try {
            driver->start();
            ADD_FAILURE() << "no exception";
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.what(), "Unable to start migration step 2");
        }
        EXPECT_EQ(step2021->starts, 1);
        EXPECT_EQ(step2023->starts, 0);
        EXPECT_EQ(driver->state(), State::Finished);
    }
}

// Both steps count before any run has begun, even though the first is still Necessary.
TEST_F(MigrationDriver, SpaceFiguresComeFromTheSteps)
{
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    constexpr std::uint64_t margin = 2147483648ULL;
    using Figure = std::optional<std::uint64_t>;
    // In the first row the required 10 and 20 add up to 30, and the demanded figure is 30 +
    // 2147483648 = 2147483678; the available 100 and 200 are not added but give 100. An empty
    // figure is left out of the result, and only when both steps have none is the result empty. In
    // the last row, most - 5 + 10 would wrap round to 4, so the sum is held at most, and adding
    // the margin keeps it there.
    const struct
    {
        Figure available2021, required2021, available2023, required2023;
        Figure available, required, demanded;
    } rows[] = {
        {100, 10, 200, 20, 100, 30, 30 + margin},
        {std::nullopt, std::nullopt, 200, 20, 200, 20, 20 + margin},
        {100, 10, std::nullopt, std::nullopt, 100, 10, 10 + margin},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        // A sum past the 64-bit range can never be free.
        {5, most - 5, 5, 10, 5, most, most},
    };
    for (const auto& row : rows) {
        registry = std::make_shared<ObjectRegistry>();
        const auto driver = makeDriver(State::Necessary, State::Necessary);
        step2021->available = row.available2021;
        step2021->required = row.required2021;
        step2023->available = row.available2023;
        step2023->required = row.required2023;
        EXPECT_EQ(driver->availableSpaceInBytes(), row.available);
        EXPECT_EQ(driver->requiredSpaceInBytes(), row.required);
        EXPECT_EQ(driver->demandedSpaceInBytes(), row.demanded);
    }
}

TEST_F(MigrationDriver, ProgressIsForwardedUnlessTheDriversSignalIsBlocked)
{
    using Tuple = std::tuple<QString, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t>;
    const auto driver = makeDriver(State::Necessary, State::Necessary);
    std::vector<Tuple> seen;
    // Declared after seen, so the connection ends before the vector that the callback refers to is
    // destroyed.
    const nod::scoped_connection link = driver->progressSignal()->connect(
        [&seen](QString title, std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d, std::uint64_t e,
                std::uint64_t f) { seen.emplace_back(title, a, b, c, d, e, f); });
    {
        const auto blocker = Signals::SignalBlocker::create(*driver->progressSignal());
        // Aborting keeps the driver startable for the unblocked run below; after a Finished run
        // another start() would do nothing and no progress could be seen.
        step2021->outcome = Outcome::Abort;
        driver->start();
    }
    EXPECT_TRUE(seen.empty());
    step2021->outcome = Outcome::Finish;
    driver->start();
    // One identical tuple from each step. The blocked run adds none, so its progress is dropped
    // and not held back for later.
    EXPECT_EQ(seen, (std::vector<Tuple>(2, Tuple{"Copy content", 2, 2, 1, 1, 1, 1})));
    // Once a run is over the steps' progress no longer reaches the driver.
    step2023->progressSignal()->emit("late", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(seen.size(), 2u);
}

// Events are passed on from construction, without a start(), because the driver links to a
// Necessary first step as soon as it has fetched it.
TEST_F(MigrationDriver, LaterEventsOfAStepAreCopiedWithItsIdUntilTheDriverGoes)
{
    auto driver = makeDriver(State::Necessary, State::Necessary);
    // Counting first keeps the check independent of what the driver's history already holds.
    const auto before = driver->eventHistory()->events().size();
    step2021->eventHistory()->addEvent(std::make_shared<CleanedUpObsoleteContentEventDesc>(2021));
    const auto events = driver->eventHistory()->events();
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back(), step2021->eventHistory()->events().back());

    driver.reset();
    // The links went with the driver: nothing dangles.
    step2021->eventHistory()->addEvent(std::make_shared<CleanedUpObsoleteContentEventDesc>(2021));
    // The step outlives the driver through the fixture, and its own history holds exactly the two
    // events added here.
    EXPECT_EQ(step2021->eventHistory()->events().size(), 2u);
}

} // namespace
} // namespace JXV::content::al::test
