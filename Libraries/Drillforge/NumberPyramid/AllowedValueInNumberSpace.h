// AllowedValueInNumberSpace, which numbers a figure may hold within its number space.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::exercise {

// Which numbers a figure may hold within its number space: any, or only multiples of a power of ten.
// Stored by name; a value outside the table is written as "AnyValues", and anything that is no name
// of the table reads as AnyValues. Each configuration ties it to its number space by its own rule.
enum class AllowedValueInNumberSpace : std::int32_t
{
    AnyValues = 0,
    AllDiv10Only = 1,
    AllDiv100Only = 2,
    AllDiv1000Only = 3,
    AllDiv10000Only = 4,
    AllDiv100000Only = 5
};

JXV_SERIALIZATION_ENUM(AllowedValueInNumberSpace,
                       {{AllowedValueInNumberSpace::AnyValues, "AnyValues"},
                        {AllowedValueInNumberSpace::AllDiv10Only, "AllDiv10Only"},
                        {AllowedValueInNumberSpace::AllDiv100Only, "AllDiv100Only"},
                        {AllowedValueInNumberSpace::AllDiv1000Only, "AllDiv1000Only"},
                        {AllowedValueInNumberSpace::AllDiv10000Only, "AllDiv10000Only"},
                        {AllowedValueInNumberSpace::AllDiv100000Only, "AllDiv100000Only"}})

// The step every number must be a multiple of: 10 to 100000, and 1 for AnyValues or a value outside
// the table.
constexpr std::int32_t allowedValueDivisor(AllowedValueInNumberSpace allowed)
{
    switch (allowed) {
    case AllowedValueInNumberSpace::AllDiv10Only:
        return 10;
    case AllowedValueInNumberSpace::AllDiv100Only:
        return 100;
    case AllowedValueInNumberSpace::AllDiv1000Only:
        return 1000;
    case AllowedValueInNumberSpace::AllDiv10000Only:
        return 10000;
    case AllowedValueInNumberSpace::AllDiv100000Only:
        return 100000;
    default:
        return 1;
    }
}

} // namespace JXV::exercise
