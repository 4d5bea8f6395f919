// NumberCellsExercise, typed access to an exercise's integer cells, and where its index checks report.
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/Element.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace JXV::exercise {

// The integer cell at index. Past the end the cell list's range error is thrown; a cell of another
// class throws BaseException naming the index.
template <class Exercise>
auto integerCellAt(Exercise& exercise, std::size_t index)
{
    using Cell = std::conditional_t<std::is_const_v<Exercise>, const Element<int>, Element<int>>;
    auto cell = std::dynamic_pointer_cast<Cell>(exercise.element(index));
    if (!cell)
        JXV_THROW(BaseException, "Cell " + std::to_string(index) + " is not an integer cell");
    return cell;
}

// Where a kind's index checks report: the source and the line of each indexed operation.
struct NumberIndexSites
{
    const char* source;
    const char* numberValueLine;
    const char* isNumberSolutionLine;
    const char* setNumberValueLine;
    const char* markNumberAsSolutionLine;
};

// More cells than this are never made from a stored count, so a hostile count cannot exhaust memory.
inline constexpr std::int64_t kMaxNumberCells = 4096;

// An exercise of integer cells whose count follows from its configuration (number rays, number
// wheels), Kind being the exercise class itself. The count is computed in 64 bits; a count of 0 or
// less means no cell, and every index at or past it is refused before a cell is touched.
template <class IKindExercise, class Config, class Kind>
class JXV_DRILLFORGE_EXPORT NumberCellsExercise : public AbstractExercise<IKindExercise, Config, ConfigKey::Conf>
{
public:
    using Base = AbstractExercise<IKindExercise, Config, ConfigKey::Conf>;
    using Elements = typename Base::Elements;
    using Base::Base;
    using Base::actualConfig;
    using Base::operator==;
    using Base::operator!=;

    // An independent copy: a copy of the configuration and of the first numberCount() cells (a
    // shorter list throws its range error).
    std::shared_ptr<IKindExercise> clone() const override
    {
        const auto config = this->actualConfig();
        auto copy = std::make_shared<Kind>(config ? std::make_shared<Config>(*config) : nullptr);
        copy->setElements(copiedCells());
        return copy;
    }

    // Cells and configurations compare equal.
    bool operator==(const IKindExercise& other) const override
    {
        return serialization::AbstractSerializationPropContainer::operator==(
            static_cast<const serialization::ISerializationObject&>(other));
    }
    bool operator!=(const IKindExercise& other) const override { return !(*this == other); }

    // The number shown, or the one to find.
    int numberValue(std::size_t index) const override
    {
        return checkedCell(index, sites().numberValueLine, "numberValue")->value();
    }

    bool isNumberSolution(std::size_t index) const override
    {
        return checkedCell(index, sites().isNumberSolutionLine, "isNumberSolution")->isSolution();
    }

    // A cell to find keeps being one and takes the number as its solution.
    void setNumberValue(std::size_t index, int value) override
    {
        checkedCell(index, sites().setNumberValueLine, "setNumberValue")->setValue(value);
    }

    void markNumberAsSolution(std::size_t index, bool solution) override
    {
        const auto cell = checkedCell(index, sites().markNumberAsSolutionLine, "markNumberAsSolution");
        if (solution)
            cell->markAsSolution();
        else
            cell->markAsFixedValue();
    }

    // numberCount() shown cells of 0; without a configuration nothing changes.
    void initializeZeros() override
    {
        if (!this->actualConfig())
            return;
        const std::int64_t count = std::max<std::int64_t>(numberCount(), 0);
        if (count > kMaxNumberCells)
            JXV_THROW(BaseException, "Number count out of range: " + std::to_string(count));
        Elements cells;
        cells.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i)
            cells.push_back(std::make_shared<Element<int>>(0));
        this->setElements(cells);
    }

    // The cell count the configuration asks for; 0 without a configuration.
    virtual std::int64_t numberCount() const = 0;

protected:
    virtual const NumberIndexSites& sites() const = 0;

private:
    Elements copiedCells() const
    {
        const std::int64_t count = numberCount();
        Elements cells;
        cells.reserve(std::min<std::size_t>(this->getElementCount(), static_cast<std::size_t>(std::max<std::int64_t>(count, 0))));
        for (std::int64_t i = 0; i < count; ++i)
            cells.push_back(std::make_shared<Element<int>>(*integerCellAt(*this, static_cast<std::size_t>(i))));
        return cells;
    }

    std::shared_ptr<Element<int>> checkedCell(std::size_t index, const char* line, const char* function) const
    {
        const std::int64_t count = numberCount();
        if (count <= 0 || index >= static_cast<std::uint64_t>(count))
            throwAt<BaseException>(sites().source, line, function, "Number index out of range");
        // The cell itself is shared; only the list is const here.
        return std::const_pointer_cast<Element<int>>(integerCellAt(*this, index));
    }
};

} // namespace JXV::exercise
