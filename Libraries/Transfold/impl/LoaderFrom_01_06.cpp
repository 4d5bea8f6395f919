/*
 * Loads containers of the generations 1.6 to 1.19 into a ZadozudevDataModel_01_06. The version
 * comes from an entry's name, the JSON parts are size-checked and parsed, the structure is read as
 * raw bytes, and the preview and the fallback folder stay paths into the source. The info header
 * and the preview are mandatory and throw when missing, while the fallback parts and the structure
 * may be absent. LoaderFrom_02_00 builds on the same readers.
 */
#include <Transfold/ContainerEntries.h>
#include <Transfold/LoaderFrom_01_06.h>
#include <Transfold/ZadozudevDataModel_01_06.h>

#include <Hostwork/DocumentSuffixes.h>

#include <Core/JsonUtils.h>
#include <Core/Migration/MigrationException.h>

#include <QJsonDocument>

namespace JXV::Zadozudev::Migration {

using JXV::Migration::MigrationException;
namespace Suffixes = JXV::uibase::DocumentSuffixes;

// The minor part counts as a whole number, so 1.10 comes after 1.9. SaverFrom_01_06 takes the same
// list, which keeps loader and saver on the same generations.
std::vector<Version> LoaderFrom_01_06::versions01()
{
    std::vector<Version> versions;
    for (int minor = 6; minor <= 19; ++minor)
        versions.emplace_back(QStringLiteral("1.%1").arg(minor));
    return versions;
}

LoaderFrom_01_06::LoaderFrom_01_06()
    : LoaderFrom_01_06(versions01(), {QString::fromLatin1(Suffixes::JXVDOC), QString::fromLatin1(Suffixes::API_JXVDOC)})
{
}

// Lets a loader of another generation bring its own versions and suffixes, as LoaderFrom_02_00
// does with 2.0.
LoaderFrom_01_06::LoaderFrom_01_06(std::vector<Version> versions, std::vector<QString> suffixes)
    : AbstractMigrationLoader(std::move(versions), std::move(suffixes))
{
}

std::shared_ptr<JXV::Migration::IDataModel> LoaderFrom_01_06::load(const std::shared_ptr<const FileSystem::IPath>& folder,
                                                                   std::optional<Version>& version) const
{
    // This model type must be the one loadStructure casts to, or the structure would be skipped
    // without an error.
    return loadAs<ZadozudevDataModel_01_06>(folder, version);
}

std::optional<Version> LoaderFrom_01_06::documentVersion(const std::shared_ptr<const FileSystem::IPath>& folder) const
{
    if (!folder)
        return std::nullopt;
    // The first entry with the version suffix decides. Its complete base name is needed because
    // the version holds a dot itself: for 1.12 the saver names the entry "1.12" plus a dot and the
    // suffix.
    for (const auto& entry : folder->entries(false))
        if (entry->suffix() == QLatin1String(ContainerEntries::VERSION_SUFFIX))
            return Version(entry->completeBaseName());
    return std::nullopt;
}

std::shared_ptr<QJsonObject> LoaderFrom_01_06::readJsonEntry(const std::shared_ptr<FileSystem::IPath>& entry,
                                                             std::int64_t maxBytes) const
{
    // Checked before parsing, so an oversized entry is refused without being read.
    ContainerEntries::checkEntrySize(*entry, maxBytes);
    auto object = std::make_shared<QJsonObject>(rootNodeOfJsonFile(entry, Version(QStringLiteral("1.0"))));
    // The reader gives an empty object for another root, which would be written back as "{}".
    if (object->isEmpty()) {
        // An empty object can be real, so the bytes are read again to tell the cases apart: "{}"
        // passes, "[]" is refused.
        const auto bytes = entry->readAll(maxBytes, QString());
        if (!bytes || !QJsonDocument::fromJson(*bytes).isObject())
            ContainerEntries::throwFileLoad(FileLoadReason::Empty, *entry, "the root is no JSON object");
    }
    return object;
}

std::shared_ptr<QJsonObject> LoaderFrom_01_06::loadInfoHeader(const std::shared_ptr<const FileSystem::IPath>& folder) const
{
    const auto entry = folder->child(QLatin1String(ContainerEntries::INFO));
    if (!entry->exists())
        JXV_THROW_MIGRATION("No info.json sourceFile found!", MigrationException::MissingEntry);
    return readJsonEntry(entry, ContainerEntries::MAX_JSON_ENTRY_BYTES);
}

// Gives the content as the result and the folder through fallbackFolder, which is left untouched
// when the container has none. The two are looked up independently, so a folder without content is
// still carried along.
std::shared_ptr<QJsonObject> LoaderFrom_01_06::loadFallbackContent(const std::shared_ptr<const FileSystem::IPath>& folder,
                                                                   std::shared_ptr<FileSystem::IPath>& fallbackFolder) const
{
    if (auto content = folder->child(QLatin1String(ContainerEntries::FALLBACK_FOLDER)); content->exists())
        fallbackFolder = content;
    const auto entry = folder->child(QLatin1String(ContainerEntries::FALLBACK_CONTENT));
    if (!entry->exists())
        return nullptr;
    return readJsonEntry(entry, ContainerEntries::MAX_JSON_ENTRY_BYTES);
}

std::shared_ptr<FileSystem::IPath> LoaderFrom_01_06::loadPreview(const std::shared_ptr<const FileSystem::IPath>& folder) const
{
    auto entry = folder->child(QLatin1String(ContainerEntries::PREVIEW));
    if (!entry->exists())
        JXV_THROW_MIGRATION("No preview.jpg sourceFile found!", MigrationException::MissingEntry);
    // Only the path is handed on, so the source container must stay in place until the saver has
    // copied the preview.
    return entry;
}

void LoaderFrom_01_06::loadStructure(const std::shared_ptr<const FileSystem::IPath>& folder,
                                     const std::shared_ptr<JXV::Migration::IDataModel>& model) const
{
    const auto own = std::dynamic_pointer_cast<ZadozudevDataModel_01_06>(model);
    const auto entry = folder->child(QLatin1String(ContainerEntries::STRUCTURE_MVD));
    if (!own || !entry->exists())
        return;
    ContainerEntries::checkEntrySize(*entry, ContainerEntries::MAX_STRUCTURE_MVD_BYTES);
    auto bytes = entry->readAll(0, QString());
    // The size comparison catches a read that ended early. The bytes are carried unread, so a
    // shortened structure would otherwise be written into the new container as it is.
    if (!bytes || bytes->size() != entry->size())
        ContainerEntries::throwFileLoad(FileLoadReason::Corrupted, *entry, "unreadable or cut short");
    own->structure = std::move(bytes);
}

} // namespace JXV::Zadozudev::Migration
