// The library's entry reached as the host reaches it: loaded by the library handler beside the
// Content library, whose services it takes by interface.
#include "SearchTestSupport.h"
#include "../UserContentTestSupport.h"

#include <Trovia/IContentServerWrapper.h>
#include <Trovia/impl/AssetPackageFactory.h>
#include <Trovia/impl/AssetPackageManager.h>
#include <Trovia/impl/ContentOnlineSearchAL.h>
#include <Trovia/impl/ContentSearchFilterCompareVersion.h>
#include <Trovia/ContentServerWrapper.h>
#include <Trovia/impl/PixabayAdapter.h>
#include <Trovia/QvDocumentContentFactory.h>
#include <Trovia/impl/QvOwnContentPostProcessor.h>
#include <Trovia/QvStoryContentFactory.h>
#include <Trovia/impl/TroviaPostProcessor.h>
#include <Trovia/impl/TroviaSourceFactory.h>
#include <Trovia/UserContentMigrator.h>
#include <Trovia/impl/UserContentMigrator2021.h>
#include <Trovia/impl/UserContentMigrator2023.h>

#include <Hostwork/IApplicationWrapper.h>

#include <Content/ISimpleContentSource.h>
#include <Content/OnlineContentSource.h>

#include <Core/FileSystem/UrlPath.h>
#include <Core/LibraryEntry.h>
#include <Core/LibraryHandler.h>
#include <Core/Migration/Migrator.h>
#include <Core/DiskServices.h>
#include <Core/FeatureRegistry.h>

#include <QImage>
#include <QTemporaryDir>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::trovia;

namespace {

// Hands the services an application that the test holds as well, so a test can trigger the final
// cleanup itself.
class ApplicationWrapperStub : public Hostwork::IApplicationWrapper, public AbstractRegisteredObject
{
public:
    // The raw pointer stays valid only as long as this stub, which owns the application.
    Hostwork::IDorvaneApplication* application() const override { return app.get(); }
    std::shared_ptr<al::test::StubApplication> app = std::make_shared<al::test::StubApplication>();
};

// Both calls do nothing, so any file that vanishes or moves in these tests was handled by another
// service.
class NoDisappearingFiles : public FileSystem::IDisappearingFilesHandler, public AbstractRegisteredObject
{
public:
    void updateFolder(const std::shared_ptr<FileSystem::IPath>&) override {}
    void takeFile(const std::shared_ptr<FileSystem::IPath>&, const std::shared_ptr<FileSystem::IPath>&, int, int) override {}
};

// Finds the entry through the address of a static function in the library, so no file name or path
// has to be known. The result can be null, which SetUp checks.
RegisterObjectFunction troviaEntry()
{
    return libraryEntryContaining(reinterpret_cast<const void*>(&ContentSearchFilterCompareVersion::passes));
}

// The ids in the order a host asks for them: those of the Content library first.
const std::vector<LibraryHandler::Request> kContentRequests = {
    {"Content", "CONTENT_REF_FACTORY"},        {"Content", "AUDIO_CONTENT_FACTORY_ID"},
    {"Content", "FONT_CONTENT_FACTORY_ID"},    {"Content", "IMAGE_CONTENT_FACTORY_ID"},
    {"Content", "TEXT_CONTENT_FACTORY_ID"},    {"Content", "GENERIC_CONTENT_FACTORY_ID"},
    {"Content", "FALLBACK_CONTENT_MANAGER"},
    {"Content", "CONTENT_SOURCE_SERIALIZER"},  {"Content", "CONTENT_GROUP_FACTORY"},
    {"Content", "CONTENT_GROUP_SOURCE_SERIALIZER"}, {"Content", "USER_GROUP_SOURCE"},
    {"Content", "SYSTEM_GROUPS_SOURCE"},       {"Trovia", "QV_STORY_CONTENT_FACTORY_ID"},
    {"Trovia", "QV_CONTENT_POSTPROCESSOR_ID"}, {"Trovia", "QV_DOCUMENT_CONTENT_FACTORY_ID"},
    {"Trovia", "QV_OWN_CONTENT_POSTPROCESSOR_ID"}, {"Trovia", "QV_CONTENT_SOURCE_FACTORY_ID"},
    {"Trovia", "QV_CONTENT_SEARCH_FILTER_FACTORY_ID"}, {"Trovia", "QV_ONLINE_CONTENT_SOURCE_ADAPTER_FACTORY_ID"},
    {"Trovia", "ASSET_PACKAGE_FACTORY_ID"},    {"Trovia", "CONTENT_SERVER_WRAPPER_ID"},
    {"Trovia", "ASSET_PACKAGE_MANAGER_ID"},
};

// The user-content ids, after the services a host registers for them.
const char* const kLateIds[] = {"CONTENT_MIGRATOR", "PERSISTENT_USER_CONTENT_SOURCE_MANAGER", "USER_CONTENT_MANAGER_ID",
                                "USER_CONTENT_MIGRATOR_2021", "USER_CONTENT_MIGRATOR_2023", "USER_CONTENT_MIGRATOR",
                                "CONTENT_SEARCH_AL_ID", "CONTENT_ONLINE_SEARCH_AL_ID"};

// Registration happens in two phases. SetUp loads both libraries with the first list of ids and
// adds the services a host would supply; the user-content ids follow only when a test calls
// requestLate(). Tests that need such an id to be absent, or want to ask for it singly, leave that
// call out.
class Registration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LibraryHandler::Configuration configuration;
        configuration.applicationMemoryFile = QString();
        configuration.requests = kContentRequests;
        handler = std::make_unique<LibraryHandler>(std::move(configuration));
        // Content is named before Trovia, because Trovia takes services from it.
        handler->loadConfiguration({"Content", "Trovia"});
        registry = handler->getObjectRegistry();
        entry = troviaEntry();
        // A fatal failure in SetUp keeps the test body from running, so no test calls a null
        // entry.
        ASSERT_NE(entry, nullptr);

        // Fetched as the concrete class because the test has to register paths on it.
        const auto provider = registry->getObject<FileSystem::PathProvider>(FileSystem::IPathProvider::ID);
        // Maps the content folders into the temporary directory, so nothing is written to a real
        // user's folders. Each folder is created before its name is registered.
        for (const char* name : {"UserContent", "UserContentData", "UserContentPreviews", "FallbackContent"}) {
            QDir().mkpath(dir.filePath(QString::fromLatin1(name)));
            provider->registerPath(QString::fromLatin1(name), dir.filePath(QString::fromLatin1(name)), {});
        }
        registry->addRegisteredObject(ITimerFactory::ID, timers);
        // Lock files go into the temporary directory too, so parallel runs do not share them.
        registry->addRegisteredObject(ILockerFactory::ID, std::make_shared<LockerFactory>(dir.filePath("Locks")));
        registry->addRegisteredObject(FileSystem::IDiskSpace::ID, std::make_shared<FileSystem::DiskSpace>());
        registry->addRegisteredObject("DISAPPEARING_FILES_HANDLER", std::make_shared<NoDisappearingFiles>());
        registry->addRegisteredObject(IPrimaryInstanceChecker::ID, std::make_shared<al::test::StubChecker>());
        // The persistent source manager cannot be registered without this source, as the test of
        // missing services shows.
        registry->addRegisteredObject("USER_CONTENT_SOURCE", std::make_shared<SimpleContentSource>(QStringLiteral("User")));
        registry->addRegisteredObject(al::RecentExternalContentSource::ID,
                                      std::make_shared<al::RecentExternalContentSource>(
                                          QStringLiteral("Recent"), std::make_shared<FileSystem::UrlPath>(QString())));
        // The same stub stays reachable as a member; the cleanup tests call finalCleanup() on its
        // application.
        registry->addRegisteredObject(Hostwork::IApplicationWrapper::ID, application);
        // The content browser's searches and sources, and the online sources.
        for (const char* id : {"CONTENT_BROWSER_CATEGORY_SEARCH", "CONTENT_BROWSER_IN_TEXT_SEARCH",
                               "CONTENT_BROWSER_MAIN_SEARCH", "CONTENT_BROWSER_PACKAGE_SEARCH", "CONTENT_BROWSER_GROUP_SEARCH",
                               "ASSET_PACKAGES_SOURCE", "ASSET_PREVIEW_PACKAGES_SOURCE"})
            registry->addRegisteredObject(id, searches.registry->getRegisteredObject(id));
        // The weak pointer to the HTTP access is empty, so this source has no connection and the
        // tests send no requests through it.
        registry->addRegisteredObject("PIXABAY_SOURCE", std::make_shared<OnlineContentSource>(
                                                            QStringLiteral("Pixabay"), std::make_shared<PixabayAdapter>(),
                                                            std::weak_ptr<network::IHttpAccess>(), 20));
        registry->addRegisteredObject(IOnlineContentSource::ALL_ONLINE_SOURCES_ID,
                                      std::make_shared<SimpleContentSource>(QStringLiteral("Online")));
    }

    void TearDown() override
    {
        // The registry is null if SetUp failed before fetching it; releasing is then skipped.
        if (registry)
            registry->releaseRegisteredObjects();
    }

    // The list's order matters, since an entry throws when a service it requires is absent. The
    // user content manager must precede the 2021 migrator, the persistent source manager must
    // precede the 2023 migrator, and the content search must precede the online search built on
    // it.
    void requestLate()
    {
        for (const char* id : kLateIds)
            entry(id, registry);
    }

    // Declared first and therefore destroyed last: the folder is removed only after the members
    // below have let go of their objects.
    QTemporaryDir dir;
    std::unique_ptr<LibraryHandler> handler;
    std::shared_ptr<IObjectRegistry> registry;
    // Null until SetUp has looked it up; called directly by tests that ask for one id at a time.
    RegisterObjectFunction entry = nullptr;
    std::shared_ptr<testclock::ManualTimerFactory> timers = std::make_shared<testclock::ManualTimerFactory>();
    std::shared_ptr<ApplicationWrapperStub> application = std::make_shared<ApplicationWrapperStub>();
    // Its own registry supplies the searches and package sources that SetUp copies into the one
    // under test.
    test::SearchRegistry searches;
};

// Fetches the object by its interface, as another service would, and then checks which class
// stands behind it. An object of a different class makes the cast null and the result false.
template <class Interface, class Class>
bool serves(const IObjectRegistry& registry, const char* id)
{
    return std::dynamic_pointer_cast<Class>(registry.getObject<Interface>(id)) != nullptr;
}

TEST_F(Registration, EveryIdGivesItsClass)
{
    // Needed first, because the loop over the early ids in SetUp leaves out the migrators, the
    // user content manager and the two search ids checked below.
    requestLate();
    const IObjectRegistry& r = *registry;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_TRUE((serves<IContentFactory, AssetPackageFactory>(r, "ASSET_PACKAGE_FACTORY_ID")));
    EXPECT_TRUE((serves<IAssetPackageManager, AssetPackageManager>(r, "ASSET_PACKAGE_MANAGER_ID")));
    EXPECT_TRUE((serves<Migration::IMigrator, Migration::Migrator>(r, "CONTENT_MIGRATOR")));
    EXPECT_TRUE((serves<AL::IContentOnlineSearchAL, AL::ContentOnlineSearchAL>(r, "CONTENT_ONLINE_SEARCH_AL_ID")));
    EXPECT_TRUE((serves<AL::IContentSearchAL, AL::ContentSearchAL>(r, "CONTENT_SEARCH_AL_ID")));
    EXPECT_TRUE((serves<IContentServerWrapper, ContentServerWrapper>(r, "CONTENT_SERVER_WRAPPER_ID")));
    EXPECT_TRUE((serves<IContentSourceManager, ContentSourceManager>(r, "PERSISTENT_USER_CONTENT_SOURCE_MANAGER")));
    EXPECT_TRUE((serves<al::IUserContentManager, al::UserContentManager>(r, "USER_CONTENT_MANAGER_ID")));
    EXPECT_TRUE((serves<al::IUserContentMigrator, al::UserContentMigrator>(r, "USER_CONTENT_MIGRATOR")));
    EXPECT_TRUE((serves<al::IUserContentMigrator, al::UserContentMigrator2021>(r, "USER_CONTENT_MIGRATOR_2021")));
    EXPECT_TRUE((serves<al::IUserContentMigrator, al::UserContentMigrator2023>(r, "USER_CONTENT_MIGRATOR_2023")));
    EXPECT_TRUE((serves<IContentSourcePostProcessor, TroviaPostProcessor>(r, "QV_CONTENT_POSTPROCESSOR_ID")));
    EXPECT_TRUE((serves<IObjectPrototypeFactory<IContentSearchFilter>, ObjectPrototypeFactory<IContentSearchFilter>>(
        r, "QV_CONTENT_SEARCH_FILTER_FACTORY_ID")));
    EXPECT_TRUE((serves<IRegisteredObjectFactory, TroviaSourceFactory>(r, "QV_CONTENT_SOURCE_FACTORY_ID")));
    EXPECT_TRUE((serves<IObjectPrototypeFactory<IOnlineContentSourceAdapter>,
                        ObjectPrototypeFactory<IOnlineContentSourceAdapter>>(r, "QV_ONLINE_CONTENT_SOURCE_ADAPTER_FACTORY_ID")));
    EXPECT_TRUE((serves<IContentSourcePostProcessor, QvOwnContentPostProcessor>(r, "QV_OWN_CONTENT_POSTPROCESSOR_ID")));
    EXPECT_TRUE((serves<IContentFactory, QvStoryContentFactory>(r, "QV_STORY_CONTENT_FACTORY_ID")));
    EXPECT_TRUE((serves<IContentFactory, QvDocumentContentFactory>(r, "QV_DOCUMENT_CONTENT_FACTORY_ID")));

    // Services reach each other through the registry.
    const auto manager = registry->getObject<al::UserContentManager>("USER_CONTENT_MANAGER_ID");
    // Taken as a raw pointer, so the comparison below is one of identity: the manager must use the
    // very source held by the registered source manager, not an equal one.
    const IContentSource* persistent =
        registry->getObject<ContentSourceManager>("PERSISTENT_USER_CONTENT_SOURCE_MANAGER")->source().get();
    EXPECT_EQ(manager->persistentContentSource(), persistent);
}

TEST_F(Registration, EachPrototypeFactoryHoldsOnePrototype)
{
    const auto filters = registry->getObject<ObjectPrototypeFactory<IContentSearchFilter>>(
        "QV_CONTENT_SEARCH_FILTER_FACTORY_ID");
    // Must hold before the index below is used; an empty list ends the test here instead of
    // reading past its end.
    ASSERT_EQ(filters->prototypes().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ContentSearchFilterCompareVersionPrototype>(filters->prototypes()[0]));
    // Goes one step further than the prototype's type: the factory has to find it, and its clone
    // has to get what it needs from the loaded registry.
    EXPECT_TRUE(std::dynamic_pointer_cast<ContentSearchFilterCompareVersion>(
        filters->createObject({{"Type", "CompareVersion"}})));
    const auto adapters = registry->getObject<ObjectPrototypeFactory<IOnlineContentSourceAdapter>>(
        "QV_ONLINE_CONTENT_SOURCE_ADAPTER_FACTORY_ID");
    ASSERT_EQ(adapters->prototypes().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PixabayAdapter>(adapters->prototypes()[0]));
    // Cloning throws if a key is missing from the description or the registry is empty, so a
    // result also shows that the libraries' own registry is sufficient.
    EXPECT_TRUE(adapters->createObject({{"Type", "PixabayAdapter"},
                                        {"ProviderBaseURL", "https://pixabay.example"},
                                        {"ProviderSearchURL", "https://pixabay.example/api/"}}));
}

TEST_F(Registration, IdsOfOtherSpellingsChangeNothing)
{
    // A snapshot of the ids only; it would show an added or removed id, but not an object replaced
    // under an existing one.
    const auto before = registry->registeredObjectIds();
    // Other case, a space before or after, an id that belongs to the Content library and an empty
    // id: the entry ignores each of them without throwing.
    for (const char* id : {"content_search_al_id", "QV_STORY_CONTENT_FACTORY_ID ", " CONTENT_MIGRATOR",
                           "Content_Migrator", "CONTENT_REF_FACTORY", ""})
        EXPECT_NO_THROW(entry(id, registry)) << id;
    EXPECT_EQ(registry->registeredObjectIds(), before);
    // Held for the rest of the test, so the old object stays alive and a new one cannot turn up at
    // the same address.
    const auto story = registry->getRegisteredObject("QV_STORY_CONTENT_FACTORY_ID");
    entry("QV_STORY_CONTENT_FACTORY_ID", registry);
    // Asking again for a known id puts a new object in place of the old one. Whoever fetched the
    // earlier object keeps using that one.
    EXPECT_NE(registry->getRegisteredObject("QV_STORY_CONTENT_FACTORY_ID"), story);
}

TEST_F(Registration, AMissingRequiredServiceRegistersNothing)
{
    // Pairs an id with one service its registration cannot do without.
    const struct
    {
        const char* id;
        const char* missing;
    } cases[] = {
        {"USER_CONTENT_MIGRATOR_2021", "USER_CONTENT_MANAGER_ID"},
        {"USER_CONTENT_MIGRATOR_2023", "PERSISTENT_USER_CONTENT_SOURCE_MANAGER"},
        {"USER_CONTENT_MANAGER_ID", "APPLICATION"},
        {"ASSET_PACKAGE_MANAGER_ID", "CONTENT_SERVER_WRAPPER_ID"},
        {"CONTENT_MIGRATOR", "LOCKER_FACTORY_ID"},
        {"CONTENT_SEARCH_AL_ID", "CONTENT_BROWSER_MAIN_SEARCH"},
        {"CONTENT_ONLINE_SEARCH_AL_ID", "CONTENT_SEARCH_AL_ID"},
        {"PERSISTENT_USER_CONTENT_SOURCE_MANAGER", "USER_CONTENT_SOURCE"},
    };
    // The registry is not restored between rows, so stubs placed by one row are still there for
    // the next; keep this in mind when adding or reordering rows.
    for (const auto& [id, missing] : cases) {
        SCOPED_TRACE(id);
        // Something of another kind under the id counts as missing.
        registry->addRegisteredObject(missing, std::make_shared<al::test::StubChecker>());
        // These ids come late and have no object yet, so a stub gives the comparison below
        // something to find. The package manager is left out because SetUp has already registered
        // a real one, which serves the same purpose.
        if (std::string(id) != "ASSET_PACKAGE_MANAGER_ID")
            registry->addRegisteredObject(id, std::make_shared<al::test::StubChecker>());
        const auto before = registry->findRegisteredObject(id);
        EXPECT_THROW(entry(id, registry), BaseException);
        // The same pointer as before: a failed registration neither removes nor replaces what was
        // there.
        EXPECT_EQ(registry->findRegisteredObject(id), before);
    }
}

TEST_F(Registration, MissingOptionalServicesGiveEmptyPointers)
{
    // As in the previous test, an object of another kind stands for an absent service, but here
    // the registration has to succeed all the same.
    registry->addRegisteredObject(ILocalization::ID, std::make_shared<al::test::StubChecker>());
    registry->addRegisteredObject(AssetPackageFactory::ID, std::make_shared<al::test::StubChecker>());
    for (const char* id : {"QV_OWN_CONTENT_POSTPROCESSOR_ID", "ASSET_PACKAGE_MANAGER_ID", "QV_CONTENT_POSTPROCESSOR_ID",
                           "USER_CONTENT_MIGRATOR_2021"}) {
        // The 2021 migrator requires the user content manager, which exists only after the late
        // ids. It is then asked for a second time, now on its own.
        if (std::string(id) == "USER_CONTENT_MIGRATOR_2021")
            requestLate();
        EXPECT_NO_THROW(entry(id, registry)) << id;
        // Not throwing is not enough, since an unknown id does not throw either; an object must
        // really be there.
        EXPECT_TRUE(registry->findRegisteredObject(id)) << id;
    }
    // The server's client works without a configuration.
    registry->addRegisteredObject(IApplicationConfiguration::ID, std::make_shared<al::test::StubChecker>());
    // The configuration is replaced only after the loop, so the services above were still made
    // with the real one in place.
    EXPECT_NO_THROW(entry("CONTENT_SERVER_WRAPPER_ID", registry));
}

TEST_F(Registration, ContentMigratorRestoresBackupsOnlyForInternalUsage)
{
    // This single id suffices; the other late ids are not needed to build the migrator.
    entry("CONTENT_MIGRATOR", registry);
    EXPECT_FALSE(registry->getObject<Migration::IMigrator>("CONTENT_MIGRATOR")->canMigrate(QStringLiteral("ucbackup")));
    // Fetched as the concrete class, since the feature has to be added by hand.
    registry->getObject<FeatureRegistry>(IFeatureRegistry::ID)
        ->addFeature(std::make_shared<Feature>("INTERNAL_USAGE_FEATURE", true, Version(), QList<QJsonObject>{}));
    // Asked for again so that a new migrator is built with the feature present; the lookup that
    // follows then finds this one instead of the first.
    entry("CONTENT_MIGRATOR", registry);
    EXPECT_TRUE(registry->getObject<Migration::IMigrator>("CONTENT_MIGRATOR")->canMigrate(QStringLiteral("ucbackup")));
}

TEST_F(Registration, FinalCleanupRunsThePreCloseCleanUp)
{
    // The services that take part in the cleanup have to be registered before the application
    // announces it.
    requestLate();
    const auto fallback = registry->getObject<ContentSourceManager>(IContentSourceManager::FALLBACK_ID);
    QFile stray(dir.filePath("FallbackContent/Data/stray.png"));
    // Opening a file for writing does not create missing folders, so Data must exist first.
    QDir().mkpath(dir.filePath("FallbackContent/Data"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    // Stands for the host's closing: first the cleanup, then the release of the services. The file
    // is checked after both.
    application->app->finalCleanup();
    registry->releaseRegisteredObjects();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("FallbackContent/Data/stray.png")));
}

// The Content library's fallback manager holds the temporary contents, which the close drops; the
// user's own file stays where it is.
TEST_F(Registration, TheContentLibrarysFallbackHoldsTheTemporaryContents)
{
    requestLate();
    // Made by the Content library in the first phase and found here by its id. The rest of the
    // test checks that the user content manager works with this same store.
    const auto fallback = registry->getObject<ContentSourceManager>(IContentSourceManager::FALLBACK_ID);
    EXPECT_EQ(fallback->source()->objectID(), ContentSourceManager::FALLBACK_SOURCE_ID);
    const auto manager = registry->getObject<al::IUserContentManager>(al::IUserContentManager::ID);
    // Lies beside the registered content folders, not inside one, and so plays the part of a file
    // the user owns.
    const QString file = dir.filePath("outside.png");
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(file));

    // Differs from the file's real path on purpose; otherwise the metadata check could not tell
    // which of the two was recorded.
    QString original = QStringLiteral("/elsewhere/outside.png");
    QString dataPath;
    const auto made = manager->addTmpContent(file, original, dataPath);
    ASSERT_TRUE(made);
    // Sharing one source is the point: content added through Trovia's manager appears in the store
    // of the Content library.
    EXPECT_EQ(contentSourceOf(*made), fallback->contentSource());
    EXPECT_EQ(made->getMetaDataValue(QStringLiteral("originalPath")), original);
    ASSERT_EQ(fallback->source()->contents().size(), 1u);

    // A group removed: its only content leaves the store and becomes temporary with its bytes, though
    // the store's file is gone.
    const auto* zoo = manager->addGroup(QStringLiteral("Zoo"), std::nullopt);
    ASSERT_TRUE(zoo);
    // Copied out as a string, because the group is addressed by id when content is added and by
    // pointer when it is removed.
    const std::string zooId = zoo->id();
    manager->addContentToGroup(QStringList{file}, zooId, -1);
    const auto persistent = registry->getObject<ContentSourceManager>(ContentSourceManager::PERSISTENT_USER_ID);
    // Shows that the picture really entered the persistent store; otherwise the empty store after
    // the removal would mean nothing.
    ASSERT_EQ(persistent->source()->contents().size(), 1u);
    // Taken before the group is removed, as the content can no longer be reached through this
    // source afterwards.
    const auto stored = persistent->source()->contents()[0]->dataPath();
    // The pointer is not used after this call, which takes the group out of the manager.
    manager->removeGroup(zoo);
    EXPECT_TRUE(persistent->source()->contents().empty());
    EXPECT_FALSE(stored->exists());
    // The content added directly comes first and the one from the removed group second, hence
    // index 1 below.
    ASSERT_EQ(fallback->source()->contents().size(), 2u);
    const auto moved = std::dynamic_pointer_cast<IBasicContent>(fallback->source()->contents()[1]);
    ASSERT_TRUE(moved);
    // The stored file no longer exists at this point, so the bytes cannot come from there.
    const auto bytes = moved->dataAsBlob();
    ASSERT_TRUE(bytes);
    // The user's file was only copied from, so it can serve as the reference for a comparison byte
    // by byte.
    QFile given(file);
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    EXPECT_EQ(*bytes, given.readAll());

    application->app->finalCleanup();
    // Checked while the registry still holds its services, so it is the cleanup that emptied the
    // store, not the release in TearDown.
    EXPECT_TRUE(fallback->source()->contents().empty());
    // Dropping temporary contents must not delete the file they were made from.
    EXPECT_TRUE(QFileInfo::exists(file));
}

} // namespace
