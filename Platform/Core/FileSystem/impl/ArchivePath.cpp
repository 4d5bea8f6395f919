/*
 * Answers questions about entries inside an archive by asking a shared archive provider, keyed by
 * the archive's path text and the entry name. The name is checked once, at construction; when that
 * check failed, lookups, reads and writes give an empty or false answer without reaching the
 * provider. Reads come straight from the provider, while writes are only staged there until the
 * archive's own path commits them. Folder copies gather the files first and then copy them one by
 * one.
 */
#include <Core/FileSystem/impl/ArchivePath.h>

#include <Core/FileSystem/ArchiveCacheProvider.h>
#include <Core/FileSystem/PathProvider.h>

#include <QFileInfo>

namespace JXV::FileSystem {

// m_confined is computed from the member m_entry, because the parameter has been moved from by
// then; this relies on m_entry being declared before m_confined.
ArchivePath::ArchivePath(std::shared_ptr<const IPath> archive, QString entry,
                         std::shared_ptr<ArchiveCacheProvider> archives)
    : m_archive(std::move(archive)), m_entry(std::move(entry)), m_confined(isConfinedEntryName(m_entry)),
      m_archives(std::move(archives))
{
}

std::shared_ptr<IPath> ArchivePath::child(const QString& name) const
{
    // The joined name passes through the constructor, so it is checked again as a whole.
    return std::make_shared<ArchivePath>(m_archive, m_entry + QLatin1Char('/') + name, m_archives);
}

std::shared_ptr<IPath> ArchivePath::parent() const
{
    const int slash = m_entry.lastIndexOf(QLatin1Char('/'));
    // An entry without a slash sits at the archive's root, so its parent is the archive file
    // itself: "a/b.txt" gives "a", and "a" gives the archive.
    if (slash < 0)
        return std::const_pointer_cast<IPath>(m_archive);
    return std::make_shared<ArchivePath>(m_archive, m_entry.left(slash), m_archives);
}

bool ArchivePath::exists() const
{
    return m_confined && m_archives->entry(m_archive->toString(), m_entry).has_value();
}

bool ArchivePath::isFile() const
{
    const auto info = m_confined ? m_archives->entry(m_archive->toString(), m_entry) : std::nullopt;
    return info && !info->folder;
}

bool ArchivePath::isFolder() const
{
    const auto info = m_confined ? m_archives->entry(m_archive->toString(), m_entry) : std::nullopt;
    return info && info->folder;
}

QString ArchivePath::toString() const { return m_archive->toString() + QLatin1Char('/') + m_entry; }
QString ArchivePath::absolutePath() const { return m_archive->absolutePath() + QLatin1Char('/') + m_entry; }
QString ArchivePath::unresolvedPath() const { return m_archive->unresolvedPath() + QLatin1Char('/') + m_entry; }
QString ArchivePath::name() const { return m_entry.mid(m_entry.lastIndexOf(QLatin1Char('/')) + 1); }
QString ArchivePath::baseName() const { return QFileInfo(name()).completeBaseName(); }
QString ArchivePath::suffix() const { return QFileInfo(name()).suffix(); }

// An entry lies where its archive lies.
bool ArchivePath::liesInNamedLocation(const QString& location) const { return m_archive->liesInNamedLocation(location); }
bool ArchivePath::hasTag(const QString& tag) const { return m_archive->hasTag(tag); }
bool ArchivePath::liesInside(const IPath& other) const
{
    return m_confined && pathLiesIn(toString(), other.toString());
}

std::int64_t ArchivePath::size() const
{
    const auto info = m_confined ? m_archives->entry(m_archive->toString(), m_entry) : std::nullopt;
    return info ? info->size : 0;
}

std::vector<std::shared_ptr<IPath>> ArchivePath::entries(bool recursive) const
{
    std::vector<std::shared_ptr<IPath>> result;
    if (!m_confined)
        return result;
    // The provider's names are used as whole entry names, counted from the archive's root and not
    // from this folder.
    for (const QString& name : m_archives->children(m_archive->toString(), m_entry, recursive))
        result.push_back(std::make_shared<ArchivePath>(m_archive, name, m_archives));
    return result;
}

std::shared_ptr<QByteArray> ArchivePath::readAll(std::int64_t maxSize, const QString&) const
{
    return m_confined ? m_archives->read(m_archive->toString(), m_entry, maxSize) : nullptr;
}

bool ArchivePath::write(const QByteArray& data) const
{
    if (!m_confined || !m_archives->isWritableArchive(m_archive->toString()))
        return false;
    // The bytes get a shared array of their own because they stay staged after this call; true
    // means staged, not yet stored in the archive file.
    m_archives->stageWrite(m_archive->toString(), m_entry, std::make_shared<const QByteArray>(data));
    return true;
}

bool copyFilesBelow(const IPath& folder, const std::shared_ptr<IPath>& target, bool overwrite,
                    const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    if (!target)
        return false;
    const QString prefix = folder.toString() + QLatin1Char('/');
    // The list is complete before the first copy, which gives progress its total and keeps files
    // made by the copying out of the walk.
    std::vector<std::shared_ptr<IPath>> files;
    for (auto& entry : folder.entries(true))
        if (entry->isFile() && entry->toString().startsWith(prefix))
            files.push_back(std::move(entry));
    bool copied = true;
    std::int64_t done = 0;
    for (const auto& file : files) {
        // The copy stands left of &&, so one failure does not stop the rest. With the prefix
        // "/d/a.zip/" (9 characters), "/d/a.zip/x/y.txt" goes to "x/y.txt" below the target.
        copied = file->copyFileTo(target->child(file->toString().mid(prefix.size())), overwrite) && copied;
        if (progress)
            progress(++done, static_cast<std::int64_t>(files.size()));
    }
    return copied;
}

bool ArchivePath::copyFolderTo(const std::shared_ptr<IPath>& target, bool overwrite,
                               const std::function<void(std::int64_t, std::int64_t)>& progress) const
{
    return m_confined && isFolder() && copyFilesBelow(*this, target, overwrite, progress);
}

std::vector<std::shared_ptr<IPath>> ArchivePath::rootEntries(const std::shared_ptr<const IPath>& archive,
                                                             const std::shared_ptr<ArchiveCacheProvider>& archives,
                                                             bool recursive)
{
    std::vector<std::shared_ptr<IPath>> result;
    for (const QString& name : archives->children(archive->toString(), QString(), recursive))
        result.push_back(std::make_shared<ArchivePath>(archive, name, archives));
    return result;
}

} // namespace JXV::FileSystem
