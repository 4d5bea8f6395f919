#pragma once

#include <Core/FileSystem/IPath.h>

#include <memory>

namespace JXV::FileSystem {

class ArchiveCacheProvider;

// An entry, or a folder made of entry-name prefixes, inside an archive file: read in place, never
// extracted; writes are collected for the archive and reach its file when the archive's path
// commits them. Its text is "<archive>/<entry>". A name that could leave the archive makes
// a path that never exists.
class ArchivePath : public IPath
{
public:
    ArchivePath(std::shared_ptr<const IPath> archive, QString entry, std::shared_ptr<ArchiveCacheProvider> archives);

    std::shared_ptr<IPath> child(const QString& name) const override;
    std::shared_ptr<IPath> parent() const override;

    bool exists() const override;
    bool isFile() const override;
    bool isFolder() const override;
    bool isEmpty() const override { return false; }
    bool createFolder() const override { return false; }

    QString toString() const override;
    QString absolutePath() const override;
    QString unresolvedPath() const override;
    QString name() const override;
    QString baseName() const override;
    QString suffix() const override;

    bool liesInNamedLocation(const QString& location) const override;
    bool hasTag(const QString& tag) const override;
    bool liesInside(const IPath& other) const override;
    bool isOnline() const override { return false; }

    std::int64_t size() const override;
    std::vector<std::shared_ptr<IPath>> entries(bool recursive) const override;
    std::shared_ptr<QByteArray> readAll(std::int64_t maxSize = 0, const QString& mode = {}) const override;
    bool write(const QByteArray& data) const override;
    bool isReadDirectly() const override { return true; }
    // Entries are copied file by file; neither end can be copied as a whole.
    bool copyFolderTo(const std::shared_ptr<IPath>& target, bool overwrite,
                      const std::function<void(std::int64_t, std::int64_t)>& progress = {}) const override;
    WriteResult commitWrites() const override { return m_archive->commitWrites(); }
    void discardWrites() const override { m_archive->discardWrites(); }
    // The archive file's own path: the kind of path that can name a place anew.
    std::shared_ptr<IPath> duplicate() const override { return m_archive->duplicate(); }
    bool remove() const override { return false; }

    // The entries below an archive's root folder, for the archive file's own path.
    static std::vector<std::shared_ptr<IPath>> rootEntries(const std::shared_ptr<const IPath>& archive,
                                                           const std::shared_ptr<ArchiveCacheProvider>& archives,
                                                           bool recursive);

private:
    std::shared_ptr<const IPath> m_archive;
    QString m_entry;
    bool m_confined;
    std::shared_ptr<ArchiveCacheProvider> m_archives;
};

// Copies every file below folder (a folder or an archive's root) to the same relative place below
// target, file by file (for an archive at either end); false when one was not copied.
bool copyFilesBelow(const IPath& folder, const std::shared_ptr<IPath>& target, bool overwrite,
                    const std::function<void(std::int64_t, std::int64_t)>& progress);

} // namespace JXV::FileSystem
