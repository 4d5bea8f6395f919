// HAlignment and VAlignment, how a cell places its content across and down.
#pragma once

#include <Serialization/EnumNameTable.h>

namespace JXV::worksheet::model::tableX {

// How a cell places its content across and down; stored by name.
enum class HAlignment : int
{
    Left = 0,
    Center = 1,
    Right = 2
};

enum class VAlignment : int
{
    Top = 0,
    Center = 1,
    Bottom = 2
};

JXV_SERIALIZATION_ENUM(HAlignment,
                       {{HAlignment::Left, "left"}, {HAlignment::Center, "center"}, {HAlignment::Right, "right"}})
JXV_SERIALIZATION_ENUM(VAlignment,
                       {{VAlignment::Top, "top"}, {VAlignment::Center, "center"}, {VAlignment::Bottom, "bottom"}})

} // namespace JXV::worksheet::model::tableX
