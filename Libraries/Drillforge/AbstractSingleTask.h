// AbstractSingleTask, the base of a task that is an exercise and a cell at once.
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/TaskCells.h>

#include <Exercise/Element.h>

#include <Core/BaseException.h>

#include <cstddef>
#include <memory>
#include <string>

namespace JXV::exercise {

// The base of a task that is an exercise and a cell at once (the set exercise of its kind keeps its
// tasks in its own cell list). Task is the concrete class: as a cell a task compares only with a
// task of its own class, cell by cell, and the cell operations apply to each of its cells. Its
// configuration is written under "conf".
template <class Task, class ITask, class Config>
class AbstractSingleTask : public AbstractExercise<ITask, Config, ConfigKey::Conf>
{
    using Base = AbstractExercise<ITask, Config, ConfigKey::Conf>;

public:
    using Base::Base;
    using typename Base::Elements;

    bool operator==(const IElement& other) const override
    {
        return taskCells::allPairs<Task>(*this, other, taskCells::equal);
    }
    bool operator!=(const IElement& other) const override { return !(*this == other); }
    bool equalsValue(const IElement& other) const override
    {
        return taskCells::allPairs<Task>(*this, other, taskCells::equalValue);
    }
    bool equalsVisibility(const IElement& other) const override
    {
        return taskCells::allPairs<Task>(*this, other, taskCells::equalVisibility);
    }
    // Resets every cell without the exercise's change signal.
    bool reset() override { return taskCells::reset(*this); }
    void resetCorrectValue() override { taskCells::resetCorrectValues(*this); }
    void resetIncorrectValues() override { taskCells::resetIncorrectValues(*this); }
    bool isSolution() const override { return this->hasSolutions(); }

    using Base::operator==;
    using Base::operator!=;

protected:
    // The number cell at index; a BaseException naming the task when the cell is of another kind
    // (possible only in a damaged document). An index past the cells throws std::out_of_range.
    const Element<int>& numberCell(std::size_t index) const
    {
        const auto* cell = dynamic_cast<const Element<int>*>(this->element(index).get());
        if (!cell)
            JXV_THROW(BaseException,
                      this->objectTypeID() + ": cell " + std::to_string(index) + " is no number cell");
        return *cell;
    }
    Element<int>& numberCell(std::size_t index)
    {
        return const_cast<Element<int>&>(static_cast<const AbstractSingleTask&>(*this).numberCell(index));
    }

    // Copies of the other's cells, in order (an empty entry stays empty).
    static Elements copiedCells(const IExercise& other)
    {
        Elements cells;
        cells.reserve(other.getElementCount());
        for (std::size_t i = 0; i < other.getElementCount(); ++i) {
            const auto cell = other.element(i);
            cells.push_back(cell ? cell->cloneElement() : nullptr);
        }
        return cells;
    }

};

} // namespace JXV::exercise
