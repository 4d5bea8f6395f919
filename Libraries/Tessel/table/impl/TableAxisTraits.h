#pragma once

// What differs between the two axes of a table, so that each column and row operation is written
// once: which cell sides and corners run along an axis, which across it, and how a crossing is named.

#include <Tessel/table/TableXItem.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::tableX::axes {

using VertexPtr = TableXItem::VertexPtr;

template <class A>
struct AxisTraits;

template <>
struct AxisTraits<XAnchor>
{
    using Cross = YAnchor;
    using SectionT = Column;
    static XAxis& axis(TableXItem& item) { return item.xAnchors(); }
    static YAxis& crossAxis(TableXItem& item) { return item.yAnchors(); }
    static std::shared_ptr<XAnchor> first(const ITableXCell& cell) { return cell.left(); }
    static std::shared_ptr<XAnchor> second(const ITableXCell& cell) { return cell.right(); }
    static std::shared_ptr<YAnchor> crossFirst(const ITableXCell& cell) { return cell.top(); }
    static std::shared_ptr<YAnchor> crossSecond(const ITableXCell& cell) { return cell.bottom(); }
    static double minSize(ITableXCell& cell) { return cell.minWidth(); }
    static double shapeSize(const Rectangle& shape) { return shape.width(); }
    static double crossShapeSize(const Rectangle& shape) { return shape.height(); }
    // The coordinate along the axis, and a point from it and the coordinate across.
    static double along(const Coords& point) { return point.x; }
    static double across(const Coords& point) { return point.y; }
    static Coords point(double along, double across) { return {along, across}; }
    static std::shared_ptr<XAnchor> of(const AnchorCoords& coords) { return coords.x(); }
    static std::shared_ptr<YAnchor> crossOf(const AnchorCoords& coords) { return coords.y(); }
    static AnchorCoords at(const std::shared_ptr<XAnchor>& along, const std::shared_ptr<YAnchor>& across)
    {
        return AnchorCoords(along, across);
    }
    // The corners on the cell's first (left) side, then those on its second (right) side.
    static std::pair<VertexPtr, VertexPtr> firstCorners(const ITableXCell& cell) { return {cell.topLeft(), cell.bottomLeft()}; }
    static std::pair<VertexPtr, VertexPtr> secondCorners(const ITableXCell& cell)
    {
        return {cell.topRight(), cell.bottomRight()};
    }
    static void setFirstCorners(ITableXCell& cell, const VertexPtr& a, const VertexPtr& b)
    {
        cell.setTopLeft(a);
        cell.setBottomLeft(b);
    }
    static void setSecondCorners(ITableXCell& cell, const VertexPtr& a, const VertexPtr& b)
    {
        cell.setTopRight(a);
        cell.setBottomRight(b);
    }
};

template <>
struct AxisTraits<YAnchor>
{
    using Cross = XAnchor;
    using SectionT = Row;
    static YAxis& axis(TableXItem& item) { return item.yAnchors(); }
    static XAxis& crossAxis(TableXItem& item) { return item.xAnchors(); }
    static std::shared_ptr<YAnchor> first(const ITableXCell& cell) { return cell.top(); }
    static std::shared_ptr<YAnchor> second(const ITableXCell& cell) { return cell.bottom(); }
    static std::shared_ptr<XAnchor> crossFirst(const ITableXCell& cell) { return cell.left(); }
    static std::shared_ptr<XAnchor> crossSecond(const ITableXCell& cell) { return cell.right(); }
    static double minSize(ITableXCell& cell) { return cell.minHeight(); }
    static double shapeSize(const Rectangle& shape) { return shape.height(); }
    static double crossShapeSize(const Rectangle& shape) { return shape.width(); }
    static double along(const Coords& point) { return point.y; }
    static double across(const Coords& point) { return point.x; }
    static Coords point(double along, double across) { return {across, along}; }
    static std::shared_ptr<YAnchor> of(const AnchorCoords& coords) { return coords.y(); }
    static std::shared_ptr<XAnchor> crossOf(const AnchorCoords& coords) { return coords.x(); }
    static AnchorCoords at(const std::shared_ptr<YAnchor>& along, const std::shared_ptr<XAnchor>& across)
    {
        return AnchorCoords(across, along);
    }
    static std::pair<VertexPtr, VertexPtr> firstCorners(const ITableXCell& cell) { return {cell.topLeft(), cell.topRight()}; }
    static std::pair<VertexPtr, VertexPtr> secondCorners(const ITableXCell& cell)
    {
        return {cell.bottomLeft(), cell.bottomRight()};
    }
    static void setFirstCorners(ITableXCell& cell, const VertexPtr& a, const VertexPtr& b)
    {
        cell.setTopLeft(a);
        cell.setTopRight(b);
    }
    static void setSecondCorners(ITableXCell& cell, const VertexPtr& a, const VertexPtr& b)
    {
        cell.setBottomLeft(a);
        cell.setBottomRight(b);
    }
};

// The smallest column or row an edit leaves: well above the reader's anchor tolerance (1e-8), so a
// line never lands on its neighbour, which would make the table's cells ambiguous when read back.
inline constexpr double kMinSectionSize = 1e-3;

template <class A>
void sortByPosition(std::vector<std::shared_ptr<A>>& axis)
{
    std::stable_sort(axis.begin(), axis.end(), [](const auto& a, const auto& b) { return a->position() < b->position(); });
}

// Last position minus first; 0 with fewer than two anchors.
template <class A>
double axisExtent(const std::vector<std::shared_ptr<A>>& axis)
{
    return axis.size() < 2 ? 0.0 : axis.back()->position() - axis.front()->position();
}

// The sections of an axis, first to last.
template <class A>
std::vector<std::shared_ptr<typename AxisTraits<A>::SectionT>> sectionsOf(const std::vector<std::shared_ptr<A>>& axis)
{
    using SectionT = typename AxisTraits<A>::SectionT;
    std::vector<std::shared_ptr<SectionT>> sections;
    for (std::size_t i = 1; i < axis.size(); ++i)
        sections.push_back(std::make_shared<SectionT>(axis[i - 1], axis[i]));
    return sections;
}

// The anchor and every later one of the axis (pass a copy) move by delta; a delta that is not a
// number would leave the grid without positions and moves nothing.
template <class A>
void shiftFrom(const std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<A>& anchor, double delta)
{
    if (!std::isfinite(delta) || delta == 0.0)
        return;
    for (auto it = std::find(axis.begin(), axis.end(), anchor); it != axis.end(); ++it)
        (*it)->setPosition((*it)->position() + delta);
}

// A column or row of the axis gets that size by moving its second anchor and all after it.
template <class A, class S>
void resizeSection(const std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<S>& section, double size)
{
    if (section && section->firstAnchor() && section->secondAnchor())
        shiftFrom(axis, section->secondAnchor(), size - section->size());
}

template <class A>
bool onAxis(const std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<A>& anchor)
{
    return anchor && std::find(axis.begin(), axis.end(), anchor) != axis.end();
}

} // namespace JXV::worksheet::model::tableX::axes
