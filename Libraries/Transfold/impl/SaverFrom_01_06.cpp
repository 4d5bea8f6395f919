/*
 * Writes a data model as a container whose name is the base name plus the document suffix. Shared
 * helpers write the version marker, the JSON parts, the fallback folder and the preview, while
 * saveStructure adds what is special to the generation. commit then has to confirm the container's
 * writes. A failed write throws a MigrationException, so saving stops at the first entry that
 * could not be written. SaverFrom_02_00 reuses these helpers.
 */
#include <Transfold/ContainerEntries.h>
#include <Transfold/JsonFileWriting.h>
#include <Transfold/LoaderFrom_01_06.h>
#include <Transfold/SaverFrom_01_06.h>
#include <Transfold/ZadozudevDataModel_01_06.h>

#include <Hostwork/DocumentSuffixes.h>

#include <Core/Migration/MigrationException.h>

namespace JXV::Zadozudev::Migration {

using JXV::Migration::MigrationException;
namespace Suffixes = JXV::uibase::DocumentSuffixes;

namespace {

// Marked noreturn because the macro throws; the callers need no way out after it.
[[noreturn]] void writeFailed(const FileSystem::IPath& entry)
{
    JXV_THROW_MIGRATION(QStringLiteral("Failed to write '%1'").arg(entry.toString()).toStdString(),
                        MigrationException::WriteFailed);
}

} // namespace

// Takes the loader's versions but just one suffix: the API suffix is accepted when loading, while
// containerIn names new containers with the plain document suffix.
SaverFrom_01_06::SaverFrom_01_06()
    : SaverFrom_01_06(LoaderFrom_01_06::versions01(), {QString::fromLatin1(Suffixes::JXVDOC)})
{
}

SaverFrom_01_06::SaverFrom_01_06(std::vector<Version> versions, std::vector<QString> suffixes)
    : AbstractMigrationSaver(std::move(versions), std::move(suffixes))
{
}

std::shared_ptr<FileSystem::IPath> SaverFrom_01_06::save(const std::shared_ptr<const JXV::Migration::IDataModel>& model,
                                                         const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                         const QString& baseName) const
{
    // Must name the model type that saveStructure casts to, or the structure would be left out
    // without an error.
    return saveAs<ZadozudevDataModel_01_06>(model, targetFolder, baseName);
}

void SaverFrom_01_06::unknownDataModel()
{
    JXV_THROW_MIGRATION("Unknown Data Model!", MigrationException::UnknownDataModel);
}

std::shared_ptr<FileSystem::IPath> SaverFrom_01_06::containerIn(const FileSystem::IPath& targetFolder,
                                                                const QString& baseName)
{
    // The suffix is appended in any case, so baseName must come without it: "Report" gives
    // "Report.jxvdoc".
    return targetFolder.child(baseName + QLatin1Char('.') + QLatin1String(Suffixes::JXVDOC));
}

void SaverFrom_01_06::writeEntry(const std::shared_ptr<FileSystem::IPath>& container, const QString& name,
                                 const QByteArray& bytes)
{
    const auto entry = container->child(name);
    if (!entry->write(bytes))
        writeFailed(*entry);
}

void SaverFrom_01_06::writeEntries(const std::shared_ptr<FileSystem::IPath>& container, const Version& version,
                                   const QJsonObject* fallbackContent,
                                   const std::shared_ptr<FileSystem::IPath>& fallbackFolder,
                                   const QJsonObject* infoHeader, const std::shared_ptr<FileSystem::IPath>& preview)
{
    // The entry is empty because its name carries the version; LoaderFrom_01_06::documentVersion
    // reads it back from there.
    writeEntry(container, version.text() + QLatin1Char('.') + QLatin1String(ContainerEntries::VERSION_SUFFIX), {});
    const auto writeJson = [&container](const char* name, const QJsonObject& object) {
        const auto entry = container->child(QLatin1String(name));
        // This also re-reads the file, so an entry that differs from what was written counts as
        // failed, not just one that could not be written.
        if (!writeJsonObjectToFile(object, *entry))
            writeFailed(*entry);
    };
    // Absent content gets no entry instead of an empty object, so that loading the new container
    // gives null again.
    if (fallbackContent)
        writeJson(ContainerEntries::FALLBACK_CONTENT, *fallbackContent);
    // The path points into the source container and was recorded at loading, so its existence is
    // checked again before the copy.
    if (fallbackFolder && fallbackFolder->exists()) {
        const auto target = container->child(QLatin1String(ContainerEntries::FALLBACK_FOLDER));
        if (!fallbackFolder->copyFolderTo(target, true, nullptr))
            writeFailed(*target);
    }
    // Written even without a header, as "{}", because the loader throws when this entry is
    // missing.
    writeJson(ContainerEntries::INFO, infoHeader ? *infoHeader : QJsonObject());
    const auto previewTarget = container->child(QLatin1String(ContainerEntries::PREVIEW));
    // The preview is mandatory here as in the loader. A null path and a failed copy both throw,
    // naming the target entry.
    if (!preview || !preview->copyFileTo(previewTarget, true))
        writeFailed(*previewTarget);
}

void SaverFrom_01_06::commit(const std::shared_ptr<FileSystem::IPath>& container)
{
    // Entries that were accepted one by one can still fail here, so a container counts as written
    // only after this check. The cause goes into the message.
    if (const auto written = container->commitWrites(); !written)
        JXV_THROW_MIGRATION(QStringLiteral("Failed to write '%1': %2").arg(container->toString(), written.cause()).toStdString(),
                            MigrationException::WriteFailed);
}

void SaverFrom_01_06::saveStructure(const std::shared_ptr<const JXV::Migration::IDataModel>& model,
                                    const std::shared_ptr<FileSystem::IPath>& container) const
{
    // A model of another type casts to null and is treated like one without a structure: nothing
    // is written and nothing is thrown.
    const auto own = std::dynamic_pointer_cast<const ZadozudevDataModel_01_06>(model);
    // Without a structure the container gets none, as the source had none.
    if (own && own->structure)
        writeEntry(container, QLatin1String(ContainerEntries::STRUCTURE_MVD), *own->structure);
}

} // namespace JXV::Zadozudev::Migration
