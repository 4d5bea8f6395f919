// MimeType, the file types of exported contents.
#pragma once

#include <cstdint>

namespace JXV::FileSystem {

// File types of exported contents. Stored values outside the list are possible and are refused by
// whoever needs a meaning for them.
enum class MimeType : std::int32_t
{
    JpegImage = 0,
    PngImage = 1,
    SvgImage = 2,
    Mp3Audio = 3,
    Json = 4
};

} // namespace JXV::FileSystem
