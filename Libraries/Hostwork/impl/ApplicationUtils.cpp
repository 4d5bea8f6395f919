/*
 * Builds folder paths below the platform's writable application data location and creates the
 * folder before handing its path out; the path factory is held weakly.
 */
#include <Hostwork/impl/ApplicationUtils.h>

#include <Hostwork/impl/FolderCreation.h>

#include <QStandardPaths>

namespace JXV::Hostwork {

ApplicationUtils::ApplicationUtils(const std::shared_ptr<const FileSystem::IPathFactory>& pathFactory)
    : m_pathFactory(pathFactory)
{
}

std::shared_ptr<FileSystem::IPath> ApplicationUtils::userAppDataDir(const QString& name,
                                                                    const std::optional<QString>& subFolder) const
{
    const auto pathFactory = m_pathFactory.lock();
    if (!pathFactory)
        return nullptr;
    auto path = pathFactory->createPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), 0, {});
    // The optional subfolder goes between base and name: name "a" with subfolder "b" gives
    // base/b/a.
    if (subFolder)
        path = path->child(*subFolder);
    path = path->child(name);
    ensureFolderExists(*path);
    return path;
}

} // namespace JXV::Hostwork
