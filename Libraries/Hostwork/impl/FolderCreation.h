#pragma once

#include <Core/FileSystem/IPath.h>

namespace JXV::Hostwork {

// Creates the folder when it does not exist; a folder that cannot be created throws
// a BaseException naming it.
void ensureFolderExists(const FileSystem::IPath& folder);

} // namespace JXV::Hostwork
