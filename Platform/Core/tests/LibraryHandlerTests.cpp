/*
 * Checks how LibraryHandler fills its object registry. The handler registers the core services
 * itself, loadConfiguration() loads libraries by name from the search paths and asks them for the
 * configured ids, and requestAfterApplication() makes the requests that were put off until then.
 * Failures come out as a BaseException whose text is also logged. The last test reads such a
 * configuration, with its features, from a JSON file.
 */
#include <Core/ILocalization.h>
#include <Core/LibraryHandler.h>
#include <Core/LogCapture.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/IApplicationMemory.h>
#include <Core/IFeatureRegistry.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JXV;

namespace {

LibraryHandler::Configuration testConfiguration(std::vector<LibraryHandler::Request> requests)
{
    LibraryHandler::Configuration configuration;
    // QStringLiteral accepts only a string literal, so the build has to define the macro with its
    // quotes.
    configuration.searchPaths << QStringLiteral(VELMORA_TEST_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    configuration.requests = std::move(requests);
    return configuration;
}

} // namespace

TEST(LibraryHandler, RegistersCoreServicesAndKeepsOneRegistry)
{
    // No request is configured and loadConfiguration() is not called, so the services found below
    // come from the handler alone.
    LibraryHandler handler(testConfiguration({}));
    auto registry = handler.getObjectRegistry();
    EXPECT_EQ(registry, handler.getObjectRegistry());
    EXPECT_NE(registry->getObject<IApplicationMemory>("APPLICATION_MEMORY_ID"), nullptr);
    EXPECT_NE(registry->getObject<FileSystem::IPathFactory>("PATH_FACTORY_ID"), nullptr);
    EXPECT_NE(registry->getObject<IFeatureRegistry>("FEATURE_REGISTRY"), nullptr);
    // The stand-in localization keeps every text and speaks English.
    const auto localization = registry->getObject<ILocalization>("LOCALIZATION_ID");
    EXPECT_EQ(localization->translate("DiagramItem", "red deer"), "red deer");
    EXPECT_EQ(localization->languageCode(), "en");
    // Libraries resolve "$(UserData)" while they register, before the host names its folders.
    EXPECT_EQ(registry->getObject<FileSystem::IPathFactory>("PATH_FACTORY_ID")->createPath("$(UserData)/a")->toString(),
              FileSystem::PathProvider::defaultUserDataFolder() + "/a");
}

TEST(LibraryHandler, LoadsLibrariesAndRequestsConfiguredIds)
{
    // Only the first request yields an object. The second asks a loaded library for an id it does
    // not serve, and the third names a library that is not in the list to load; neither makes
    // loadConfiguration() throw.
    LibraryHandler handler(testConfiguration({{"CoreTestPluginGood", "GOOD_SERVICE"},
                                              {"CoreTestPluginGood", "NOT_SERVED"},
                                              {"NotLoaded", "GOOD_SERVICE_2"}}));
    handler.loadConfiguration({"CoreTestPluginGood"});
    auto registry = handler.getObjectRegistry();
    ASSERT_NE(registry->findRegisteredObject("GOOD_SERVICE"), nullptr);
    EXPECT_EQ(registry->findRegisteredObject("GOOD_SERVICE")->objectID(), "GOOD_SERVICE");
    EXPECT_EQ(registry->findRegisteredObject("NOT_SERVED"), nullptr);
    // A request does not load its library: NotLoaded is missing here because it was not passed to
    // loadConfiguration().
    ASSERT_EQ(handler.loadedLibraries().size(), 1);
    EXPECT_TRUE(handler.loadedLibraries()[0].endsWith("libCoreTestPluginGood.so"));
}

TEST(LibraryHandler, RequestsAfterTheApplicationWaitAndAreMadeOnce)
{
    // The third field puts the request off. The library itself is still loaded by
    // loadConfiguration(), which is why its object can be made later without another load.
    LibraryHandler handler(testConfiguration({{"CoreTestPluginGood", "GOOD_SERVICE", true},
                                              {"NotLoaded", "FAILING_SERVICE", true}}));
    handler.loadConfiguration({"CoreTestPluginGood"});
    const auto registry = handler.getObjectRegistry();
    EXPECT_EQ(registry->findRegisteredObject("GOOD_SERVICE"), nullptr);

    handler.requestAfterApplication();
    // Kept so that the second call can be checked by pointer; the id alone would not show that the
    // object is still the first one.
    const auto made = registry->findRegisteredObject("GOOD_SERVICE");
    ASSERT_NE(made, nullptr);
    // A second call makes nothing again; the request of a library not loaded stays unmade.
    handler.requestAfterApplication();
    EXPECT_EQ(registry->findRegisteredObject("GOOD_SERVICE"), made);
    EXPECT_EQ(registry->findRegisteredObject("FAILING_SERVICE"), nullptr);
}

TEST(LibraryHandler, BadLibrariesAreReportedByName)
{
    // Each row loads one library and asks it for one id, and the whole message is compared. A name
    // with a path in it is refused for its form, not reported as not found. In the last row the
    // library's own error is appended to the text that names the library and the id.
    const struct
    {
        QString library;
        std::string id;
        std::string message;
    } cases[] = {
        {"NoSuchLibrary", "GOOD_SERVICE", "Library 'NoSuchLibrary' was not found"},
        // Its dependency has an entry; dlsym would find that one, which must not count.
        {"CoreTestPluginNoEntry", "GOOD_SERVICE",
         "Library 'CoreTestPluginNoEntry' has no registerObject entry to serve 'GOOD_SERVICE'"},
        {"../CoreTestPluginGood", "GOOD_SERVICE", "Invalid library name '../CoreTestPluginGood'"},
        {"CoreTestPluginGood", "FAILING_SERVICE",
         "Library 'CoreTestPluginGood' failed to register 'FAILING_SERVICE': Object 'MISSING_DEPENDENCY' is "
         "registered but empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new handler for each row keeps objects registered by an earlier row out of the lookup
        // at the end.
        LibraryHandler handler(testConfiguration({{c.library, c.id}}));
        LogCapture capture;
        try {
            handler.loadConfiguration({c.library});
            // FAIL() returns from the whole test, so the rows after a failing one are not run.
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        ASSERT_FALSE(capture.warnings().empty());
        EXPECT_NE(capture.warnings().back().find("Exception thrown! " + c.message), std::string::npos);
        // After a failed load the id must have no object, so that a caller who catches the
        // exception cannot pick up a half-made service.
        EXPECT_EQ(handler.getObjectRegistry()->findRegisteredObject(c.id), nullptr);
    }
}

TEST(LibraryHandler, LibraryWithoutEntryLoadsWhenNoIdIsAskedOfIt)
{
    // No request names the library without an entry, so the lack is not an error here, unlike in
    // the test above. It stands first in the list to show that loading goes on to the next
    // library.
    LibraryHandler handler(testConfiguration({{"CoreTestPluginGood", "GOOD_SERVICE"}}));
    handler.loadConfiguration({"CoreTestPluginNoEntry", "CoreTestPluginGood"});
    EXPECT_EQ(handler.loadedLibraries().size(), 2);
    EXPECT_NE(handler.getObjectRegistry()->findRegisteredObject("GOOD_SERVICE"), nullptr);
}

TEST(LibraryHandler, ConfigurationFileIsReadAndCheckedWithFeatures)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("config.json");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The first request leaves out afterApplication, which must then read as false.
    out.write(R"({"searchPaths": ["/x"], "applicationMemory": "",
                  "requests": [{"library": "A", "id": "B"}, {"library": "A", "id": "C", "afterApplication": true}],
                  "features": [{"id": "F1", "requiredVersion": "2.1", "nodeCheckers": [{"Type": "X"}]}]})");
    // Closing writes out the buffered text; fromFile() opens the file by its name and could
    // otherwise read it incomplete.
    out.close();

    const auto configuration = LibraryHandler::Configuration::fromFile(file);
    EXPECT_EQ(configuration.searchPaths, QStringList{"/x"});
    ASSERT_EQ(configuration.requests.size(), 2u);
    EXPECT_EQ(configuration.requests[0].id, "B");
    EXPECT_FALSE(configuration.requests[0].afterApplication);
    EXPECT_TRUE(configuration.requests[1].afterApplication);

    // The features come from the configuration when the handler is set up; no library is loaded
    // for them.
    LibraryHandler handler(configuration);
    auto features = handler.getObjectRegistry()->getObject<IFeatureRegistry>("FEATURE_REGISTRY");
    ASSERT_EQ(features->featureIds(), std::vector<std::string>{"F1"});
    // The registry hands out a more general feature type, so a cast is needed to reach the node
    // checkers.
    auto feature = std::dynamic_pointer_cast<IConditionBasedFeature>(features->feature("F1"));
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->requiredVersion().text(), "2.1");
    EXPECT_EQ(feature->nodeCheckerDescriptions().size(), 1);

    LogCapture capture;
    // The second text is a fragment of the expected message, since the full one may also hold the
    // path or Qt's wording. The first two rows are valid JSON with the wrong content, the last two
    // do not parse.
    const std::pair<QByteArray, std::string> badCases[] = {
        {"[1,2]", "is not a JSON object"},
        {"{\"requests\": [{\"id\": \"X\"}]}", "has a request without"},
        {"{\"a\": 1", "is not valid JSON: "},
        // Qt's own reason, not a claim that the file holds no object.
        {QByteArray(2000, '[') + QByteArray(2000, ']'), "is not valid JSON: too deeply nested"},
    };
    for (const auto& [bad, reason] : badCases) {
        SCOPED_TRACE(reason);
        QFile broken(file);
        // The same file is used for each row and truncated, so nothing of a longer text before it
        // is left behind.
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write(bad);
        broken.close();
        try {
            LibraryHandler::Configuration::fromFile(file);
            // Unlike FAIL(), this records the failure and goes on, so the remaining rows still
            // run.
            ADD_FAILURE() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(LibraryHandler::Configuration::fromFile(dir.filePath("missing.json")), BaseException);
}
