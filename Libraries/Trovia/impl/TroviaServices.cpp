// Serves the package services of this library under their registry ids.

#include <Trovia/impl/AssetPackageFactory.h>

#include <Core/IObjectRegistry.h>

namespace {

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

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    if (id == JXV::trovia::AssetPackageFactory::ID)
        registry->addRegisteredObject(id, makeAssetPackageFactory(*registry));
}
