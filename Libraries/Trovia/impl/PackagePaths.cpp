/*
 * Turns names written in a package's own files into paths below the package, answers whether such
 * entries exist, and reads files up to a byte limit. PackageEntries resolves names through
 * packageChild or through a cached first folder, and for an archive its existence check compares
 * resolved path texts with the listing taken in the constructor. Entries added to the archive
 * later are therefore not seen.
 */
#include <Trovia/impl/PackagePaths.h>

#include <Content/NamePath.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IArchiveCacheProvider.h>
#include <Core/Logger.h>

#include <QFileInfo>

namespace JXV::trovia {

std::shared_ptr<FileSystem::IPath> packageChild(const std::shared_ptr<FileSystem::IPath>& folder, const QString& name)
{
    if (!folder)
        return nullptr;
    if (FileSystem::isConfinedEntryName(name))
        return folder->child(name);
    // It names no place: every file operation refuses, and its text shows the name for the log.
    return std::make_shared<content::NamePath>(folder->toString() + QLatin1Char('/') + name);
}

PackageEntries::PackageEntries(std::shared_ptr<FileSystem::IPath> package) : m_package(std::move(package))
{
    if (!m_package || !m_package->isFile())
        return;
    // Set before the loop, so an archive without entries has an empty listing and reports its
    // entries as missing instead of asking the paths.
    m_listing.emplace();
    for (const auto& entry : m_package->entries(true))
        m_listing->insert(entry->toString());
}

std::shared_ptr<FileSystem::IPath> PackageEntries::child(const QString& name)
{
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash <= 0 || !FileSystem::isConfinedEntryName(name))
        return packageChild(m_package, name);
    // The first folder is made once: below it, no name needs the package file looked at again.
    const QString first = name.left(slash);
    // For "a/b/c.png" the key is "a", and "b/c.png" is then resolved below that cached folder.
    auto found = m_folders.find(first);
    if (found == m_folders.end())
        found = m_folders.insert(first, m_package->child(first));
    return found.value()->child(name.mid(slash + 1));
}

bool PackageEntries::exists(const std::shared_ptr<FileSystem::IPath>& entry) const
{
    // A NamePath stands for a refused name, so it is ruled out before its text can be compared
    // with the listing.
    if (!entry || dynamic_cast<const content::NamePath*>(entry.get()))
        return false;
    return m_listing ? m_listing->contains(entry->toString()) : entry->exists();
}

std::shared_ptr<QByteArray> readCapped(const std::shared_ptr<FileSystem::IPath>& file, std::int64_t maxBytes,
                                       const char* function)
{
    if (!file || !file->exists())
        return nullptr;
    if (file->size() > maxBytes) {
        logAt(Logger::warning(), "Libraries/Trovia/impl/PackagePaths", __LINE__, function) << "The file '" << file->toString() << "' holds " << static_cast<long long>(file->size())
                          << " bytes, more than the " << static_cast<long long>(maxBytes) << " it may hold";
        return nullptr;
    }
    // One byte beyond the limit is asked for, so a file that grew after the size check shows as
    // too large instead of passing as a cut one.
    auto bytes = file->readAll(maxBytes + 1);
    if (bytes && bytes->size() > maxBytes)
        return nullptr;
    return bytes;
}

LogStreamPtr logAt(LogStreamPtr stream, const char* sourceFile, int line, const char* function)
{
    stream << throwSitePrefix(sourceFile, std::to_string(line), function);
    return stream;
}

bool liesBelow(const QString& path, const QString& folder, bool caseInsensitive)
{
    if (folder.isEmpty())
        return false;
    // The separator keeps "a/bc" from counting as below "a/b".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

} // namespace JXV::trovia
