/*
 * Checks the pyramid configuration through its public setters, its two signals and its JSON form.
 * A table of cases drives the setters: each case prepares a configuration, attaches a log,
 * performs one action and compares the settings and the emissions with the expected ones. Further
 * tests cover delayed signals, copies, and reading, which keeps out-of-range values that the
 * setters would have corrected.
 */
#include "PyramidTestSupport.h"

#include <Core/Signals/SignalDelayer.h>

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::expectGolden;
using generator::test::GeneratorServices;
using generator::test::writtenJson;
using serialization::Json;
using Changed = PyramidConfig::ChangedProperty;
using Mode = ExerciseCreationMode;
using Allowed = AllowedValueInNumberSpace;
using Reports = std::vector<std::set<Changed>>;

// Records what both signals emit, in order, from its construction on. Create it after the setup
// calls, or their emissions are logged too.
class ReportLog
{
public:
    // Both handlers capture this object's address, so a log has to stay where it was built.
    explicit ReportLog(const PyramidConfig& config)
        : m_changes(config.changedSignal().connect([this](const std::set<Changed>& set) { reports.push_back(set); })),
          m_levels(config.numLevelsChangedSignal().connect([this](int levels) { levelCounts.push_back(levels); }))
    {
    }
    Reports reports;
    std::vector<int> levelCounts;

private:
    // Declared after the vectors, so the connections are made once the vectors exist and are
    // dropped before the vectors go.
    nod::scoped_connection m_changes;
    nod::scoped_connection m_levels;
};

// The cases fill this by position, so a new or moved field shifts the values in every initialiser.
struct State
{
    Mode mode;
    int levels;
    PyramidScheme scheme;
    int numberSpace;
    Allowed allowed;
};

// EXPECT instead of ASSERT, so that one run shows all settings that differ.
void expectState(const PyramidConfig& config, const State& state)
{
    EXPECT_EQ(config.creationMode(), state.mode);
    EXPECT_EQ(config.numLevels(), state.levels);
    EXPECT_EQ(config.visibilityScheme(), state.scheme);
    EXPECT_EQ(config.numberSpace(), state.numberSpace);
    EXPECT_EQ(config.allowedValuesInNS(), state.allowed);
}

TEST(NumberPyramidConfigTests, DefaultsWriteTheGoldenDocumentAndReadBackThroughTheFactory)
{
    const PyramidConfig config;
    expectState(config, {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues});
    const Json json = writtenJson(config);
    expectGolden("pyramid-config-default.json", json);
    GeneratorServices services;
    const auto read = services.read<PyramidConfig>(json);
    // Stops the test on a failed read, as the next line dereferences the pointer.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, config);

    // The variant count is not part of State, so its share in the comparison is checked apart.
    PyramidConfig counted;
    counted.setVariantCountForZapt(2);
    EXPECT_NE(counted, config);
}

TEST(NumberPyramidConfigTests, SettersKeepTheSettingsConsistentAndReportOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(PyramidConfig&)> setup;
        std::function<void(PyramidConfig&)> action;
        State expected;
        // One set for each emission of changedSignal(); an empty list means that the action must
        // stay silent.
        Reports reports;
        // Also holds counts that were only passed through on the way, which the sets in reports
        // cannot show.
        std::vector<int> levelCounts;
    };
    // Serves as the setup of some cases and as the action of another.
    const auto automatic = [](PyramidConfig& c) { c.setCreationMode(Mode::Automatic); };
    // Cases rest on the defaults, 5 levels and number space 20. Where a lower number space drops
    // the restriction, the setup with AllDiv10Only has already raised 20 to 1000, so 999 is one
    // below the minimum and the setter returns to AnyValues. With 50000 already stored,
    // AllDiv100Only needs just 10000 and changes nothing else, so NumberSpace is missing from that
    // report.
    const std::vector<Case> cases = {
        {"one level stores 2", [](PyramidConfig&) {}, [](PyramidConfig& c) { c.setNumLevels(1); },
         {Mode::Manual, 2, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues}, {{Changed::NumLevels}}, {2}},
        {"31 levels store 30 when Manual", [](PyramidConfig&) {}, [](PyramidConfig& c) { c.setNumLevels(31); },
         {Mode::Manual, 30, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues}, {{Changed::NumLevels}}, {30}},
        {"7 levels store 6 when Automatic", automatic, [](PyramidConfig& c) { c.setNumLevels(7); },
         {Mode::Automatic, 6, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues}, {{Changed::NumLevels}}, {6}},
        {"the stored count reports nothing", [](PyramidConfig&) {}, [](PyramidConfig& c) { c.setNumLevels(5); },
         {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues}, {}, {}},
        {"Automatic with 10 levels and scheme 4 ends at 4 levels",
         [](PyramidConfig& c) {
             // Manual mode takes 10 levels together with the fixed pattern. The switch to
             // Automatic then caps the count to 6 and adapts it to 4, hence two level counts but a
             // single report.
             c.setNumLevels(10);
             c.setVisibilityScheme(PyramidScheme::FixedPattern);
         },
         automatic, {Mode::Automatic, 4, PyramidScheme::FixedPattern, 20, Allowed::AnyValues},
         {{Changed::CreationMode, Changed::NumLevels}}, {6, 4}},
        {"scheme 4 gives way to 5 levels",
         [&](PyramidConfig& c) {
             automatic(c);
             // 4 levels go with the fixed pattern, so the setup needs no repair and the conflict
             // arises only when the action asks for 5.
             c.setNumLevels(4);
             c.setVisibilityScheme(PyramidScheme::FixedPattern);
         },
         [](PyramidConfig& c) { c.setNumLevels(5); },
         {Mode::Automatic, 5, PyramidScheme::BaseRow, 20, Allowed::AnyValues},
         {{Changed::NumLevels, Changed::VisibilityScheme}}, {5}},
        {"scheme 3 raises 2 levels to 3",
         [&](PyramidConfig& c) {
             automatic(c);
             // ScatteredMinimal accepts 2 levels in Automatic mode; only the scheme chosen by the
             // action makes them too few.
             c.setNumLevels(2);
         },
         [](PyramidConfig& c) { c.setVisibilityScheme(PyramidScheme::ScatteredWithTopAndExtra); },
         {Mode::Automatic, 3, PyramidScheme::ScatteredWithTopAndExtra, 20, Allowed::AnyValues},
         {{Changed::NumLevels, Changed::VisibilityScheme}}, {3}},
        {"SemiAutomatic is refused", [](PyramidConfig&) {},
         [](PyramidConfig& c) { c.setCreationMode(Mode::SemiAutomatic); },
         {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues}, {}, {}},
        {"a number space below 5 stores 5", [](PyramidConfig&) {}, [](PyramidConfig& c) { c.setNumberSpace(3); },
         {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 5, Allowed::AnyValues}, {{Changed::NumberSpace}}, {}},
        {"a lower number space drops the restriction",
         [](PyramidConfig& c) { c.setAllowedValuesInNS(Allowed::AllDiv10Only); },
         [](PyramidConfig& c) { c.setNumberSpace(999); },
         {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 999, Allowed::AnyValues},
         {{Changed::AllowedValuesInNS, Changed::NumberSpace}}, {}},
        {"a restriction raises the number space", [](PyramidConfig&) {},
         [](PyramidConfig& c) { c.setAllowedValuesInNS(Allowed::AllDiv100Only); },
         {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 10000, Allowed::AllDiv100Only},
         {{Changed::AllowedValuesInNS, Changed::NumberSpace}}, {}},
        {"a restriction within the number space leaves it", [](PyramidConfig& c) { c.setNumberSpace(50000); },
         [](PyramidConfig& c) { c.setAllowedValuesInNS(Allowed::AllDiv100Only); },
         {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 50000, Allowed::AllDiv100Only},
         {{Changed::AllowedValuesInNS}}, {}},
        {"a restriction outside the table needs 100", [](PyramidConfig&) {},
         [](PyramidConfig& c) { c.setAllowedValuesInNS(static_cast<Allowed>(9)); },
         {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 100, static_cast<Allowed>(9)},
         {{Changed::AllowedValuesInNS, Changed::NumberSpace}}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PyramidConfig config;
        test.setup(config);
        // Attached between setup and action, so that only the action's emissions are compared.
        ReportLog log(config);
        test.action(config);
        expectState(config, test.expected);
        EXPECT_EQ(log.reports, test.reports);
        EXPECT_EQ(log.levelCounts, test.levelCounts);
        // Both rules must hold after each case, whichever setting gave way. In Manual mode the
        // first one passes with any scheme and level count.
        EXPECT_TRUE(config.checkVisibilityVsLevelCountConstraint());
        EXPECT_TRUE(config.checkAllowedValuesVsNumberSpaceConstraint());
    }
}

TEST(NumberPyramidConfigTests, DelayedSettersReportTheUnionOnce)
{
    PyramidConfig config;
    ReportLog log(config);
    {
        // While the delayers live, both signals hold back their emissions; the end of the block
        // lets them out.
        const auto changes = Signals::SignalDelayer::create(config.changedSignal());
        const auto levels = Signals::SignalDelayer::create(config.numLevelsChangedSignal());
        config.setNumberSpace(40);
        config.setNumLevels(3);
        config.setNumLevels(4);
        EXPECT_TRUE(log.reports.empty());
        EXPECT_TRUE(log.levelCounts.empty());
    }
    // The sets of three setter calls are joined into one, while the plain level signal keeps just
    // the last value, 4, and loses the 3.
    EXPECT_EQ(log.reports, (Reports{{Changed::NumLevels, Changed::NumberSpace}}));
    EXPECT_EQ(log.levelCounts, (std::vector<int>{4}));
}

TEST(NumberPyramidConfigTests, CopiesHaveTheirOwnSignals)
{
    PyramidConfig source;
    source.setNumberSpace(77);
    PyramidConfig copy(source);
    EXPECT_EQ(copy, source);
    ReportLog log(source);
    // The log listens to the source, so a change of the copy must not show up in it.
    copy.setNumLevels(3);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_TRUE(log.levelCounts.empty());
    // The source goes from 5 to 3 levels here, yet changedSignal() stays silent.
    source = copy;
    EXPECT_EQ(source.numLevels(), 3);
    EXPECT_TRUE(log.reports.empty());
}

// Reading neither clamps nor repairs: -5 levels, scheme 99 and 12 Automatic levels stay as they
// are, and so does AllDiv1000Only beside a number space of 20.
TEST(NumberPyramidConfigTests, ReadingKeepsWhatTheDocumentHolds)
{
    struct Case
    {
        const char* json;
        State expected;
        const char* writtenAllowed;
    };
    // An unknown restriction name, or a number in its place, reads as AnyValues. 1099511627776 is
    // 2 to the power of 40, which does not fit an int, and gives 0 levels.
    const std::vector<Case> cases = {
        {R"({"allowedValuesInNS": "AllDiv1000Only"})",
         {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 20, Allowed::AllDiv1000Only}, "AllDiv1000Only"},
        {R"({"allowedValuesInNS": "AllDiv7Only"})",
         {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues}, "AnyValues"},
        {R"({"allowedValuesInNS": 2})", {Mode::Manual, 5, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues},
         "AnyValues"},
        {R"({"numLevels": 1099511627776})", {Mode::Manual, 0, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues},
         "AnyValues"},
        {R"({"numLevels": -5, "numberSpace": 2, "visibilityScheme": 99})",
         {Mode::Manual, -5, static_cast<PyramidScheme>(99), 2, Allowed::AnyValues}, "AnyValues"},
        {R"({"creationMode": "Automatic", "numLevels": 12})",
         {Mode::Automatic, 12, PyramidScheme::ScatteredMinimal, 20, Allowed::AnyValues}, "AnyValues"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.json);
        const auto config = storedPyramidConfig(test.json);
        expectState(*config, test.expected);
        EXPECT_EQ(writtenJson(*config)["allowedValuesInNS"], test.writtenAllowed);
    }
    PyramidConfig outside;
    PyramidConfig::ChangedProperties changes;
    // Stores the value without the repair or report of the public setter. 9 has no name in the
    // enumeration, so it must be written as AnyValues.
    outside.internalSetAllowedValuesInNS(static_cast<Allowed>(9), changes);
    EXPECT_EQ(writtenJson(outside)["allowedValuesInNS"], "AnyValues");
}

} // namespace
} // namespace JXV::exercise::test
