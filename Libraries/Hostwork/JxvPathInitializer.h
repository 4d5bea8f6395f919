// JxvPathInitializer, which names the system's folders in the path provider and creates those it writes to.
#pragma once

#include <Hostwork/HostworkExport.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/IPathProvider.h>

#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

namespace JXV::Hostwork {

// Fills the path provider with the system's named folders ("$(UserData)", "$(Logs)", …)
// and creates the folders the system always writes to.
class JXV_HOSTWORK_EXPORT JxvPathInitializer
{
public:
    // Folder name of the outside Metacom symbol application's data, beside our own data folder.
    static constexpr const char* s_metacomApplicationId = "de.metacom.symbols";

    // Empty asset packages, user content and user templates folders default to
    // folders below the user data folder.
    JxvPathInitializer(const std::shared_ptr<FileSystem::IPathFactory>& pathFactory, const QString& userDataFolder,
                       const QString& premiumTemplatesFolder, const QString& preInstalledAdvancedToolTipsFolder,
                       const QString& preInstalledAssetPackagesFolder, const QString& assetPackagesFolder,
                       const QString& userContentFolder, const QString& userTemplatesFolder,
                       const std::optional<QString>& ownPicturesFolder);
    virtual ~JxvPathInitializer();

    void initPathProvider(const std::shared_ptr<FileSystem::IPathProvider>& provider) const;

    // Both resolve names that initPathProvider registered. They do nothing once the path
    // factory is gone; a folder that cannot be created throws a BaseException naming it.
    void ensureAllMandatoryPathsExist() const;
    void ensureAllUserPathsExist() const;

private:
    void ensurePathsExist(std::initializer_list<const char*> names) const;

    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    QString m_userDataFolder;
    QString m_premiumTemplatesFolder;
    QString m_preInstalledAdvancedToolTipsFolder;
    QString m_preInstalledAssetPackagesFolder;
    QString m_assetPackagesFolder;
    QString m_userContentFolder;
    QString m_userTemplatesFolder;
    std::optional<QString> m_ownPicturesFolder;
};

} // namespace JXV::Hostwork
