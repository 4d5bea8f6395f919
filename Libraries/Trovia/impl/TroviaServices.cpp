// Serves the package services of this library under their registry ids.

#include <Trovia/impl/AssetPackageFactory.h>
#include <Trovia/impl/AssetPackageManager.h>
#include <Trovia/impl/ContentServerWrapper.h>

#include <Wirely/IHttpAccess.h>

#include <Core/IObjectRegistry.h>

namespace {

constexpr const char* kHttpAccessId = "HTTP_ACCESS_ID";
constexpr const char* kCachingManagerId = "CACHING_MANAGER_ID";
// Spelt as the registry knows it.
constexpr const char* kLanguageManagerId = "LANGAUGE_MANAGER_ID";

// The factory fetches what it needs at once; a missing required service leaves nothing registered.
std::shared_ptr<JXV::IRegisteredObject> makeAssetPackageFactory(JXV::IObjectRegistry& registry)
{
    using namespace JXV;
    auto configuration = registry.getObject<IApplicationConfiguration>(IApplicationConfiguration::ID);
    auto languageManager = registry.getObjectIfAvailable<ILanguageManager>(ILanguageManager::ID);
    auto localization = registry.getObjectIfAvailable<ILocalization>(ILocalization::ID);
    std::vector<std::shared_ptr<content::IContentFactory>> factories;
    for (const char* id : {"AUDIO_CONTENT_FACTORY_ID", "FONT_CONTENT_FACTORY_ID", "IMAGE_CONTENT_FACTORY_ID",
                           "QV_STORY_CONTENT_FACTORY_ID", "TEXT_CONTENT_FACTORY_ID"})
        factories.push_back(registry.getObject<content::IContentFactory>(id));
    auto postProcessor = registry.getObject<content::IContentSourcePostProcessor>("QV_CONTENT_POSTPROCESSOR_ID");
    return std::make_shared<trovia::AssetPackageFactory>(configuration, languageManager, localization, factories,
                                                         postProcessor);
}

// Without the HTTP access or the configuration the client asks no server.
std::shared_ptr<JXV::IRegisteredObject> makeContentServerWrapper(JXV::IObjectRegistry& registry)
{
    using namespace JXV;
    return std::make_shared<trovia::ContentServerWrapper>(
        registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID),
        registry.getObjectIfAvailable<network::IHttpAccess>(kHttpAccessId),
        registry.getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID));
}

std::shared_ptr<JXV::IRegisteredObject> makeAssetPackageManager(JXV::IObjectRegistry& registry)
{
    using namespace JXV;
    auto manager = std::make_shared<trovia::AssetPackageManager>(
        registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID),
        registry.getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID),
        registry.getObjectIfAvailable<IApplicationMemory>(IApplicationMemory::ID),
        registry.getObjectIfAvailable<content::ICachingManager>(kCachingManagerId),
        registry.getObjectIfAvailable<content::IContentFactory>(trovia::AssetPackageFactory::ID),
        registry.getObject<trovia::IContentServerWrapper>(trovia::IContentServerWrapper::ID),
        registry.getObjectIfAvailable<ILanguageManager>(kLanguageManagerId),
        registry.getObjectIfAvailable<ILocalization>(ILocalization::ID));
    // Downloads go through the same HTTP access as the content server's list.
    manager->setHttpAccess(registry.getObjectIfAvailable<network::IHttpAccess>(kHttpAccessId));
    manager->init(nullptr, nullptr);
    return manager;
}

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    if (id == JXV::trovia::AssetPackageFactory::ID)
        registry->addRegisteredObject(id, makeAssetPackageFactory(*registry));
    else if (id == JXV::trovia::IContentServerWrapper::ID)
        registry->addRegisteredObject(id, makeContentServerWrapper(*registry));
    else if (id == JXV::trovia::IAssetPackageManager::ID)
        registry->addRegisteredObject(id, makeAssetPackageManager(*registry));
}
