/*
 * Implements a path of the local file system that is kept in two texts: the resolved one, used for
 * file access, and the one it was written with, which may begin with a named location such as
 * "$(Data)". Derived paths carry both texts along, together with the provider of named locations
 * and the archive provider. A path that names an archive file acts as a folder for child(),
 * entries() and folder copies, which lead to ArchivePath, yet stays a file for reading, moving and
 * copying. The provider of named locations is held weakly, so questions about locations and tags
 * answer false once it is gone.
 */
#include <Core/FileSystem/Path.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/ArchiveCacheProvider.h>
#include <Core/FileSystem/FileWriting.h>
#include <Core/FileSystem/impl/ArchivePath.h>
#include <Core/FileSystem/PathProvider.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

namespace JXV::FileSystem {

namespace {

// The two ends of a move or a copy, when both are places of the local file system: an archive
// entry or an address is never a target.
std::optional<std::pair<std::filesystem::path, std::filesystem::path>> localEnds(const QString& resolved,
                                                                                 const std::shared_ptr<IPath>& target)
{
    // The cast turns away archive entries, which the std::filesystem calls in move() and copy()
    // could not reach.
    if (!target || !dynamic_cast<const Path*>(target.get()) || resolved.isEmpty() || target->toString().isEmpty())
        return std::nullopt;
    // Cleaning makes the comparison with the source meaningful and drops a trailing slash; the
    // parent_path() of "x/y/" would be "x/y" and not "x".
    return std::make_pair(std::filesystem::path(resolved.toStdString()),
                          std::filesystem::path(QDir::cleanPath(target->toString()).toStdString()));
}

} // namespace

Path::Path(QString resolved, QString unresolved, std::weak_ptr<const PathProvider> provider,
           std::shared_ptr<ArchiveCacheProvider> archives)
    : m_resolved(cleanedPath(std::move(resolved))), m_unresolved(std::move(unresolved)), m_provider(std::move(provider)),
      m_archives(archives ? std::move(archives) : ArchiveCacheProvider::defaultProvider())
{
}

bool Path::isArchive() const
{
    // A folder may bear an archive's name, and then it is treated as the folder it is.
    return !m_resolved.startsWith(QLatin1Char(':')) && m_archives->isArchive(m_resolved)
        && !QFileInfo(m_resolved).isDir();
}

std::shared_ptr<IPath> Path::sibling(QString resolved, QString unresolved) const
{
    return std::make_shared<Path>(std::move(resolved), std::move(unresolved), m_provider, m_archives);
}

std::shared_ptr<IPath> Path::child(const QString& name) const
{
    // The archive path is copied, so the entry does not depend on the lifetime of this object.
    if (isArchive())
        return std::make_shared<ArchivePath>(std::make_shared<Path>(*this), name, m_archives);
    const auto join = [&name](const QString& base) {
        // Without this case an empty base would give "/name", an absolute path, instead of "name".
        if (base.isEmpty())
            return name;
        return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
    };
    return sibling(join(m_resolved), join(m_unresolved));
}

std::shared_ptr<IPath> Path::parent() const
{
    const QFileInfo info(m_resolved);
    const QString parentPath = info.path();
    QString unresolved = m_unresolved;
    const int slash = unresolved.lastIndexOf(QLatin1Char('/'));
    // "$(Data)/a/b" becomes "$(Data)/a". With no slash, or only a leading one as in "/a", nothing
    // usable would be left of the written text, so the resolved parent stands in for it.
    unresolved = slash > 0 ? unresolved.left(slash) : parentPath;
    return sibling(parentPath, unresolved);
}

bool Path::exists() const { return !m_resolved.isEmpty() && QFileInfo::exists(m_resolved); }
bool Path::isFile() const { return QFileInfo(m_resolved).isFile(); }
bool Path::isFolder() const { return QFileInfo(m_resolved).isDir(); }
bool Path::isEmpty() const { return m_resolved.isEmpty(); }

bool Path::createFolder() const
{
    if (m_resolved.isEmpty())
        return false;
    return QDir().mkpath(m_resolved);
}

QString Path::toString() const { return m_resolved; }
QString Path::absolutePath() const
{
    return m_resolved.startsWith(QLatin1Char(':')) ? m_resolved : QFileInfo(m_resolved).absoluteFilePath();
}
QString Path::unresolvedPath() const { return m_unresolved; }
QString Path::name() const { return QFileInfo(m_resolved).fileName(); }
QString Path::baseName() const { return QFileInfo(m_resolved).completeBaseName(); }
QString Path::suffix() const { return QFileInfo(m_resolved).suffix(); }

bool Path::liesInNamedLocation(const QString& location) const
{
    const auto provider = m_provider.lock();
    if (!provider || !location.startsWith(QLatin1String("$(")) || !location.endsWith(QLatin1Char(')')))
        return false;
    // Strips "$(" and ")": "$(Data)" has 7 characters, and the 4 from index 2 are "Data".
    const auto named = provider->namedLocation(location.mid(2, location.size() - 3));
    return named && pathLiesIn(m_resolved, named->location);
}

bool Path::hasTag(const QString& tag) const
{
    const auto provider = m_provider.lock();
    if (!provider)
        return false;
    // By the name the path was written with: several names may share one location.
    const QString name = leadingLocationName(m_unresolved);
    auto holder = name.isEmpty() ? std::nullopt : provider->namedLocation(name);
    // The place on disk decides only when no known name was written. A known name without the tag
    // gives false, even if another location holding the path has it.
    if (!holder)
        holder = provider->locationHolding(m_resolved);
    if (!holder)
        return false;
    const std::string wanted = tag.toStdString();
    for (const auto& own : holder->tags)
        if (own == wanted)
            return true;
    return false;
}

bool Path::liesInside(const IPath& other) const { return pathLiesIn(m_resolved, other.toString()); }

std::int64_t Path::size() const
{
    const QFileInfo info(m_resolved);
    // A link to a folder also reports isDir(), so it is singled out here and not walked into.
    if (!info.isDir() || info.isSymLink())
        return info.size();
    // A folder's size is that of every file below it, links not followed; the iterator keeps its
    // own stack, so a deep tree costs no recursion. A sum past the 64-bit range stays at its maximum.
    std::int64_t total = 0;
    QDirIterator it(m_resolved, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // A negative size would make the subtraction in the next check overflow.
        const std::int64_t bytes = std::max<std::int64_t>(it.fileInfo().size(), 0);
        // Compared before adding, because overflow of a signed sum is undefined behaviour.
        if (total > std::numeric_limits<std::int64_t>::max() - bytes)
            return std::numeric_limits<std::int64_t>::max();
        total += bytes;
    }
    return total;
}

std::vector<std::shared_ptr<IPath>> Path::entries(bool recursive) const
{
    if (isArchive())
        return ArchivePath::rootEntries(std::make_shared<Path>(*this), m_archives, recursive);
    std::vector<std::shared_ptr<IPath>> result;
    // Linked folders are listed but not descended into. The order is whatever the file system
    // gives, unlike subFolders() and files(), which sort by name.
    QDirIterator it(m_resolved, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString entry = it.next();
        // The part below this folder is appended to the written text as well: for "/data" (5
        // characters), "/data/a/b.txt" is cut at 6 and gives "a/b.txt", so the entries keep a
        // leading location name.
        const QString relative = entry.mid(m_resolved.size() + 1);
        result.push_back(sibling(entry, m_unresolved + QLatin1Char('/') + relative));
    }
    return result;
}

std::shared_ptr<QByteArray> Path::readAll(std::int64_t maxSize, const QString&) const
{
    // A folder or a file that fails to open or read gives no array at all, never an empty one.
    if (QFileInfo(m_resolved).isDir())
        return nullptr;
    QFile file(m_resolved);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto bytes = std::make_shared<QByteArray>(maxSize > 0 ? file.read(maxSize) : file.readAll());
    // A read that breaks off still returns the bytes it got, so only the error state tells a cut
    // file from a short one.
    if (file.error() != QFileDevice::NoError)
        return nullptr;
    return bytes;
}

bool Path::write(const QByteArray& data) const { return writeChecked(data).ok(); }

WriteResult Path::writeChecked(const QByteArray& data) const
{
    if (m_resolved.startsWith(QLatin1Char(':')))
        return WriteResult::failed(m_resolved, QStringLiteral("the application's resources are read-only"));
    return writeFile(m_resolved, data);
}

bool Path::remove() const
{
    const QFileInfo info(m_resolved);
    if (info.isDir())
        return QDir(m_resolved).removeRecursively();
    return QFile::remove(m_resolved);
}

std::vector<std::shared_ptr<IPath>> Path::subFolders() const
{
    // QDir cannot look into an archive file, so the general version from IPath is used for it.
    if (isArchive())
        return IPath::subFolders();
    std::vector<std::shared_ptr<IPath>> result;
    for (const QFileInfo& info : QDir(m_resolved).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        result.push_back(sibling(info.filePath(), m_unresolved + QLatin1Char('/') + info.fileName()));
    return result;
}

std::vector<std::shared_ptr<IPath>> Path::files() const
{
    if (isArchive())
        return IPath::files();
    std::vector<std::shared_ptr<IPath>> result;
    for (const QFileInfo& info : QDir(m_resolved).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        result.push_back(sibling(info.filePath(), m_unresolved + QLatin1Char('/') + info.fileName()));
    return result;
}

bool Path::move(const std::shared_ptr<IPath>& target, bool replace) const
{
    const auto ends = localEnds(m_resolved, target);
    if (!ends)
        return false;
    const auto& [from, to] = *ends;
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is missing can still be
    // moved.
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, error)) || from == to)
        return false;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) {
        if (!replace)
            return false;
        // A folder is replaced whole; a file is replaced by the rename itself, atomically.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(to, error))
            && std::filesystem::remove_all(to, error) == static_cast<std::uintmax_t>(-1))
            return false;
    }
    std::filesystem::create_directories(to.parent_path(), error);
    // This call sets error afresh, so a failure to make the parent folders shows up here as a
    // failed rename.
    std::filesystem::rename(from, to, error);
    // A rename cannot cross file systems, so a regular file is copied and its source removed
    // afterwards; the source is still there if the copy fails. A folder is not moved this way and
    // the move reports false.
    if (error == std::errc::cross_device_link && std::filesystem::is_regular_file(from)) {
        if (!copyFile(m_resolved, QDir::cleanPath(target->toString())))
            return false;
        error.clear();
        std::filesystem::remove(from, error);
    }
    return !error;
}

} // namespace JXV::FileSystem

namespace JXV::FileSystem {

bool Path::copy(const std::shared_ptr<IPath>& target, bool overwrite) const
{
    // Links are copied as links, never followed.
    const auto ends = localEnds(m_resolved, target);
    if (!ends)
        return false;
    const auto& [from, to] = *ends;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(from, error);
    // Copying "a" to "a/b" is refused, since the copy would become part of its own source.
    if (!std::filesystem::exists(status) || from == to || pathLiesIn(target->toString(), m_resolved))
        return false;
    // An existing target folder also stops the copy here, unless overwriting is allowed.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, error)) && !overwrite)
        return false;
    // A file's copy replaces the target only once it is whole.
    if (std::filesystem::is_regular_file(status))
        return copyFile(m_resolved, QDir::cleanPath(target->toString())).ok();
    // A failure here is not judged by itself; the copy below fails if the folder it needs is
    // missing.
    std::filesystem::create_directories(to.parent_path(), error);
    error.clear();
    auto options = std::filesystem::copy_options::copy_symlinks;
    // For folders this merges: files of the same name are replaced, while others already in the
    // target stay.
    options |= overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
    if (std::filesystem::is_directory(status))
        options |= std::filesystem::copy_options::recursive;
    std::filesystem::copy(from, to, options, error);
    return !error;
}

bool Path::matches(const IPath& other) const
{
    // Two empty paths would compare equal as text, but an empty path names no place and matches
    // nothing.
    if (m_resolved.isEmpty() || other.isEmpty())
        return false;
    // Only the texts are compared, so a relative and an absolute spelling of one file do not
    // match.
    return m_resolved == QDir::cleanPath(other.toString());
}

} // namespace JXV::FileSystem

namespace JXV::FileSystem {

bool Path::copyFolderTo(const std::shared_ptr<IPath>& target, bool overwrite,
                        const std::function<void(std::int64_t, std::int64_t)>& progress) const
{
    // An archive's root is a file, yet its entries are copied like a folder's; one that cannot be
    // read copies nothing and says why.
    if (isArchive()) {
        if (const QString problem = m_archives->readProblem(m_resolved); !problem.isEmpty()) {
            JXV_WARN("Cannot copy the entries of the archive '" + m_resolved.toStdString() + "': " + problem.toStdString());
            return false;
        }
        return copyFilesBelow(*this, target, overwrite, progress);
    }
    // A target inside an archive also reports isReadDirectly(); its files must be written one at a
    // time, as entries are staged singly.
    if (target && target->isReadDirectly())
        return isFolder() && copyFilesBelow(*this, target, overwrite, progress);
    return IPath::copyFolderTo(target, overwrite, progress);
}

WriteResult Path::commitWrites() const
{
    // Writes staged by ArchivePath::write() arrive here through the archive's path, under the same
    // text they were staged with. An ordinary path has nothing waiting and reports success.
    return isArchive() ? m_archives->commitWrites(m_resolved) : WriteResult::written(m_resolved);
}

void Path::discardWrites() const { m_archives->discardWrites(m_resolved); }

std::shared_ptr<IPath> Path::duplicate() const
{
    auto copy = std::make_shared<Path>(*this);
    // setPath() refuses paths without this mark, so only the copy can be pointed elsewhere and
    // holders of the original see no change.
    copy->m_repointable = true;
    return copy;
}

bool Path::setPath(const QString& text)
{
    if (!m_repointable)
        return false;
    QString resolved = text;
    if (text.startsWith(QLatin1String("$("))) {
        int close = -1;
        const QString name = leadingLocationName(text, &close);
        const auto provider = m_provider.lock();
        const auto named = provider && !name.isEmpty() ? provider->namedLocation(name) : std::nullopt;
        // An unknown name or a vanished provider leaves the path as it was, since no member has
        // been changed yet.
        if (!named)
            return false;
        // With "$(Data)" standing for "/srv/data", the text "$(Data)/x.txt" has its bracket at
        // index 6, so "/x.txt" is kept and the result is "/srv/data/x.txt".
        resolved = named->location + text.mid(close + 1);
    }
    m_resolved = QDir::cleanPath(resolved);
    // The text is kept as written, so that hasTag() can still find the location's name in it.
    m_unresolved = text;
    return true;
}

} // namespace JXV::FileSystem
