/*
 * Checks how a configuration object keeps four limit records, one slot per basic arithmetic
 * operation, in step with each other and with its list of active operations. Each test changes a
 * configuration through its setters and then reads single slots through the local helpers. Some
 * setters write the active operation's slot and copy it over the other slots, formulas excepted,
 * while others touch one slot only. The order of calls therefore matters: a value written straight
 * into an inactive slot lasts only until the next copying setter. The later tests cover the
 * overrun requirement, resetting, an empty operation list, and copying and comparing.
 */
#include "../TestSupport.h"

#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::ValueRange;
using Ops = std::vector<ArithmeticOperation>;
using LimitConfig = GraphBasedExerciseConfig::LimitConfig;

constexpr std::array<ArithmeticOperation, 4> kSlotOperations = {
    ArithmeticOperation::Addition, ArithmeticOperation::Subtraction, ArithmeticOperation::Multiplication,
    ArithmeticOperation::Division};

// Index 0 is addition, 1 subtraction, 2 multiplication and 3 division. The result refers into
// config itself, which lets a test compare slot addresses, so it must not outlive config.
const LimitConfig& slot(const GraphBasedExerciseConfig& config, std::size_t index)
{
    return config.genSetup().limitConfigForArOps[index];
}

// Whether the four slots agree in everything but their formulas.
bool slotsAgree(const GraphBasedExerciseConfig& config)
{
    for (std::size_t i = 1; i < 4; ++i) {
        // This has to be a copy: the next line overwrites its formulas, and the configuration
        // under test must stay as it is.
        LimitConfig other = slot(config, i);
        // Giving both sides the same formulas takes them out of the whole-record comparison below,
        // so a difference in any other compared field still counts.
        other.limitingFormulas = slot(config, 0).limitingFormulas;
        if (other != slot(config, 0))
            return false;
    }
    return true;
}

TEST(GraphBasedExerciseConfigTests, FreshConfiguration)
{
    const GraphBasedExerciseConfig config;
    EXPECT_TRUE(config.isActive());
    EXPECT_FALSE(config.isOverrunRequired());
    EXPECT_EQ(config.smallestAllowedNumberSpace(), 5);
    // The lower end, 5, equals the smallest allowed number space just above; the current number
    // space of 20 lies inside this range.
    EXPECT_EQ(config.availableNumberSpaceRange(), (ValueRange{5, 1000000}));
    EXPECT_EQ(config.activeArithmeticOperation(), ArithmeticOperation::Addition);
    EXPECT_EQ(config.arithmeticOperations(), Ops{ArithmeticOperation::Addition});
    EXPECT_EQ(config.mulDivNumSpaceType(), MulDivNumberSpaceType::NumberSpace);
    EXPECT_EQ(config.timesTableRowFlags(), 4);
    EXPECT_TRUE(config.genSetup().supressedTimesTableColumns.empty());
    EXPECT_EQ(config.numberSpace(), 20);
    EXPECT_EQ(config.minimumNumberSpace(), 1);
    EXPECT_FALSE(config.zeroValuesAllowed());
    EXPECT_EQ(config.numOverrunLimitationsSet(), 0);
    // Nothing is required yet, so the requirement counts as met. With the same number space of 20
    // and the flag set, the answer turns to false, as the OverrunRequirement test shows.
    EXPECT_TRUE(config.isOverrunRequirementFulfilled());
    EXPECT_FALSE(config.hasVariantCountForZapt());
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        LimitConfig expected;
        // A bare LimitConfig reaches up to 1000000. The configuration narrows its slots to 20, so
        // the expected record needs the range set by hand.
        expected.minMaxRange = {1, 20};
        EXPECT_EQ(slot(config, i), expected);
    }
}

TEST(GraphBasedExerciseConfigTests, OperationListsNeverMixTheTwoFamilies)
{
    // One requested operation list, and whether the setter takes it over or keeps the old list.
    struct Case
    {
        Ops requested;
        bool accepted;
    };
    // Only the four basic operations count towards a family. Addition with Multiplication is
    // refused, while AdditionAndSubtraction with Multiplication passes because the combined
    // operation belongs to neither side. Duplicates are kept, as the list with Subtraction twice
    // shows.
    const std::vector<Case> cases = {
        {{ArithmeticOperation::Addition, ArithmeticOperation::Multiplication}, false},
        {{ArithmeticOperation::Division, ArithmeticOperation::Subtraction}, false},
        {{ArithmeticOperation::AdditionAndSubtraction, ArithmeticOperation::Multiplication}, true},
        {{ArithmeticOperation::Subtraction, ArithmeticOperation::Subtraction, ArithmeticOperation::Wildcard}, true},
        {{ArithmeticOperation::Division, ArithmeticOperation::MultiplicationAndDivision}, true},
        {{ArithmeticOperation::AddSubMulDiv}, true},
    };
    for (const auto& [requested, accepted] : cases) {
        SCOPED_TRACE(testing::PrintToString(requested));
        GraphBasedExerciseConfig config;
        // Starting from Subtraction makes a refusal visible: a refused list must leave
        // [Subtraction], which differs both from the request and from the default [Addition].
        config.setArithmeticOperation(ArithmeticOperation::Subtraction);
        config.setArithmeticOperations(requested);
        EXPECT_EQ(config.arithmeticOperations(), accepted ? requested : Ops{ArithmeticOperation::Subtraction});
    }

    GraphBasedExerciseConfig config;
    // The list already in place has no say in the check: the fresh [Addition] gives way to
    // multiplication and division, since the requested list is not mixed in itself.
    config.setArithmeticOperations({ArithmeticOperation::Wildcard, ArithmeticOperation::Division,
                                    ArithmeticOperation::Multiplication});
    EXPECT_TRUE(config.isMulDivExercise());
    EXPECT_FALSE(config.isAddSubExercise());
    // Sorting moves Wildcard from the front to the end and puts Multiplication before Division, so
    // the order of the request is lost.
    config.sortArithmeticOperations();
    EXPECT_EQ(config.arithmeticOperations(), (Ops{ArithmeticOperation::Multiplication, ArithmeticOperation::Division,
                                                  ArithmeticOperation::Wildcard}));
    config.setArithmeticOperations({ArithmeticOperation::AdditionAndSubtraction});
    // A combined operation alone makes the exercise neither kind, so one of these two answers
    // cannot be taken as the opposite of the other.
    EXPECT_FALSE(config.isAddSubExercise());
    EXPECT_FALSE(config.isMulDivExercise());
}

TEST(GraphBasedExerciseConfigTests, SlotsAreSharedAndSynchronised)
{
    GraphBasedExerciseConfig config;
    config.setArithmeticOperation(ArithmeticOperation::Subtraction);
    // Comparing addresses proves that activeConfig gives out the slot itself. Writing through such
    // a reference changes the configuration without any synchronisation, which the tests below use
    // on purpose.
    EXPECT_EQ(&config.activeConfig(), &config.configForArOp(ArithmeticOperation::Subtraction));
    config.setNumberSpace(100);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(slot(config, i).minMaxRange.max, 100) << i;

    // Every operation but the four basic ones shares the addition slot.
    for (const ArithmeticOperation operation :
         {ArithmeticOperation::AdditionAndSubtraction, ArithmeticOperation::MultiplicationAndDivision,
          ArithmeticOperation::AddSubMulDiv, ArithmeticOperation::Wildcard, static_cast<ArithmeticOperation>(42)})
        EXPECT_EQ(&config.configForArOpConst(operation), &slot(config, 0));

    // Formulas stay with their slot; the rest follows the active one.
    config.setArithmeticOperations({ArithmeticOperation::Addition, ArithmeticOperation::AdditionAndSubtraction});
    // Addition leads the list and is active, so the text lands in slot 0. The combined operation
    // uses the same slot and therefore sees it as well, while slot 1 does not.
    config.setLimitingFormula(1, "x5");
    EXPECT_EQ(config.limitingFormulaForSpecificArOp(ArithmeticOperation::AdditionAndSubtraction, 1), "x5");
    EXPECT_EQ(slot(config, 1).limitingFormulas[1], "");
    // Cutting the list to [Addition] hides the formula from the combined operation: the query
    // answers only for operations in the list, even though slot 0 still holds "x5".
    config.setArithmeticOperation(ArithmeticOperation::Addition);
    EXPECT_EQ(config.limitingFormulaForSpecificArOp(ArithmeticOperation::AdditionAndSubtraction, 1), "");
    EXPECT_EQ(config.limitingFormulaForSpecificArOp(ArithmeticOperation::Addition, 1), "x5");
    EXPECT_TRUE(config.hasAnyFormulaSet());
    EXPECT_FALSE(config.hasSpecificArOpAnyFormulaSet(ArithmeticOperation::Subtraction));

    // Setting a formula for one operation leaves the others and does not synchronise.
    config.setArithmeticOperations({ArithmeticOperation::Addition, ArithmeticOperation::Subtraction});
    // The 7 goes into slot 1 only and serves as a marker. As long as slot 0 has a minimum of 1,
    // the slots disagree, which shows that no copy has taken place.
    config.configForArOp(ArithmeticOperation::Subtraction).minMaxRange.min = 7;
    config.setLimitingFormulaForSpecificArOp(ArithmeticOperation::Subtraction, 2, "1x");
    EXPECT_EQ(slot(config, 1).limitingFormulas[2], "1x");
    EXPECT_FALSE(slotsAgree(config));
    // Multiplication is not in the active list [Addition, Subtraction], so the call is dropped and
    // slot 2 stays as it was.
    config.setLimitingFormulaForSpecificArOp(ArithmeticOperation::Multiplication, 0, "7");
    EXPECT_EQ(slot(config, 2).limitingFormulas[0], "");

    // A node outside 0 ... 2 neither sets nor synchronises; a node inside does both.
    config.setLimitingFormula(3, "9");
    config.setLimitingFormula(-1, "9");
    EXPECT_FALSE(slotsAgree(config));
    EXPECT_EQ(config.limitingFormula(3), "");
    EXPECT_EQ(config.limitingFormula(-1), "");
    // Node 0 is valid, so the active slot 0 is copied over the others. That replaces the marker 7
    // in slot 1 with 1, the check at the end of this test.
    config.setLimitingFormula(0, "xx");
    EXPECT_TRUE(slotsAgree(config));
    EXPECT_EQ(slot(config, 1).minMaxRange.min, 1);
}

TEST(GraphBasedExerciseConfigTests, SynchronisingSettersReachEverySlot)
{
    // Each entry calls one setter that must end in a copy to the other slots. The last one passes
    // a level that matches no known one: nothing is stored for it, but the copy still has to
    // happen.
    const std::vector<std::pair<const char*, std::function<void(GraphBasedExerciseConfig&)>>> setters = {
        {"minimum number space", [](GraphBasedExerciseConfig& c) { c.setMinimumNumberSpace(3); }},
        {"node minimum", [](GraphBasedExerciseConfig& c) { c.setMinimumValueOfNode(1, 4); }},
        {"cleared minima", [](GraphBasedExerciseConfig& c) { c.clearMinimumValuesForAllNodes(); }},
        {"zero values", [](GraphBasedExerciseConfig& c) { c.setZeroValuesAllowed(true); }},
        {"overrun state",
         [](GraphBasedExerciseConfig& c) {
             c.setOverrunState(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithoutOverrun);
         }},
        {"unknown level still synchronises",
         [](GraphBasedExerciseConfig& c) {
             c.setOverrunState(static_cast<DecadicOverrunLevel>(5), DecadicOverrunStatus::OnlyWithOverrun);
         }},
    };
    for (const auto& [name, set] : setters) {
        SCOPED_TRACE(name);
        GraphBasedExerciseConfig config;
        // Division makes slot 3 the source of the copy, so the 99 put into slot 0 next is a stale
        // value the setter must overwrite. Without it, a setter that stores nothing would pass
        // without copying.
        config.setArithmeticOperation(ArithmeticOperation::Division);
        config.configForArOp(ArithmeticOperation::Addition).minMaxRange.max = 99;
        set(config);
        EXPECT_TRUE(slotsAgree(config));
    }

    GraphBasedExerciseConfig config;
    config.setOverrunState(static_cast<DecadicOverrunLevel>(5), DecadicOverrunStatus::OnlyWithOverrun);
    // An unknown level reads as Random, the same answer as for a level without a limit, so a
    // caller cannot tell the two apart.
    EXPECT_EQ(config.overrunState(static_cast<DecadicOverrunLevel>(5)), DecadicOverrunStatus::Random);
    EXPECT_FALSE(config.isOverrunStateSetForAnyLevel());
    config.setOverrunState(DecadicOverrunLevel::Thousand, DecadicOverrunStatus::OnlyWithoutOverrun);
    EXPECT_TRUE(config.isOverrunStateSetForAnyLevel());
    // With an argument, the status has to match too. Thousand is set to OnlyWithoutOverrun, so
    // asking for OnlyWithOverrun gives false although a limit is set.
    EXPECT_TRUE(config.isOverrunStateSetForAnyLevel(DecadicOverrunStatus::OnlyWithoutOverrun));
    EXPECT_FALSE(config.isOverrunStateSetForAnyLevel(DecadicOverrunStatus::OnlyWithOverrun));

    config.clearMinimumValuesForAllNodes();
    EXPECT_TRUE(config.zeroValuesAllowed());
    // Disallowing zero has to put back what the clearing removed: nodes 0, 1 and 2 each get a
    // minimum of 1.
    config.setZeroValuesAllowed(false);
    for (int node = 0; node < 3; ++node)
        EXPECT_EQ(config.minimumValueOfNode(node), 1);
}

TEST(GraphBasedExerciseConfigTests, PlainSettersClampOnlyWhereSaid)
{
    GraphBasedExerciseConfig config;
    // Values below 5 are raised to 5, so 3 and -100 both give 5, while 12 is stored as given.
    const std::vector<std::pair<int, int>> smallest = {{3, 5}, {5, 5}, {12, 12}, {-100, 5}};
    for (const auto& [given, stored] : smallest) {
        config.setSmallestAllowedNumberSpace(given);
        EXPECT_EQ(config.smallestAllowedNumberSpace(), stored) << given;
    }
    // The ends are neither swapped nor checked: 900 to 10 is stored as it stands, so the order is
    // up to the caller.
    config.setAvailableNumberSpaceRange(900, 10);
    EXPECT_EQ(config.availableNumberSpaceRange(), (ValueRange{900, 10}));

    // Margins: clamped to 0 ... 8, the active slot only until the next synchronisation.
    const std::vector<std::pair<int, int>> margins = {{12, 8}, {-3, 0}, {5, 5}, {8, 8}};
    for (const auto& [given, stored] : margins) {
        config.setMinMarginToOverrun(DecadicOverrunLevel::Ten, given);
        EXPECT_EQ(config.minMarginToOverrun(DecadicOverrunLevel::Ten), stored) << given;
    }
    // The loop ended with 8 in the active slot 0. Slot 3 still has 0, because the margin setter
    // does not copy.
    EXPECT_EQ(slot(config, 3).minMarginToOverrunForLevel(DecadicOverrunLevel::Ten), 0);
    // Setting the number space copies the whole active slot, so the pending margin of 8 travels
    // along to slot 3.
    config.setNumberSpace(30);
    EXPECT_EQ(slot(config, 3).minMarginToOverrunForLevel(DecadicOverrunLevel::Ten), 8);
    config.clearAllMinMarginsToOverrun();
    EXPECT_EQ(config.minMarginToOverrun(DecadicOverrunLevel::Ten), 0);
    // Clearing works on the active slot only. Slot 3 keeps its 8 here and would lose it at the
    // next copying setter.
    EXPECT_EQ(slot(config, 3).minMarginToOverrunForLevel(DecadicOverrunLevel::Ten), 8);

    config.addSuppressedTimesTableColumn(4);
    config.addSuppressedTimesTableColumn(4);
    // Suppressed columns form a plain list, so adding 4 twice stores it twice.
    EXPECT_EQ(config.genSetup().supressedTimesTableColumns, (std::vector<int>{4, 4}));
    config.setTimesTableRowFlags(-1);
    EXPECT_EQ(config.timesTableRowFlags(), -1);

    config.setMulDivNumberSpaceType(MulDivNumberSpaceType::TimesTable);
    // The answer depends on the operation passed in, not on the active one, which is Addition
    // throughout. Only plain Multiplication and Division qualify, and only while the type is
    // TimesTable.
    const std::vector<std::pair<ArithmeticOperation, bool>> timesTable = {
        {ArithmeticOperation::Multiplication, true}, {ArithmeticOperation::Division, true},
        {ArithmeticOperation::MultiplicationAndDivision, false}, {ArithmeticOperation::Addition, false}};
    for (const auto& [operation, uses] : timesTable)
        EXPECT_EQ(config.usesTimesTableGenerator(operation), uses);
    config.setMulDivNumberSpaceType(MulDivNumberSpaceType::NumberSpace);
    EXPECT_FALSE(config.usesTimesTableGenerator(ArithmeticOperation::Multiplication));
}

TEST(GraphBasedExerciseConfigTests, OverrunRequirement)
{
    // One starting state, with the answers expected before, from and after the first call to
    // ensureOverrunRequirement.
    struct Case
    {
        const char* name;
        Ops operations;
        int numberSpace;
        bool fulfilledBefore;
        bool changed;
        bool fulfilledAfter;
    };
    // At 20 the tens can be crossed, so setting the ten level meets the requirement. At 10 the
    // level is set as well, but that is not enough. Multiplication and the combined operation need
    // no overrun, so nothing changes for them.
    const std::vector<Case> cases = {
        {"number space 20", {ArithmeticOperation::Addition}, 20, false, true, true},
        {"number space 10 stays unfulfilled", {ArithmeticOperation::Subtraction}, 10, false, true, false},
        {"multiplication needs none", {ArithmeticOperation::Multiplication}, 20, true, false, true},
        {"mixed values need none", {ArithmeticOperation::AdditionAndSubtraction}, 20, true, false, true},
    };
    for (const auto& [name, operations, numberSpace, fulfilledBefore, changed, fulfilledAfter] : cases) {
        SCOPED_TRACE(name);
        GraphBasedExerciseConfig config;
        config.setArithmeticOperations(operations);
        config.setNumberSpace(numberSpace);
        config.setOverrunRequired(true);
        EXPECT_EQ(config.isOverrunRequirementFulfilled(), fulfilledBefore);
        // The return value says whether something was written, not whether the requirement is now
        // met: at number space 10 it is true and the next check still fails.
        EXPECT_EQ(config.ensureOverrunRequirement(), changed);
        EXPECT_EQ(config.isOverrunRequirementFulfilled(), fulfilledAfter);
        if (changed) {
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_EQ(slot(config, i).tenOverrunState, DecadicOverrunStatus::OnlyWithOverrun) << i;
        }
        // A second call changes something only while the requirement stays out of reach.
        EXPECT_EQ(config.ensureOverrunRequirement(), !fulfilledAfter);
    }

    GraphBasedExerciseConfig config;
    config.setMulDivNumberSpaceType(MulDivNumberSpaceType::TimesTable);
    // The limit is set while Addition is active and reaches slot 2 by the copy. The count of 0
    // below thus comes from the multiplication operation, not from a slot without limits.
    config.setOverrunState(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithOverrun);
    config.setArithmeticOperation(ArithmeticOperation::Multiplication);
    EXPECT_EQ(config.numOverrunLimitationsSet(), 0);

    // 101: the requirement sees the hundreds already, the count does not yet.
    config.setArithmeticOperation(ArithmeticOperation::Addition);
    config.setOverrunRequired(true);
    config.setNumberSpace(101);
    // Taking the limit off the tens leaves the hundreds as the only level that can meet the
    // requirement at 101.
    config.setOverrunState(DecadicOverrunLevel::Ten, DecadicOverrunStatus::Random);
    config.setOverrunState(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithOverrun);
    EXPECT_TRUE(config.isOverrunRequirementFulfilled());
    EXPECT_EQ(config.numOverrunLimitationsSet(), 0);
    // A level counts once the number space is more than 11, 110 or 1100. With all three levels
    // limited, 110 still gives 1 and 111 gives 2.
    const std::vector<std::pair<int, int>> counted = {{11, 0}, {12, 1}, {110, 1}, {111, 2}, {1100, 2}, {1101, 3}};
    // From here the ten level only allows exercises without overrun and the other two only with
    // it; both statuses add to the count.
    config.setOverrunState(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithoutOverrun);
    config.setOverrunState(DecadicOverrunLevel::Thousand, DecadicOverrunStatus::OnlyWithOverrun);
    for (const auto& [numberSpace, count] : counted) {
        config.setNumberSpace(numberSpace);
        EXPECT_EQ(config.numOverrunLimitationsSet(), count) << numberSpace;
    }
}

TEST(GraphBasedExerciseConfigTests, ResetKeepsEachSlotsNumberSpace)
{
    GraphBasedExerciseConfig config;
    config.setNumberSpace(50);
    config.setMinimumNumberSpace(7);
    config.setLimitingFormula(0, "x5");
    config.setOverrunState(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithoutOverrun);
    // These two direct writes must come after the setters above, because a later copy would
    // replace the 9 in slot 2 with 50.
    config.configForArOp(ArithmeticOperation::Multiplication).minMaxRange.max = 9;
    config.configForArOp(ArithmeticOperation::Multiplication).limitingFormulas[2] = "x";
    config.setActive(false);
    config.resetConfiguration();

    const std::array<int, 4> numberSpaces = {50, 50, 9, 50};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        LimitConfig expected;
        // Only the upper end survives, 9 in slot 2 and 50 elsewhere. The minimum of 7, the
        // formulas and the overrun status return to their defaults.
        expected.minMaxRange = {1, numberSpaces[i]};
        EXPECT_EQ(slot(config, i), expected);
    }
    EXPECT_FALSE(config.isActive());
    EXPECT_EQ(config.arithmeticOperations(), Ops{ArithmeticOperation::Addition});

    // A required overrun is restored at the tens and synchronised, number spaces and all.
    config.setOverrunRequired(true);
    config.resetConfiguration();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(slot(config, i).tenOverrunState, DecadicOverrunStatus::OnlyWithOverrun) << i;
        EXPECT_EQ(slot(config, i).minMaxRange.max, 50) << i;
    }
}

TEST(GraphBasedExerciseConfigTests, EmptyOperationListAnswersAsAdditionAndStaysEmpty)
{
    GraphBasedExerciseConfig config;
    config.setLimitingFormula(2, "1x");
    // This is a copy, so clearing its list changes nothing in the configuration until setGenSetup
    // hands it back.
    auto setup = config.genSetup();
    setup.activeArOps.clear();
    config.setGenSetup(setup);

    EXPECT_EQ(config.activeArithmeticOperation(), ArithmeticOperation::Addition);
    EXPECT_EQ(config.arithmeticOperations(), Ops{ArithmeticOperation::Addition});
    EXPECT_TRUE(config.isAddSubExercise());
    EXPECT_EQ(config.limitingFormulaForSpecificArOp(ArithmeticOperation::Addition, 2), "1x");
    EXPECT_TRUE(config.hasAnyFormulaSet());
    EXPECT_EQ(config.numberSpace(), 20);
    config.setOverrunRequired(true);
    // The empty list is judged like Addition: at number space 20 with no limit on the tens, the
    // requirement is open.
    EXPECT_FALSE(config.isOverrunRequirementFulfilled());
    // The answers above come from a fallback at reading time; none of these calls may write
    // [Addition] into the stored list.
    EXPECT_TRUE(config.genSetup().activeArOps.empty());

    // The operations that set the list start from [Addition].
    config.setArithmeticOperations({ArithmeticOperation::Addition, ArithmeticOperation::Division});
    EXPECT_EQ(config.genSetup().activeArOps, Ops{ArithmeticOperation::Addition});
}

TEST(GraphBasedExerciseConfigTests, CopiesAndComparisonsCoverEveryProperty)
{
    // Several properties get values other than their defaults, so a copy that skipped one of them
    // would not compare equal.
    GraphBasedExerciseConfig original;
    original.setVariantCountForZapt(4);
    original.setOverrunRequired(true);
    original.setArithmeticOperation(ArithmeticOperation::Subtraction);
    original.setLimitingFormula(1, "xx");

    GraphBasedExerciseConfig copy(original);
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.effectiveVariantCountForZapt(), 4u);
    // Assignment onto an existing default object is tested apart from copy construction, since a
    // class can define the two separately.
    GraphBasedExerciseConfig assigned;
    assigned = original;
    EXPECT_EQ(assigned, original);

    // Each entry changes one property away from the original's value, for instance the formula at
    // node 1 from "xx" to "x". A comparison that left that property out would still report
    // equality.
    const std::vector<std::pair<const char*, std::function<void(GraphBasedExerciseConfig&)>>> changes = {
        {"variant count", [](GraphBasedExerciseConfig& c) { c.resetVariantCountForZapt(); }},
        {"active", [](GraphBasedExerciseConfig& c) { c.setActive(false); }},
        {"overrun required", [](GraphBasedExerciseConfig& c) { c.setOverrunRequired(false); }},
        {"smallest number space", [](GraphBasedExerciseConfig& c) { c.setSmallestAllowedNumberSpace(6); }},
        {"number space range", [](GraphBasedExerciseConfig& c) { c.setAvailableNumberSpaceRange(5, 100); }},
        {"a formula", [](GraphBasedExerciseConfig& c) { c.setLimitingFormula(1, "x"); }},
        {"rows", [](GraphBasedExerciseConfig& c) { c.setTimesTableRowFlags(5); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        GraphBasedExerciseConfig changed(original);
        change(changed);
        EXPECT_NE(changed, original);
        // The copy has properties of its own: writing it shows its values, not the original's.
        EXPECT_NE(changed.toJson(serialization::JsonPointer(), nullptr),
                  original.toJson(serialization::JsonPointer(), nullptr));
    }
}

} // namespace
} // namespace JXV::exercise::test
