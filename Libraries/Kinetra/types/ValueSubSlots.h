// The sub-slots that output slots over the value types offer: read-only views of a part of the value.
#pragma once

// The sub-slots that output slots over the value types offer: read-only views of a part of the parent
// slot's value, recomputed on every read. Value types not named here (ints, doubles, trees, tree
// manipulations, hyperlinks) carry only the "hasValue" of every top-level slot.

#include <Kinetra/OutputSlot.h>
#include <Kinetra/types/DragData.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>
#include <Kinetra/types/Vec2.h>

namespace JXV::Kinetra {

template <>
inline void OutputSlot<Vec2>::initSubSlots(bool /*createSelfSimilarSubSlots*/)
{
    addMappedSubSlot<double>("x", [](const Vec2& vector) { return vector.x; }, true);
    addMappedSubSlot<double>("y", [](const Vec2& vector) { return vector.y; }, true);
}

// "inv" is itself a placement, so it exists one level deep only: no "inv" below "inv".
template <>
inline void OutputSlot<Mat44>::initSubSlots(bool createSelfSimilarSubSlots)
{
    addMappedSubSlot<Vec2>("trans", [](const Mat44& placement) { return placement.trans; }, true);
    addMappedSubSlot<double>("rot", [](const Mat44& placement) { return placement.rot; }, true);
    if (createSelfSimilarSubSlots)
        addMappedSubSlot<Mat44>("inv", [](const Mat44& placement) { return placement.inverse(); }, false);
}

template <>
inline void OutputSlot<Rectangle>::initSubSlots(bool /*createSelfSimilarSubSlots*/)
{
    addMappedSubSlot<Vec2>("a", [](const Rectangle& rectangle) { return rectangle.a(); }, true);
    addMappedSubSlot<Vec2>("b", [](const Rectangle& rectangle) { return rectangle.b(); }, true);
    addMappedSubSlot<Vec2>("c", [](const Rectangle& rectangle) { return rectangle.c(); }, true);
    addMappedSubSlot<Vec2>("d", [](const Rectangle& rectangle) { return rectangle.d(); }, true);
    addMappedSubSlot<double>("width", [](const Rectangle& rectangle) { return rectangle.width(); }, true);
    addMappedSubSlot<double>("height", [](const Rectangle& rectangle) { return rectangle.height(); }, true);
}

template <>
inline void OutputSlot<DragData>::initSubSlots(bool /*createSelfSimilarSubSlots*/)
{
    addMappedSubSlot<Vec2>("trans", [](const DragData& drag) { return drag.trans; }, true);
    addMappedSubSlot<bool>("started", [](const DragData& drag) { return drag.started; }, true);
}

} // namespace JXV::Kinetra
