/*
 * Checks that number house settings stay consistent when changed through their setters, and stay
 * as stored when read from a document. The setter test runs a table: each row prepares a
 * configuration, attaches a ReportLog, performs one action and compares the resulting State and
 * the reported sets of properties. The log is attached after the preparation, so only the action's
 * reports count. The test of random level counts seeds the shared engine first, which makes its
 * draws repeatable.
 */
#include "../../tests/FigureTestSupport.h"

#include <Drillforge/NumberHouse/NumberHouseExerciseConfig.h>

#include <Core/Signals/SignalDelayer.h>

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::expectGolden;
using generator::test::GeneratorServices;
using generator::test::SeededEngine;
using generator::test::sharedEngine;
using generator::test::writtenJson;
using serialization::Json;
using serialization::JsonPointer;
using Config = NumberHouseExerciseConfig;
using Changed = Config::ChangedProperty;
using Scheme = Config::VisibilityScheme;
using Mode = ExerciseCreationMode;
using Reports = std::vector<std::set<Changed>>;

// Collects what the configuration reports.
class ReportLog
{
public:
    // The slot captures this, so a log must stay where it was built.
    explicit ReportLog(const Config& config)
        : m_connection(config.changedSignal().connect([this](const std::set<Changed>& set) { reports.push_back(set); }))
    {
    }
    // Declared before the connection and therefore destroyed after it: the slot is gone before the
    // list it writes to.
    Reports reports;

private:
    nod::scoped_connection m_connection;
};

// The five settings a test expects together. Rows fill it by position, so the tables below depend
// on the order of the fields.
struct State
{
    Mode mode;
    bool random;
    std::size_t levels;
    int numberSpace;
    Scheme scheme;
};

void expectState(const Config& config, const State& state)
{
    EXPECT_EQ(config.creationMode(), state.mode);
    EXPECT_EQ(config.hasRandomNumLevels(), state.random);
    EXPECT_EQ(config.numLevels(), state.levels);
    EXPECT_EQ(config.numberSpace(), state.numberSpace);
    EXPECT_EQ(config.visibilityScheme(), state.scheme);
}

// Starts from a default configuration, so keys missing from the document keep their default: a
// document with only a number space still gives 3 levels and Manual mode.
Config readConfig(const std::string& json)
{
    Config config;
    config.fromJson(JsonPointer(), serialization::parseJson(json), nullptr);
    return config;
}

TEST(NumberHouseConfigTests, DefaultsWriteTheGoldenDocumentAndReadBackThroughTheFactory)
{
    const Config config;
    expectState(config, {Mode::Manual, true, 3, 20, Scheme::RightsHidden});
    const Json json = writtenJson(config);
    expectGolden("house-config-default.json", json);
    // A configuration is written without a type key, so the reader has to name the type it wants,
    // as read<Config>() does.
    EXPECT_FALSE(json.contains("$(type)"));

    GeneratorServices services;
    const auto read = services.read<Config>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, config);

    Config counted;
    counted.setVariantCountForZapt(4);
    // Once set, the variant count is written ahead of the other keys, and it takes part in
    // comparison.
    EXPECT_EQ(writtenJson(counted).begin().key(), "variantCountForZapt");
    EXPECT_NE(counted, config);
}

// A setter may correct a second setting, and both changes arrive in one report. Automatic mode
// limits levels to 12 and to the number space, and the number space to at least 5; Manual mode
// accepts 1 to 30 levels whatever the number space.
TEST(NumberHouseConfigTests, SettersKeepTheSettingsConsistentAndReportOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(Config&)> setup;
        std::function<void(Config&)> action;
        State expected;
        // One set per signal emission; an empty list means the action must stay silent.
        Reports reports;
    };
    const auto automatic = [](std::size_t levels, int numberSpace) {
        // Captures by copy, since the returned function runs after the parameters of this one are
        // gone.
        return [=](Config& c) {
            c.setHasRandomNumLevels(false);
            c.setNumberSpace(numberSpace);
            c.setCreationMode(Mode::Automatic);
            c.setNumLevels(levels);
        };
    };
    const std::vector<Case> cases = {
        {"SemiAutomatic is refused", [](Config&) {}, [](Config& c) { c.setCreationMode(Mode::SemiAutomatic); },
         {Mode::Manual, true, 3, 20, Scheme::RightsHidden}, {}},
        {"switching to Automatic caps 20 levels at 12", [](Config& c) { c.setLevelCount(20, true); },
         [](Config& c) { c.setCreationMode(Mode::Automatic); }, {Mode::Automatic, true, 12, 20, Scheme::RightsHidden},
         {{Changed::CreationMode, Changed::LevelCount}}},
        {"switching to Automatic caps 20 levels at number space 8",
         [](Config& c) {
             // Still Manual, so 20 levels and number space 8 can stand side by side until the mode
             // changes: then the smaller of 12 and 8 applies.
             c.setLevelCount(20, true);
             c.setNumberSpace(8);
         },
         [](Config& c) { c.setCreationMode(Mode::Automatic); }, {Mode::Automatic, true, 8, 8, Scheme::RightsHidden},
         {{Changed::CreationMode, Changed::LevelCount}}},
        {"a number space below 5 stores 5 and lowers the levels", automatic(6, 20),
         [](Config& c) { c.setNumberSpace(3); }, {Mode::Automatic, false, 5, 5, Scheme::RightsHidden},
         {{Changed::LevelCount, Changed::NumberSpace}}},
        {"more levels raise the number space", automatic(5, 5), [](Config& c) { c.setLevelCount(9, false); },
         {Mode::Automatic, false, 9, 9, Scheme::RightsHidden}, {{Changed::LevelCount, Changed::NumberSpace}}},
        {"0 levels store 1", [](Config&) {}, [](Config& c) { c.setLevelCount(0, false); },
         {Mode::Manual, false, 1, 20, Scheme::RightsHidden}, {{Changed::LevelCount, Changed::RandomizeLevelCount}}},
        {"40 levels store 30 when Manual", [](Config&) {}, [](Config& c) { c.setNumLevels(40); },
         {Mode::Manual, false, 30, 20, Scheme::RightsHidden}, {{Changed::LevelCount, Changed::RandomizeLevelCount}}},
        {"40 levels store 12 when Automatic", automatic(3, 20), [](Config& c) { c.setNumLevels(40); },
         {Mode::Automatic, false, 12, 20, Scheme::RightsHidden}, {{Changed::LevelCount}}},
        {"a two-level scheme raises one level to 2", automatic(1, 20),
         [](Config& c) { c.setVisibilityScheme(Scheme::RoofAndRandomSidesHidden); },
         {Mode::Automatic, false, 2, 20, Scheme::RoofAndRandomSidesHidden}, {{Changed::LevelCount, Changed::Visibility}}},
        {"one level resets a two-level scheme",
         [&](Config& c) {
             // Starts with the two levels this scheme needs, so the reset to RightsHidden comes
             // from the action's drop to one level.
             automatic(2, 20)(c);
             c.setVisibilityScheme(Scheme::RandomSidesHidden);
         },
         [](Config& c) { c.setLevelCount(1, false); }, {Mode::Automatic, false, 1, 20, Scheme::RightsHidden},
         {{Changed::LevelCount, Changed::Visibility}}},
        {"Manual keeps one level with a two-level scheme", [](Config& c) { c.setNumLevels(1); },
         [](Config& c) { c.setVisibilityScheme(Scheme::RandomSidesHidden); },
         {Mode::Manual, false, 1, 20, Scheme::RandomSidesHidden}, {{Changed::Visibility}}},
        {"the stored values report nothing", automatic(4, 20),
         [](Config& c) {
             // Each setter gets the value already stored, so none of the five calls may emit.
             c.setNumLevels(4);
             c.setNumberSpace(20);
             c.setCreationMode(Mode::Automatic);
             c.setHasRandomNumLevels(false);
             c.setVisibilityScheme(Scheme::RightsHidden);
         },
         {Mode::Automatic, false, 4, 20, Scheme::RightsHidden}, {}},
        {"back to Manual reports the mode alone", automatic(4, 20), [](Config& c) { c.setCreationMode(Mode::Manual); },
         {Mode::Manual, false, 4, 20, Scheme::RightsHidden}, {{Changed::CreationMode}}},
        {"the random flag alone", [](Config&) {}, [](Config& c) { c.setHasRandomNumLevels(false); },
         {Mode::Manual, false, 3, 20, Scheme::RightsHidden}, {{Changed::RandomizeLevelCount}}},
        {"a scheme outside the table is stored", [](Config&) {},
         [](Config& c) { c.setVisibilityScheme(static_cast<Scheme>(9)); },
         {Mode::Manual, true, 3, 20, static_cast<Scheme>(9)}, {{Changed::Visibility}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Config config;
        test.setup(config);
        ReportLog log(config);
        test.action(config);
        expectState(config, test.expected);
        // Comparing the whole list checks grouping too: one set with two properties is not equal
        // to two sets with one each.
        EXPECT_EQ(log.reports, test.reports);
        // Both checks must also hold in the Manual rows, such as 30 levels at number space 20,
        // where the Automatic limits do not apply.
        EXPECT_TRUE(config.checkLevelCountVsNumberSpaceConstraint());
        EXPECT_TRUE(config.checkLevelCountVsVisibilityConstraint());
    }
}

TEST(NumberHouseConfigTests, RandomLevelCountsStayWithinThreeAndTheNumberSpace)
{
    // Each pair is a number space and the highest level count expected: 7, or the number space
    // when that is smaller.
    const std::vector<std::pair<int, std::size_t>> rows = {{20, 7}, {6, 6}, {5, 5}};
    for (const auto& [numberSpace, most] : rows) {
        SCOPED_TRACE(numberSpace);
        std::set<std::size_t> seen;
        // Two hundred fixed seeds for at most five possible counts (3 to 7), so both ends turn up
        // and the result is the same in each run.
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            const SeededEngine engine(seed);
            Config config;
            config.setHasRandomNumLevels(false);
            config.setNumberSpace(numberSpace);
            config.setRandomNumLevels();
            EXPECT_TRUE(config.hasRandomNumLevels());
            seen.insert(config.numLevels());
        }
        EXPECT_EQ(*seen.begin(), 3u);
        EXPECT_EQ(*seen.rbegin(), most);
    }

    // A number space of 3 (only from a document) gives 3 without a draw; a negative one counts as large.
    const SeededEngine engine(9);
    Config small = readConfig(R"({"numberSpace": 3})");
    // Keeps the engine's state by value; if the state is the same after the call, no random number
    // was taken.
    const auto before = sharedEngine();
    small.setRandomNumLevels();
    EXPECT_EQ(small.numLevels(), 3u);
    EXPECT_EQ(sharedEngine(), before);
    Config negative = readConfig(R"({"numberSpace": -4})");
    negative.setRandomNumLevels();
    EXPECT_GE(negative.numLevels(), 3u);
    EXPECT_LE(negative.numLevels(), 7u);
}

TEST(NumberHouseConfigTests, DelayedSettersReportTheUnionOnce)
{
    Config config;
    ReportLog log(config);
    {
        // The delayer holds reports back while it lives. Leaving the block destroys it and sends
        // one report with both properties, so the check for an empty log has to come inside the
        // block.
        const auto delayer = Signals::SignalDelayer::create(config.changedSignal());
        config.setNumberSpace(30);
        config.setVisibilityScheme(Scheme::LeftsHidden);
        EXPECT_TRUE(log.reports.empty());
    }
    EXPECT_EQ(log.reports, (Reports{{Changed::NumberSpace, Changed::Visibility}}));
}

TEST(NumberHouseConfigTests, CopiesHaveTheirOwnSignalAndAssignmentReportsNothing)
{
    Config source;
    source.setCreationMode(Mode::Automatic);
    source.setNumberSpace(50);
    source.setVariantCountForZapt(3);

    Config copy(source);
    EXPECT_EQ(copy, source);
    ReportLog sourceLog(source);
    // If the copy shared the source's signal, this change would show up in sourceLog.
    copy.setNumberSpace(60);
    EXPECT_TRUE(sourceLog.reports.empty());

    Config target;
    ReportLog targetLog(target);
    // Assignment takes over the values but leaves the target's subscribers connected: the log
    // stays empty here and still hears the setter that follows.
    target = source;
    EXPECT_EQ(target, source);
    EXPECT_TRUE(targetLog.reports.empty());
    target.setNumberSpace(70);
    EXPECT_EQ(targetLog.reports.size(), 1u);
}

// Reading bypasses the corrections of the setters: Automatic with 40 levels and number space 3
// stays as stored. A mode that is not a known name keeps the default Manual, whereas a scheme
// number outside the table, such as 99, is stored.
TEST(NumberHouseConfigTests, ReadingKeepsWhatTheDocumentHolds)
{
    struct Case
    {
        const char* json;
        State expected;
    };
    const std::vector<Case> cases = {
        {R"({"numLevels": 0})", {Mode::Manual, true, 0, 20, Scheme::RightsHidden}},
        {R"({"numberSpace": 2})", {Mode::Manual, true, 3, 2, Scheme::RightsHidden}},
        {R"({"numLevels": 1099511627776})", {Mode::Manual, true, 1099511627776u, 20, Scheme::RightsHidden}},
        {R"({"creationMode": "Automatic", "numLevels": 40, "numberSpace": 3})",
         {Mode::Automatic, true, 40, 3, Scheme::RightsHidden}},
        {R"({"creationMode": "Sometimes"})", {Mode::Manual, true, 3, 20, Scheme::RightsHidden}},
        {R"({"creationMode": 2})", {Mode::Manual, true, 3, 20, Scheme::RightsHidden}},
        {R"({"visibilityScheme": 99})", {Mode::Manual, true, 3, 20, static_cast<Scheme>(99)}},
        {R"({"hasRandomNumLevels": false, "visibilityScheme": 4})", {Mode::Manual, false, 3, 20, Scheme::RoofAndLeftsHidden}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.json);
        Config config;
        ReportLog log(config);
        config.fromJson(JsonPointer(), serialization::parseJson(test.json), nullptr);
        expectState(config, test.expected);
        EXPECT_TRUE(log.reports.empty());
        // What was read is written back unchanged.
        EXPECT_EQ(readConfig(writtenJson(config).dump()), config);
    }
    // A stored integer names its mode when a document is migrated.
    const Config config;
    // The integer 2 becomes the name Automatic here, though a plain read of the same integer
    // leaves Manual. An integer without a mode, such as 7, becomes Manual.
    EXPECT_EQ(config.findProperty("creationMode")->adjustJsonValue(Json(2)), Json("Automatic"));
    EXPECT_EQ(config.findProperty("creationMode")->adjustJsonValue(Json(7)), Json("Manual"));
}

TEST(NumberHouseConfigTests, ANegativeLevelCountIsAnErrorNamingTheKey)
{
    Config config;
    const std::string message = generator::test::thrownMessage<BaseException>(
        [&] { config.fromJson(JsonPointer(), serialization::parseJson(R"({"numLevels": -3})"), nullptr); });
    EXPECT_THAT(message, ::testing::HasSubstr("numLevels"));
    // The failed read leaves the level count at its default.
    EXPECT_EQ(config.numLevels(), 3u);
}

} // namespace
} // namespace JXV::exercise::test
