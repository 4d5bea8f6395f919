// MulDivNumberSpaceType, where multiplication and division terms come from.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::exercise {

// Where multiplication and division terms come from: limited by the number space like the other
// operations, or drawn from times-table rows.
enum class MulDivNumberSpaceType : std::int32_t
{
    NumberSpace = 0,
    TimesTable = 1
};

// Any other stored value, a number included, reads as NumberSpace.
JXV_SERIALIZATION_ENUM(MulDivNumberSpaceType, {{MulDivNumberSpaceType::NumberSpace, "NumberSpace"},
                                               {MulDivNumberSpaceType::TimesTable, "TimesTable"}})

} // namespace JXV::exercise
