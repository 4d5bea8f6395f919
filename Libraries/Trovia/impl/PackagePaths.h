#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/Logger.h>
#include <Content/PictureLimits.h>

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace JXV::trovia {

// A log entry begun with the throw convention's prefix (source, line, function), without
// "Exception thrown! ": the package code's warnings and information lines.
LogStreamPtr logAt(LogStreamPtr stream, const char* sourceFile, int line, const char* function);

// What reading one package may cost at most; beyond these a file is refused, never cut short.
struct PackageLimits
{
    // package.json, asset.xml and inventory.json.
    static constexpr std::int64_t MAX_METADATA_BYTES = std::int64_t(16) * 1024 * 1024;
    // The gallery picture: its bytes, each side and the whole area before it is decoded.
    static constexpr std::int64_t MAX_PICTURE_BYTES = std::int64_t(32) * 1024 * 1024;
    static constexpr int MAX_PICTURE_SIDE = content::MAX_PICTURE_SIDE;
    // Folder levels walked below "resources" and files offered to the factories per package.
    static constexpr int MAX_WALK_DEPTH = 32;
    static constexpr int MAX_WALK_FILES = 100000;
};

// The entry a name from a package's own files names below folder. A name that could leave the
// folder (absolute, "..", a drive, a backslash, "$(…)") gives a path that never exists, so it is
// handled like a missing file; its text still shows the name for the log.
std::shared_ptr<FileSystem::IPath> packageChild(const std::shared_ptr<FileSystem::IPath>& folder, const QString& name);

// The entries of one package named by its own files, as packageChild makes them. An archive's
// listing is read once, so a long inventory costs no file-system call per entry.
class PackageEntries
{
public:
    explicit PackageEntries(std::shared_ptr<FileSystem::IPath> package);

    std::shared_ptr<FileSystem::IPath> child(const QString& name);
    bool exists(const std::shared_ptr<FileSystem::IPath>& entry) const;

private:
    std::shared_ptr<FileSystem::IPath> m_package;
    // The resolved texts of an archive's entries; none for a folder, whose paths are asked.
    std::optional<QSet<QString>> m_listing;
    QHash<QString, std::shared_ptr<FileSystem::IPath>> m_folders;
};

// The file's bytes when it exists and holds at most maxBytes; else empty, with a warning naming the
// file when it is too large.
std::shared_ptr<QByteArray> readCapped(const std::shared_ptr<FileSystem::IPath>& file, std::int64_t maxBytes,
                                       const char* function);

// Whether path lies in folder: the text of folder followed by a separator begins the text of path,
// compared without regard to letter case when caseInsensitive.
bool liesBelow(const QString& path, const QString& folder, bool caseInsensitive);

} // namespace JXV::trovia
