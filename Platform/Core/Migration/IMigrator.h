// IMigrator, which brings files of older kinds (or scrambled backups) to the current form.
#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>
#include <Core/Version.h>

#include <QString>

#include <memory>
#include <optional>

namespace JXV::Migration {

// Brings files of older kinds (or scrambled backups) to the current form.
class IMigrator : public virtual IRegisteredObject
{
public:
    // Whether files of that suffix (the text after the last full stop) are taken.
    virtual bool canMigrate(const QString& suffix) const = 0;
    // Writes the migrated file into targetFolder (the source's folder when empty) under baseName
    // (the source's base name when absent) and gives its path; never empty, failures throw
    // BaseException.
    virtual std::shared_ptr<FileSystem::IPath> migrate(const std::shared_ptr<FileSystem::IPath>& source,
                                                       const std::shared_ptr<FileSystem::IPath>& targetFolder,
                                                       const std::optional<QString>& baseName,
                                                       const std::optional<Version>& targetVersion,
                                                       const std::optional<QString>& encryptionId) = 0;
};

} // namespace JXV::Migration
