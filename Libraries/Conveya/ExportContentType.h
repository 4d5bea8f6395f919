// ExportContentType, the kinds of content a board export carries.
#pragma once

#include <cstdint>

namespace JXV::conveya {

// The kinds of content a board export carries; the key of every per-kind store.
enum class ExportContentType : std::int32_t
{
    Audio = 0,
    Image = 1,
    Thumbnail = 2
};

} // namespace JXV::conveya
