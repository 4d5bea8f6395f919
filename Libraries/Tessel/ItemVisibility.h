// ItemVisibility, how an item's value is shown: always, or only on the solution sheet and the like.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::worksheet::model {

// How an item's value is shown: always, or only on the solution sheet and the like. A separate type
// from the exercise library's visibility, with the same names.
enum class ItemVisibility : std::int32_t
{
    Always = 0,
    ResultOnly = 1,
    OpSignAlways = 2,
    Never = 3,
    ResultOnlyWithUnderscore = 4
};

JXV_SERIALIZATION_ENUM(ItemVisibility, {{ItemVisibility::Always, "Always"},
                                        {ItemVisibility::ResultOnly, "ResultOnly"},
                                        {ItemVisibility::OpSignAlways, "OpSignAlways"},
                                        {ItemVisibility::Never, "Never"},
                                        {ItemVisibility::ResultOnlyWithUnderscore, "ResultOnlyWithUnderscore"}})

} // namespace JXV::worksheet::model
