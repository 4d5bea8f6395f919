#pragma once

// Helpers the arithmetic table's generator parts share.

#include <Drillforge/ArithmeticTable/ArithmeticTableExercise.h>
#include <Drillforge/MathUtils.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace JXV::generator::arithmetictable {

using exercise::ArithmeticTableExerciseConfig;

// The exercise's configuration; an exercise without one cannot be worked on.
inline const ArithmeticTableExerciseConfig& configOf(const exercise::IArithmeticTableExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "The arithmetic table has no configuration");
    return *config;
}

inline ArithmeticTableExerciseConfig& configOf(exercise::IArithmeticTableExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "The arithmetic table has no configuration");
    return *config;
}

// The table's counts, bounded before anything is sized from them.
struct Shape
{
    std::size_t nx;
    std::size_t ny;
    std::size_t inner() const { return nx * ny; }
};

inline Shape shapeOf(const ArithmeticTableExerciseConfig& config)
{
    constexpr std::uint64_t limit = exercise::ArithmeticTableExercise::kMaxValuesPerAxis;
    if (config.numValuesX() > limit || config.numValuesY() > limit)
        JXV_THROW(BaseException, "Wrong number of values");
    return {static_cast<std::size_t>(config.numValuesX()), static_cast<std::size_t>(config.numValuesY())};
}

inline int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// factor * value + offset in single precision, truncated toward zero.
inline int truncatedProduct(float factor, int value, int offset = 0)
{
    const float product = factor * static_cast<float>(value) + static_cast<float>(offset);
    if (!(product < 2147483648.0f))
        return std::numeric_limits<int>::max();
    if (!(product >= -2147483648.0f))
        return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

// A uniform draw of [a, b] (ends in either order); no draw when they are equal.
inline int drawInt(int a, int b)
{
    return MathUtils::randomValue(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
}

// A uniform index of [0, size - 1]; no draw for a single entry.
inline std::size_t drawIndex(std::size_t size)
{
    if (size <= 1)
        return 0;
    return static_cast<std::size_t>(MathUtils::randomValue(std::uint64_t{0}, static_cast<std::uint64_t>(size - 1)));
}

// For n from the length down to 2: swap entry n - 1 with the entry at a position drawn in [0, n - 1].
template <class T>
void shuffle(std::vector<T>& values)
{
    for (std::size_t n = values.size(); n >= 2; --n) {
        const auto j = static_cast<std::size_t>(drawInt(0, static_cast<int>(n - 1)));
        std::swap(values[n - 1], values[j]);
    }
}

// count X values of a times table in related order: distinct rows drawn from rows, sorted by their
// relationships, then repeated in that order.
template <class Component>
std::vector<int> relatedRowsInTurn(const Component& component, const std::vector<int>& rows, std::size_t distinct,
                                   std::size_t count)
{
    std::vector<int> sorted = component.sortByTimesTableRelationships(component.randomSelection(rows, distinct));
    const std::size_t k = sorted.size();
    for (std::size_t i = 0; k > 0 && sorted.size() < count; ++i)
        sorted.push_back(sorted[i % k]);
    return sorted;
}

// Addition and subtraction: the operations whose tables follow the number space, digits and formulas.
inline bool isAdditive(exercise::ArithmeticOperation operation)
{
    return operation == exercise::ArithmeticOperation::Addition ||
           operation == exercise::ArithmeticOperation::Subtraction;
}

inline bool isKingValue(int value)
{
    const auto& kings = ArithmeticTableExerciseConfig::KING_VALUES;
    return std::find(kings.begin(), kings.end(), value) != kings.end();
}

inline bool contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

inline ArithmeticTableExerciseConfig::Conflicts withBits(ArithmeticTableExerciseConfig::Conflicts conflicts, int bits)
{
    return static_cast<ArithmeticTableExerciseConfig::Conflicts>(static_cast<int>(conflicts) | bits);
}

// The decimal digit of a non-negative value at a position, -1 where the value has none (below 10
// there is only the ones digit).
inline int digitAt(int value, int position)
{
    if (position == 0)
        return value % 10;
    if (position == 1)
        return value >= 10 ? (value / 10) % 10 : -1;
    return value >= 100 ? (value / 100) % 10 : -1;
}

} // namespace JXV::generator::arithmetictable
