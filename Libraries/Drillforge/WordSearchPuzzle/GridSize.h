// GridSize, the width and height of a word search grid, stored as [width, height].
#pragma once

#include <Drillforge/DrillforgeExport.h>

#include <Serialization/Json.h>

#include <cstdint>

namespace JXV::exercise {

// The width and height of a word search grid, stored as [width, height].
struct GridSize
{
    std::int32_t width = 10;
    std::int32_t height = 10;

    // width x height without overflow; 0 when a side is not positive.
    std::int64_t cellCount() const
    {
        return width > 0 && height > 0 ? static_cast<std::int64_t>(width) * height : 0;
    }
    bool operator==(const GridSize&) const = default;
};

JXV_DRILLFORGE_EXPORT void to_json(serialization::Json& json, const GridSize& size);
// Needs an array of two numbers (or booleans) within the int range; anything else throws the JSON
// library's type or range error.
JXV_DRILLFORGE_EXPORT void from_json(const serialization::Json& json, GridSize& size);

} // namespace JXV::exercise
