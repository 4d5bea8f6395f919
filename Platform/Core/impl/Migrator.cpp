#include <Core/BaseException.h>
#include <Core/Migration/Migrator.h>

namespace JXV::Migration {

Migrator::Migrator(std::shared_ptr<FileSystem::IPathFactory> pathFactory, std::shared_ptr<ILockerFactory> lockerFactory,
                   std::vector<std::shared_ptr<const FileEncrypter>> encrypters,
                   std::vector<std::shared_ptr<const IMigrationLoader>> loaders,
                   std::vector<std::shared_ptr<const IMigrationConverter>> converters,
                   std::vector<std::shared_ptr<const IMigrationSaver>> savers)
    : m_pathFactory(std::move(pathFactory)), m_lockerFactory(std::move(lockerFactory)),
      m_encrypters(std::move(encrypters)), m_loaders(std::move(loaders)), m_converters(std::move(converters)),
      m_savers(std::move(savers))
{
}

std::shared_ptr<const FileEncrypter> Migrator::encrypterFor(const QString& suffix, const std::optional<QString>& id) const
{
    for (const auto& encrypter : m_encrypters)
        if (encrypter && encrypter->supportsSuffixForDecryption(suffix)
            && (!id || id->isEmpty() || encrypter->id() == id->toStdString()))
            return encrypter;
    return nullptr;
}

bool Migrator::canMigrate(const QString& suffix) const { return encrypterFor(suffix, std::nullopt) != nullptr; }

std::shared_ptr<FileSystem::IPath> Migrator::migrate(const std::shared_ptr<FileSystem::IPath>& source,
                                                     const std::shared_ptr<FileSystem::IPath>& targetFolder,
                                                     const std::optional<QString>& baseName,
                                                     const std::optional<Version>&,
                                                     const std::optional<QString>& encryptionId)
{
    if (!source || !source->isFile())
        JXV_THROW(BaseException, "Nothing to migrate at '" + (source ? source->toString() : QString()).toStdString() + "'");
    const auto encrypter = encrypterFor(source->suffix(), encryptionId);
    if (!encrypter)
        JXV_THROW(BaseException, "No migration for files of suffix '" + source->suffix().toStdString() + "'");
    std::unique_ptr<ILocker> lock;
    if (m_lockerFactory) {
        lock = m_lockerFactory->createLocker(QStringLiteral("migration"));
        if (!lock->tryLock())
            JXV_THROW(BaseException, "Another process is migrating at the moment");
    }
    const auto folder = targetFolder ? targetFolder : source->parent();
    auto written = encrypter->copyDecrypted(source, folder, baseName.value_or(QString()), true);
    if (!written)
        JXV_THROW(BaseException, "The migration of '" + source->toString().toStdString() + "' wrote nothing");
    return written;
}

} // namespace JXV::Migration
