// The cell operations of a task that is an exercise and a cell at once.
#pragma once

// The cell operations of a task that is an exercise and a cell at once (a task of a set kept in the
// set's cell list): each applies to the task's own cells.

#include <Drillforge/IExercise.h>

#include <Exercise/IElement.h>

#include <cstddef>

namespace JXV::exercise::taskCells {

using PairTest = bool (*)(const IElement&, const IElement&);

inline bool equal(const IElement& a, const IElement& b)
{
    return a == b;
}

inline bool equalValue(const IElement& a, const IElement& b)
{
    return a.equalsValue(b);
}

inline bool equalVisibility(const IElement& a, const IElement& b)
{
    return a.equalsVisibility(b);
}

// other is a Task with as many cells as task, and every pair of cells passes test (two missing
// cells pass, one missing cell fails).
template <class Task>
bool allPairs(const IExercise& task, const IElement& other, PairTest test)
{
    const auto* theirs = dynamic_cast<const Task*>(&other);
    if (!theirs || theirs->getElementCount() != task.getElementCount())
        return false;
    for (std::size_t i = 0; i < task.getElementCount(); ++i) {
        const auto a = task.element(i);
        const auto b = theirs->element(i);
        if (!a || !b) {
            if (a || b)
                return false;
            continue;
        }
        if (!test(*a, *b))
            return false;
    }
    return true;
}

// Empties every cell; whether any held something. No signal.
inline bool reset(IExercise& task)
{
    bool changed = false;
    for (std::size_t i = 0; i < task.getElementCount(); ++i)
        if (const auto cell = task.element(i); cell && cell->reset())
            changed = true;
    return changed;
}

inline void resetCorrectValues(IExercise& task)
{
    for (std::size_t i = 0; i < task.getElementCount(); ++i)
        if (const auto cell = task.element(i))
            cell->resetCorrectValue();
}

inline void resetIncorrectValues(IExercise& task)
{
    for (std::size_t i = 0; i < task.getElementCount(); ++i)
        if (const auto cell = task.element(i))
            cell->resetIncorrectValues();
}

} // namespace JXV::exercise::taskCells
