#pragma once

#include <Core/FileSystem/MimeType.h>

#include <string>

namespace JXV::conveya {

struct FileType
{
    const char* mimeText;
    const char* extension;
};

// The MIME text and file extension of a content's file type; std::invalid_argument "Unknown MimeType"
// for a value outside the table.
const FileType& fileTypeOf(FileSystem::MimeType mimeType);

} // namespace JXV::conveya
