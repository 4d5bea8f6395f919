/*
 * Checks that copies of a GraphBasedExerciseConfig behave as independent values although they
 * share their setup until one changes. The first test guards the outcome: it seeds the engine,
 * lets several exercise kinds generate from their configurations and compares the saved JSON with
 * a golden file. The other two work on the configuration itself, one by applying each listed
 * mutation to copies and comparing the saved text, the other by writing through references that
 * were handed out earlier. The sample configuration and the list of mutations belong together,
 * because each mutation has to change something in the sample.
 */
#include "../TestSupport.h"

#include <Drillforge/Decomposition/DecompositionDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::savedJson;
using generator::test::SeededEngine;
using serialization::Json;
using Level = DecadicOverrunLevel;
using LimitConfig = GraphBasedExerciseConfig::LimitConfig;
using Op = ArithmeticOperation;
using Status = DecadicOverrunStatus;

// What a kind makes from one configuration and the engine's state: the exercise as saved.
struct PinnedCase
{
    // Also the key of the expected result in the golden file, so renaming a case means renaming
    // its entry there.
    const char* name;
    std::uint32_t seed;
    // A function and not a finished result, because the draws have to happen after the test has
    // seeded the engine. The list of cases is built before that.
    std::function<Json()> generate;
};

DecompositionExerciseConfig decomposition(Op operation, int numberSpace, Level level,
                                          DecompositionExerciseConfig::VisibilityScheme scheme, bool extended)
{
    DecompositionExerciseConfig config;
    // Anything but an addition moves the active part from the addition component to the
    // subtraction component, so this helper fits additions and subtractions only.
    if (operation != Op::Addition) {
        config.setArithmeticOperation(operation);
        config.genCompAdditionConfig()->setActive(false);
        config.genCompSubtractionConfig()->setActive(true);
    }
    // Goes to whichever component is active, so it has to come after the switch above; earlier it
    // would set the number space on the addition component.
    config.activeGenCompConfig()->setNumberSpace(numberSpace);
    config.setOverrunLevel(level);
    // Run for all three levels after the overrun level is set, not just for the chosen one, so
    // that the states of the other two are updated to the new choice too.
    for (const Level each : {Level::Ten, Level::Hundred, Level::Thousand})
        config.updateOverrunState(each);
    config.setVisibilityScheme(scheme);
    config.setExtendedMode(extended);
    return config;
}

NumberOperationsExerciseConfig numberOperations(NumberOperationsExerciseConfig::ArithmeticOperationFlags flags,
                                                int numberSpace, bool timesTable)
{
    NumberOperationsExerciseConfig config;
    config.setArithmeticOperations(flags);
    config.setNumberSpace(numberSpace);
    if (timesTable)
        config.setMulDivNumberSpaceType(MulDivNumberSpaceType::TimesTable);
    return config;
}

PartialWrittenMethodExerciseConfig partialWrittenMethod(Op operation, int numberSpace, std::uint64_t tasks)
{
    PartialWrittenMethodExerciseConfig config;
    config.setArithmeticOperation(operation);
    // The exercise and its nested graph-based configuration are each given the operation, so that
    // the two agree; the number space is set on the nested one only.
    config.graphBasedExerciseConfig()->setArithmeticOperation(operation);
    config.graphBasedExerciseConfig()->setNumberSpace(numberSpace);
    config.setExerciseCount(tasks);
    return config;
}

template <class Generator, class Config>
std::function<Json()> generated(Config config)
{
    // The configuration is captured by value, so the function stays usable after the helper that
    // built it has returned. A generator is made anew for each call and carries nothing over from
    // one case to the next.
    return [config] { return savedJson(*Generator().generate(config)); };
}

// Five terms drawn one after the other, each as its three values.
Json drawnTerms(const GraphBasedExerciseConfig& config, Op operation)
{
    const generator::GraphBasedGeneratorComponent component;
    Json terms = Json::array();
    // Five draws from one seed also pin how far each draw moves the engine: if the first term took
    // one random number more, the terms after it would change.
    for (int i = 0; i < 5; ++i) {
        const auto term = component.newResult(config, operation, {}, nullptr);
        Json values = Json::array();
        for (std::size_t v = 0; v < term.values.size(); ++v)
            values.push_back(term.values[v].toInt());
        terms.push_back(values);
    }
    return terms;
}

std::vector<PinnedCase> pinnedCases()
{
    using generator::DecompositionDrillforge;
    using generator::NumberOperationsDrillforge;
    using generator::PartialWrittenMethodDrillforge;
    using Scheme = DecompositionExerciseConfig::VisibilityScheme;
    using Flags = NumberOperationsExerciseConfig::ArithmeticOperationFlags;

    // Combines the limits that copies have to carry along: a formula, a margin at the tens and a
    // ban on overruns at the hundreds. The last case captures this configuration by value and
    // draws directly from it.
    GraphBasedExerciseConfig limited;
    limited.setNumberSpace(1000);
    limited.setLimitingFormula(0, "1x");
    limited.setMinMarginToOverrun(Level::Ten, 2);
    limited.setOverrunState(Level::Hundred, DecadicOverrunStatus::OnlyWithoutOverrun);

    return {
        {"decomposition, default", 1, generated<DecompositionDrillforge>(DecompositionExerciseConfig())},
        {"decomposition, default, another seed", 2, generated<DecompositionDrillforge>(DecompositionExerciseConfig())},
        {"decomposition, subtraction at the hundreds in 1000", 3,
         generated<DecompositionDrillforge>(decomposition(Op::Subtraction, 1000, Level::Hundred,
                                                          Scheme::OperandAndParts, false))},
        {"decomposition, extended, thousands in a million", 4,
         generated<DecompositionDrillforge>(decomposition(Op::Addition, 1000000, Level::Thousand,
                                                          Scheme::ResultSecondOperand, true))},
        {"decomposition, adjusted to the hundreds", 5,
         [] {
             // Both steps run inside the function and after the seeding, so the old exercise and
             // the adjusted one draw from the same sequence. Building the old one outside would
             // take its draws from an engine that is not seeded yet.
             const DecompositionDrillforge generator;
             const auto old = generator.generate(DecompositionExerciseConfig());
             const auto config = decomposition(Op::Addition, 500, Level::Hundred, Scheme::BothOperands, false);
             return savedJson(*generator.generateAdjustedExercise(config, *old));
         }},
        {"number operations, default", 1, generated<NumberOperationsDrillforge>(NumberOperationsExerciseConfig())},
        {"number operations, both families in 100", 2,
         generated<NumberOperationsDrillforge>(numberOperations(static_cast<Flags>(15), 100, false))},
        {"number operations, times table", 3,
         generated<NumberOperationsDrillforge>(numberOperations(static_cast<Flags>(12), 100, true))},
        {"partial written method, default", 1,
         generated<PartialWrittenMethodDrillforge>(PartialWrittenMethodExerciseConfig())},
        {"partial written method, three subtractions in 1000", 2,
         generated<PartialWrittenMethodDrillforge>(partialWrittenMethod(Op::Subtraction, 1000, 3))},
        {"terms, formula, margin and no hundreds overrun", 6, [limited] { return drawnTerms(limited, Op::Addition); }},
    };
}

// Each kind that draws its terms through the configuration makes the pinned exercise for its seed,
// saved byte for byte: how copies hold the limits changes no result.
TEST(GraphBasedCopyTests, KindsMakeThePinnedExercisesForTheirSeeds)
{
    const Json pinned = readGolden("GraphBased/pinned-results.json");
    for (const PinnedCase& pinnedCase : pinnedCases()) {
        SCOPED_TRACE(pinnedCase.name);
        // Each case seeds the engine for itself, so cases can be added, removed or reordered
        // without changing the results of the others.
        const SeededEngine seeded(pinnedCase.seed);
        // A missing name ends the test here, so the lookup below only runs for a key that exists.
        ASSERT_TRUE(pinned.contains(pinnedCase.name));
        // Compares the dumped text, so a difference in how a value is written counts as well as a
        // different value.
        EXPECT_EQ(pinnedCase.generate().dump(), pinned[pinnedCase.name].dump());
    }
}

Json written(const GraphBasedExerciseConfig& config)
{
    return config.toJson(serialization::JsonPointer(), nullptr);
}

std::string saved(const GraphBasedExerciseConfig& config)
{
    // The text serves as a snapshot: a string taken before a change cannot share anything with the
    // configuration, which a kept copy could.
    return written(config).dump();
}

// Something in every part of the setup: two operations out of order, a formula of each kind, node
// minima no subtraction in 1000 can meet, a margin the other slots have not taken yet, a suppressed
// column and the overrun requirement.
GraphBasedExerciseConfig sample()
{
    // The parts are chosen so that the repairing and ordering calls among the mutations find work
    // to do: sorting needs operations out of order, synchronizing needs slots that differ, and
    // ensureConfigurationValid needs minima that cannot be met, here 600 + 600 = 1200 against a
    // number space of 1000. Making the sample tidier would let such a mutation pass without any
    // effect.
    GraphBasedExerciseConfig config;
    config.setArithmeticOperations({Op::Subtraction, Op::Addition});
    config.setNumberSpace(1000);
    config.setMinimumNumberSpace(3);
    config.setLimitingFormula(0, "1234x");
    config.setLimitingFormulaForSpecificArOp(Op::Addition, 2, "x5");
    config.setMinimumValueOfNode(0, 600);
    config.setMinimumValueOfNode(1, 600);
    config.setOverrunState(Level::Hundred, Status::OnlyWithoutOverrun);
    config.setMinMarginToOverrun(Level::Ten, 2);
    config.addSuppressedTimesTableColumn(4);
    config.setOverrunRequired(true);
    return config;
}

GraphBasedExerciseConfig another()
{
    // Differs from the sample in its number space and formula and keeps the default operations, so
    // taking it over is visible in the saved text.
    GraphBasedExerciseConfig config;
    config.setNumberSpace(500);
    config.setLimitingFormula(1, "3");
    return config;
}

using Mutation = std::function<void(GraphBasedExerciseConfig&)>;

// Every way the setup of a configuration changes.
std::vector<std::pair<const char*, Mutation>> mutations()
{
    // The functions below capture this configuration and the component by value, since they are
    // called after this function has returned.
    const GraphBasedExerciseConfig other = another();
    const generator::GraphBasedGeneratorComponent component;
    // The list covers setters, mutable accessors, whole replacements and the component's repair
    // functions. A new way to change the setup belongs here too, together with something in the
    // sample that it changes.
    return {
        {"setNumberSpace", [](auto& c) { c.setNumberSpace(77); }},
        {"setMinimumNumberSpace", [](auto& c) { c.setMinimumNumberSpace(9); }},
        {"setMinimumValueOfNode", [](auto& c) { c.setMinimumValueOfNode(2, 40); }},
        {"clearMinimumValuesForAllNodes", [](auto& c) { c.clearMinimumValuesForAllNodes(); }},
        {"setZeroValuesAllowed", [](auto& c) { c.setZeroValuesAllowed(true); }},
        {"setOverrunState", [](auto& c) { c.setOverrunState(Level::Thousand, Status::OnlyWithOverrun); }},
        {"setMinMarginToOverrun", [](auto& c) { c.setMinMarginToOverrun(Level::Hundred, 5); }},
        {"clearAllMinMarginsToOverrun", [](auto& c) { c.clearAllMinMarginsToOverrun(); }},
        {"setLimitingFormula", [](auto& c) { c.setLimitingFormula(1, "2x"); }},
        {"setLimitingFormulaForSpecificArOp", [](auto& c) { c.setLimitingFormulaForSpecificArOp(Op::Addition, 0, "9"); }},
        {"synchronizeConfigs", [](auto& c) { c.synchronizeConfigs(); }},
        {"resetConfiguration", [](auto& c) { c.resetConfiguration(); }},
        {"ensureOverrunRequirement", [](auto& c) { EXPECT_TRUE(c.ensureOverrunRequirement()); }},
        {"setArithmeticOperations", [](auto& c) { c.setArithmeticOperations({Op::Multiplication}); }},
        {"setArithmeticOperation", [](auto& c) { c.setArithmeticOperation(Op::Addition); }},
        {"sortArithmeticOperations", [](auto& c) { c.sortArithmeticOperations(); }},
        {"setMulDivNumberSpaceType", [](auto& c) { c.setMulDivNumberSpaceType(MulDivNumberSpaceType::TimesTable); }},
        {"setTimesTableRowFlags", [](auto& c) { c.setTimesTableRowFlags(12); }},
        {"addSuppressedTimesTableColumn", [](auto& c) { c.addSuppressedTimesTableColumn(7); }},
        {"setGenSetup", [](auto& c) { c.setGenSetup(GraphBasedExerciseConfig::GeneratorSetup()); }},
        {"genSetup()", [](auto& c) { c.genSetup().iTimesTableRowFlags = 1; }},
        {"activeConfig()", [](auto& c) { c.activeConfig().minMaxRange.max = 55; }},
        {"configForArOp()", [](auto& c) { c.configForArOp(Op::Division).limitingFormulas[0] = std::string("3"); }},
        {"fromJson", [other](auto& c) { c.fromJson(serialization::JsonPointer(), written(other), nullptr); }},
        {"assignFrom", [other](auto& c) { c.assignFrom(&other); }},
        {"assignment", [other](auto& c) { c = other; }},
        {"ensureFormulasValid", [component](auto& c) { component.ensureFormulasValid(c); }},
        {"ensureConfigurationValid",
         [component](auto& c) { EXPECT_TRUE(component.ensureConfigurationValid(c, Op::Subtraction)); }},
    };
}

// Copies share the setup until one of them changes it: whichever changes, through whichever way,
// the other keeps what it had, saved byte for byte.
TEST(GraphBasedCopyTests, AChangeReachesNoOtherCopy)
{
    for (const auto& [name, mutate] : mutations()) {
        SCOPED_TRACE(name);
        GraphBasedExerciseConfig original = sample();
        const std::string before = saved(original);

        GraphBasedExerciseConfig copied(original);
        // Copy construction and copy assignment are separate paths, so both are tested from the
        // same original.
        GraphBasedExerciseConfig assigned;
        assigned = original;
        // Equal addresses show that the setup is shared at this point. The const access matters:
        // the non-const genSetup() hands out a mutable reference, which needs a setup of the
        // configuration's own and would end the sharing.
        EXPECT_EQ(&std::as_const(copied).genSetup(), &std::as_const(original).genSetup());
        EXPECT_EQ(saved(copied), before);
        mutate(copied);
        mutate(assigned);
        // Guards the test itself: a mutation that left the sample as it was would prove nothing
        // about separation.
        EXPECT_NE(saved(copied), before);
        // The same mutation on two equal copies has to give equal text, so the functions in the
        // list must not depend on random draws or on earlier calls.
        EXPECT_EQ(saved(assigned), saved(copied));
        EXPECT_TRUE(assigned == copied);
        EXPECT_FALSE(copied == original);
        EXPECT_EQ(saved(original), before);

        // Now the other direction: the original changes while its copies have to keep their state.
        // The second copy is taken from the first, so sharing among three owners is covered.
        const GraphBasedExerciseConfig kept(original);
        const GraphBasedExerciseConfig copyOfCopy(kept);
        mutate(original);
        EXPECT_EQ(saved(original), saved(copied));
        EXPECT_EQ(saved(kept), before);
        EXPECT_EQ(saved(copyOfCopy), before);
        // Compared with a newly built sample, which was never copied from the original and so
        // cannot have changed along with it.
        EXPECT_TRUE(kept == sample());
    }
}

// A mutable reference into the setup stays the configuration's own: copies made before or after it
// was handed out never see a change through it, and assigning or reading into the configuration
// writes where the reference points.
TEST(GraphBasedCopyTests, AHandedOutReferenceChangesItsOwnConfigurationAlone)
{
    GraphBasedExerciseConfig config = sample();
    // Taken while nothing has been handed out yet, so it shares the setup until the next line asks
    // for a mutable reference.
    const GraphBasedExerciseConfig copiedBefore(config);
    LimitConfig& limits = config.activeConfig();
    GraphBasedExerciseConfig::GeneratorSetup& setup = config.genSetup();
    // Made while two mutable references are outstanding. A write through them can come at any time
    // without the configuration noticing, so this copy needs its own setup from the start and must
    // not wait for the next change.
    const GraphBasedExerciseConfig copiedAfter(config);
    GraphBasedExerciseConfig assignedAfter;
    assignedAfter = config;

    // From here on the writes bypass the setters. The number space is read from the active slot's
    // maximum, which is why numberSpace() gives 55 afterwards, and the appended operation raises
    // the count from two to three.
    limits.minMaxRange.max = 55;
    setup.activeArOps.push_back(Op::Wildcard);
    EXPECT_EQ(config.numberSpace(), 55);
    EXPECT_EQ(config.arithmeticOperations().size(), 3u);
    // as_const turns the third address into a pointer to const, so that the list has one element
    // type.
    for (const GraphBasedExerciseConfig* copy : {&copiedBefore, &copiedAfter, &std::as_const(assignedAfter)}) {
        EXPECT_EQ(copy->numberSpace(), 1000);
        EXPECT_EQ(copy->arithmeticOperations().size(), 2u);
        EXPECT_TRUE(*copy == sample());
    }

    const GraphBasedExerciseConfig other = another();
    // Looked up by operation and not as the active slot, because the assignment below also
    // replaces the list of active operations and another slot may become the active one.
    const LimitConfig& slot = std::as_const(config).configForArOpConst(Op::Subtraction);
    config = other;
    EXPECT_EQ(&limits, &slot);
    // The reference was taken before the assignment, yet it shows the new content: assigning has
    // to write into the existing setup. Switching to another setup object would leave the
    // reference with stale data or dangling.
    EXPECT_EQ(limits, other.configForArOpConst(Op::Subtraction));
    EXPECT_EQ(&setup, &std::as_const(config).genSetup());
    // After the assignment the two configurations must not share a setup, since this write would
    // then reach the source. It has to keep its 500.
    limits.minMaxRange.max = 66;
    EXPECT_EQ(other.configForArOpConst(Op::Subtraction).minMaxRange.max, 500);

    // Reading from JSON follows the same rule as assigning: the old reference sees the sample's
    // 1000 in place of the 66 just written.
    config.fromJson(serialization::JsonPointer(), written(sample()), nullptr);
    EXPECT_EQ(&limits, &slot);
    EXPECT_EQ(limits.minMaxRange.max, 1000);
    // Replacing the whole setup is the third way in and also has to copy into the place where both
    // references point.
    config.setGenSetup(other.genSetup());
    EXPECT_EQ(&limits, &slot);
    EXPECT_EQ(setup, other.genSetup());
}

} // namespace
} // namespace JXV::exercise::test
