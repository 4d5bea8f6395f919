/*
 * Turns a handful of configured folders into the table of named paths that the path provider
 * serves, and creates the folders that must be on disk. The constructor settles the defaults,
 * initPathProvider registers the names, and the two ensure methods then resolve some of those
 * names through the path factory. Registration therefore has to come first. The factory is held
 * weakly, while the folders are kept as plain strings.
 */
#include <Hostwork/JxvPathInitializer.h>

#include <Hostwork/impl/FolderCreation.h>

#include <string>
#include <vector>

namespace JXV::Hostwork {

namespace {

// The ":/" prefix addresses Qt's read-only resource system, not a folder on disk.
const QString kResources = QStringLiteral(":/Revuduz");

// isEmpty is true for both a null and an empty QString, so either one selects the fallback.
QString orDefault(const QString& folder, const QString& fallback) { return folder.isEmpty() ? fallback : folder; }

} // namespace

// Defaults are built from the userDataFolder argument, not the member. With "/data" and no asset
// packages folder, packages go to "/data/AssetPackages" and their previews to
// "/data/AssetPackages/Previews".
JxvPathInitializer::JxvPathInitializer(const std::shared_ptr<FileSystem::IPathFactory>& pathFactory,
                                       const QString& userDataFolder, const QString& premiumTemplatesFolder,
                                       const QString& preInstalledAdvancedToolTipsFolder,
                                       const QString& preInstalledAssetPackagesFolder,
                                       const QString& assetPackagesFolder, const QString& userContentFolder,
                                       const QString& userTemplatesFolder,
                                       const std::optional<QString>& ownPicturesFolder)
    : m_pathFactory(pathFactory),
      m_userDataFolder(userDataFolder),
      m_premiumTemplatesFolder(premiumTemplatesFolder),
      m_preInstalledAdvancedToolTipsFolder(preInstalledAdvancedToolTipsFolder),
      m_preInstalledAssetPackagesFolder(preInstalledAssetPackagesFolder),
      m_assetPackagesFolder(orDefault(assetPackagesFolder, userDataFolder + "/AssetPackages")),
      m_userContentFolder(orDefault(userContentFolder, userDataFolder + "/UserContent/2023_2")),
      m_userTemplatesFolder(orDefault(userTemplatesFolder, userDataFolder + "/Templates")),
      m_ownPicturesFolder(ownPicturesFolder)
{
}

JxvPathInitializer::~JxvPathInitializer() = default;

void JxvPathInitializer::initPathProvider(const std::shared_ptr<FileSystem::IPathProvider>& provider) const
{
    struct NamedPath
    {
        const char* name;
        QString location;
        // Null means that the path is registered without a tag.
        const char* tag;
    };
    const QString& userData = m_userDataFolder;
    // The ensure methods below use these names as "$(Name)", so a rename must be made in both
    // places. Name and folder can differ: with "/data" as user data folder, "Logs" is "/data/Log".
    // "MetacomStorage" becomes "/data/../de.metacom.symbols/storage", which lies beside "/data".
    // The names mapped to kResources are in neither ensure list, since resources cannot be created
    // on disk.
    const NamedPath namedPaths[] = {
        {"Caching", userData + "/Caching", "CACHED"},
        {"FallbackContent", userData + "/FallbackContent", "CACHED"},
        {"ZadozudevBackUps", userData + "/ZadozudevBackUps", "CACHED"},
        {"AssetPackages", m_assetPackagesFolder, "INTERNAL"},
        {"AssetPreviewPackages", m_assetPackagesFolder + "/Previews", "INTERNAL"},
        {"Locking", userData + "/Locking", nullptr},
        {"Logs", userData + "/Log", nullptr},
        {"PersonalUserData", userData + "/PersonalUserData", nullptr},
        {"PreInstalledAdvancedToolTips", m_preInstalledAdvancedToolTipsFolder, "INTERNAL"},
        {"PreInstalledAssetPackages", m_preInstalledAssetPackagesFolder, "INTERNAL"},
        {"PremiumTemplates", m_premiumTemplatesFolder, "INTERNAL"},
        {"UserData", userData, nullptr},
        {"UserDataAdvancedToolTips", userData + "/AdvancedToolTips", "INTERNAL"},
        {"UserContent", m_userContentFolder, "USER"},
        {"UserContentData", m_userContentFolder + "/Data", "USER"},
        {"UserContentPreviews", m_userContentFolder + "/Previews", "USER"},
        {"UserTemplates", m_userTemplatesFolder, "USER"},
        {"MetacomStorage", userData + "/../" + s_metacomApplicationId + "/storage", nullptr},
        {"ApplicationStories", kResources, "INTERNAL"},
        {"BasicCliparts", kResources, "INTERNAL"},
        {"CachedUserContent", kResources, "CACHED"},
        {"PremiumCliparts", kResources, "INTERNAL"},
        {"PremiumContent", kResources, "INTERNAL"},
    };
    // The null check matters because a std::string must not be built from a null pointer.
    for (const NamedPath& path : namedPaths)
        provider->registerPath(path.name, path.location,
                               path.tag ? std::vector<std::string>{path.tag} : std::vector<std::string>{});
    // Without a configured folder the name "OwnPictures" is not registered at all.
    if (m_ownPicturesFolder)
        provider->registerPath("OwnPictures", *m_ownPicturesFolder, {"USER"});
}

void JxvPathInitializer::ensureAllMandatoryPathsExist() const
{
    // "$(AssetPackages)" stands before "$(AssetPreviewPackages)", which lies below it.
    ensurePathsExist({"$(AssetPackages)", "$(AssetPreviewPackages)", "$(Caching)", "$(FallbackContent)", "$(Logs)",
                      "$(UserTemplates)"});
}

void JxvPathInitializer::ensureAllUserPathsExist() const
{
    // "$(UserTemplates)" is in both lists; the second call finds the folder and leaves it as it
    // is.
    ensurePathsExist({"$(UserContent)", "$(UserContentData)", "$(UserContentPreviews)", "$(UserTemplates)"});
}

void JxvPathInitializer::ensurePathsExist(std::initializer_list<const char*> names) const
{
    const auto pathFactory = m_pathFactory.lock();
    if (!pathFactory)
        return;
    // The first folder that cannot be created ends the loop by its exception, and the names after
    // it are not tried.
    for (const char* name : names)
        ensureFolderExists(*pathFactory->createPath(QString::fromLatin1(name), 0, {}));
}

} // namespace JXV::Hostwork
