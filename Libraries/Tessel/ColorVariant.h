// ColorVariant, how a figure is coloured.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::content {

// How a figure is coloured. Stored by name; a name without a row reads as Undefined.
enum class ColorVariant : std::int32_t
{
    Undefined = -1,
    Colored = 0,
    BlackWhite = 1,
    Contour = 2
};

JXV_SERIALIZATION_ENUM(ColorVariant, {{ColorVariant::Undefined, "undefined"},
                                      {ColorVariant::Colored, "colored"},
                                      {ColorVariant::BlackWhite, "blackwhite"},
                                      {ColorVariant::Contour, "contour"}})

} // namespace JXV::content
