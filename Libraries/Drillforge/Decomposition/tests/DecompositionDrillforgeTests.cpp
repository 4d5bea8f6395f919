#include "DecompositionTestSupport.h"
#include "HostileDocuments.h"

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>
#include <vector>
#include <set>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::SeededEngine;
using generator::test::thrownMessage;
using generator::test::checkHostileDocuments;
using generator::GraphBasedGeneratorComponent;
using generator::GraphDrawBudget;
using Op = ArithmeticOperation;
using Level = DecadicOverrunLevel;

Config withResultFormula(Config config, const char* formula)
{
    config.activeGenCompConfig()->setLimitingFormula(2, formula);
    return config;
}

TEST(DecompositionDrillforgeTests, TheRepairClampsTheNumberSpaceAndLowersTheLevel)
{
    const DecompositionDrillforge generator;
    struct Case
    {
        int numberSpace;
        int level;
        int repairedSpace;
        int repairedLevel;
    };
    const std::vector<Case> cases{
        {5, 10, 12, 10},           {2000000, 10, 1000000, 10}, {80, 1000, 80, 10},   {500, 1000, 500, 100},
        {5000, 1000, 5000, 1000},  {100, 100, 100, 10},        {101, 100, 101, 100}, {20, 10, 20, 10},
        {1000, 1000, 1000, 100},   {1001, 1000, 1001, 1000},   {5000, 0, 5000, 10},  {5000, 7, 5000, 10},
        {5000, -10, 5000, 10},     {11, 1000, 12, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numberSpace) + " at " + std::to_string(c.level));
        Config config = configWith(Op::Addition, c.numberSpace, Level::Ten);
        config.setOverrunLevel(static_cast<Level>(c.level));
        const Config before(config);
        const bool changes = c.numberSpace != c.repairedSpace || c.level != c.repairedLevel;
        EXPECT_EQ(generator.validateConfiguration(config), !changes);
        EXPECT_TRUE(config == before);
        EXPECT_EQ(generator.ensureValidConfiguration(config), changes);
        EXPECT_EQ(config.activeGenCompConfig()->numberSpace(), c.repairedSpace);
        EXPECT_EQ(static_cast<int>(config.overrunLevel()), c.repairedLevel);
        if (changes && c.level != c.repairedLevel) {
            // The new level's overrun is the one demanded.
            EXPECT_EQ(config.activeGenCompConfig()->overrunState(static_cast<Level>(c.repairedLevel)),
                      DecadicOverrunStatus::OnlyWithOverrun);
        }
        EXPECT_FALSE(generator.ensureValidConfiguration(config));
    }
}

// The term's first operand narrowed by a formula; the result is drawn, the rest follows.
TEST(DecompositionDrillforgeTests, TheWorkedExamplesComeOutAsDescribed)
{
    const SeededEngine seeded(8513);
    const DecompositionDrillforge generator;
    struct Case
    {
        Op op;
        const char* formula;
        int first;
        int lowest;
        int highest;
        Cells example; // the cells for the result named in it
    };
    const std::vector<Case> cases{
        {Op::Addition, "8", 8, 10, 17, {8, 13, 10, 5, 2, 3}},
        {Op::Addition, "1x", 12, 20, 20, {12, 20, 20, 8, 8, 0}},
        {Op::Subtraction, "1x", 13, 0, 10, {13, 8, 10, 5, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Config config = configWith(c.op, 20, Level::Ten);
        config.activeGenCompConfig()->setLimitingFormula(0, c.formula);
        if (c.first == 12) {
            // 12 + 8 = 20 is no carry the term generator would make; the draw makes the result anyway.
            config.activeGenCompConfig()->setOverrunState(Level::Ten, DecadicOverrunStatus::Random);
            config.activeGenCompConfig()->setRequireMinimumOfOneOverrun(false);
        }
        std::set<int> results;
        bool exampleSeen = false;
        for (int i = 0; i < 500; ++i) {
            const auto exercise = generator.generate(config);
            ASSERT_EQ(exercise->getElementCount(), 6u);
            const Cells cells = cellsOf(*exercise);
            if (cells[0] != c.first)
                continue;
            ASSERT_GE(cells[1], c.lowest);
            ASSERT_LE(cells[1], c.highest);
            EXPECT_EQ(cells[2], c.example[2]);
            results.insert(cells[1]);
            exampleSeen = exampleSeen || cells == c.example;
        }
        EXPECT_TRUE(exampleSeen);
        // Every result of the range is drawn.
        EXPECT_EQ(results.size(), static_cast<std::size_t>(c.highest - c.lowest + 1));
    }
}

TEST(DecompositionDrillforgeTests, ValuesAreCheckedByTheRelationsTheLevelAndTheSingleDigitRule)
{
    const DecompositionDrillforge generator;
    struct Case
    {
        const char* what;
        Op op;
        int numberSpace;
        Level level;
        bool extended;
        Cells cells;
        bool valid;
    };
    const std::vector<Case> cases{
        {"8 + 5", Op::Addition, 20, Level::Ten, false, {8, 13, 10, 5, 2, 3}, true},
        {"13 - 5", Op::Subtraction, 20, Level::Ten, false, {13, 8, 10, 5, 3, 2}, true},
        {"12 + 8 to the boundary", Op::Addition, 20, Level::Ten, false, {12, 20, 20, 8, 8, 0}, true},
        {"5 + 15 passes twenty by more than nine", Op::Addition, 30, Level::Ten, false, {5, 20, 10, 15, 5, 10}, false},
        {"5 + 16 beyond twenty", Op::Addition, 30, Level::Ten, false, {5, 21, 10, 16, 5, 11}, true},
        {"the rule holds in extended mode too", Op::Addition, 30, Level::Ten, true, {5, 20, 10, 15, 5, 10}, false},
        {"a part that does not add up", Op::Addition, 20, Level::Ten, false, {8, 13, 10, 5, 3, 3}, false},
        {"a wrong boundary", Op::Addition, 200, Level::Ten, false, {48, 75, 60, 27, 12, 15}, false},
        {"beyond the number space", Op::Addition, 20, Level::Ten, false, {18, 25, 20, 7, 2, 5}, false},
        {"the hundreds", Op::Addition, 1000, Level::Hundred, false, {480, 530, 500, 50, 20, 30}, true},
        {"the hundreds as tens", Op::Addition, 1000, Level::Ten, false, {480, 530, 500, 50, 20, 30}, false},
        {"the thousands downwards", Op::Subtraction, 5000, Level::Thousand, false, {2300, 1800, 2000, 500, 300, 200}, true},
        {"subtraction upwards", Op::Subtraction, 20, Level::Ten, false, {8, 13, 10, -5, -2, -3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Config config = configWith(c.op, c.numberSpace, c.level);
        config.setExtendedMode(c.extended);
        EXPECT_EQ(generator.validateValues(*withCells(config, c.cells)), c.valid);
    }
    // Any other operation fails, as does a level outside the three.
    Config multiplication = configWith(Op::Subtraction, 20, Level::Ten);
    multiplication.setArithmeticOperation(Op::Multiplication);
    EXPECT_FALSE(generator.validateValues(*withCells(multiplication, {13, 8, 10, 5, 3, 2})));
    Config odd = configWith(Op::Addition, 20, Level::Ten);
    odd.setOverrunLevel(static_cast<Level>(0));
    EXPECT_FALSE(generator.validateValues(*withCells(odd, {8, 13, 10, 5, 2, 3})));
}

TEST(DecompositionDrillforgeTests, SchemesGiveTheirCells)
{
    const DecompositionDrillforge generator;
    // F, R, I, S, P, Q: 'g' given, '?' to find
    const std::vector<std::pair<int, std::string>> cases{
        {1, "ggg???"}, {2, "gg????"}, {3, "g??g??"}, {4, "?g?g??"}, {5, "g?gg??"},
        {6, "?ggg??"}, {7, "g???gg"}, {8, "?g??gg"}, {0, "??????"}, {9, "??????"}, {-1, "??????"},
    };
    for (const auto& [scheme, pattern] : cases) {
        SCOPED_TRACE(scheme);
        const auto exercise = withCells(configWith(Op::Addition, 20, Level::Ten, static_cast<Scheme>(scheme)),
                                        {8, 13, 10, 5, 2, 3});
        std::string marks;
        for (unsigned i = 0; i < 6; ++i)
            marks += exercise->isNumberSolution(i) ? '?' : 'g';
        EXPECT_EQ(marks, pattern);
        EXPECT_EQ(cellsOf(*exercise), (Cells{8, 13, 10, 5, 2, 3}));
        EXPECT_EQ(generator.validateVisibility(*exercise), scheme >= 1 && scheme <= 8);
        EXPECT_EQ(generator.validate(*exercise), scheme >= 1 && scheme <= 8);
    }
    // Marks that do not follow the scheme fail.
    const auto exercise = withCells(Config(), {8, 13, 10, 5, 2, 3});
    exercise->markNumberAsSolution(Index::SecondPart, false);
    EXPECT_FALSE(generator.validateVisibility(*exercise));
}

// What validateConfiguration accepts, generation fills; what it refuses makes no exercise: a scheme
// that gives no cell, an operation whose cells never validate, and a nested configuration left
// inactive by a plain property write of the operation.
TEST(DecompositionDrillforgeTests, SettingsThatMakeNoExerciseAreRefused)
{
    const DecompositionDrillforge generator;
    struct Case
    {
        const char* what;
        std::function<Config()> make;
        bool valid;
    };
    const std::vector<Case> cases{
        {"addition", [] { return configWith(Op::Addition, 20, Level::Ten); }, true},
        {"subtraction", [] { return configWith(Op::Subtraction, 150, Level::Hundred, Scheme::ResultAndParts); }, true},
        {"scheme 0", [] { return configWith(Op::Addition, 20, Level::Ten, static_cast<Scheme>(0)); }, false},
        {"scheme 9", [] { return configWith(Op::Addition, 20, Level::Ten, static_cast<Scheme>(9)); }, false},
        {"scheme -1", [] { return configWith(Op::Subtraction, 20, Level::Ten, static_cast<Scheme>(-1)); }, false},
        {"multiplication", [] { return configWith(Op::Multiplication, 150, Level::Hundred); }, false},
        {"wildcard", [] { return configWith(Op::Wildcard, 20, Level::Ten); }, false},
        {"a result formula of two digits where an addition of 20 passes the ten",
         [] { return withResultFormula(configWith(Op::Addition, 20, Level::Ten), "x5"); }, true},
        {"a result formula in the ten a subtraction must leave",
         [] { return withResultFormula(configWith(Op::Subtraction, 15, Level::Ten), "1x"); }, false},
        {"a two-digit result where an addition must pass the hundred",
         [] { return withResultFormula(configWith(Op::Addition, 150, Level::Hundred), "x5"); }, false},
        {"a two-digit result in a million where an addition must pass the hundred",
         [] { return withResultFormula(configWith(Op::Addition, 1000000, Level::Hundred), "xx"); }, false},
        {"subtraction written over an active addition",
         [] {
             Config config = configWith(Op::Addition, 20, Level::Ten);
             config.setArithmeticOperation(Op::Subtraction);
             return config;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Config config = c.make();
        EXPECT_EQ(generator.validateConfiguration(config), c.valid);
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            const SeededEngine seeded(seed);
            const std::minstd_rand before = generator::test::sharedEngine();
            EXPECT_EQ(generator.generate(config)->getElementCount() != 0, c.valid) << "seed " << seed;
            // Formulas that leave no term are refused before the first draw.
            if (!c.valid && config.activeGenCompConfig()->hasAnyFormulaSet()) {
                EXPECT_TRUE(generator::test::sharedEngine() == before) << "seed " << seed;
            }
        }
    }
}

// Settings whose drawn terms hardly ever suit the task: the five attempts alone filled some 13% of
// the generations of a subtraction at the hundreds of 101 (a first operand of 101 in about one term
// of fifty). Further attempts ask the term for what the task needs, so every seed fills; the seeds
// the five attempts filled keep their cells, and the cost stays bounded in draws and CPU time.
TEST(DecompositionDrillforgeTests, SettingsTheDrawsHardlyMeetFillFromEverySeed)
{
    // Every term search makes all its draws, the costliest case.
    GraphBasedGeneratorComponent::setDefaultClock(GraphBasedGeneratorComponent::stoppedClock());
    struct RestoreClock
    {
        ~RestoreClock() { GraphBasedGeneratorComponent::setDefaultClock({}); }
    } restore;
    const DecompositionDrillforge generator;
    const auto extended = [](Config config) {
        config.setExtendedMode(true);
        return config;
    };
    struct Case
    {
        const char* what;
        Config config;
        // Seeds the five attempts filled alone, with the cells they gave.
        std::vector<std::pair<std::uint32_t, Cells>> pinned;
    };
    const std::vector<Case> cases{
        {"subtraction at the hundreds of 101",
         configWith(Op::Subtraction, 101, Level::Hundred),
         {{9, {57, 0, 0, 57, 57, 0}}, {12, {101, 57, 100, 44, 1, 43}}}},
        {"extended subtraction at the hundreds of 101",
         extended(configWith(Op::Subtraction, 101, Level::Hundred)),
         {{6, {101, 58, 100, 43, 1, 42}}, {12, {101, 59, 100, 42, 1, 41}}}},
        {"subtraction at the thousands of 1001",
         configWith(Op::Subtraction, 1001, Level::Thousand),
         {{40, {1001, 365, 1000, 636, 1, 635}}}},
        {"extended addition at the thousands of 1010",
         extended(configWith(Op::Addition, 1010, Level::Thousand)),
         {{24, {844, 1008, 1000, 164, 156, 8}}}},
    };
    // Some ten node draws fill each of these; a targeted draw that stops suiting the task would run
    // into the further attempts' budget (300,000 draws) instead.
    constexpr long long kDrawLimit = 1000;
    static_assert(DecompositionDrillforge::kFurtherDraws == 300000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(generator.validateConfiguration(c.config));
        for (const auto& [seed, cells] : c.pinned) {
            const SeededEngine seeded(seed);
            const auto exercise = generator.generate(c.config);
            ASSERT_EQ(exercise->getElementCount(), 6u) << "seed " << seed;
            EXPECT_EQ(cellsOf(*exercise), cells) << "seed " << seed;
        }
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const SeededEngine seeded(seed);
            const long long drawsBefore = GraphDrawBudget::taken();
            const ThreadCpuTimer timer;
            const auto exercise = generator.generate(c.config);
            // Ten times the slowest seed of the sanitizer build (1.8 ms).
            EXPECT_LT(timer.milliseconds(), 20.0) << "seed " << seed;
            EXPECT_LE(GraphDrawBudget::taken() - drawsBefore, kDrawLimit) << "seed " << seed;
            ASSERT_EQ(exercise->getElementCount(), 6u) << "seed " << seed;
            EXPECT_TRUE(generator.validate(*exercise)) << "seed " << seed;
        }
    }
}

TEST(DecompositionDrillforgeTests, AdjustingKeepsWhatTheChangeAllows)
{
    const SeededEngine seeded(4711);
    const DecompositionDrillforge generator;
    const Config base = configWith(Op::Addition, 1000, Level::Ten);
    const auto original = generator.generate(base);
    ASSERT_EQ(original->getElementCount(), 6u);
    const serialization::Json before = savedJson(*original);
    const auto marksOf = [](const IDecompositionExercise& exercise) {
        std::string marks;
        for (unsigned i = 0; i < 6; ++i)
            marks += exercise.isNumberSolution(i) ? '?' : 'g';
        return marks;
    };

    // Nothing changed: an equal clone.
    const auto same = generator.generateAdjustedExercise(base, *original);
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(*same == *original);
    EXPECT_NE(same->element(0), original->element(0));

    // Only the scheme: the values stay, the marks follow the new scheme.
    Config schemeOnly(base);
    schemeOnly.setVisibilityScheme(Scheme::ResultAndParts);
    const auto remarked = generator.generateAdjustedExercise(schemeOnly, *original);
    ASSERT_NE(remarked, nullptr);
    EXPECT_EQ(cellsOf(*remarked), cellsOf(*original));
    EXPECT_EQ(marksOf(*remarked), "?g??gg");
    EXPECT_EQ(remarked->actualConfig()->visibilityScheme(), Scheme::ResultAndParts);
    EXPECT_TRUE(generator.validate(*remarked));

    // Only the level: the marks stay, the values are new and decompose at the hundreds.
    Config levelOnly(base);
    levelOnly.setOverrunLevel(Level::Hundred);
    for (const auto level : {Level::Ten, Level::Hundred, Level::Thousand})
        levelOnly.updateOverrunState(level);
    const auto relevelled = generator.generateAdjustedExercise(levelOnly, *original);
    ASSERT_NE(relevelled, nullptr);
    EXPECT_EQ(marksOf(*relevelled), marksOf(*original));
    EXPECT_EQ(relevelled->numberValue(Index::IntermediateResult) % 100, 0);
    EXPECT_EQ(relevelled->actualConfig()->overrunLevel(), Level::Hundred);
    EXPECT_TRUE(generator.validate(*relevelled));

    // Scheme and level together: a fresh exercise of the new settings.
    Config both(levelOnly);
    both.setVisibilityScheme(Scheme::OperandResult);
    const auto fresh = generator.generateAdjustedExercise(both, *original);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(marksOf(*fresh), "gg????");
    EXPECT_TRUE(generator.validate(*fresh));

    // A changed variant count counts as a change of settings: the values are computed anew.
    Config counted(base);
    counted.setVariantCountForZapt(3);
    const auto recounted = generator.generateAdjustedExercise(counted, *original);
    ASSERT_NE(recounted, nullptr);
    EXPECT_EQ(recounted->actualConfig()->effectiveVariantCountForZapt(), 3u);
    EXPECT_EQ(marksOf(*recounted), marksOf(*original));

    // An old exercise without its six cells is generated anew.
    DecompositionExercise empty(std::make_shared<Config>(base));
    const auto regenerated = generator.generateAdjustedExercise(schemeOnly, empty);
    ASSERT_NE(regenerated, nullptr);
    EXPECT_EQ(regenerated->getElementCount(), 6u);

    // The caller's exercise and configuration stay as they were.
    EXPECT_EQ(savedJson(*original), before);
    EXPECT_TRUE(schemeOnly.visibilityScheme() == Scheme::ResultAndParts);

    // Without a configuration there is nothing to adjust.
    EXPECT_EQ(generator.generateAdjustedExercise(base, DecompositionExercise()), nullptr);
}

TEST(DecompositionDrillforgeTests, TheManagerSharesOneGenerator)
{
    drillforge::DrillforgeManager manager(nullptr);
    const auto first = manager.generator<DecompositionDrillforge>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.generator<DecompositionDrillforge>(), first);
}

// Documents from outside: a read error names the key or index; anything read is refused by
// validate, generated anew only from settings the check accepts or adjusted into an empty pointer,
// never a crash.
TEST(DecompositionDrillforgeTests, HostileDocumentsFailCleanly)
{
    using serialization::Json;
    const Json good = readGolden("exercise-8-plus-5.json");
    const DecompositionDrillforge generator;
    struct Case
    {
        const char* what;
        std::function<void(Json&)> change;
        const char* key;        // what the read error names, or "" when reading succeeds
        bool regenerates;       // its stored configuration still generates
    };
    const std::vector<Case> cases{
        {"overrun level 0", [](Json& j) { j["conf"]["overrunLevel"] = 0; }, "", false},
        {"overrun level 7", [](Json& j) { j["conf"]["overrunLevel"] = 7; }, "", false},
        {"overrun level -10", [](Json& j) { j["conf"]["overrunLevel"] = -10; }, "", false},
        {"overrun level as text", [](Json& j) { j["conf"]["overrunLevel"] = "10"; }, "overrunLevel", false},
        {"overrun level 1e300", [](Json& j) { j["conf"]["overrunLevel"] = 1e300; }, "overrunLevel", false},
        {"scheme 99", [](Json& j) { j["conf"]["visibilityScheme"] = 99; }, "", false},
        {"five cells", [](Json& j) { j["elements"].erase(std::size_t(5)); }, "", true},
        {"a text cell", [](Json& j) { j["elements"][2] = Json{{"$(type)", "Element_string"}, {"defaultValue", "10"}}; }, "", true},
        {"an empty cell", [](Json& j) { j["elements"][4] = Json{{"$(type)", "Element_int"}}; }, "", true},
        {"a null cell", [](Json& j) { j["elements"][3] = nullptr; }, "", true},
        {"every cell empty",
         [](Json& j) {
             for (Json& cell : j["elements"])
                 cell = Json{{"$(type)", "Element_int"}};
         },
         "", true},
        {"a result against its operands", [](Json& j) { j["elements"][1]["correctValue"] = 14; }, "", true},
        {"steps against the second operand", [](Json& j) { j["elements"][4]["correctValue"] = 3; }, "", true},
        {"a huge cell", [](Json& j) { j["elements"][0]["defaultValue"] = 2147483647; }, "", true},
        {"a negative number space", [](Json& j) { j["conf"]["genCompAdditionConfig"]["genSetup"]["limitConfigForArOps"][0]["minMaxRange"] = Json::array({-5, -1}); }, "", false},
        {"no nested configuration", [](Json& j) { j["conf"]["genCompAdditionConfig"] = nullptr; }, "", false},
        {"a multiplication", [](Json& j) { j["conf"]["arithmeticOperation"] = "Multiplication"; }, "", false},
        {"no configuration", [](Json& j) { j.erase("conf"); }, "", false},
        {"no cells", [](Json& j) { j["elements"] = nullptr; }, "", true},
    };
    checkHostileDocuments<DecompositionExercise>(good, cases, 800.0, [&](const Case& row, DecompositionExercise& read) {
        EXPECT_FALSE(generator.validate(read));
        if (read.actualConfig()) {
            const auto regenerated = generator.regenerate(*read.actualConfig(), read);
            EXPECT_EQ(regenerated->getElementCount() != 0, row.regenerates);
            if (regenerated->getElementCount() != 0 &&
                static_cast<int>(regenerated->actualConfig()->visibilityScheme()) <= 8) {
                EXPECT_TRUE(generator.validate(*regenerated)) << savedJson(*regenerated).dump();
            }
        } else {
            EXPECT_EQ(thrownMessage<BaseException>([&] { read.clone(); }), "DecompositionExercise has no configuration");
        }
        // An equal or a scheme-only change keeps the document's cells as they are; anything else
        // works on a repaired copy.
        Config wanted;
        wanted.setVisibilityScheme(Scheme::OperandResult);
        const auto adjusted = generator.generateAdjustedExercise(wanted, read);
        if (!read.actualConfig()) {
            EXPECT_EQ(adjusted, nullptr);
        }
    });

    // A cell of another kind is refused by its index.
    Json json = good;
    json["elements"][2] = Json{{"$(type)", "Element_string"}, {"defaultValue", "10"}};
    const auto read = readThroughFactory<DecompositionExercise>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(thrownMessage<BaseException>([&] { read->numberValue(2u); }),
              "DecompositionExercise: the cell at index 2 is no number cell");
    EXPECT_EQ(thrownMessage<BaseException>([&] { read->clone(); }),
              "DecompositionExercise: the cell at index 2 is no number cell");
    EXPECT_EQ(generator.generateAdjustedExercise(*read->actualConfig(), *read), nullptr);
}

} // namespace
} // namespace JXV::exercise::test
