// IDisappearingFilesHandler, which tracks files that may vanish from a folder while the application runs.
#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::FileSystem {

// Keeps track of files that may vanish from a folder while the application runs (files of another
// instance or of a sync tool), so their loss is noticed rather than met at use.
class IDisappearingFilesHandler : public virtual IRegisteredObject
{
public:
    // Looks at the folder again and forgets the files gone from it.
    virtual void updateFolder(const std::shared_ptr<IPath>& folder) = 0;
    // Takes note of a file of the folder with the two figures the caller keeps for it.
    virtual void takeFile(const std::shared_ptr<IPath>& file, const std::shared_ptr<IPath>& folder, int first,
                          int second) = 0;
};

} // namespace JXV::FileSystem
