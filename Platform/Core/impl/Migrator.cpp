/*
 * Brings a document to another version: a loader reads it into a model, converters change the
 * model step by step, and a saver writes the result. The entry point migrate checks the request,
 * takes the lock and picks the route by the source's suffix. A suffix with a loader goes straight
 * to migrateDocument; a scrambled one is decrypted first, then migrated from a temporary folder
 * or, when no loader reads the plain suffix, just written out. Loaders, savers, converters and
 * encrypters are tried in the order the constructor got them, and null entries are skipped.
 */
#include <Core/BaseException.h>
#include <Core/FileSystem/FileWriting.h>
#include <Core/Migration/MigrationException.h>
#include <Core/Migration/Migrator.h>

#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <map>

namespace JXV::Migration {

MigrationException::~MigrationException() = default;

namespace {

std::string text(const QString& value) { return value.toStdString(); }

// A null path gives an empty text, so messages can be built before the path is known to exist.
std::string describe(const std::shared_ptr<FileSystem::IPath>& path) { return path ? text(path->toString()) : std::string(); }

// Why a folder of the file system could not be made, asked again of the system: ": CAUSE", or nothing.
std::string folderCause(const std::shared_ptr<FileSystem::IPath>& folder)
{
    const QString cause = folder ? FileSystem::makeFolder(folder->toString()) : QString();
    return cause.isEmpty() ? std::string() : ": " + text(cause);
}

// A base name stays one plain file name: a separator or a dot name would leave the target folder.
bool isPlainName(const QString& name)
{
    // Both separators are refused on every platform. "a..b" passes, since only the whole names "."
    // and ".." are dot names; a null character would end the name early in C-string file calls.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QChar(0));
}

} // namespace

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

// Without an id, or with an empty one, the first encrypter that can decrypt the suffix is taken;
// otherwise its id must match as well.
std::shared_ptr<const FileEncrypter> Migrator::restorerFor(const QString& suffix, const std::optional<QString>& id) const
{
    for (const auto& encrypter : m_encrypters)
        if (encrypter && encrypter->supportsSuffixForDecryption(suffix)
            && (!id || id->isEmpty() || encrypter->id() == id->toStdString()))
            return encrypter;
    return nullptr;
}

std::shared_ptr<const IMigrationLoader> Migrator::loaderFor(const QString& suffix) const
{
    for (const auto& loader : m_loaders) {
        if (!loader)
            continue;
        // The suffix must match exactly, case included; the first loader that lists it wins.
        const auto& suffixes = loader->supportedSuffixes();
        if (std::find(suffixes.begin(), suffixes.end(), suffix) != suffixes.end())
            return loader;
    }
    return nullptr;
}

std::shared_ptr<const IMigrationSaver> Migrator::saverFor(const Version& version) const
{
    for (const auto& saver : m_savers)
        if (saver && saver->supportsVersion(version))
            return saver;
    return nullptr;
}

bool Migrator::canMigrate(const QString& suffix) const
{
    // Asks with no encryption id, so a suffix counts as soon as one encrypter can decrypt it;
    // migrate may still refuse it when the caller names a different encrypter.
    return loaderFor(suffix) != nullptr || restorerFor(suffix, std::nullopt) != nullptr;
}

std::vector<std::shared_ptr<const IMigrationConverter>> Migrator::stepsFrom(const Version& found,
                                                                            const std::optional<Version>& requested) const
{
    // Breadth first over the versions, so a requested version is reached by the fewest steps; each
    // version is visited once, so the work is bounded by the number of steps whatever their order.
    using Parts = std::vector<int>;
    // The starting version is entered with a null step: this marks it as visited, so no cycle
    // leads back into it, and it ends the walk back from the goal below.
    std::map<Parts, std::shared_ptr<const IMigrationConverter>> reachedBy{{found.parts(), nullptr}};
    std::map<Parts, Version> versions{{found.parts(), found}};
    std::deque<Parts> queue{found.parts()};
    while (!queue.empty()) {
        const Parts current = queue.front();
        queue.pop_front();
        for (const auto& step : m_converters) {
            // The first step to reach a version keeps it. With steps 1 to 2, 2 to 3 and 1 to 3,
            // version 3 is reached from 1 directly, and the step from 2 is passed over.
            if (!step || step->from().parts() != current || reachedBy.count(step->to().parts()))
                continue;
            reachedBy[step->to().parts()] = step;
            versions[step->to().parts()] = step->to();
            queue.push_back(step->to().parts());
        }
    }
    // Stays at the found version when nothing higher can be reached, or when that very version is
    // requested; the list of steps is then empty and the document is saved without conversion.
    Parts goal = found.parts();
    if (requested) {
        if (!reachedBy.count(requested->parts()))
            JXV_THROW_MIGRATION("No version steps lead from version '" + text(found.text()) + "' to version '"
                                    + text(requested->text()) + "'",
                                MigrationException::Undefined);
        goal = requested->parts();
    } else {
        // With no version requested, the highest reachable one is the goal, which need not be the
        // end of the longest chain.
        for (const auto& [parts, version] : versions)
            if (versions.at(goal) < version)
                goal = parts;
    }
    std::vector<std::shared_ptr<const IMigrationConverter>> steps;
    // Follows each step back to its origin: for 1 to 2 to 3 it collects "2 to 3", then "1 to 2",
    // and stops at the null entry of 1. Converters need the opposite order, hence the reversal.
    for (auto step = reachedBy.at(goal); step; step = reachedBy.at(step->from().parts()))
        steps.push_back(step);
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// Puts an encrypted copy beside the source, under the source's own base name, wherever the
// migrated document goes. An encrypter that can map its scrambled suffix back to a plain one is
// preferred, because migrate relies on that mapping to find the loader when it is given the
// backup.
void Migrator::writeBackup(const std::shared_ptr<FileSystem::IPath>& source, const std::optional<QString>& encryptionId) const
{
    std::shared_ptr<const FileEncrypter> chosen;
    for (const auto& encrypter : m_encrypters) {
        if (!encrypter || (encryptionId && !encryptionId->isEmpty() && encrypter->id() != encryptionId->toStdString()))
            continue;
        // The first permitted encrypter is only a fallback. If A cannot map the suffix back and B
        // can, A is chosen, then replaced by B, and the search ends; if none can, A stays.
        if (!chosen || !encrypter->plainSuffixFor(encrypter->scrambledSuffixFor(source->suffix())).isEmpty()) {
            chosen = encrypter;
            if (!encrypter->plainSuffixFor(encrypter->scrambledSuffixFor(source->suffix())).isEmpty())
                break;
        }
    }
    if (!chosen) {
        JXV_WARN("No scrambled backup of '" + describe(source) + "': the engine has no file encrypter");
        return;
    }
    chosen->copyEncrypted(source, source->parent(), source->completeBaseName(), true);
}

std::shared_ptr<FileSystem::IPath> Migrator::migrateDocument(const std::shared_ptr<FileSystem::IPath>& source,
                                                             const std::shared_ptr<FileSystem::IPath>& targetFolder,
                                                             const QString& baseName,
                                                             const std::optional<Version>& targetVersion,
                                                             const std::optional<QString>& encryptionId,
                                                             bool backUp) const
{
    // The loader is used without a null test: migrate calls this only after finding one for the
    // source's suffix or for the plain suffix the restorer names.
    const auto loader = loaderFor(source->suffix());
    std::optional<Version> found;
    auto model = loader->load(source, found);
    if (!model || !found)
        JXV_THROW_MIGRATION("'" + describe(source) + "' holds no version entry", MigrationException::MissingEntry);
    if (!loader->supportsVersion(*found))
        JXV_THROW_MIGRATION("Version '" + text(found->text()) + "' of '" + describe(source) + "' is not supported",
                            MigrationException::Undefined);
    // The steps work on the one model in turn. The saver is then picked by the version the model
    // itself reports, so each converter has to leave its new version in the model.
    for (const auto& step : stepsFrom(*found, targetVersion))
        step->convert(model);
    const auto saver = saverFor(model->version());
    if (!saver)
        JXV_THROW_MIGRATION("No saver writes version '" + text(model->version().text()) + "'",
                            MigrationException::Undefined);

    const QString base = baseName.isEmpty() ? source->completeBaseName() : baseName;
    // Checked before a folder is made or a backup written, so a bad name leaves nothing behind.
    if (!isPlainName(base))
        JXV_THROW_MIGRATION("Invalid target name '" + text(base) + "'", MigrationException::Undefined);
    const auto folder = targetFolder && !targetFolder->isEmpty() ? targetFolder : source->parent();
    if (!folder->exists() && !folder->createFolder())
        JXV_THROW_MIGRATION("Target folder '" + describe(folder) + "' could not be made" + folderCause(folder),
                            MigrationException::WriteFailed);
    // The saver's first suffix names the result, so the migrated document may end up under another
    // suffix than its source.
    const QString suffix = saver->supportedSuffixes().empty() ? source->suffix() : saver->supportedSuffixes().front();
    const auto target = folder->child(base + QLatin1Char('.') + suffix);
    // True when folder, base name and suffix all come out as the source's own, as they do by
    // default if the saver keeps the suffix.
    const bool replacesSource = target->absolutePath() == source->absolutePath();
    // Only a file gets a scrambled backup, so a folder is never replaced by its migrated copy.
    if (replacesSource && !source->isFile())
        JXV_THROW_MIGRATION("The folder '" + describe(source) + "' cannot be replaced by its migrated copy",
                            MigrationException::Undefined);
    // Comes before the move below, which may put the new document in the source's place. An
    // exception from the backup therefore ends the migration before the target is touched.
    if (backUp) {
        if (source->isFile())
            writeBackup(source, encryptionId);
        else
            JXV_WARN("No scrambled backup of the folder '" + describe(source) + "'");
    }

    // The container is written aside and renamed into place only once it is complete.
    const auto staging = folder->child(base + QLatin1Char('.') + suffix + QStringLiteral(".tmp"));
    // A staging folder left by an interrupted run would mix its old content into the new
    // container.
    if (staging->exists())
        staging->remove();
    if (!staging->createFolder())
        JXV_THROW_MIGRATION("Could not make '" + describe(staging) + "'" + folderCause(staging), MigrationException::WriteFailed);
    std::shared_ptr<FileSystem::IPath> written;
    try {
        written = saver->save(model, staging, base);
    } catch (...) {
        // The saver's own exception goes on to the caller; only the partial output is cleared
        // away.
        staging->remove();
        throw;
    }
    // Until this move the target path is untouched, so a failure up to here leaves an existing
    // document there as it was.
    if (!written || !written->exists() || !written->move(target, true)) {
        staging->remove();
        JXV_THROW_MIGRATION("Could not write '" + describe(target) + "'", MigrationException::WriteFailed);
    }
    // The container has moved out by now; this removes the staging folder itself and whatever else
    // the saver left in it.
    staging->remove();
    return target;
}

std::shared_ptr<FileSystem::IPath> Migrator::migrate(const std::shared_ptr<FileSystem::IPath>& source,
                                                     const std::shared_ptr<FileSystem::IPath>& targetFolder,
                                                     const std::optional<QString>& baseName,
                                                     const std::optional<Version>& targetVersion,
                                                     const std::optional<QString>& encryptionId)
{
    if (!source || !source->exists())
        JXV_THROW(BaseException, "Nothing to migrate at '" + describe(source) + "'");
    // An unknown id has to fail here: writeBackup would find no matching encrypter, merely warn,
    // and let the migration go on without a backup.
    if (encryptionId && !encryptionId->isEmpty()
        && std::none_of(m_encrypters.begin(), m_encrypters.end(),
                        [&](const auto& encrypter) { return encrypter && encrypter->id() == encryptionId->toStdString(); }))
        JXV_THROW_MIGRATION("Unknown encryption id '" + text(*encryptionId) + "'", MigrationException::Undefined);
    // Kept in a local of the whole function, so it covers restoring, backup and saving alike.
    // Without a locker factory, migrations run unlocked.
    std::unique_ptr<ILocker> lock;
    if (m_lockerFactory) {
        lock = m_lockerFactory->createLocker(QStringLiteral("migration"));
        if (!lock->tryLock())
            JXV_THROW(BaseException, "Another process is migrating at the moment");
    }
    const QString name = baseName.value_or(QString());
    // A loader takes precedence: a suffix that both a loader and an encrypter accept is treated as
    // a plain document.
    if (loaderFor(source->suffix()))
        return migrateDocument(source, targetFolder, name, targetVersion, encryptionId, true);

    const auto restorer = restorerFor(source->suffix(), encryptionId);
    if (!restorer)
        JXV_THROW(BaseException, "No migration for files of suffix '" + text(source->suffix()) + "'");
    // Settled here from the scrambled source. Left to migrateDocument, the default would be the
    // restored copy's parent, the temporary folder, which is deleted on return together with the
    // result.
    const auto folder = targetFolder && !targetFolder->isEmpty() ? targetFolder : source->parent();
    // No loader reads the plain suffix, so decrypting is the whole job and the target version
    // plays no part.
    if (!loaderFor(restorer->plainSuffixFor(source->suffix()))) {
        auto written = restorer->copyDecrypted(source, folder, name, true);
        if (!written)
            JXV_THROW(BaseException, "The migration of '" + describe(source) + "' wrote nothing");
        return written;
    }
    // A scrambled document is restored aside and migrated from there; the scrambled file is its backup.
    QTemporaryDir restoring;
    if (!restoring.isValid() || !m_pathFactory)
        JXV_THROW_MIGRATION("No temporary folder to restore '" + describe(source) + "' into", MigrationException::WriteFailed);
    const auto restored = restorer->copyDecrypted(source, m_pathFactory->createPath(restoring.path()),
                                                  source->completeBaseName(), true);
    // The name is passed explicitly for the same reason as the folder: it stays tied to the
    // scrambled source, not to the restored copy.
    return migrateDocument(restored, folder, name.isEmpty() ? source->completeBaseName() : name, targetVersion,
                           encryptionId, false);
}

} // namespace JXV::Migration
