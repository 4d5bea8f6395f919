/*
 * Exercises the clock generator from single rules up to whole clocks: minutes drawn and refused,
 * marks of each scheme, correction of one-label configurations, adjusting an existing clock, and
 * documents with damaged content. Most tests walk a table of cases and name the current one with
 * SCOPED_TRACE, so a failure shows its case. Where a set of possible results is compared, the draw
 * is repeated until each result is practically certain to appear. An exercise with no cells stands
 * for a failed generate, while a failed adjustment is a null pointer.
 */
#include "ClockTestSupport.h"
#include "HostileDocuments.h"

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/TenTwentyFrame/TenTwentyFrameDrillforge.h>

#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/CpuTime.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::TimeDrillforge;
using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::savedJson;
using generator::test::SeededEngine;
using generator::test::thrownMessage;
using generator::test::checkHostileDocuments;
using generator::test::HostileDocument;
using serialization::Json;

// Takes plain integers so that the cases can also set numbers outside the tables; the enums have a
// fixed underlying type, which makes those casts well defined.
Config configOf(int scheme, bool twoLabels, int restriction)
{
    Config config;
    config.setVisibilityScheme(static_cast<Scheme>(scheme));
    config.setShowTwoTimeLabels(twoLabels);
    config.setTimeValueRestrictions(static_cast<Restriction>(restriction));
    return config;
}

TEST(TimeDrillforgeTests, MinutesFollowTheRestriction)
{
    struct Case
    {
        int restriction;
        std::set<int> minutes;       // every minute the generator may draw
        std::vector<int> refused;    // minutes the value check refuses
    };
    std::set<int> anyMinute;
    for (int m = 0; m < 60; ++m)
        anyMinute.insert(m);
    std::set<int> fives;
    for (int m = 0; m < 60; m += 5)
        fives.insert(m);
    // The last two restrictions lie outside the table: they draw minute 0 alone, yet the value
    // check accepts every minute for them, hence the empty refused lists.
    const std::vector<Case> cases{
        {0, anyMinute, {}},
        {1, {0}, {30, 15, 1}},
        {2, {0, 30}, {15, 45, 1}},
        {3, {0, 15, 30, 45}, {5, 20, 59}},
        {4, fives, {1, 29, 58}},
        {9, {0}, {}},
        {-1, {0}, {}},
    };
    const TimeDrillforge generator;
    const SeededEngine engine(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restriction);
        const Config config = configOf(1, false, c.restriction);
        std::set<int> seen;
        // The widest case has 60 minutes, so each is expected ten times in 600 runs. One given
        // minute stays out with a chance of (59/60)^600, about 0.00004, and some minute of the 60
        // with about 0.0025.
        for (int run = 0; run < 600; ++run) {
            const auto clock = generator.generate(config);
            ASSERT_EQ(clock->getElementCount(), 6u);
            seen.insert(clock->time().minute);
            EXPECT_TRUE(generator.validateValues(*clock));
        }
        // Set equality works both ways: no minute outside the restriction was drawn, and none it
        // allows was left out.
        EXPECT_EQ(seen, c.minutes);
        auto clock = clockOf(1, false, c.restriction);
        for (const int minute : c.refused) {
            // Hour 12 is valid and gives the label hours 12 and 0, both in range, so a refusal
            // here can come from the minute alone.
            clock->setTime({12, minute});
            EXPECT_FALSE(generator.validateValues(*clock)) << minute;
        }
        // 59 is no multiple of 5, 15 or 30, so it passes just where the restriction limits
        // nothing, which are the cases with an empty refused list.
        clock->setTime({12, 59});
        EXPECT_EQ(generator.validateValues(*clock), c.refused.empty());
    }
}

TEST(TimeDrillforgeTests, ValueCheckRefusesTimesOutsideTheDay)
{
    const TimeDrillforge generator;
    // The default restriction accepts any minute, so the range checks decide. setTime stores 24 or
    // -1 without complaint; the refusal has to come from validateValues.
    const std::vector<std::pair<TimeValue, bool>> times{
        {{0, 0}, true},   {{23, 59}, true}, {{12, 0}, true},   {{24, 0}, false}, {{-1, 0}, false},
        {{13, 60}, false}, {{5, -1}, false}};
    for (const auto& [time, valid] : times) {
        auto clock = clockOf();
        clock->setTime(time);
        EXPECT_EQ(generator.validateValues(*clock), valid) << time.hour << ":" << time.minute;
    }
    // One label with a two-label scheme is refused.
    auto inconsistent = clockOf(2, false);
    // 10:10 is a valid time with valid labels, which leaves the configuration as the sole reason
    // to refuse.
    inconsistent->setTime({10, 10});
    EXPECT_FALSE(generator.validateValues(*inconsistent));
    // Labels read from a document are checked as stored.
    auto relabelled = clockOf();
    relabelled->setTime({15, 0});
    // At 15:00 the first label sits in cells 4 and 5 and holds 3. Writing 13 there breaks its
    // range of 1 to 12 while the time in cells 2 and 3 stays valid, so the check must look at the
    // stored label.
    std::dynamic_pointer_cast<Element<int>>(relabelled->element(4))->setValue(13);
    EXPECT_FALSE(generator.validateValues(*relabelled));
}

TEST(TimeDrillforgeTests, SchemesMarkThePartsToFind)
{
    struct Case
    {
        int scheme;
        bool twoLabels;
        std::set<std::string> marks; // the possible marks of the six cells
        bool valid;
    };
    // The marks read in cell order: hands, time, other reading. At 15:20 the time is the second
    // label, so "ssggss" means the hands and the first label are to be found, and "ssssgg" the
    // hands and the second.
    const std::vector<Case> cases{
        {0, false, {"ssgggg"}, true},
        {0, true, {"ssssgg", "ssggss"}, true},
        {1, false, {"ggssss"}, true},
        {1, true, {"ggssss"}, true},
        {2, true, {"ssgggg"}, true},
        {3, true, {"ggssgg", "ggggss"}, true},
        {5, true, {"gggggg"}, false},
        {-2, true, {"gggggg"}, false},
    };
    const TimeDrillforge generator;
    const SeededEngine engine(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scheme) + (c.twoLabels ? " two labels" : " one label"));
        std::set<std::string> seen;
        for (int run = 0; run < 60; ++run) {
            // Each run needs a fresh clock, since a scheme outside the table changes no marks and
            // would show those of an earlier run. The time is set before the marks because the
            // label positions depend on the hour.
            auto clock = clockOf(c.scheme, c.twoLabels, 0);
            clock->setTime({15, 20});
            generator.computeVisibility(*clock);
            seen.insert(marksOf(*clock));
            EXPECT_EQ(generator.validateVisibility(*clock), c.valid);
            // A clock with nothing to find is no success: generate then makes none.
            const auto made = generator.generate(configOf(c.scheme, c.twoLabels, 0));
            EXPECT_EQ(made->getElementCount(), c.valid ? 6u : 0u);
            if (c.valid) {
                // The generated clock has an hour of its own, so its first label may be either int
                // pair. The expected sets hold both variants wherever one label is chosen, which
                // keeps the membership test right for any hour.
                EXPECT_EQ(c.marks.count(marksOf(*made)), 1u);
                EXPECT_TRUE(generator.validate(*made));
            }
        }
        // Both variants of a chosen label must turn up; with even chances, 60 runs miss one of
        // them with a probability of 2^-59.
        EXPECT_EQ(seen, c.marks);
    }

    // Scheme 0 with one label at 15:20: hands to draw, the time given.
    auto clock = clockOf(0, false);
    clock->setTime({15, 20});
    generator.computeVisibility(*clock);
    EXPECT_TRUE(clock->isSolutionWatchHands());
    EXPECT_FALSE(clock->isSolutionTime());
}

TEST(TimeDrillforgeTests, OneLabelWithATwoLabelSchemeIsCorrected)
{
    const TimeDrillforge generator;
    // A scheme outside the table is refused but left as it is: it marks nothing, so it makes no clock.
    const std::vector<std::tuple<int, bool, bool, bool>> cases{
        // scheme, two labels, valid, corrected
        {0, false, true, false},  {1, false, true, false},  {2, false, false, true}, {3, false, false, true},
        {-1, false, false, true}, {7, false, false, true},  {2, true, true, false},   {3, true, true, false},
        {4, true, false, false},  {7, true, false, false},  {-1, true, false, false}};
    for (const auto& [scheme, twoLabels, valid, corrected] : cases) {
        SCOPED_TRACE(std::to_string(scheme) + " " + std::to_string(twoLabels));
        // The table pairs the same numbers with one and two labels: -1 and 7 are corrected to 1
        // with one label, but with two labels they are refused and stay as they are.
        const Config config = configOf(scheme, twoLabels, 0);
        EXPECT_EQ(generator.validateConfiguration(config), valid);
        Config repaired(config);
        EXPECT_EQ(generator.ensureValidConfiguration(repaired), corrected);
        EXPECT_EQ(static_cast<int>(repaired.visibilityScheme()), corrected ? 1 : scheme);
        // generate works from an uncorrected configuration and repairs it itself, so a refused but
        // correctable one still gives six cells.
        EXPECT_EQ(generator.generate(config)->getElementCount(), valid || corrected ? 6u : 0u);
    }

    // execute corrects the exercise's own configuration: both labels to find, hands given.
    auto clock = clockOf(3, false);
    // This pointer is taken before execute, so the changed scheme seen through it shows that the
    // object itself was corrected and not replaced by another.
    const auto shared = clock->actualConfig();
    EXPECT_TRUE(generator.execute(clock));
    EXPECT_EQ(shared->visibilityScheme(), Scheme::ReadClock);
    EXPECT_EQ(marksOf(*clock), "ggssss");
    EXPECT_TRUE(generator.validate(*clock));
}

TEST(TimeDrillforgeTests, AdjustedClocksKeepWhatTheChangeAllows)
{
    const TimeDrillforge generator;
    const SeededEngine engine(4);
    // Scheme 3 hides exactly one label and the restriction allows minutes 0 and 30, so the cases
    // below can change either setting and still tell kept marks from new ones.
    Config base = configOf(3, true, 2);
    const auto current = generator.generate(base);
    ASSERT_EQ(current->getElementCount(), 6u);
    const TimeValue time = current->time();
    const std::string marks = marksOf(*current);

    struct Case
    {
        const char* what;
        std::function<void(Config&)> change;
        // False means the value is not compared, not that it must differ: a newly drawn time may
        // happen to equal the old one.
        bool sameTime;
        bool sameMarks;
    };
    const std::vector<Case> cases{
        {"nothing", [](Config&) {}, true, true},
        {"only the variant count", [](Config& c) { c.setVariantCountForZapt(6); }, true, true},
        {"the restriction", [](Config& c) { c.setTimeValueRestrictions(Restriction::FiveMinutes); }, false, true},
        {"the scheme", [](Config& c) { c.setVisibilityScheme(Scheme::DrawHandsFromLabels); }, true, false},
        {"one label, corrected to reading the clock",
         [](Config& c) { c.setShowTwoTimeLabels(false); }, true, false},
        {"scheme and restriction", [](Config& c) {
             c.setVisibilityScheme(Scheme::ReadClock);
             c.setTimeValueRestrictions(Restriction::FullHours);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Config wanted(base);
        c.change(wanted);
        // The snapshot proves that adjusting works on a clone and leaves the given exercise
        // untouched.
        const Json before = savedJson(*current);
        const auto adjusted = generator.generateAdjustedExercise(wanted, *current);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_EQ(savedJson(*current), before);
        // The adjusted clock carries the corrected settings. For the one-label case scheme 3 turns
        // into ReadClock, so a comparison with the wanted configuration would fail.
        Config corrected(wanted);
        generator.ensureValidConfiguration(corrected);
        EXPECT_TRUE(*adjusted->actualConfig() == corrected);
        EXPECT_EQ(adjusted->actualConfig()->effectiveVariantCountForZapt(), wanted.effectiveVariantCountForZapt());
        if (c.sameTime) {
            EXPECT_EQ(adjusted->time(), time);
        }
        if (c.sameMarks) {
            EXPECT_EQ(marksOf(*adjusted), marks);
        }
        if (c.sameTime && c.sameMarks) {
            // This includes the case where only the variant count differs, so isEqual has to hold
            // although the two configurations carry different counts.
            EXPECT_TRUE(adjusted->isEqual(*current));
        }
        EXPECT_TRUE(generator.validate(*adjusted));
    }

    // A new restriction keeps the marks; marks of a scheme outside the table leave nothing to find.
    Config unmarked = configOf(5, true, 1);
    auto stored = current->clone();
    *stored->actualConfig() = unmarked;
    stored->markAsSolutionWatchHands(false);
    stored->markAsSolutionFirstLabel(false);
    stored->markAsSolutionSecondLabel(false);
    // Scheme 5 with two labels is not corrected, so validateConfiguration already refuses the new
    // configuration before the stored marks are looked at.
    EXPECT_EQ(generator.generateAdjustedExercise(configOf(5, true, 4), *stored), nullptr);
    // Only the labels change, to a scheme outside the table: the old marks are not kept for it.
    for (const int scheme : {4, -1}) {
        SCOPED_TRACE(scheme);
        // With one label the scheme is corrected to ReadClock, which gives a full clock to start
        // from. With two labels the same number is not corrected, and the adjustment has to end in
        // null.
        const auto oneLabel = generator.generate(configOf(scheme, false, 1));
        ASSERT_EQ(oneLabel->getElementCount(), 6u);
        EXPECT_EQ(generator.generateAdjustedExercise(configOf(scheme, true, 1), *oneLabel), nullptr);
    }

    // What cannot be read gives no exercise.
    TimeExercise bare;
    // The clock has no configuration, so reading the old settings throws inside the adjustment,
    // which is caught and becomes null.
    EXPECT_EQ(generator.generateAdjustedExercise(base, bare), nullptr);
    auto shortened = current->clone();
    shortened->shrinkToElementSize(5);
    // The restriction is still 2 and only the scheme changes, so the adjustment takes the path
    // through clone. Cloning asks for cell 5, which is gone, and the exception thrown there
    // becomes null. A changed restriction as well would have led to a new clock without touching
    // the cells.
    EXPECT_EQ(generator.generateAdjustedExercise(configOf(1, true, 2), *shortened), nullptr);
}

// Every setting the teacher can combine, seeded: each clock keeps the rules of its configuration,
// and the hours follow the night and day shares.
TEST(TimePropertyTests, GeneratedClocksKeepEveryRule)
{
    const TimeDrillforge generator;
    const SeededEngine engine(2026);
    // Here 9, like 5 among the schemes, lies outside its table: the restriction then draws minute
    // 0, and the scheme makes a clock only when one label lets it be corrected.
    const std::array<int, 6> restrictions{0, 1, 2, 3, 4, 9};
    const std::array<int, 5> schemes{0, 1, 2, 3, 5};
    // Nine of the ten scheme and label pairs make clocks, all but scheme 5 with two labels. With 6
    // restrictions that is 6 * 9 * 190 = 10260 clocks, just above the 10000 demanded at the end;
    // removing a case or lowering the repeats breaks that bound.
    constexpr int kRepeats = 190;
    std::array<int, 24> hours{};
    int generated = 0;
    for (const int restriction : restrictions)
        for (const int scheme : schemes)
            for (const bool twoLabels : {false, true}) {
                const Config config = configOf(scheme, twoLabels, restriction);
                Config corrected(config);
                generator.ensureValidConfiguration(corrected);
                // The expected marks follow the corrected scheme: 2, 3 and 5 with one label are
                // checked as ReadClock.
                const int effective = static_cast<int>(corrected.visibilityScheme());
                for (int repeat = 0; repeat < kRepeats; ++repeat) {
                    const auto clock = generator.generate(config);
                    // A scheme outside the table marks nothing to find: no clock is made.
                    if (effective > 3) {
                        ASSERT_EQ(clock->getElementCount(), 0u);
                        continue;
                    }
                    ++generated;
                    ASSERT_EQ(clock->getElementCount(), 6u);
                    const TimeValue time = clock->time();
                    ASSERT_TRUE(time.hour >= 0 && time.hour <= 23);
                    ++hours[static_cast<std::size_t>(time.hour)];
                    switch (restriction) {
                    case 0: ASSERT_TRUE(time.minute >= 0 && time.minute <= 59); break;
                    case 1: ASSERT_EQ(time.minute, 0); break;
                    case 2: ASSERT_TRUE(time.minute == 0 || time.minute == 30); break;
                    case 3: ASSERT_TRUE(time.minute % 15 == 0 && time.minute >= 0 && time.minute < 60); break;
                    case 4: ASSERT_TRUE(time.minute % 5 == 0 && time.minute >= 0 && time.minute < 60); break;
                    default: ASSERT_EQ(time.minute, 0); break;
                    }
                    // The six cells as setTime sets them.
                    ASSERT_EQ(std::dynamic_pointer_cast<const Element<int>>(clock->element(4))->value(),
                              TimeExercise::otherHour(time.hour));
                    ASSERT_EQ(std::dynamic_pointer_cast<const Element<int>>(clock->element(5))->value(), time.minute);
                    // Exact float comparison is right here, since the cells were filled by the
                    // same functions from the same whole numbers.
                    ASSERT_EQ(clock->hourHandAngle(), TimeExercise::hourHandAngleOf(time));
                    ASSERT_EQ(clock->minuteHandAngle(), TimeExercise::minuteHandAngleOf(time));
                    const int firstHour = clock->firstTimeLabel().hour;
                    const int secondHour = clock->secondTimeLabel().hour;
                    ASSERT_TRUE(firstHour >= 1 && firstHour <= 12);
                    ASSERT_TRUE(secondHour == 0 || (secondHour >= 13 && secondHour <= 23));
                    ASSERT_TRUE(generator.validateValues(*clock));

                    // Pairs are whole (the queries throw otherwise) and marked as the scheme says.
                    const bool hands = clock->isSolutionWatchHands();
                    const bool first = clock->isSolutionFirstLabel();
                    const bool second = clock->isSolutionSecondLabel();
                    switch (effective) {
                    case 0:
                        ASSERT_TRUE(hands);
                        if (twoLabels) {
                            ASSERT_NE(first, second);
                        } else {
                            ASSERT_FALSE(clock->isSolutionTime());
                        }
                        break;
                    case 1: ASSERT_TRUE(!hands && first && second); break;
                    case 2: ASSERT_TRUE(hands && !first && !second); break;
                    default: ASSERT_TRUE(!hands && first != second); break;
                    }
                    // One part shown, one to find.
                    ASSERT_TRUE(hands || first || second);
                    ASSERT_FALSE(hands && first && second);
                    ASSERT_TRUE(generator.validate(*clock));
                }
            }
    EXPECT_GE(generated, 10000);

    // Night hours 1/35 each, day hours 4/85 each: a loose chi-square bound over 23 degrees of freedom.
    double chiSquare = 0.0;
    for (int hour = 0; hour < 24; ++hour) {
        const bool night = hour == 23 || hour <= 5;
        // Seven night hours and seventeen day hours share everything: 7/35 + 68/85 = 1. With 10260
        // clocks about 293 are expected for each night hour and 483 for each day hour, enough for
        // the chi-square approximation.
        const double expected = generated * (night ? 1.0 / 35.0 : 4.0 / 85.0);
        const double difference = hours[static_cast<std::size_t>(hour)] - expected;
        chiSquare += difference * difference / expected;
    }
    // For 23 degrees of freedom the mean is 23 and the standard deviation about 6.8, so 60 lies
    // more than five deviations above it. Ordinary scatter stays below, a wrong share for the
    // night hours does not.
    EXPECT_LT(chiSquare, 60.0);
}

// Both kinds' generators are built directly or handed out, one per process, by the manager.
TEST(TimeDrillforgeTests, TheManagerHandsOutOneGeneratorPerKind)
{
    drillforge::DrillforgeManager manager(std::make_shared<ObjectRegistry>());
    const auto clocks = manager.generator<TimeDrillforge>();
    const auto frames = manager.generator<generator::TenTwentyFrameDrillforge>();
    ASSERT_NE(clocks, nullptr);
    ASSERT_NE(frames, nullptr);
    // Asking again must return the same object, and so the count below is still two after three
    // requests.
    EXPECT_EQ(manager.generator<TimeDrillforge>(), clocks);
    EXPECT_EQ(manager.generatorCount(), 2u);
    // The default configuration is scheme 0 with one label, which is valid without correction.
    EXPECT_EQ(clocks->generate(Config())->getElementCount(), 6u);
    EXPECT_EQ(frames->generate(TenTwentyFrameExerciseConfig())->getElementCount(), 14u);
}

TEST(TimeDrillforgeTests, HostileDocumentsFailCleanly)
{
    const Json good = readGolden("exercise-15-05-draw-hands.json");
    const TimeDrillforge generator;
    // Each case damages one aspect of a good document: the number of cells, their kinds, their
    // contents or the settings. Swapping cells 0 and 2 puts an int where an angle is read and a
    // float where the hour is read. The label hour of 0 is out of range because for an afternoon
    // time cell 4 belongs to the first label, which runs from 1 to 12.
    const std::vector<HostileDocument> cases{
        {"five cells", [](Json& j) { j["elements"].erase(std::size_t(5)); }, ""},
        {"seven cells", [](Json& j) { j["elements"].push_back(j["elements"][2]); }, ""},
        {"angles as numbers", [](Json& j) { std::swap(j["elements"][0], j["elements"][2]); }, ""},
        {"a null cell", [](Json& j) { j["elements"][3] = nullptr; }, ""},
        {"an empty cell", [](Json& j) { j["elements"][3] = Json{{"$(type)", "Element_int"}}; }, ""},
        {"every cell empty",
         [](Json& j) {
             for (Json& cell : j["elements"])
                 cell = Json{{"$(type)", cell["$(type)"]}};
         },
         ""},
        {"hour 99", [](Json& j) { j["elements"][2]["defaultValue"] = 99; }, ""},
        {"hour -1", [](Json& j) { j["elements"][2]["defaultValue"] = -1; }, ""},
        {"minute 60", [](Json& j) { j["elements"][3]["defaultValue"] = 60; }, ""},
        {"a label hour of 0", [](Json& j) { j["elements"][4]["defaultValue"] = 0; }, ""},
        {"scheme 99", [](Json& j) { j["config"]["visibilityScheme"] = 99; }, ""},
        {"no configuration", [](Json& j) { j.erase("config"); }, ""},
        {"no cells", [](Json& j) { j["elements"] = nullptr; }, ""},
        {"a text flag", [](Json& j) { j["config"]["showTwoTimeLabels"] = "yes"; }, "showTwoTimeLabels"},
        {"a huge restriction", [](Json& j) { j["config"]["timeValueRestrictions"] = 1e300; }, "timeValueRestrictions"},
    };
    checkHostileDocuments<TimeExercise>(good, cases, 200.0, [&](const HostileDocument&, TimeExercise& read) {
        EXPECT_FALSE(generator.validate(read));
        // The new settings are valid in themselves, so trouble can come only from the clock that
        // was read. Null is an accepted answer; when both the marks and the restriction change, a
        // new clock is drawn without using the damaged cells, and that one must pass the full
        // check.
        const auto adjusted = generator.generateAdjustedExercise(configOf(1, true, 4), read);
        if (adjusted) {
            EXPECT_TRUE(adjusted->getElementCount() == 0 || generator.validate(*adjusted));
        }
        // A document without a configuration leaves this pointer empty, so it has to be tested
        // before regenerate dereferences it.
        if (read.actualConfig()) {
            const auto regenerated = generator.regenerate(*read.actualConfig(), read);
            EXPECT_TRUE(regenerated->getElementCount() == 0 || generator.validateValues(*regenerated));
        }
    });
}

} // namespace
} // namespace JXV::exercise::test
