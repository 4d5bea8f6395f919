#include <Hostwork/impl/FolderCreation.h>

#include <Core/BaseException.h>

namespace JXV::Hostwork {

void ensureFolderExists(const FileSystem::IPath& folder)
{
    if (folder.exists())
        return;
    // A failed creation would only surface later as a failed write somewhere else.
    if (!folder.createFolder())
        JXV_THROW(BaseException, "Failed to create the folder '" + folder.toString().toStdString() + "'");
}

} // namespace JXV::Hostwork
