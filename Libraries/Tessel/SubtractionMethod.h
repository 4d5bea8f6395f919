// SubtractionMethod, how a written subtraction is carried out.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::worksheet::model {

// How a written subtraction is carried out.
enum class SubtractionMethod : std::int32_t
{
    Austrian = 0,
    American = 1,
    BavarianLPplus = 2
};

// Anything that is no name reads as Austrian; a value outside the table is written as "Austrian".
JXV_SERIALIZATION_ENUM(SubtractionMethod, {{SubtractionMethod::Austrian, "Austrian"},
                                           {SubtractionMethod::American, "American"},
                                           {SubtractionMethod::BavarianLPplus, "BavarianLPplus"}})

} // namespace JXV::worksheet::model
