// OutputTarget, the medium a worksheet is made for.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::worksheet::model {

// The medium a worksheet is made for.
enum class OutputTarget : std::int32_t
{
    Undefined = -1,
    Paper = 0,
    // The companion tablet product.
    Tablet = 1,
    // Printed copies ordered from the print shop.
    Dodidure = 2,
    // Presentation on an interactive board.
    Boardwork = 3
};
JXV_SERIALIZATION_ENUM(OutputTarget, {{OutputTarget::Undefined, "Undefined"},
                                      {OutputTarget::Paper, "Paper"},
                                      {OutputTarget::Tablet, "Tablet"},
                                      {OutputTarget::Dodidure, "Dodidure"},
                                      {OutputTarget::Boardwork, "Boardwork"}})

} // namespace JXV::worksheet::model
