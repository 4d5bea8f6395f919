// Migrator, the migration engine: restorers, loaders, version steps and savers chosen by suffix and version.
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileEncrypter.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/ILockerFactory.h>
#include <Core/Migration/IMigrationConverter.h>
#include <Core/Migration/IMigrationLoader.h>
#include <Core/Migration/IMigrationSaver.h>
#include <Core/Migration/IMigrator.h>

#include <memory>
#include <vector>

namespace JXV::Migration {

// The migration engine. A source whose suffix an encrypter restores is restored first (into the
// target folder, or into a temporary one when a loader takes the restored file on). A document is
// read by the loader of its suffix, brought by the version steps to the requested version (else to
// the highest one reachable) and written by a saver of that version: into a temporary folder
// "<base>.jxvdoc.tmp" beside the target, renamed into place only once the save succeeded, after a
// scrambled backup "<base>.<scrambled suffix>" was written beside the source. One run at a time,
// under the locker factory's "migration" lock.
class JXV_CORE_EXPORT Migrator : public IMigrator, public AbstractRegisteredObject
{
public:
    Migrator(std::shared_ptr<FileSystem::IPathFactory> pathFactory, std::shared_ptr<ILockerFactory> lockerFactory,
             std::vector<std::shared_ptr<const FileEncrypter>> encrypters,
             std::vector<std::shared_ptr<const IMigrationLoader>> loaders,
             std::vector<std::shared_ptr<const IMigrationConverter>> converters,
             std::vector<std::shared_ptr<const IMigrationSaver>> savers);

    // A suffix a loader takes (exact case), or a scrambled suffix while its encrypter restores.
    bool canMigrate(const QString& suffix) const override;
    std::shared_ptr<FileSystem::IPath> migrate(const std::shared_ptr<FileSystem::IPath>& source,
                                               const std::shared_ptr<FileSystem::IPath>& targetFolder,
                                               const std::optional<QString>& baseName,
                                               const std::optional<Version>& targetVersion,
                                               const std::optional<QString>& encryptionId) override;

    // The steps from one version to the requested one (to the highest reachable when none is
    // requested); throws MigrationException when the requested version cannot be reached.
    std::vector<std::shared_ptr<const IMigrationConverter>> stepsFrom(const Version& found,
                                                                       const std::optional<Version>& requested) const;

private:
    std::shared_ptr<const FileEncrypter> restorerFor(const QString& suffix, const std::optional<QString>& id) const;
    std::shared_ptr<const IMigrationLoader> loaderFor(const QString& suffix) const;
    std::shared_ptr<const IMigrationSaver> saverFor(const Version& version) const;
    std::shared_ptr<FileSystem::IPath> migrateDocument(const std::shared_ptr<FileSystem::IPath>& source,
                                                       const std::shared_ptr<FileSystem::IPath>& targetFolder,
                                                       const QString& baseName,
                                                       const std::optional<Version>& targetVersion,
                                                       const std::optional<QString>& encryptionId,
                                                       bool backUp) const;
    void writeBackup(const std::shared_ptr<FileSystem::IPath>& source, const std::optional<QString>& encryptionId) const;

    std::shared_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::shared_ptr<ILockerFactory> m_lockerFactory;
    std::vector<std::shared_ptr<const FileEncrypter>> m_encrypters;
    std::vector<std::shared_ptr<const IMigrationLoader>> m_loaders;
    std::vector<std::shared_ptr<const IMigrationConverter>> m_converters;
    std::vector<std::shared_ptr<const IMigrationSaver>> m_savers;
};

} // namespace JXV::Migration
