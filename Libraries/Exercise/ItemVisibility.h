// ItemVisibility, how a part of a task is shown.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::exercise {

// How a part of a task is shown. The records only store and compare it; the exercise kinds give it
// its meaning (0 commonly marks a shown part, 4 a part the pupil has to find).
enum class ItemVisibility : std::int32_t
{
    Always = 0,
    ResultOnly = 1,
    OpSignAlways = 2,
    Never = 3,
    ResultOnlyWithUnderscore = 4
};

// A value outside the table is written as "Always"; anything that is no name reads as Always. The
// JSON hook of a property of this type maps a number to its name ("Always" outside the table).
JXV_SERIALIZATION_ENUM(ItemVisibility, {{ItemVisibility::Always, "Always"},
                                        {ItemVisibility::ResultOnly, "ResultOnly"},
                                        {ItemVisibility::OpSignAlways, "OpSignAlways"},
                                        {ItemVisibility::Never, "Never"},
                                        {ItemVisibility::ResultOnlyWithUnderscore, "ResultOnlyWithUnderscore"}})

} // namespace JXV::exercise
