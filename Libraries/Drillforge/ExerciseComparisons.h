// The cell-by-cell comparisons every exercise answers, written once for every exercise base.
#pragma once

// The cell-by-cell comparisons every exercise answers, written once for every exercise base.

#include <Drillforge/IExercise.h>

#include <Exercise/IElement.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise::comparisons {

// Whether test holds for every pair of cells at the same index; false for different counts. A
// missing cell (read from a JSON null) pairs only with another missing one.
template <class CellTest>
bool everyCellPair(const IExercise& a, const IExercise& b, CellTest test)
{
    const std::size_t count = a.getElementCount();
    if (count != b.getElementCount())
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<const IElement> left = a.element(i);
        const std::shared_ptr<const IElement> right = b.element(i);
        if (!left || !right) {
            if (left || right)
                return false;
            continue;
        }
        if (!test(*left, *right))
            return false;
    }
    return true;
}

inline bool isEqual(const IExercise& a, const IExercise& b)
{
    return everyCellPair(a, b, [](const IElement& x, const IElement& y) { return !(x != y); });
}

inline bool hasEqualValues(const IExercise& a, const IExercise& b)
{
    return everyCellPair(a, b, [](const IElement& x, const IElement& y) { return x.equalsValue(y); });
}

inline bool hasEqualVisibility(const IExercise& a, const IExercise& b)
{
    return everyCellPair(a, b, [](const IElement& x, const IElement& y) { return x.equalsVisibility(y); });
}

inline bool hasSolutions(const IExercise& exercise)
{
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        if (const auto cell = exercise.element(i); cell && cell->isSolution())
            return true;
    return false;
}

} // namespace JXV::exercise::comparisons
