// The columns and rows of a table, their order, and the tests of cells that touch along a grid line.
#pragma once

#include <Tessel/table/Anchor.h>
#include <Tessel/table/ITableXCell.h>
#include <Tessel/table/Side.h>

#include <Core/BaseException.h>

#include <memory>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::tableX {

// The span between two neighbouring grid lines of one axis. It shares both anchors and reads their
// positions live, so its size follows every move; it names a column or row only while both anchors
// are on the table's axis.
template <class AnchorT>
class Section
{
public:
    Section(std::shared_ptr<AnchorT> first, std::shared_ptr<AnchorT> second)
        : m_firstAnchor(std::move(first)), m_secondAnchor(std::move(second))
    {
    }
    Section(const Section&) = default;
    Section& operator=(const Section&) = default;
    virtual ~Section() = default;

    virtual const std::shared_ptr<AnchorT>& firstAnchor() const { return m_firstAnchor; }
    virtual void setFirstAnchor(const std::shared_ptr<AnchorT>& anchor) { m_firstAnchor = anchor; }
    virtual const std::shared_ptr<AnchorT>& secondAnchor() const { return m_secondAnchor; }
    virtual void setSecondAnchor(const std::shared_ptr<AnchorT>& anchor) { m_secondAnchor = anchor; }

    // Second position minus first: no absolute value, no clamping.
    double size() const { return m_secondAnchor->position() - m_firstAnchor->position(); }

private:
    std::shared_ptr<AnchorT> m_firstAnchor;
    std::shared_ptr<AnchorT> m_secondAnchor;
};

class Column : public Section<XAnchor>
{
public:
    using Section<XAnchor>::Section;
};

class Row : public Section<YAnchor>
{
public:
    using Section<YAnchor>::Section;
};

// Sections by the position of their first anchor; with the very same first anchor, by the position
// of the second. Different first anchors at one position are equivalent.
struct SectionLess
{
    template <class S>
    bool operator()(const std::shared_ptr<S>& a, const std::shared_ptr<S>& b) const
    {
        if (a->firstAnchor() == b->firstAnchor())
            return a->secondAnchor()->position() < b->secondAnchor()->position();
        return a->firstAnchor()->position() < b->firstAnchor()->position();
    }
};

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
