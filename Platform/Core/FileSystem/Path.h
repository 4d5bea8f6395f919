// Path, a path on the local file system or in Qt's resources (":/…"), archives read in place.
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileSystem/IPath.h>

#include <memory>

namespace JXV::FileSystem {

class ArchiveCacheProvider;
class PathProvider;

// A path on the local file system or in Qt's resources (":/…"). The children of an archive file
// name its entries, and its listings are the archive's.
class JXV_CORE_EXPORT Path : public IPath
{
public:
    // Without archives of its own, the path reads archives through the process-wide cache.
    Path(QString resolved, QString unresolved, std::weak_ptr<const PathProvider> provider,
         std::shared_ptr<ArchiveCacheProvider> archives = nullptr);

    std::shared_ptr<IPath> child(const QString& name) const override;
    std::shared_ptr<IPath> parent() const override;

    bool exists() const override;
    bool isFile() const override;
    bool isFolder() const override;
    bool isEmpty() const override;
    bool createFolder() const override;

    QString toString() const override;
    QString absolutePath() const override;
    QString unresolvedPath() const override;
    QString name() const override;
    QString baseName() const override;
    QString suffix() const override;

    bool liesInNamedLocation(const QString& location) const override;
    bool hasTag(const QString& tag) const override;
    bool liesInside(const IPath& other) const override;
    // Every location of this layer is local.
    bool isOnline() const override { return false; }

    std::int64_t size() const override;
    std::vector<std::shared_ptr<IPath>> entries(bool recursive) const override;
    std::vector<std::shared_ptr<IPath>> subFolders() const override;
    std::vector<std::shared_ptr<IPath>> files() const override;
    std::shared_ptr<QByteArray> readAll(std::int64_t maxSize = 0, const QString& mode = {}) const override;
    bool write(const QByteArray& data) const override;
    WriteResult writeChecked(const QByteArray& data) const override;
    bool remove() const override;
    bool move(const std::shared_ptr<IPath>& target, bool replace) const override;
    bool copy(const std::shared_ptr<IPath>& target, bool overwrite) const override;
    bool matches(const IPath& other) const override;
    // Into an archive the files are copied one by one.
    bool copyFolderTo(const std::shared_ptr<IPath>& target, bool overwrite,
                      const std::function<void(std::int64_t, std::int64_t)>& progress = {}) const override;
    WriteResult commitWrites() const override;
    void discardWrites() const override;
    // A copy that setPath may point elsewhere.
    std::shared_ptr<IPath> duplicate() const override;
    // Names another place (a leading "$(Name)" resolved through the path provider), for a duplicate
    // only: the paths the factory makes keep their text, as their holders take them for names.
    bool setPath(const QString& text) override;
    std::shared_ptr<IWatch> watch(std::function<void()> onChange) const override;

private:
    // Whether this is an archive file whose children are its entries.
    bool isArchive() const;
    std::shared_ptr<IPath> sibling(QString resolved, QString unresolved) const;

    QString m_resolved;
    QString m_unresolved;
    std::weak_ptr<const PathProvider> m_provider;
    std::shared_ptr<ArchiveCacheProvider> m_archives;
    bool m_repointable = false;
};

} // namespace JXV::FileSystem
