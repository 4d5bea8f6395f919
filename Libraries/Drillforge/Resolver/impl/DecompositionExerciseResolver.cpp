/*
 * Finds or checks the multiple of a level at which a step from one number to another is split. The
 * texts are parsed by the base class, the search runs on magnitudes in 64 bits, and the sign is
 * put back at the end. Finding works with a fixed level or one chosen from the two values, while
 * checking needs a level fixed beforehand with setOverrunLevel. A level chosen during a search
 * stays in the object until the next choice, setting or reset.
 */
#include <Drillforge/Resolver/DecompositionExerciseResolver.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace JXV::resolver {

using exercise::ArithmeticOperation;

namespace {

using Int64 = std::int64_t;

// Warnings name this file and the lines their texts are known by.
constexpr const char* kSource = "Libraries/Drillforge/Resolver/DecompositionExerciseResolver.cpp";

constexpr Int64 kLargestAutomaticLevel = 1000000000;

Int64 floorFor(Int64 value, Int64 level)
{
    // The remainder takes the sign of value, so -47 at level 10 gives -47 + 7 = -40, toward zero.
    return level == 0 ? value : value - value % level;
}

Int64 ceilFor(Int64 value, Int64 level)
{
    // 47 at level 10 gives 47 + 10 - 7 = 50, while 50 gives 60: a multiple moves on to the next
    // one.
    return level == 0 ? value : value + level - value % level;
}

Int64 magnitude(Int64 value)
{
    return value < 0 ? -value : value;
}

bool beyondAddSub(ArithmeticOperation operation)
{
    // Compares the enumerators' numbers, so the result depends on their order in the enum:
    // Multiplication and whatever is numbered above it is refused.
    return static_cast<int>(operation) >= static_cast<int>(ArithmeticOperation::Multiplication);
}

std::string number(ArithmeticOperation operation)
{
    return std::to_string(static_cast<int>(operation));
}

} // namespace

DecompositionExerciseResolver::DecompositionExerciseResolver(ArithmeticOperation operation)
    : SimplePlaceholderExerciseResolver(operation)
{
}

DecompositionExerciseResolver::~DecompositionExerciseResolver() = default;

bool DecompositionExerciseResolver::execute(std::vector<std::string> task)
{
    if (beyondAddSub(m_operation)) {
        warnAt(kSource, "28", "execute", "Forbidden arithmetic operation: " + number(m_operation));
        return false;
    }
    if (task.size() != 3) {
        warnAt(kSource, "36", "execute", "Wrong number of input values: " + std::to_string(task.size()));
        return false;
    }
    // The third text must be the placeholder and the first two must be filled; the calls of
    // valueOf below rely on this to get a number.
    if (!std::all_of(task.begin(), task.end(), isValidInput) || !task[2].empty() || task[0].empty() ||
        task[1].empty())
        return false;
    if (!m_automaticLevel && m_level == 0)
        return false;

    const auto result = boundary(*valueOf(task[0]), *valueOf(task[1]));
    if (!result)
        return false;
    if (*result == -1) {
        warnAt(kSource, "123", "execute", "Result was not set");
        return false;
    }
    setSolution(2, *result);
    return true;
}

bool DecompositionExerciseResolver::validate(std::vector<std::string> task)
{
    if (m_automaticLevel) {
        warnAt(kSource, "165", "validate", "Validation with overrun calculation is not implemented");
        return false;
    }
    if (beyondAddSub(m_operation)) {
        warnAt(kSource, "173", "validate", "Invalid arithmetic operation: " + number(m_operation));
        return false;
    }
    if (task.size() != 3) {
        warnAt(kSource, "181", "validate", "Invalid number of values: " + std::to_string(task.size()));
        return false;
    }
    const auto filled = [](const std::string& text) { return !text.empty() && isValidInput(text); };
    // Unlike execute, this needs all three texts filled. The level is tested for 0 here because it
    // is a divisor below.
    if (!std::all_of(task.begin(), task.end(), filled) || m_level == 0)
        return false;

    const Int64 a = *valueOf(task[0]);
    const Int64 b = *valueOf(task[1]);
    const Int64 c = *valueOf(task[2]);
    const Int64 level = m_level;
    // With level 10, the task 47, 55, 50 passes: 50 is a multiple, 102 is not below 50, and 47 +
    // 10 - 7 = 50.
    if (c % level != 0 || a + b < c)
        return false;
    const bool addition = m_operation == ArithmeticOperation::Addition;
    const bool subtraction = m_operation == ArithmeticOperation::Subtraction;
    const bool either = m_operation == ArithmeticOperation::AdditionAndSubtraction;
    // Descending from 55 at level 10 expects 50, and from 50 it expects 40, since the start itself
    // is no step. Equal values take the ascending branch.
    if (a > b)
        return (subtraction || either) && c == (a % level == 0 ? a - level : a - a % level);
    return (addition || either) && c == a + level - a % level;
}

void DecompositionExerciseResolver::setOverrunLevel(int level)
{
    m_level = level;
    m_automaticLevel = false;
}

void DecompositionExerciseResolver::resetOverrunLevel()
{
    m_level = 10;
    m_automaticLevel = true;
}

int DecompositionExerciseResolver::floorForLevel(int value, int level)
{
    // Rounding toward zero never leaves int.
    return static_cast<int>(floorFor(value, level));
}

int DecompositionExerciseResolver::ceilForLevel(int value, int level)
{
    // 2147483647 at level 10 would give 2147483650, which the clamp brings back to 2147483647.
    return static_cast<int>(
        std::clamp<Int64>(ceilFor(value, level), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<std::int64_t> DecompositionExerciseResolver::automaticLevel(std::int64_t low, std::int64_t high)
{
    // 47 and 55 share the hundred 0 and get level 10; 95 and 105 do not, and get 100 from the
    // loop, as both lie below 1000.
    if (low - low % 100 == high - high % 100)
        return 10;
    // Magnitudes of int values always match by the last round, where both quotients by 10^10 are
    // 0, so the chosen level also fits the int member.
    for (Int64 level = 100; level <= kLargestAutomaticLevel; level *= 10)
        if (low / (10 * level) == high / (10 * level))
            return level;
    return std::nullopt;
}

std::optional<std::int64_t> DecompositionExerciseResolver::boundary(std::int64_t a, std::int64_t b)
{
    // A 0 never makes the signs differ.
    if ((a < 0 && b > 0) || (a > 0 && b < 0)) {
        // Zero lies between values of different sign and is a multiple of every level, so no level
        // is chosen and m_level keeps its value.
        if (m_automaticLevel)
            return 0;
        const Int64 result = floorFor(a, m_level);
        if ((a < result && b < result) || (a > result && b > result))
            return std::nullopt;
        return result;
    }
    const Int64 low = std::min(magnitude(a), magnitude(b));
    const Int64 high = std::max(magnitude(a), magnitude(b));
    Int64 level = m_level;
    if (m_automaticLevel) {
        const auto chosen = automaticLevel(low, high);
        if (!chosen)
            return std::nullopt;
        level = *chosen;
        // Kept for overrunLevel(); m_automaticLevel stays true, so the next search chooses again.
        m_level = static_cast<int>(level);
    }
    // Ascending: the first multiple above the start; descending: the last one below it.
    const Int64 result =
        magnitude(a) <= magnitude(b) ? ceilFor(magnitude(a), level) : floorFor(magnitude(a) - 1, level);
    // 41 to 45 at level 10 gives 50, above both, so there is no boundary to cross. The end itself
    // counts: 50 down to 40 gives 40.
    if (result < low || result > high)
        return std::nullopt;
    return a < 0 || b < 0 ? -result : result;
}

} // namespace JXV::resolver
