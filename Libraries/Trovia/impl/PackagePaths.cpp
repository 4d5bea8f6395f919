#include <Trovia/impl/PackagePaths.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IArchiveCacheProvider.h>
#include <Core/Logger.h>

#include <QFileInfo>

namespace JXV::trovia {

namespace {

// A name refused below its folder: it exists nowhere and reads nothing.
class RefusedPath : public FileSystem::IPath
{
public:
    RefusedPath(QString resolved, QString unresolved) : m_resolved(std::move(resolved)), m_unresolved(std::move(unresolved)) {}

    std::shared_ptr<IPath> child(const QString& name) const override
    {
        return std::make_shared<RefusedPath>(m_resolved + QLatin1Char('/') + name, m_unresolved + QLatin1Char('/') + name);
    }
    std::shared_ptr<IPath> parent() const override { return nullptr; }
    bool exists() const override { return false; }
    bool isFile() const override { return false; }
    bool isFolder() const override { return false; }
    bool isEmpty() const override { return false; }
    bool createFolder() const override { return false; }
    QString toString() const override { return m_resolved; }
    QString absolutePath() const override { return m_resolved; }
    QString unresolvedPath() const override { return m_unresolved; }
    QString name() const override { return m_resolved.mid(m_resolved.lastIndexOf(QLatin1Char('/')) + 1); }
    QString baseName() const override { return QFileInfo(name()).completeBaseName(); }
    QString suffix() const override { return QFileInfo(name()).suffix(); }
    bool liesInNamedLocation(const QString&) const override { return false; }
    bool hasTag(const QString&) const override { return false; }
    bool liesInside(const IPath&) const override { return false; }
    bool isOnline() const override { return false; }
    std::int64_t size() const override { return 0; }
    std::vector<std::shared_ptr<IPath>> entries(bool) const override { return {}; }
    std::vector<std::shared_ptr<IPath>> subFolders() const override { return {}; }
    std::vector<std::shared_ptr<IPath>> files() const override { return {}; }
    std::shared_ptr<QByteArray> readAll(std::int64_t = 0, const QString& = {}) const override { return nullptr; }
    bool write(const QByteArray&) const override { return false; }
    bool remove() const override { return false; }

private:
    QString m_resolved;
    QString m_unresolved;
};

} // namespace

std::shared_ptr<FileSystem::IPath> packageChild(const std::shared_ptr<FileSystem::IPath>& folder, const QString& name)
{
    if (!folder)
        return nullptr;
    if (FileSystem::isConfinedEntryName(name))
        return folder->child(name);
    return std::make_shared<RefusedPath>(folder->toString() + QLatin1Char('/') + name,
                                         folder->unresolvedPath() + QLatin1Char('/') + name);
}

PackageEntries::PackageEntries(std::shared_ptr<FileSystem::IPath> package) : m_package(std::move(package))
{
    if (!m_package || !m_package->isFile())
        return;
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
    auto found = m_folders.find(first);
    if (found == m_folders.end())
        found = m_folders.insert(first, m_package->child(first));
    return found.value()->child(name.mid(slash + 1));
}

bool PackageEntries::exists(const std::shared_ptr<FileSystem::IPath>& entry) const
{
    if (!entry || dynamic_cast<const RefusedPath*>(entry.get()))
        return false;
    return m_listing ? m_listing->contains(entry->toString()) : entry->exists();
}

std::shared_ptr<QByteArray> readCapped(const std::shared_ptr<FileSystem::IPath>& file, std::int64_t maxBytes,
                                       const char* function)
{
    if (!file || !file->exists())
        return nullptr;
    if (file->size() > maxBytes) {
        Logger::warning() << throwSitePrefix("Libraries/Trovia/impl/PackagePaths", std::to_string(__LINE__), function)
                          << "The file '" << file->toString() << "' holds " << static_cast<long long>(file->size())
                          << " bytes, more than the " << static_cast<long long>(maxBytes) << " it may hold";
        return nullptr;
    }
    auto bytes = file->readAll(maxBytes + 1);
    if (bytes && bytes->size() > maxBytes)
        return nullptr;
    return bytes;
}

bool liesBelow(const QString& path, const QString& folder, bool caseInsensitive)
{
    if (folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

} // namespace JXV::trovia
