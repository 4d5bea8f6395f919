// Size, a width and a height, header-only so the model stores sizes without linking this library.
#pragma once

// Header-only: the model library stores sizes without linking the exercise library.

#include <Drillforge/RecordJson.h>
#include <Serialization/Json.h>

#include <cstdint>

namespace JXV::exercise {

struct Size
{
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const Size&) const = default;
};

// [width, height]
inline void to_json(serialization::Json& json, const Size& size)
{
    json = serialization::Json::array({size.width, size.height});
}

// Elements 0 and 1 as width and height: integers keep their low 32 bits, floating numbers are
// truncated, booleans give 0 or 1. A non-array fails with the JSON library's 305, an element of
// another type with 302, a shorter array with 401.
inline void from_json(const serialization::Json& json, Size& size)
{
    const auto& array = drillforge::recordJson::elements(json, 2);
    Size result;
    result.width = drillforge::recordJson::integer(array[0]);
    result.height = drillforge::recordJson::integer(array[1]);
    size = result;
}

} // namespace JXV::exercise
