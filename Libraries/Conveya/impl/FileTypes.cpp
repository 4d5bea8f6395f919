/*
 * Maps a MIME type's numeric value to its text and file extension through a fixed table.
 */
#include "FileTypes.h"

#include <array>
#include <stdexcept>

namespace JXV::conveya {

const FileType& fileTypeOf(FileSystem::MimeType mimeType)
{
    static constexpr std::array<FileType, 5> table{{{"image/jpeg", ".jpg"},
                                                     {"image/png", ".png"},
                                                     {"image/svg+xml", ".svg"},
                                                     {"audio/mpeg", ".mp3"},
                                                     {"application/json", ".json"}}};
    // The value is the row number, so 1 gives "image/png" and ".png". Rows must keep the order of
    // the enum's values, and a new value throws until it has a row.
    const auto value = static_cast<std::int32_t>(mimeType);
    if (value < 0 || value >= static_cast<std::int32_t>(table.size()))
        throw std::invalid_argument("Unknown MimeType");
    return table[static_cast<std::size_t>(value)];
}

} // namespace JXV::conveya
