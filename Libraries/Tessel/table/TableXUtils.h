#pragma once

#include <Tessel/table/ITableXCell.h>
#include <Tessel/table/Side.h>

#include <Core/BaseException.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model::tableX {

// Whether the two cells' spans along a shared grid line overlap: one covers an end of the other, or
// both end at the same two lines.
template <class A>
bool spansMeet(const ITableXCell& cell, const ITableXCell& other, const std::shared_ptr<A>& cellFirst,
               const std::shared_ptr<A>& cellSecond, const std::shared_ptr<A>& otherFirst,
               const std::shared_ptr<A>& otherSecond)
{
    return other.coversAnchor(cellFirst) || other.coversAnchor(cellSecond) || cell.coversAnchor(otherFirst) ||
           cell.coversAnchor(otherSecond) || (otherFirst == cellFirst && otherSecond == cellSecond);
}

// Whether a cell of the list borders cell on that side: it lies across the side's grid line (the
// same anchor object) and their spans along it overlap. noSide gives false; any other value outside
// the four sides throws.
inline bool hasTouchingCells(const std::shared_ptr<ITableXCell>& cell, const std::vector<std::shared_ptr<ITableXCell>>& cells,
                             Side side)
{
    if (side == noSide)
        return false;
    if (sideIndex(side) >= sideCount)
        JXV_THROW(BaseException, "Unhandled Side detected");
    const bool horizontal = side == Side::Top || side == Side::Bottom;
    for (const auto& other : cells) {
        const bool across = side == Side::Top      ? other->bottom() == cell->top()
                            : side == Side::Bottom ? other->top() == cell->bottom()
                            : side == Side::Right  ? other->left() == cell->right()
                                                   : other->right() == cell->left();
        if (!across)
            continue;
        if (horizontal ? spansMeet(*cell, *other, cell->left(), cell->right(), other->left(), other->right())
                       : spansMeet(*cell, *other, cell->top(), cell->bottom(), other->top(), other->bottom()))
            return true;
    }
    return false;
}

} // namespace JXV::worksheet::model::tableX
