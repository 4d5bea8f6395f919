// Serves the services of this library under their registry ids. Each request builds a new object
// from the dependencies fetched at that moment; a missing required one leaves nothing registered.

#include <Trovia/impl/AssetPackageFactory.h>
#include <Trovia/impl/AssetPackageManager.h>
#include <Trovia/impl/ContentOnlineSearchAL.h>
#include <Trovia/impl/ContentSearchAL.h>
#include <Trovia/impl/ContentSearchFilterCompareVersion.h>
#include <Trovia/ContentServerWrapper.h>
#include <Trovia/impl/PixabayAdapter.h>
#include <Trovia/QvDocumentContentFactory.h>
#include <Trovia/impl/QvOwnContentPostProcessor.h>
#include <Trovia/QvStoryContentFactory.h>
#include <Trovia/impl/TroviaPostProcessor.h>
#include <Trovia/impl/TroviaSourceFactory.h>
#include <Trovia/UserContentManager.h>
#include <Trovia/UserContentMigrator.h>
#include <Trovia/impl/UserContentMigrator2021.h>
#include <Trovia/impl/UserContentMigrator2023.h>
#include <Trovia/UserContentBackUpEncryptor.h>

#include <Content/IHttpAccess.h>

#include <Hostwork/IApplicationWrapper.h>

#include <Content/ContentSourceManager.h>
#include <Content/IContentSourceSerializer.h>
#include <Content/ISimpleContentSource.h>

#include <Core/FileSystem/IDisappearingFilesHandler.h>
#include <Core/FileSystem/IDiskSpace.h>
#include <Core/FileSystem/IPathProvider.h>
#include <Core/IFeatureRegistry.h>
#include <Core/ILockerFactory.h>
#include <Core/IObjectRegistry.h>
#include <Core/IPrimaryInstanceChecker.h>
#include <Core/ITimerFactory.h>
#include <Core/Migration/Migrator.h>

namespace {

using namespace JXV;
using Registry = IObjectRegistry;
using Made = std::shared_ptr<IRegisteredObject>;

// The ids are spelt as plain text here, so each must match, letter for letter, the id under which
// the object is registered. This one is used for both the package manager and the content server
// wrapper, which keeps the two on the same HTTP access id.
constexpr const char* kHttpAccessId = "HTTP_ACCESS_ID";
constexpr const char* kCachingManagerId = "CACHING_MANAGER_ID";
// Spelt as the registry knows it.
constexpr const char* kLanguageManagerId = "LANGAUGE_MANAGER_ID";
constexpr const char* kGenericContentFactoryId = "GENERIC_CONTENT_FACTORY_ID";
constexpr const char* kUserContentSourceId = "USER_CONTENT_SOURCE";
constexpr const char* kDisappearingFilesHandlerId = "DISAPPEARING_FILES_HANDLER";
// Unlike its neighbours this is no object id: makeContentMigrator passes it to the feature
// registry to look up a feature.
constexpr const char* kInternalUsageFeature = "INTERNAL_USAGE_FEATURE";
// This id and the next two are keys of kServices, the services handed out here, while the object
// ids above name dependencies the makers fetch.
constexpr const char* kContentMigratorId = "CONTENT_MIGRATOR";
constexpr const char* kSearchFilterFactoryId = "QV_CONTENT_SEARCH_FILTER_FACTORY_ID";
constexpr const char* kAdapterFactoryId = "QV_ONLINE_CONTENT_SOURCE_ADAPTER_FACTORY_ID";

// The configuration, the five content factories and the post processor are required, so a single
// one missing means no package factory at all. The language manager and the localization may be
// absent and are then passed on as null.
Made makeAssetPackageFactory(const std::shared_ptr<Registry>& registry)
{
    auto configuration = registry->getObject<IApplicationConfiguration>(IApplicationConfiguration::ID);
    auto languageManager = registry->getObjectIfAvailable<ILanguageManager>(kLanguageManagerId);
    auto localization = registry->getObjectIfAvailable<ILocalization>(ILocalization::ID);
    // The factories end up in the vector in the order of the id list below. An id added to that
    // list becomes a further required dependency, because the loop uses getObject and not
    // getObjectIfAvailable.
    std::vector<std::shared_ptr<content::IContentFactory>> factories;
    for (const char* id : {"AUDIO_CONTENT_FACTORY_ID", "FONT_CONTENT_FACTORY_ID", "IMAGE_CONTENT_FACTORY_ID",
                           "QV_STORY_CONTENT_FACTORY_ID", "TEXT_CONTENT_FACTORY_ID"})
        factories.push_back(registry->getObject<content::IContentFactory>(id));
    // Fetched through the registry instead of built in place, although makeContentPostProcessor
    // serves this very id. The package factory thus depends on the interface alone.
    auto postProcessor = registry->getObject<content::IContentSourcePostProcessor>(trovia::TroviaPostProcessor::ID);
    return std::make_shared<trovia::AssetPackageFactory>(configuration, languageManager, localization, factories,
                                                         postProcessor);
}

// Just the path factory and the content server wrapper are required. The package factory is
// optional, so the manager is still built when makeAssetPackageFactory cannot deliver, for
// instance because one of its five content factories is missing.
Made makeAssetPackageManager(const std::shared_ptr<Registry>& registry)
{
    // These lookups are function arguments, so C++ leaves their order open. A dependency that has
    // to be fetched before another needs a local variable ahead of this call, as the other makers
    // have.
    auto manager = std::make_shared<trovia::AssetPackageManager>(
        registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID),
        registry->getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID),
        registry->getObjectIfAvailable<IApplicationMemory>(IApplicationMemory::ID),
        registry->getObjectIfAvailable<content::ICachingManager>(kCachingManagerId),
        registry->getObjectIfAvailable<content::IContentFactory>(trovia::AssetPackageFactory::ID),
        registry->getObject<trovia::IContentServerWrapper>(trovia::IContentServerWrapper::ID),
        registry->getObjectIfAvailable<ILanguageManager>(kLanguageManagerId),
        registry->getObjectIfAvailable<ILocalization>(ILocalization::ID));
    // Downloads go through the same HTTP access as the content server's list.
    manager->setHttpAccess(registry->getObjectIfAvailable<network::IHttpAccess>(kHttpAccessId));
    // Comes after setHttpAccess so that the manager already holds its HTTP access, if there is
    // one, when it is initialised. A failure in here also prevents the registration, since the
    // manager has not been returned yet.
    manager->init(nullptr, nullptr);
    return manager;
}

// Restores scrambled user-content backups only where internal use is switched on.
Made makeContentMigrator(const std::shared_ptr<Registry>& registry)
{
    auto encryptor = std::make_shared<content::al::UserContentBackUpEncryptor>();
    const auto features = registry->getObjectIfAvailable<IFeatureRegistry>(IFeatureRegistry::ID);
    // Null has two sources here: no feature registry, or a registry that returns nothing for this
    // feature. Both count as switched off in the next statement.
    const auto internalUsage = features ? features->feature(kInternalUsageFeature) : nullptr;
    // The state is read once, while the migrator is being built. With no feature registry,
    // internalUsage is null, the condition is false and decryption stays disabled; a feature that
    // exists but is inactive gives the same result. Switching the feature later does not reach a
    // migrator built earlier through this code.
    encryptor->enableDecryption(internalUsage && internalUsage->isActive());
    auto pathFactory = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    auto lockers = registry->getObject<ILockerFactory>(ILockerFactory::ID);
    // The vector types are written out because make_shared forwards its arguments and cannot
    // deduce a type from bare braces. The encryptor is handed over as a pointer to const, so it
    // has to be configured before this point. Loaders, converters and savers start out empty.
    return std::make_shared<Migration::Migrator>(std::move(pathFactory), std::move(lockers),
                                                 std::vector<std::shared_ptr<const FileEncrypter>>{encryptor},
                                                 std::vector<std::shared_ptr<const Migration::IMigrationLoader>>{},
                                                 std::vector<std::shared_ptr<const Migration::IMigrationConverter>>{},
                                                 std::vector<std::shared_ptr<const Migration::IMigrationSaver>>{});
}

// Without the HTTP access or the configuration the client asks no server.
Made makeContentServerWrapper(const std::shared_ptr<Registry>& registry)
{
    // The path factory is the one dependency that has to exist; the other two may be null.
    return std::make_shared<trovia::ContentServerWrapper>(
        registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID),
        registry->getObjectIfAvailable<network::IHttpAccess>(kHttpAccessId),
        registry->getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID));
}

// Builds the store of the user's contents and loads it before handing it out.
// makeUserContentManager and makeUserContentMigrator2023 both ask for it by its id, so a failure
// in here stops them as well.
Made makePersistentUserContentSourceManager(const std::shared_ptr<Registry>& registry)
{
    const auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    registry->getObject<ITimerFactory>(ITimerFactory::ID);
    registry->getObject<content::IContentFactory>(kGenericContentFactoryId);
    auto root = paths->createPath(QStringLiteral("$(UserContent)"));
    auto serializer = registry->getObject<content::IContentSourceSerializer>(content::IContentSourceSerializer::ID);
    paths->createPath(QStringLiteral("$(UserContentData)"));
    paths->createPath(QStringLiteral("$(UserContentPreviews)"));
    // Fetched by its interface, but the manager takes an AbstractContentSource. The object
    // registered under this id therefore has to derive from that class too, otherwise the cast
    // below yields null.
    const auto userSource = registry->getObject<content::ISimpleContentSource>(kUserContentSourceId);
    // The store keeps its data and previews below its own folder and lists its contents in the user
    // content source, which the content browser searches.
    auto manager = std::make_shared<content::ContentSourceManager>(
        QStringLiteral("UserContent"), std::move(root), std::move(serializer),
        std::dynamic_pointer_cast<content::AbstractContentSource>(userSource));
    // Runs before the return, so the manager is registered after load() has finished, and an
    // exception from it leaves nothing registered.
    manager->load();
    return manager;
}

// Every dependency is required here, including the fallback manager that the 2023 migrator treats
// as optional.
Made makeUserContentManager(const std::shared_ptr<Registry>& registry)
{
    using namespace content;
    auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    auto timers = registry->getObject<ITimerFactory>(ITimerFactory::ID);
    auto references = registry->getObject<IContentRefFactory>(IContentRefFactory::ID);
    // Has to be created before the path factory is moved into the constructor call below; after
    // that move, paths is empty.
    auto root = paths->createPath(QStringLiteral("$(UserContent)"));
    // Served by makePersistentUserContentSourceManager, so a request for the user content manager
    // can first build and load the persistent store.
    auto persistent = registry->getObject<IContentSourceManager>(ContentSourceManager::PERSISTENT_USER_ID);
    auto fallback = registry->getObject<IContentSourceManager>(IContentSourceManager::FALLBACK_ID);
    auto groupFactory = registry->getObject<IContentGroupFactory>(IContentGroupFactory::ID);
    auto groupSerializer = registry->getObject<IContentGroupSourceSerializer>(IContentGroupSourceSerializer::ID);
    auto userGroups = registry->getObject<IContentGroupSource>(IContentGroupSource::USER_ID);
    auto systemGroups = registry->getObject<IContentGroupSource>(IContentGroupSource::SYSTEM_ID);
    auto recent = registry->getObject<ISimpleContentSource>(al::RecentExternalContentSource::ID);
    auto contentSerializer = registry->getObject<IContentSourceSerializer>(IContentSourceSerializer::ID);
    // The manager receives what application() returns, not the wrapper itself.
    const auto application = registry->getObject<Hostwork::IApplicationWrapper>(Hostwork::IApplicationWrapper::ID);
    auto checker = registry->getObject<IPrimaryInstanceChecker>(IPrimaryInstanceChecker::ID);
    // The persistent and fallback managers share one type, as do the user and system groups.
    // Swapping either pair still compiles, so check the order against the constructor whenever it
    // changes.
    return std::make_shared<al::UserContentManager>(
        std::move(persistent), std::move(fallback), std::move(paths), std::move(timers), std::move(references),
        std::move(root), std::move(groupFactory), std::move(groupSerializer), std::move(userGroups),
        std::move(systemGroups), std::move(recent), std::move(contentSerializer), application->application(),
        std::move(checker));
}

Made makeUserContentMigrator(const std::shared_ptr<Registry>& registry)
{
    // The registry itself is passed along with the checker. Unlike in the 2021 and 2023 makers,
    // the checker is the sole dependency whose absence shows up at this point.
    return std::make_shared<content::al::UserContentMigrator>(
        registry->getObject<IPrimaryInstanceChecker>(IPrimaryInstanceChecker::ID), registry);
}

Made makeUserContentMigrator2021(const std::shared_ptr<Registry>& registry)
{
    auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    auto space = registry->getObject<FileSystem::IDiskSpace>(FileSystem::IDiskSpace::ID);
    auto localization = registry->getObjectIfAvailable<ILocalization>(ILocalization::ID);
    auto generic = registry->getObject<content::IContentFactory>(kGenericContentFactoryId);
    // This lookup can set off a chain: the user content manager needs the persistent store, whose
    // maker calls load(). Creating a migrator may therefore load the user's contents first.
    auto manager = registry->getObject<content::al::IUserContentManager>(content::al::IUserContentManager::ID);
    auto checker = registry->getObject<IPrimaryInstanceChecker>(IPrimaryInstanceChecker::ID);
    return std::make_shared<content::al::UserContentMigrator2021>(std::move(paths), std::move(space),
                                                                  std::move(localization), std::move(generic),
                                                                  std::move(manager), std::move(checker));
}

Made makeUserContentMigrator2023(const std::shared_ptr<Registry>& registry)
{
    using namespace content;
    auto space = registry->getObject<FileSystem::IDiskSpace>(FileSystem::IDiskSpace::ID);
    auto disappearing = registry->getObject<FileSystem::IDisappearingFilesHandler>(kDisappearingFilesHandlerId);
    // The one optional dependency of this migrator, passed as the last argument and null when
    // there is no fallback manager.
    auto fallback = registry->getObjectIfAvailable<IContentSourceManager>(IContentSourceManager::FALLBACK_ID);
    auto generic = registry->getObject<IContentFactory>(kGenericContentFactoryId);
    auto groupFactory = registry->getObject<IContentGroupFactory>(IContentGroupFactory::ID);
    auto references = registry->getObject<IContentRefFactory>(IContentRefFactory::ID);
    auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    auto provider = registry->getObject<FileSystem::IPathProvider>(FileSystem::IPathProvider::ID);
    auto checker = registry->getObject<IPrimaryInstanceChecker>(IPrimaryInstanceChecker::ID);
    auto manager = registry->getObject<al::IUserContentManager>(al::IUserContentManager::ID);
    auto persistent = registry->getObject<IContentSourceManager>(ContentSourceManager::PERSISTENT_USER_ID);
    // The constructor takes its arguments in another order than they are fetched above, so a new
    // dependency has to be placed in both spots separately.
    return std::make_shared<al::UserContentMigrator2023>(
        std::move(paths), std::move(provider), std::move(space), std::move(disappearing), std::move(references),
        std::move(generic), std::move(groupFactory), std::move(manager), std::move(persistent), std::move(checker),
        std::move(fallback));
}

Made makeContentPostProcessor(const std::shared_ptr<Registry>& registry)
{
    // The two factories are taken as weak pointers, so the post processor does not keep them
    // alive: once their other owners let go, the pointers expire. The localization is held as a
    // shared pointer and lives at least as long as the post processor. As all three are optional,
    // a missing dependency does not stop this maker.
    return std::make_shared<trovia::TroviaPostProcessor>(
        registry->getObjectIfAvailable<content::IContentFactory>("AUDIO_CONTENT_FACTORY_ID"),
        registry->getObjectIfAvailable<content::IContentFactory>("ZADOZUDEV_CONTENT_FACTORY_ID"),
        registry->getObjectIfAvailable<ILocalization>(ILocalization::ID));
}

Made makeSearchFilterFactory(const std::shared_ptr<Registry>& registry)
{
    auto factory = std::make_shared<ObjectPrototypeFactory<content::IContentSearchFilter>>(registry);
    // The prototype is added before the factory is returned, so no requester gets an empty
    // factory. Further filters are added the same way.
    factory->addPrototype(std::make_shared<trovia::ContentSearchFilterCompareVersionPrototype>());
    return factory;
}

Made makeAdapterFactory(const std::shared_ptr<Registry>& registry)
{
    auto factory = std::make_shared<ObjectPrototypeFactory<content::IOnlineContentSourceAdapter>>(registry);
    // The place to add another online source: it needs its own prototype next to this one, while
    // kServices stays as it is.
    factory->addPrototype(std::make_shared<trovia::PixabayAdapter>());
    return factory;
}

// Shared by the story and document content factories, which can both be built without a
// configuration and then receive null.
std::shared_ptr<IApplicationConfiguration> optionalConfiguration(const std::shared_ptr<Registry>& registry)
{
    return registry->getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID);
}

using Maker = Made (*)(const std::shared_ptr<Registry>&);

// The served ids in the order they are compared.
const std::pair<const char*, Maker> kServices[] = {
    {trovia::AssetPackageFactory::ID, makeAssetPackageFactory},
    {trovia::IAssetPackageManager::ID, makeAssetPackageManager},
    {kContentMigratorId, makeContentMigrator},
    {content::AL::IContentOnlineSearchAL::ID,
     [](const std::shared_ptr<Registry>& registry) -> Made {
         // The lambda must state Made as its return type and capture nothing. Otherwise it would
         // return a pointer to the concrete class, or have no conversion to the plain function
         // pointer Maker, and the table would not compile.
         return std::make_shared<content::AL::ContentOnlineSearchAL>(registry);
     }},
    {content::AL::IContentSearchAL::ID,
     [](const std::shared_ptr<Registry>& registry) -> Made {
         return std::make_shared<content::AL::ContentSearchAL>(registry);
     }},
    {trovia::IContentServerWrapper::ID, makeContentServerWrapper},
    {content::ContentSourceManager::PERSISTENT_USER_ID, makePersistentUserContentSourceManager},
    {content::al::IUserContentManager::ID, makeUserContentManager},
    {content::al::UserContentMigrator::ID, makeUserContentMigrator},
    {content::al::UserContentMigrator2021::ID, makeUserContentMigrator2021},
    {content::al::UserContentMigrator2023::ID, makeUserContentMigrator2023},
    {trovia::TroviaPostProcessor::ID, makeContentPostProcessor},
    {kSearchFilterFactoryId, makeSearchFilterFactory},
    {trovia::TroviaSourceFactory::ID,
     [](const std::shared_ptr<Registry>& registry) -> Made {
         return std::make_shared<trovia::TroviaSourceFactory>(registry);
     }},
    {kAdapterFactoryId, makeAdapterFactory},
    {trovia::QvOwnContentPostProcessor::ID,
     [](const std::shared_ptr<Registry>& registry) -> Made {
         return std::make_shared<trovia::QvOwnContentPostProcessor>(
             registry->getObjectIfAvailable<ILocalization>(ILocalization::ID));
     }},
    {trovia::QvStoryContentFactory::ID,
     [](const std::shared_ptr<Registry>& registry) -> Made {
         return std::make_shared<trovia::QvStoryContentFactory>(optionalConfiguration(registry));
     }},
    {trovia::QvDocumentContentFactory::ID,
     [](const std::shared_ptr<Registry>& registry) -> Made {
         return std::make_shared<trovia::QvDocumentContentFactory>(optionalConfiguration(registry));
     }},
};

} // namespace

// Walks the table from the top and stops at the first match; an id that is not listed registers
// nothing. Makers ask the registry for other ids of the same table, so their dependencies must not
// form a circle: an object is registered after its maker returns and could not yet be found by a
// maker it depends on.
JXV_REGISTER_OBJECT_ENTRY
{
    for (const auto& [served, make] : kServices)
        if (id == served) {
            // The maker runs first, as an argument of this call. If it throws over a missing
            // required dependency, addRegisteredObject is not reached and the id stays
            // unregistered.
            registry->addRegisteredObject(id, make(registry));
            return;
        }
}
