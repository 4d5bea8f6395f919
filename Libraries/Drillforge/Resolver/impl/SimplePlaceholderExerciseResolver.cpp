/*
 * Solves a task of three texts by parsing the two filled ones, computing the third in 64 bits and
 * checking it before reporting success. One parser serves the input check, the solving and the
 * reading back of the stored solution, so they agree on what a number is. The solution is kept as
 * text and index until another one is stored.
 */
#include <Drillforge/Resolver/SimplePlaceholderExerciseResolver.h>

#include <array>
#include <utility>

namespace JXV::resolver {

using exercise::ArithmeticOperation;

namespace {

using Int64 = std::int64_t;

bool isBlank(char c)
{
    // Plain comparisons keep the parsing independent of the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of one missing number of a op b = c from the two others; a divisor of 0 gives 0.
Int64 missingValue(ArithmeticOperation operation, int missing, Int64 a, Int64 b, Int64 c)
{
    switch (operation) {
    case ArithmeticOperation::Addition:
        return missing == 0 ? c - b : missing == 1 ? c - a : a + b;
    case ArithmeticOperation::Subtraction:
        return missing == 0 ? c + b : missing == 1 ? a - c : a - b;
    case ArithmeticOperation::Multiplication:
        if (missing == 0)
            return b == 0 ? 0 : c / b;
        if (missing == 1)
            return a == 0 ? 0 : c / a;
        return a * b;
    // Division can stand as the default because execute lets only the four supported operations
    // through.
    default: // Division
        if (missing == 0)
            return b == 0 ? 0 : b * c;
        if (missing == 1)
            return a == 0 || c == 0 ? 0 : a / c;
        return b == 0 ? 0 : a / b;
    }
}

} // namespace

SimplePlaceholderExerciseResolver::SimplePlaceholderExerciseResolver(ArithmeticOperation operation)
    : m_operation(operation)
{
}

SimplePlaceholderExerciseResolver::~SimplePlaceholderExerciseResolver() = default;

bool SimplePlaceholderExerciseResolver::execute(std::vector<std::string> task)
{
    // Combined operations are refused here too, since missingValue needs exactly one operation.
    if (!isArOpSupported() || task.size() != 3)
        return false;
    std::array<Int64, 3> values{};
    int missing = -1;
    for (int i = 0; i < 3; ++i) {
        const std::string& text = task[static_cast<std::size_t>(i)];
        if (text.empty()) {
            // A second placeholder leaves the task without a unique solution.
            if (missing != -1)
                return false;
            missing = i;
            continue;
        }
        const auto value = valueOf(text);
        if (!value)
            return false;
        values[static_cast<std::size_t>(i)] = *value;
    }
    if (missing == -1)
        return false;

    // 64 bits: a value that leaves int (INT_MIN / -1 among them) is no solution.
    const Int64 found = missingValue(m_operation, missing, values[0], values[1], values[2]);
    if (!std::in_range<int>(found))
        return false;
    values[static_cast<std::size_t>(missing)] = found;
    // Stored before the exactness test below, so the solution is meaningful only when execute
    // returns true.
    setSolution(missing, found);
    // The inverse operations must come out exact.
    if (m_operation == ArithmeticOperation::Multiplication)
        return values[0] * values[1] == values[2];
    // 12 / ? = 5 computes 12 / 5 = 2, but 2 * 5 = 10 is not 12, so it fails. The 0 given for a
    // zero divisor fails at the first condition.
    if (m_operation == ArithmeticOperation::Division)
        return values[1] != 0 && values[1] * values[2] == values[0];
    return true;
}

int SimplePlaceholderExerciseResolver::solutionValueAsInt() const
{
    // An empty text has no value and gives 0; a parsed one is within int, so the cast loses
    // nothing.
    return static_cast<int>(valueOf(m_solutionValue).value_or(0));
}

bool SimplePlaceholderExerciseResolver::validate(std::vector<std::string>)
{
    return false;
}

bool SimplePlaceholderExerciseResolver::isValidInput(const std::string& text)
{
    return text.empty() || valueOf(text).has_value();
}

bool SimplePlaceholderExerciseResolver::isArOpSupported() const
{
    return m_operation == ArithmeticOperation::Addition || m_operation == ArithmeticOperation::Subtraction ||
           m_operation == ArithmeticOperation::Multiplication || m_operation == ArithmeticOperation::Division;
}

std::optional<std::int64_t> SimplePlaceholderExerciseResolver::valueOf(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t firstDigit = i;
    Int64 magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stops long digit strings before the 64-bit sum can overflow; such a magnitude is outside
        // int with either sign.
        if (magnitude > Int64(1) << 32)
            return std::nullopt;
    }
    // Refuses a text without digits, such as "-", and one with a rest, such as "12 " or "1.5".
    if (i == firstDigit || i != text.size())
        return std::nullopt;
    // The sign is applied before the range test, so -2147483648 is accepted and 2147483648 is not.
    const Int64 value = negative ? -magnitude : magnitude;
    if (!std::in_range<int>(value))
        return std::nullopt;
    return value;
}

void SimplePlaceholderExerciseResolver::setSolution(int index, std::int64_t value)
{
    m_solutionValue = std::to_string(value);
    m_solutionIndex = index;
}

} // namespace JXV::resolver
