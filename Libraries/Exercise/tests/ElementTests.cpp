/*
 * Exercises the state rules of one cell: which members it holds, how operations move it between
 * states, and how cells compare and copy. Start states are read from short JSON by cellFrom, an
 * operation or comparison runs, and the outcome is read back as compact text by membersOf, so an
 * absent member and a present but empty one stay distinct. Failures pass through failureOf, which
 * turns a thrown BaseException into plain fields and leaves them empty when nothing was thrown.
 * The tests share only the message constants and build their own cells, so their order does not
 * matter.
 */
#include "ExerciseTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace JXV;
using namespace JXV::exercise;
using namespace JXV::exercise::test;

namespace {

using IntCell = Element<int>;
using FloatCell = Element<float>;

// These texts are compared whole with the exception's message, so rewording one in the cell class
// means changing it here too.
constexpr const char* kNoValue = "No value or solution assigned to this element";
constexpr const char* kBothSet =
    "Assigned and correct value set. This method is only allowed to change value if one or zero are set.";
constexpr const char* kListedIncorrect = "Cannot define correct value that is already defined as incorrect";

} // namespace

TEST(ElementState, QueriesFollowValueAndCorrectValue)
{
    struct Case
    {
        const char* members;
        bool isSolution;
        bool isFixedValue;
        int value; // 0 with an empty cell, whose value() throws
    };
    // A mixed cell, holding both values, is neither a solution nor a fixed value, and its value()
    // is the default: 3 for the pair 3 and 4. A list of incorrect values alone does not give a
    // cell a value.
    const Case cases[] = {
        {R"J({})J", false, false, 0},
        {R"J({"defaultValue": 7})J", false, true, 7},
        {R"J({"correctValue": 5})J", true, false, 5},
        {R"J({"defaultValue": 3, "correctValue": 4})J", false, false, 3},
        {R"J({"incorrectValues": [1]})J", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        IntCell cell = cellFrom<IntCell>(c.members);
        EXPECT_EQ(cell.isSolution(), c.isSolution);
        EXPECT_EQ(cell.isFixedValue(), c.isFixedValue);
        // 0 selects the throwing branch, so a row cannot expect a real value of 0; the rows with a
        // value use other numbers.
        if (c.value != 0) {
            EXPECT_EQ(cell.value(), c.value);
            EXPECT_EQ(cell.elementAccess(), c.value);
        } else {
            EXPECT_EQ(failureOf([&] { (void)cell.value(); }).message, kNoValue);
            // The failure names elementAccess itself and not value(), which a caller reading the
            // log relies on to find the failing call.
            EXPECT_EQ(failureOf([&] { (void)cell.elementAccess(); }).function, "elementAccess");
        }
    }
    EXPECT_EQ(IntCell(7).value(), 7);
    EXPECT_TRUE(IntCell(7).isFixedValue());
}

// Each operation from a start state: the state it leaves and, where it fails, the failure logged
// before the throw, after which the cell is unchanged.
TEST(ElementState, TransitionsAndFailures)
{
    struct Case
    {
        const char* name;
        const char* before;
        // Takes the cell by reference, so the state checked after the call is the one the
        // operation left.
        std::function<void(IntCell&)> operation;
        // Compared as exact text: no spaces, and members in the order defaultValue, correctValue,
        // incorrectValues. A list that is present but empty is written as null, as the
        // resetCorrectValue row shows by reading [] and expecting null.
        const char* after;
        // Names the function that raised the failure, which need not be the one called:
        // setValue(6) on a solution cell that lists 6 as incorrect fails in setCorrectValue, and
        // so does markAsSolution on a given 4 that is listed.
        const char* function; // of the failure, or nullptr
        const char* message;
    };
    // The incorrect list is consulted only when the correct value changes: setting 3 fails on a
    // cell without a correct value that lists [2,3], yet passes when 3 is already the correct
    // value. Turning a cell into a fixed value also drops its list, so a correct 4 with [5] leaves
    // just the default 4.
    const Case cases[] = {
        {"setValue on an empty cell gives a given cell", R"J({})J", [](IntCell& c) { c.setValue(9); },
         R"J({"defaultValue":9})J", nullptr, nullptr},
        {"setValue changes a given cell", R"J({"defaultValue":7})J", [](IntCell& c) { c.setValue(9); },
         R"J({"defaultValue":9})J", nullptr, nullptr},
        {"setValue keeps a solution cell a solution", R"J({"correctValue":5})J", [](IntCell& c) { c.setValue(6); },
         R"J({"correctValue":6})J", nullptr, nullptr},
        {"setValue on a mixed cell fails", R"J({"defaultValue":3,"correctValue":4})J",
         [](IntCell& c) { c.setValue(8); }, R"J({"defaultValue":3,"correctValue":4})J", "setValue", kBothSet},
        {"setValue on a solution listed incorrect fails", R"J({"correctValue":5,"incorrectValues":[6]})J",
         [](IntCell& c) { c.setValue(6); }, R"J({"correctValue":5,"incorrectValues":[6]})J", "setCorrectValue",
         kListedIncorrect},
        {"setCorrectValue makes a given cell mixed", R"J({"defaultValue":3})J",
         [](IntCell& c) { c.setCorrectValue(4); }, R"J({"defaultValue":3,"correctValue":4})J", nullptr, nullptr},
        {"setCorrectValue refuses an incorrect value", R"J({"incorrectValues":[2,3]})J",
         [](IntCell& c) { c.setCorrectValue(3); }, R"J({"incorrectValues":[2,3]})J", "setCorrectValue",
         kListedIncorrect},
        {"setCorrectValue to the present correct value changes nothing",
         R"J({"correctValue":3,"incorrectValues":[2,3]})J", [](IntCell& c) { c.setCorrectValue(3); },
         R"J({"correctValue":3,"incorrectValues":[2,3]})J", nullptr, nullptr},
        {"markAsSolution hides a given cell", R"J({"defaultValue":4})J", [](IntCell& c) { c.markAsSolution(); },
         R"J({"correctValue":4})J", nullptr, nullptr},
        {"markAsSolution keeps the correct value of a mixed cell", R"J({"defaultValue":1,"correctValue":2})J",
         [](IntCell& c) { c.markAsSolution(); }, R"J({"correctValue":2})J", nullptr, nullptr},
        {"markAsSolution of a value listed incorrect fails", R"J({"defaultValue":4,"incorrectValues":[4]})J",
         [](IntCell& c) { c.markAsSolution(); }, R"J({"defaultValue":4,"incorrectValues":[4]})J",
         "setCorrectValue", kListedIncorrect},
        {"markAsSolution leaves an empty cell", R"J({"incorrectValues":null})J",
         [](IntCell& c) { c.markAsSolution(); }, R"J({"incorrectValues":null})J", nullptr, nullptr},
        {"markAsFixedValue shows a solution cell", R"J({"correctValue":4,"incorrectValues":[5]})J",
         [](IntCell& c) { c.markAsFixedValue(); }, R"J({"defaultValue":4})J", nullptr, nullptr},
        {"markAsFixedValue keeps the value of a mixed cell", R"J({"defaultValue":1,"correctValue":2})J",
         [](IntCell& c) { c.markAsFixedValue(); }, R"J({"defaultValue":1})J", nullptr, nullptr},
        {"resetCorrectValue empties a solution cell", R"J({"correctValue":4,"incorrectValues":[]})J",
         [](IntCell& c) { c.resetCorrectValue(); }, R"J({"incorrectValues":null})J", nullptr, nullptr},
        {"resetIncorrectValues makes the list absent", R"J({"defaultValue":1,"incorrectValues":[]})J",
         [](IntCell& c) { c.resetIncorrectValues(); }, R"J({"defaultValue":1})J", nullptr, nullptr},
        {"elementAccess writes the correct value of a solution cell", R"J({"correctValue":4})J",
         [](IntCell& c) { c.elementAccess() = 6; }, R"J({"correctValue":6})J", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntCell cell = cellFrom<IntCell>(c.before);
        // failureOf returns normally whether or not the operation threw, so the state check below
        // runs for failing rows as well.
        const Failure failure = failureOf([&] { c.operation(cell); });
        EXPECT_EQ(membersOf(cell), c.after);
        // A row without a function must succeed, which shows as an empty message; the remaining
        // checks need a logged warning and would not apply.
        if (!c.function) {
            EXPECT_EQ(failure.message, "");
            continue;
        }
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.function, c.function);
        EXPECT_EQ(failure.sourceFile, "Libraries/Exercise/Element.h");
        // Fatal because the next checks index the first warning. It also pins the count: a failure
        // that passes through a second function, such as setValue into setCorrectValue, is logged
        // once.
        ASSERT_EQ(failure.warnings.size(), 1u);
        // rfind with position 0 tests for a prefix. The text between the opening parenthesis and
        // the "):" that cellWarning starts with is left unchecked, so code can move within
        // Element.h without breaking this.
        EXPECT_EQ(failure.warnings[0].rfind("Libraries/Exercise/Element.h(", 0), 0u) << failure.warnings[0];
        EXPECT_NE(failure.warnings[0].find(cellWarning(c.function, c.message)), std::string::npos)
            << failure.warnings[0];
    }
}

TEST(ElementState, ResetTellsWhetherAnythingWasThere)
{
    // An empty list still counts as something present, so the first reset returns true and the
    // second, on a cell with no members left, returns false.
    IntCell cell = cellFrom<IntCell>(R"J({"incorrectValues": []})J");
    EXPECT_TRUE(cell.reset());
    EXPECT_EQ(membersOf(cell), "{}");
    EXPECT_FALSE(cell.reset());
    IntCell mixed = cellFrom<IntCell>(R"J({"defaultValue": 1, "correctValue": 2, "incorrectValues": [3]})J");
    EXPECT_TRUE(mixed.reset());
    EXPECT_EQ(membersOf(mixed), "{}");
}

TEST(ElementComparison, ValueVisibilityAndContent)
{
    struct Case
    {
        const char* left;
        const char* right;
        bool equal;
        bool equalsValue;
        bool equalsVisibility;
    };
    // Full equality needs the same values, the same visibility and the same list, where order
    // counts: [1,2] differs from [2,1], and an absent list from an empty one. Visibility ignores
    // the numbers and groups a mixed cell with a given one, since both have a default value.
    const Case cases[] = {
        {R"J({"defaultValue":5})J", R"J({"correctValue":5})J", false, true, false},
        {R"J({"defaultValue":5})J", R"J({"defaultValue":5})J", true, true, true},
        {R"J({"defaultValue":5,"correctValue":6})J", R"J({"defaultValue":7})J", false, false, true},
        {R"J({"correctValue":5})J", R"J({"correctValue":6})J", false, false, true},
        {R"J({"correctValue":5,"incorrectValues":[1,2]})J", R"J({"correctValue":5,"incorrectValues":[2,1]})J", false,
         true, true},
        {R"J({"correctValue":5})J", R"J({"correctValue":5,"incorrectValues":[]})J", false, true, true},
        {R"J({"correctValue":5,"incorrectValues":[1]})J", R"J({"correctValue":5,"incorrectValues":[1]})J", true, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const IntCell left = cellFrom<IntCell>(c.left);
        const IntCell right = cellFrom<IntCell>(c.right);
        // Compared through the interface, as cells held in a list of IElement pointers are. The
        // value and visibility checks run both ways round because they must be symmetric.
        const IElement& a = left;
        const IElement& b = right;
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a != b, !c.equal);
        EXPECT_EQ(a.equalsValue(b), c.equalsValue);
        EXPECT_EQ(b.equalsValue(a), c.equalsValue);
        EXPECT_EQ(a.equalsVisibility(b), c.equalsVisibility);
        EXPECT_EQ(b.equalsVisibility(a), c.equalsVisibility);
    }
}

TEST(ElementComparison, EmptyCellsAndCellsOfAnotherClass)
{
    const IntCell empty;
    const IntCell given(5);
    const IntCell solution = cellFrom<IntCell>(R"J({"correctValue":5})J");
    // Visibility can be asked of empty cells without a failure, while equalsValue has to read a
    // value and therefore throws when either cell of the same class has none.
    EXPECT_TRUE(empty.equalsVisibility(IntCell()));
    EXPECT_FALSE(empty.equalsVisibility(solution));
    EXPECT_EQ(failureOf([&] { (void)empty.equalsValue(IntCell()); }).function, "value");
    // This cell's value is read first.
    EXPECT_EQ(failureOf([&] { (void)empty.equalsValue(given); }).message, kNoValue);
    EXPECT_EQ(failureOf([&] { (void)given.equalsValue(empty); }).message, kNoValue);

    // The number is 5 in both cells, so only the differing class can make these comparisons false.
    const FloatCell floatFive(5.0f);
    const IElement& other = floatFive;
    EXPECT_FALSE(given == other);
    EXPECT_TRUE(given != other);
    EXPECT_FALSE(given.equalsValue(other));
    EXPECT_FALSE(given.equalsVisibility(other));
    // Cells of another class never throw, even when empty.
    EXPECT_FALSE(empty.equalsValue(FloatCell()));
}

TEST(ElementComparison, FloatCellsUseFloatingEquality)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FloatCell notANumber(nan);
    // NaN is unequal to itself, so such a cell does not even equal itself; there must be no
    // shortcut for comparing an object with itself. Visibility does not look at the number and
    // still matches.
    EXPECT_FALSE(notANumber == notANumber);
    EXPECT_FALSE(notANumber.equalsValue(notANumber));
    EXPECT_TRUE(notANumber.equalsVisibility(notANumber));
    EXPECT_TRUE(FloatCell(0.0f) == FloatCell(-0.0f));
    // There is no tolerance: floats near 0.1 lie about 7.5e-9 apart, so adding 1e-7 moves some 13
    // steps away and the cells differ.
    EXPECT_FALSE(FloatCell(0.1f) == FloatCell(0.1f + 1e-7f));

    // 0.5 is exact in binary, so the number read from JSON and the literal 0.5f are the same float
    // and the list lookup finds it. NaN matches no entry, so setting it succeeds.
    FloatCell withList = cellFrom<FloatCell>(R"J({"incorrectValues": [0.5]})J");
    EXPECT_EQ(failureOf([&] { withList.setCorrectValue(0.5f); }).message, kListedIncorrect);
    EXPECT_EQ(failureOf([&] { withList.setCorrectValue(nan); }).message, "");
}

TEST(ElementCopy, ClonesAndAssignmentsKeepTheirOwnProperties)
{
    IntCell original = cellFrom<IntCell>(R"J({"defaultValue":1,"correctValue":2,"incorrectValues":[3]})J");
    const std::shared_ptr<IElement> clone = original.cloneElement();
    ASSERT_TRUE(clone);
    // Since the cell is polymorphic, typeid of the dereferenced pointer gives the class of the
    // clone itself, which must be the full cell class and not a base.
    EXPECT_EQ(typeid(*clone), typeid(IntCell));
    EXPECT_TRUE(*clone == original);
    // Changes the clone through its own properties; had they stayed bound to the original, the
    // original would lose its correct value and list here.
    dynamic_cast<IntCell&>(*clone).markAsFixedValue();
    EXPECT_EQ(membersOf(*clone), R"J({"defaultValue":1})J");
    EXPECT_EQ(membersOf(original), R"J({"defaultValue":1,"correctValue":2,"incorrectValues":[3]})J");

    // Assignment takes absence too; the copy's properties write the copy.
    IntCell target(9);
    IElement& asInterface = target;
    // Assigning through the interface must reach the cell class: the 9 in target is replaced by
    // the clone's 1.
    asInterface = *clone;
    EXPECT_EQ(membersOf(target), R"J({"defaultValue":1})J");
    IntCell copy(original);
    copy.resetIncorrectValues();
    EXPECT_EQ(membersOf(copy), R"J({"defaultValue":1,"correctValue":2})J");
    EXPECT_EQ(membersOf(original), R"J({"defaultValue":1,"correctValue":2,"incorrectValues":[3]})J");
    // copy still has the correct value 2 and target has none, so the assignment has to clear it as
    // well as copy the default.
    copy = target;
    EXPECT_EQ(membersOf(copy), R"J({"defaultValue":1})J");
}

TEST(ElementCopy, CellsOfAnotherClassAreNotTakenOver)
{
    IntCell cell = cellFrom<IntCell>(R"J({"defaultValue":1,"incorrectValues":[3]})J");
    IElement& asInterface = cell;
    // Assigning a cell of another class is silently without effect: it neither throws nor clears
    // what the cell already holds.
    asInterface = FloatCell(2.0f);
    EXPECT_EQ(membersOf(cell), R"J({"defaultValue":1,"incorrectValues":[3]})J");

    // assignFrom copies the properties of the same name and type only.
    const FloatCell floatCell(2.0f);
    // Both cells have a defaultValue, but one is an int and the other a float, so nothing is taken
    // and the list [3] stays.
    cell.assignFrom(&floatCell);
    EXPECT_EQ(membersOf(cell), R"J({"defaultValue":1,"incorrectValues":[3]})J");
    const IntCell solution = cellFrom<IntCell>(R"J({"correctValue":8})J");
    // Between cells of one class, members absent in the source are cleared: the default 1 and the
    // list [3] go, and only the correct value 8 remains.
    cell.assignFrom(&solution);
    EXPECT_EQ(membersOf(cell), R"J({"correctValue":8})J");
}
