/*
 * Pins what a LimitConfig reports about its number range, node minima, formulas and decadic
 * overruns, and which parts count when two configurations, or two GeneratorSetup objects, are
 * compared. Most tests walk a table: a row starts from a fresh or copied object, applies one
 * change through a lambda or call, and compares the outcome with values written out in the row.
 * SCOPED_TRACE or a streamed digit names the failing row. The tests share no objects, so they can
 * run in any order.
 */
#include "../TestSupport.h"

#include <Drillforge/GraphBased/GeneratorSetup.h>
#include <Drillforge/GraphBased/LimitConfig.h>

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using GraphBasedGeneratorTypes::GeneratorSetup;
using GraphBasedGeneratorTypes::LimitConfig;
using Minima = std::map<int, int>;

// The comparison is character for character, so the uneven spacing before some colons, as in
// "ThousandOverrun : 0", is part of the expected text. A formula that is empty still gets its
// label.
TEST(LimitConfigTests, DefaultTextIsExact)
{
    EXPECT_EQ(LimitConfig().toString(),
              "Min: 1, Max: 1000000, TenOverrun: 0, HundredOverrun: 0, ThousandOverrun : 0, formulaA: , formulaB: , "
              "formulaC : , minNodeValue for node #0 = 1, minNodeValue for node #1 = 1, minNodeValue for node #2 = 1");

    // Both maps are filled out of order here, yet the text lists them ascending: margin 10 before
    // 1000, node -1 before node 2. Margins appear only for levels that have an entry, so 100 is
    // absent, and OnlyWithoutOverrun prints as 2.
    LimitConfig limits;
    limits.minMaxRange = {-5, 99};
    limits.limitingFormulas = {"1x", "", "xx"};
    limits.hundredOverrunState = DecadicOverrunStatus::OnlyWithoutOverrun;
    limits.minMarginToOverrun = {{DecadicOverrunLevel::Thousand, 1}, {DecadicOverrunLevel::Ten, 3}};
    limits.minimumValuesOfNodes = {{2, 0}, {-1, 4}};
    EXPECT_EQ(limits.toString(),
              "Min: -5, Max: 99, TenOverrun: 0, HundredOverrun: 2, ThousandOverrun : 0, formulaA: 1x, formulaB: , "
              "formulaC : xx, overrunMargin for 10 = 3, overrunMargin for 1000 = 1, minNodeValue for node #-1 = 4, "
              "minNodeValue for node #2 = 0");
}

// Zero counts as valid exactly when node 0 has a minimum of 0, stored or implied by a missing
// entry. A minimum of -1 does not qualify, and the other nodes have no say.
TEST(LimitConfigTests, ZeroValuesFollowTheNodeMinima)
{
    // The row's "before" map replaces the default minima completely, so nodes left out of it
    // really have no entry when "change" runs.
    struct Case
    {
        const char* name;
        Minima before;
        std::function<void(LimitConfig&)> change;
        Minima after;
        bool zeroValid;
    };
    // Allowing zero overwrites nodes 0 to 2 with 0, even a minimum of 7. Refusing it only raises
    // values below 1: {0: 0, 1: 7} becomes {0: 1, 1: 7, 2: 1}, where the missing node 2 counts as
    // 0 and gains an entry. Node 5 lies outside the three and keeps its -2.
    const std::vector<Case> cases = {
        {"default", {{0, 1}, {1, 1}, {2, 1}}, [](LimitConfig&) {}, {{0, 1}, {1, 1}, {2, 1}}, false},
        {"allowed", {{0, 1}, {1, 7}, {2, 1}}, [](LimitConfig& l) { l.setZeroValuesValid(true); },
         {{0, 0}, {1, 0}, {2, 0}}, true},
        {"refused keeps positive minima", {{0, 0}, {1, 7}}, [](LimitConfig& l) { l.setZeroValuesValid(false); },
         {{0, 1}, {1, 7}, {2, 1}}, false},
        {"refused lifts negative minima", {{0, -4}, {1, 0}, {2, 3}}, [](LimitConfig& l) { l.setZeroValuesValid(false); },
         {{0, 1}, {1, 1}, {2, 3}}, false},
        {"other nodes untouched", {{5, -2}}, [](LimitConfig& l) { l.setZeroValuesValid(true); },
         {{0, 0}, {1, 0}, {2, 0}, {5, -2}}, true},
        {"node 0 alone decides", {{0, 0}, {1, 5}}, [](LimitConfig&) {}, {{0, 0}, {1, 5}}, true},
        {"negative node 0", {{0, -1}}, [](LimitConfig&) {}, {{0, -1}}, false},
        {"no entries", {}, [](LimitConfig&) {}, {}, true},
    };
    for (const auto& [name, before, change, after, zeroValid] : cases) {
        SCOPED_TRACE(name);
        LimitConfig limits;
        limits.minimumValuesOfNodes = before;
        change(limits);
        EXPECT_EQ(limits.minimumValuesOfNodes, after);
        EXPECT_EQ(limits.areZeroValuesValid(), zeroValid);
    }
    LimitConfig limits;
    // A node without an entry reads as 0, which is why the "no entries" row above reports zero as
    // valid. Setting a minimum also works for a node number beyond 2.
    limits.minimumValuesOfNodes.clear();
    EXPECT_EQ(limits.minimumValueOfNode(2), 0);
    limits.setMinimumValueOfNode(7, 3);
    EXPECT_EQ(limits.minimumValueOfNode(7), 3);
}

TEST(LimitConfigTests, OverrunStatesAndMarginsByLevelAndDigit)
{
    LimitConfig limits;
    limits.setOverrunAtLevel(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithOverrun);
    limits.setOverrunAtLevel(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithoutOverrun);
    limits.setOverrunAtLevel(DecadicOverrunLevel::Thousand, DecadicOverrunStatus::OnlyWithOverrun);
    const LimitConfig before = limits;
    // 50 is none of the three levels, so the call must change nothing. The states set before are
    // all different from Random, so a Random written to the wrong level would break the equality.
    limits.setOverrunAtLevel(static_cast<DecadicOverrunLevel>(50), DecadicOverrunStatus::Random);
    EXPECT_EQ(limits, before);

    // Digit positions count from the ones: position 0 overruns into Ten, 1 into Hundred, 2 into
    // Thousand. Positions outside 0 to 2 have no level and answer Random instead of failing.
    const std::vector<std::pair<int, DecadicOverrunStatus>> byDigit = {
        {0, DecadicOverrunStatus::OnlyWithOverrun}, {1, DecadicOverrunStatus::OnlyWithoutOverrun},
        {2, DecadicOverrunStatus::OnlyWithOverrun}, {3, DecadicOverrunStatus::Random},
        {-1, DecadicOverrunStatus::Random}};
    for (const auto& [digit, status] : byDigit)
        EXPECT_EQ(limits.overrunAtDigitPos(digit), status) << digit;
    EXPECT_EQ(limits.overrunAtOverrunLevel(DecadicOverrunLevel::Hundred), DecadicOverrunStatus::OnlyWithoutOverrun);
    EXPECT_EQ(limits.overrunAtOverrunLevel(static_cast<DecadicOverrunLevel>(5)), DecadicOverrunStatus::Random);

    // Hundred gets no margin, so position 1 answers 0, the same as positions 3 and -1. The
    // different values 2 and 4 show that positions 0 and 2 reach their own levels.
    limits.minMarginToOverrun = {{DecadicOverrunLevel::Ten, 2}, {DecadicOverrunLevel::Thousand, 4}};
    const std::vector<std::pair<int, int>> marginByDigit = {{0, 2}, {1, 0}, {2, 4}, {3, 0}, {-1, 0}};
    for (const auto& [digit, margin] : marginByDigit)
        EXPECT_EQ(limits.minMarginToOverrunForDigitPos(digit), margin) << digit;
    EXPECT_EQ(limits.minMarginToOverrunForLevel(DecadicOverrunLevel::Hundred), 0);
}

TEST(LimitConfigTests, SwapNodesExchangesFormulasAndMinima)
{
    // The nodes to swap, then the formulas and minima expected afterwards. Swapping 0 and 2 reads
    // the missing minimum of node 2 as 0, giving {0: 0, 2: 3}. Swapping 2 with itself changes no
    // value but still leaves an entry {2: 0}. An index outside 0 to 2 makes the whole call do
    // nothing, so 0 and 3 add no entry for node 3.
    struct Case
    {
        int a;
        int b;
        std::array<std::string, 3> formulas;
        Minima minima;
    };
    // Starting from formulas "1x", "", "xx" and minima {0: 3, 1: 1}.
    const std::vector<Case> cases = {
        {0, 2, {"xx", "", "1x"}, {{0, 0}, {1, 1}, {2, 3}}},
        {0, 3, {"1x", "", "xx"}, {{0, 3}, {1, 1}}},
        {-1, 0, {"1x", "", "xx"}, {{0, 3}, {1, 1}}},
        {2, 2, {"1x", "", "xx"}, {{0, 3}, {1, 1}, {2, 0}}},
        {1, 0, {"", "1x", "xx"}, {{0, 1}, {1, 3}}},
    };
    for (const auto& [a, b, formulas, minima] : cases) {
        SCOPED_TRACE(testing::Message() << a << ", " << b);
        LimitConfig limits;
        limits.limitingFormulas = {"1x", "", "xx"};
        limits.minimumValuesOfNodes = {{0, 3}, {1, 1}};
        // A range other than the default, so that a swap which reset or altered it would be
        // noticed.
        limits.minMaxRange = {4, 44};
        limits.swapNodes(a, b);
        EXPECT_EQ(limits.limitingFormulas, formulas);
        EXPECT_EQ(limits.minimumValuesOfNodes, minima);
        EXPECT_EQ(limits.minMaxRange, (ValueRange{4, 44}));
    }
}

TEST(LimitConfigTests, MergeTakesEverythingButTheFormulas)
{
    // The hundred state stays at its default, while the two maps hold entries that the target
    // lacks, to tell replacing apart from adding.
    LimitConfig source;
    source.minMaxRange = {3, 300};
    source.limitingFormulas = {"x", "xx", "xxx"};
    source.tenOverrunState = DecadicOverrunStatus::OnlyWithOverrun;
    source.thousandOverrunState = DecadicOverrunStatus::OnlyWithoutOverrun;
    source.minimumValuesOfNodes = {{1, 9}};
    source.minMarginToOverrun = {{DecadicOverrunLevel::Hundred, 2}};

    LimitConfig target;
    target.limitingFormulas = {"5", "", "1x"};
    target.minMarginToOverrun = {{DecadicOverrunLevel::Ten, 1}};
    target.mergeAllExceptFormulasFrom(source);

    // The maps are replaced, not joined: the target's margin for Ten and its default node minima
    // must be gone, leaving only {Hundred: 2} and {1: 9}. The formulas are the one part the target
    // keeps.
    LimitConfig expected = source;
    expected.limitingFormulas = {"5", "", "1x"};
    EXPECT_EQ(target, expected);
}

TEST(LimitConfigTests, EveryFieldTakesPartInEquality)
{
    // Each row alters one field of a default object. The margin row stores 0 for Ten, which reads
    // the same as no entry but still makes the objects unequal, because the maps themselves are
    // compared.
    const std::vector<std::pair<const char*, std::function<void(LimitConfig&)>>> changes = {
        {"range", [](LimitConfig& l) { l.minMaxRange.min = 2; }},
        {"formula", [](LimitConfig& l) { l.limitingFormulas[2] = std::string("X"); }},
        {"ten", [](LimitConfig& l) { l.tenOverrunState = DecadicOverrunStatus::OnlyWithOverrun; }},
        {"hundred", [](LimitConfig& l) { l.hundredOverrunState = DecadicOverrunStatus::OnlyWithOverrun; }},
        {"thousand", [](LimitConfig& l) { l.thousandOverrunState = DecadicOverrunStatus::OnlyWithOverrun; }},
        {"minimum", [](LimitConfig& l) { l.minimumValuesOfNodes[3] = 1; }},
        {"margin", [](LimitConfig& l) { l.minMarginToOverrun[DecadicOverrunLevel::Ten] = 0; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        LimitConfig changed;
        change(changed);
        EXPECT_NE(changed, LimitConfig());
        // The property-wise comparison every stored object uses agrees.
        EXPECT_FALSE(changed.differingProperties(LimitConfig(), true).empty());
        // Assigning over a default object must carry the changed field along; a field left out of
        // the assignment would fail in its own row.
        LimitConfig assigned;
        assigned = changed;
        EXPECT_EQ(assigned, changed);
    }
}

TEST(LimitConfigTests, CopiesWriteTheirOwnValues)
{
    // Both objects are written only after the copy has changed. If the copy's writer still
    // referred to the original's members, the old "x5" and 1000000 would appear in its JSON. The
    // range is written as an array, with the maximum at index 1.
    LimitConfig original;
    original.limitingFormulas[0] = "x5";
    LimitConfig copy(original);
    copy.limitingFormulas[0] = "9x";
    copy.minMaxRange.max = 77;
    const auto written = original.toJson(serialization::JsonPointer(), nullptr);
    EXPECT_EQ(written.at("limitingFormulas").at(0), "x5");
    EXPECT_EQ(written.at("minMaxRange").at(1), 1000000);
    const auto copied = copy.toJson(serialization::JsonPointer(), nullptr);
    EXPECT_EQ(copied.at("limitingFormulas").at(0), "9x");
    EXPECT_EQ(copied.at("minMaxRange").at(1), 77);
}

TEST(GeneratorSetupTests, EveryFieldTakesPartInEqualityAndOrderCounts)
{
    GeneratorSetup base;
    base.activeArOps = {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction};
    // The first row keeps the same two operations and only reverses them, so the list is compared
    // as a sequence. The last row changes a range nested inside one of the limit configurations,
    // which must count as well.
    const std::vector<std::pair<const char*, std::function<void(GeneratorSetup&)>>> changes = {
        {"operation order",
         [](GeneratorSetup& s) { s.activeArOps = {ArithmeticOperation::Subtraction, ArithmeticOperation::Addition}; }},
        {"type", [](GeneratorSetup& s) { s.mulDivNumSpaceType = exercise::MulDivNumberSpaceType::TimesTable; }},
        {"rows", [](GeneratorSetup& s) { s.iTimesTableRowFlags = 6; }},
        {"columns", [](GeneratorSetup& s) { s.supressedTimesTableColumns = {3}; }},
        {"last slot", [](GeneratorSetup& s) { s.limitConfigForArOps[3].minMaxRange.max = 5; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        GeneratorSetup changed = base;
        // Equality is checked before the change too, so that the inequality below can only come
        // from that change.
        EXPECT_EQ(changed, base);
        change(changed);
        EXPECT_NE(changed, base);
        GeneratorSetup assigned;
        assigned = changed;
        EXPECT_EQ(assigned, changed);
        EXPECT_FALSE(assigned != changed);
    }
}

} // namespace
} // namespace JXV::generator::test
