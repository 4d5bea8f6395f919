/*
 * Checks two resolvers that work on tasks of three texts, where an empty text marks the gap. The
 * simple one computes the missing operand or result of a basic operation; the decomposition one
 * finds the round number passed on the way from the first value to the second, or validates a
 * given one. Most tests build a resolver, call execute() or validate(), then read the solution
 * text, index and integer that the resolver keeps between calls. The expected log output is part
 * of the contract: the simple resolver stays silent, while the decomposition resolver reports
 * misuse with exact warnings.
 */
#include "../TestSupport.h"

#include <Drillforge/Resolver/DecompositionExerciseResolver.h>
#include <Drillforge/Resolver/SimplePlaceholderExerciseResolver.h>

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

namespace JXV::resolver::test {
namespace {

using exercise::ArithmeticOperation;
using Task = std::vector<std::string>;

constexpr const char* kSource = "Libraries/Drillforge/Resolver/DecompositionExerciseResolver";

// The warning line of the decomposition resolver, as far as the tests pin it.
testing::Matcher<std::string> warning(const std::string& line, const std::string& function, const std::string& message)
{
    return testing::AllOf(testing::StartsWith(kSource),
                          testing::HasSubstr("(" + line + "): [" + function + "] " + message));
}

// The solved flag and the value are separate because a resolver may return false and still hold a
// computed value.
struct Solved
{
    ArithmeticOperation operation;
    Task task;
    bool solved;
    std::string value; // the solution text afterwards, "" for none
    // Ignored when value is empty; -1 is then expected.
    int index;
};

void expectSolutions(const std::vector<Solved>& cases, bool decomposition)
{
    for (const auto& [operation, task, solved, value, index] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(operation) << ": " << testing::PrintToString(task));
        DecompositionExerciseResolver decompositionResolver(operation);
        SimplePlaceholderExerciseResolver simpleResolver(operation);
        // Both operands are lvalues, so the conditional binds a base reference to the chosen
        // resolver without copying or slicing it.
        SimplePlaceholderExerciseResolver& resolver = decomposition ? decompositionResolver : simpleResolver;
        EXPECT_EQ(resolver.execute(task), solved);
        EXPECT_EQ(resolver.solutionValue(), value);
        EXPECT_EQ(resolver.solutionIndex(), value.empty() ? -1 : index);
        // Without a solution the integer is 0, the same as for the solution "0"; only the text or
        // the index tells the two apart.
        EXPECT_EQ(resolver.solutionValueAsInt(), value.empty() ? 0 : std::stoi(value));
    }
}

TEST(SimplePlaceholderResolverTests, SolvesTheMissingNumber)
{
    const auto add = ArithmeticOperation::Addition;
    const auto sub = ArithmeticOperation::Subtraction;
    const auto mul = ArithmeticOperation::Multiplication;
    const auto div = ArithmeticOperation::Division;
    // The gap's position is the expected index. Candidates come from the inverse operation in
    // integers and are then checked: for 5 * ? = 12 the value is 12 / 5 = 2, but 5 * 2 = 10, so
    // execute() returns false and keeps "2". In the same way 13 / 3 keeps "4". Division by zero
    // and 0 / ? = 0 fail with the value "0".
    expectSolutions(
        {
            {add, {"3", "", "10"}, true, "7", 1},
            {add, {"", "4", "10"}, true, "6", 0},
            {add, {"3", "4", ""}, true, "7", 2},
            {add, {"-3", "", "-10"}, true, "-7", 1},
            {sub, {"", "4", "6"}, true, "10", 0},
            {sub, {"10", "", "6"}, true, "4", 1},
            {sub, {"4", "10", ""}, true, "-6", 2},
            {mul, {"3", "", "12"}, true, "4", 1},
            {mul, {"", "3", "12"}, true, "4", 0},
            {mul, {"0", "", "0"}, true, "0", 1},
            {mul, {"-4", "-5", ""}, true, "20", 2},
            // The computed value is kept although the product does not hold.
            {mul, {"5", "", "12"}, false, "2", 1},
            {mul, {"0", "", "5"}, false, "0", 1},
            {div, {"12", "3", ""}, true, "4", 2},
            {div, {"", "3", "4"}, true, "12", 0},
            {div, {"12", "", "4"}, true, "3", 1},
            {div, {"13", "3", ""}, false, "4", 2},
            {div, {"12", "0", ""}, false, "0", 2},
            {div, {"", "0", "4"}, false, "0", 0},
            {div, {"0", "", "0"}, false, "0", 1},
        },
        false);
}

TEST(SimplePlaceholderResolverTests, RefusesMalformedTasks)
{
    // The first row breaks the shape: two gaps, no gap, or a count other than three. The other
    // tasks have one gap each and fail only because a number is not a plain decimal int.
    const std::vector<Task> tasks = {
        {"3", "", ""}, {"3", "4", "7"}, {"3", "", "7", "1"}, {"3", ""}, {},
        {"7a", "", "9"}, {"7 ", "", "9"}, {"", "2147483648", "9"}, {"", "-", "9"}, {"", " ", "9"},
        {"", "0x10", "9"}, {"", "1e3", "9"}, {"", "3.0", "9"}, {"", "++3", "9"},
    };
    for (const Task& task : tasks) {
        SCOPED_TRACE(testing::PrintToString(task));
        SimplePlaceholderExerciseResolver resolver(ArithmeticOperation::Addition);
        EXPECT_FALSE(resolver.execute(task));
        EXPECT_EQ(resolver.solutionIndex(), -1);
        EXPECT_EQ(resolver.solutionValueAsInt(), 0);
    }

    // Empty text is valid because it stands for the gap. Leading white space, one sign and leading
    // zeros are accepted, but nothing may follow the digits. The last entry needs its explicit
    // length: built from the literal alone, the string would end at the null character and become
    // the valid "7".
    const std::vector<std::pair<std::string, bool>> inputs = {
        {"", true},           {"7", true},           {" 7", true},   {"\t\n7", true},  {"+7", true},
        {"-7", true},         {"007", true},         {"2147483647", true}, {"-2147483648", true},
        {"7 ", false},        {"7a", false},         {"a7", false},  {"2147483648", false},
        {"-2147483649", false}, {"99999999999999999999", false}, {"+", false}, {" ", false},
        {"- 7", false},       {std::string("7\0", 2), false},
    };
    for (const auto& [text, valid] : inputs)
        EXPECT_EQ(SimplePlaceholderExerciseResolver::isValidInput(text), valid) << testing::PrintToString(text);
}

TEST(SimplePlaceholderResolverTests, OnlyTheFourBasicOperationsAndNothingIsLogged)
{
    // Declared first so that it is listening during all the calls below.
    const LogCapture log;
    for (const ArithmeticOperation operation :
         {ArithmeticOperation::AdditionAndSubtraction, ArithmeticOperation::MultiplicationAndDivision,
          ArithmeticOperation::AddSubMulDiv, ArithmeticOperation::Wildcard}) {
        SimplePlaceholderExerciseResolver resolver(operation);
        EXPECT_FALSE(resolver.isArOpSupported());
        EXPECT_FALSE(resolver.execute({"3", "", "10"}));
    }
    SimplePlaceholderExerciseResolver resolver(ArithmeticOperation::Division);
    EXPECT_TRUE(resolver.isArOpSupported());
    // The simple resolver rejects even a correct step such as 12 / 3 = 4, and does so without a
    // warning.
    EXPECT_FALSE(resolver.validate({"12", "3", "4"}));
    EXPECT_TRUE(resolver.reservedFirst().empty());
    EXPECT_TRUE(resolver.reservedSecond().empty());
    EXPECT_TRUE(resolver.reservedText().empty());
    EXPECT_TRUE(log.warnings().empty());
}

TEST(SimplePlaceholderResolverTests, ResultsOutsideIntFailAndKeepTheLastSolution)
{
    const std::string max = std::to_string(std::numeric_limits<int>::max());
    const std::string min = std::to_string(std::numeric_limits<int>::min());
    struct Case
    {
        ArithmeticOperation operation;
        // Run first, so that there is a solution which the overflowing task could wrongly replace.
        Task solvable;
        Task overflowing;
    };
    // Each operation overflows once in the result and once in the first operand. 65536 * 65536 is
    // 2^32, which would wrap to a harmless looking 0 in 32 bits, and min / -1 is one more than the
    // largest int.
    const std::vector<Case> cases = {
        {ArithmeticOperation::Addition, {"1", "1", ""}, {max, "1", ""}},
        {ArithmeticOperation::Addition, {"1", "1", ""}, {"", "-1", max}},
        {ArithmeticOperation::Subtraction, {"3", "1", ""}, {min, "1", ""}},
        {ArithmeticOperation::Subtraction, {"3", "1", ""}, {"", max, max}},
        {ArithmeticOperation::Multiplication, {"2", "3", ""}, {"65536", "65536", ""}},
        {ArithmeticOperation::Multiplication, {"2", "3", ""}, {"", "-1", min}},
        {ArithmeticOperation::Division, {"6", "3", ""}, {min, "-1", ""}},
        {ArithmeticOperation::Division, {"6", "3", ""}, {"", max, "2"}},
    };
    for (const auto& [operation, solvable, overflowing] : cases) {
        SCOPED_TRACE(testing::PrintToString(overflowing));
        SimplePlaceholderExerciseResolver resolver(operation);
        // Must succeed before the comparison means anything; otherwise the text remembered below
        // would not be a real solution.
        ASSERT_TRUE(resolver.execute(solvable));
        const std::string before = resolver.solutionValue();
        EXPECT_FALSE(resolver.execute(overflowing));
        EXPECT_EQ(resolver.solutionValue(), before);
        // Still the gap of the solvable task, even where the overflowing task has its gap at 0.
        EXPECT_EQ(resolver.solutionIndex(), 2);
    }
    // At the edge of int the values still come out.
    SimplePlaceholderExerciseResolver resolver(ArithmeticOperation::Multiplication);
    // The inverse division min / 1 stays inside int, so the smallest value is a valid solution.
    EXPECT_TRUE(resolver.execute({"1", "", min}));
    EXPECT_EQ(resolver.solutionValue(), "-2147483648");
}

TEST(DecompositionResolverTests, FindsTheBoundaryBetweenTwoValues)
{
    struct Case
    {
        Task task;
        std::string value;
        int level; // the level afterwards
    };
    // Without a fixed level the resolver reports the level it found: 47 to 55 passes 50 at level
    // 10, 98 to 105 passes 100 at level 100. The order of the values does not matter for these
    // pairs, and a zero crossing counts as level 10. If nothing lies between them, as for 40 and
    // 45 or two equal values, there is no solution and the level reads 10.
    const std::vector<Case> automatic = {
        {{"47", "55", ""}, "50", 10},        {{"55", "47", ""}, "50", 10},
        {{"98", "105", ""}, "100", 100},     {{"940", "1020", ""}, "1000", 1000},
        {{"-3", "5", ""}, "0", 10},          {{"-47", "-55", ""}, "-50", 10},
        {{"0", "-15", ""}, "-10", 10},       {{"5", "2000000000", ""}, "1000000000", 1000000000},
        {{"40", "45", ""}, "", 10},          {{"50", "50", ""}, "", 10},
    };
    for (const auto& [task, value, level] : automatic) {
        SCOPED_TRACE(testing::PrintToString(task));
        DecompositionExerciseResolver resolver(ArithmeticOperation::Addition);
        EXPECT_EQ(resolver.execute(task), !value.empty());
        EXPECT_EQ(resolver.solutionValue(), value);
        // The boundary fills the third place, which has to be empty in the task.
        EXPECT_EQ(resolver.solutionIndex(), value.empty() ? -1 : 2);
        EXPECT_EQ(resolver.overrunLevel(), level);
        EXPECT_TRUE(resolver.isOverrunLevelAutomatic());
    }

    // The first ten met when walking from the first value wins: 43 to -5 gives 40, not 30 or 0,
    // and -37 to 5 gives -30. Rising pairs are solved although the operation is Subtraction, so
    // execute() takes the direction from the values. The last row fails on a second gap, a filled
    // third place or unreadable text.
    const std::vector<std::pair<Task, std::string>> fixedTen = {
        {{"43", "-5", ""}, "40"}, {{"37", "45", ""}, "40"}, {{"-37", "5", ""}, "-30"},
        {{"43", "38", ""}, "40"}, {{"43", "41", ""}, ""},   {{"43", "44", ""}, ""},   {{"-37", "-45", ""}, "-40"},
        {{"3", "", ""}, ""},      {{"", "3", ""}, ""},      {{"3", "5", "4"}, ""},  {{"3", "x", ""}, ""},
    };
    for (const auto& [task, value] : fixedTen) {
        SCOPED_TRACE(testing::PrintToString(task));
        DecompositionExerciseResolver resolver(ArithmeticOperation::Subtraction);
        resolver.setOverrunLevel(10);
        EXPECT_EQ(resolver.execute(task), !value.empty());
        EXPECT_EQ(resolver.solutionValue(), value);
        EXPECT_EQ(resolver.overrunLevel(), 10);
    }

    DecompositionExerciseResolver resolver(ArithmeticOperation::Addition);
    resolver.setOverrunLevel(100);
    EXPECT_TRUE(resolver.execute({"47", "155", ""}));
    EXPECT_EQ(resolver.solutionValueAsInt(), 100);
    // Returns to the automatic search, which finds level 100 again by itself, as 47 to 155 passes
    // 100.
    resolver.resetOverrunLevel();
    EXPECT_TRUE(resolver.isOverrunLevelAutomatic());
    EXPECT_TRUE(resolver.execute({"47", "155", ""}));
    EXPECT_EQ(resolver.overrunLevel(), 100);
}

TEST(DecompositionResolverTests, WarnsWithTheKnownLines)
{
    struct Case
    {
        const char* name;
        ArithmeticOperation operation;
        int fixedLevel; // 0 for the automatic level
        // Selects validate() instead of execute().
        bool validate;
        Task task;
        testing::Matcher<std::string> logged;
    };
    const Task good = {"47", "55", ""};
    // The number that ends the operation warnings is the enumerator's integer value. At level 1
    // the step from 0 toward -5 lands on -1, which is refused with a warning instead of being
    // returned.
    const std::vector<Case> cases = {
        {"forbidden operation", ArithmeticOperation::Multiplication, 0, false, good,
         warning("28", "execute", "Forbidden arithmetic operation: 3")},
        {"wildcard", ArithmeticOperation::Wildcard, 0, false, good,
         warning("28", "execute", "Forbidden arithmetic operation: 999")},
        {"two values", ArithmeticOperation::Addition, 0, false, {"47", ""},
         warning("36", "execute", "Wrong number of input values: 2")},
        {"a result of -1", ArithmeticOperation::Addition, 1, false, {"0", "-5", ""},
         warning("123", "execute", "Result was not set")},
        {"validation needs a fixed level", ArithmeticOperation::Addition, 0, true, {"47", "55", "50"},
         warning("165", "validate", "Validation with overrun calculation is not implemented")},
        {"validation of a product", ArithmeticOperation::MultiplicationAndDivision, 10, true, {"47", "55", "50"},
         warning("173", "validate", "Invalid arithmetic operation: 5")},
        {"validation of four values", ArithmeticOperation::Addition, 10, true, {"1", "2", "3", "4"},
         warning("181", "validate", "Invalid number of values: 4")},
    };
    for (const auto& [name, operation, fixedLevel, validate, task, logged] : cases) {
        SCOPED_TRACE(name);
        // Created anew for each case, so the single expected warning cannot be mixed with those of
        // earlier cases.
        const LogCapture log;
        DecompositionExerciseResolver resolver(operation);
        if (fixedLevel != 0)
            resolver.setOverrunLevel(fixedLevel);
        EXPECT_FALSE(validate ? resolver.validate(task) : resolver.execute(task));
        // ElementsAre with one matcher demands exactly one warning, so an additional message fails
        // as well.
        EXPECT_THAT(log.warnings(), testing::ElementsAre(logged));
    }
}

TEST(DecompositionResolverTests, ValidatesAStepAgainstTheFixedLevel)
{
    struct Case
    {
        ArithmeticOperation operation;
        Task task;
        bool valid;
    };
    const auto add = ArithmeticOperation::Addition;
    const auto sub = ArithmeticOperation::Subtraction;
    const auto both = ArithmeticOperation::AdditionAndSubtraction;
    // The accepted step is the next ten seen from the first value, upward for addition and
    // downward for subtraction; the combined operation accepts the upward step too. The second
    // value need not lie beyond it: 40, 45 with step 50 is valid for addition. From 10 the next
    // ten is 20, so 40 is rejected, and from 50 downward it is 40, not 50 itself.
    const std::vector<Case> cases = {
        {add, {"47", "55", "50"}, true},  {sub, {"47", "55", "50"}, false}, {both, {"47", "55", "50"}, true},
        {sub, {"55", "47", "50"}, true},  {add, {"55", "47", "50"}, false}, {sub, {"50", "42", "40"}, true},
        {sub, {"50", "42", "50"}, false}, {add, {"47", "55", "55"}, false}, {add, {"40", "45", "50"}, true},
        {add, {"10", "20", "40"}, false}, {add, {"47", "55", ""}, false},   {add, {"47", "x", "50"}, false},
    };
    for (const auto& [operation, task, valid] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(operation) << ": " << testing::PrintToString(task));
        DecompositionExerciseResolver resolver(operation);
        resolver.setOverrunLevel(10);
        EXPECT_EQ(resolver.validate(task), valid);
    }
}

TEST(DecompositionResolverTests, LevelZeroAndEdgesOfInt)
{
    const LogCapture log;
    DecompositionExerciseResolver resolver(ArithmeticOperation::Addition);
    // Zero is a level that can be set, unlike the automatic mode: execute() and validate() then
    // simply return false and log nothing.
    resolver.setOverrunLevel(0);
    EXPECT_FALSE(resolver.execute({"47", "55", ""}));
    EXPECT_FALSE(resolver.execute({"-47", "55", ""}));
    EXPECT_FALSE(resolver.validate({"47", "55", "50"}));
    EXPECT_TRUE(log.warnings().empty());

    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    struct Case
    {
        int value;
        int level;
        int floor;
        int ceil;
    };
    // The floor cuts toward zero and the ceiling is one level above it, so -47 gives -40 and -30,
    // and the exact multiple 50 gives 50 and 60. Level 0 returns the value itself. Sums outside
    // int stop at its edge: 2147483640 + 10 becomes max, and min plus a negative level stays min.
    const std::vector<Case> cases = {
        {47, 10, 40, 50},   {50, 10, 50, 60},          {-47, 10, -40, -30},          {7, 0, 7, 7},
        {max, 10, 2147483640, max}, {min, 10, -2147483640, -2147483630}, {min, -1, min, min},
        {min, min, min, min}, {5, max, 0, max},
    };
    for (const auto& [value, level, floor, ceil] : cases) {
        SCOPED_TRACE(testing::Message() << value << " at " << level);
        EXPECT_EQ(DecompositionExerciseResolver::floorForLevel(value, level), floor);
        EXPECT_EQ(DecompositionExerciseResolver::ceilForLevel(value, level), ceil);
    }

    // Magnitudes at the end of int: no wrapped boundary.
    DecompositionExerciseResolver top(ArithmeticOperation::Addition);
    // From 2147483000 the next hundred, 2147483100, still lies below max.
    EXPECT_TRUE(top.execute({"2147483000", std::to_string(max), ""}));
    EXPECT_EQ(top.solutionValue(), "2147483100");
    EXPECT_TRUE(top.execute({std::to_string(min), "-2147483000", ""}));
    EXPECT_EQ(top.solutionValue(), "-2147483600");
    top.setOverrunLevel(10);
    // The values are 2147483644 and 2147483647; the ten below is less than both and the next one,
    // 2147483650, does not fit into int.
    EXPECT_FALSE(top.execute({std::to_string(max - 3), std::to_string(max), ""}));
}

} // namespace
} // namespace JXV::resolver::test
