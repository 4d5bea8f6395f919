#pragma once

#include <Core/FileEncrypter.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/ILockerFactory.h>
#include <Core/Migration/IMigrator.h>

#include <memory>
#include <vector>

namespace JXV::Migration {

// Document loaders, version steps and savers come with the document kinds that need them.
class IMigrationLoader;
class IMigrationConverter;
class IMigrationSaver;

// The migration engine. Of its parts this layer runs the file encrypters: a scrambled backup whose
// suffix an encrypter restores is restored, under a lock of the locker factory so two processes
// never write one target. Loaders, version steps and savers are kept for the kinds that bring them.
class Migrator : public IMigrator, public AbstractRegisteredObject
{
public:
    Migrator(std::shared_ptr<FileSystem::IPathFactory> pathFactory, std::shared_ptr<ILockerFactory> lockerFactory,
             std::vector<std::shared_ptr<const FileEncrypter>> encrypters,
             std::vector<std::shared_ptr<const IMigrationLoader>> loaders,
             std::vector<std::shared_ptr<const IMigrationConverter>> converters,
             std::vector<std::shared_ptr<const IMigrationSaver>> savers);

    bool canMigrate(const QString& suffix) const override;
    std::shared_ptr<FileSystem::IPath> migrate(const std::shared_ptr<FileSystem::IPath>& source,
                                               const std::shared_ptr<FileSystem::IPath>& targetFolder,
                                               const std::optional<QString>& baseName,
                                               const std::optional<Version>& targetVersion,
                                               const std::optional<QString>& encryptionId) override;

private:
    std::shared_ptr<const FileEncrypter> encrypterFor(const QString& suffix, const std::optional<QString>& id) const;

    std::shared_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::shared_ptr<ILockerFactory> m_lockerFactory;
    std::vector<std::shared_ptr<const FileEncrypter>> m_encrypters;
    std::vector<std::shared_ptr<const IMigrationLoader>> m_loaders;
    std::vector<std::shared_ptr<const IMigrationConverter>> m_converters;
    std::vector<std::shared_ptr<const IMigrationSaver>> m_savers;
};

} // namespace JXV::Migration
