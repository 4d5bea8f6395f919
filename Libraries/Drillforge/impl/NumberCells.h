#pragma once

#include <Drillforge/IVaryingElementTypesExercise.h>

#include <Exercise/Element.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::generator {

// Before a figure's numbers are drawn every cell holds 0: when the exercise has the configured count
// its cells are kept (a shown cell gets the value 0, a hidden one the correct value 0, a text or
// equation cell becomes a number cell), otherwise they are replaced by that many given cells of 0.
inline void zeroNumberCells(exercise::IVaryingElementTypesExercise& exercise)
{
    const std::size_t count = exercise.elementCountBasedOnConfig();
    if (count == exercise.getElementCount()) {
        for (std::size_t i = 0; i < count; ++i)
            exercise.numberElement(i)->setValue(0);
        return;
    }
    std::vector<std::shared_ptr<exercise::IElement>> cells;
    cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        cells.push_back(std::make_shared<exercise::Element<int>>(0));
    exercise.setElements(cells);
}

// A figure whose numbers cannot be drawn holds none: its cells stay where they are, each without a
// value or a solution, as before its first generation.
inline void clearNumberCells(exercise::IVaryingElementTypesExercise& exercise)
{
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        if (const std::shared_ptr<exercise::IElement> cell = exercise.element(i))
            cell->reset();
}

} // namespace JXV::generator
