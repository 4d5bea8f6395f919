/*
 * Tests JxvPathInitializer in two steps: which named locations it registers with a path provider,
 * and which folders its ensure operations create. The first tests use a recording provider and
 * compare its entries, in order, with a table built from the same base folders. The fixture tests
 * take the real provider and factory from a handler's registry over a temporary directory. There
 * initPathProvider comes first, so that the names are registered before the factory resolves them
 * or the ensure operations run.
 */
#include "TestSupport.h"

#include <Hostwork/JxvPathInitializer.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::Hostwork;
using FileSystem::IPathFactory;
using FileSystem::IPathProvider;

namespace {

// Keeps every registration in order.
class RecordingPathProvider : public IPathProvider, public AbstractRegisteredObject
{
public:
    // Accepts repeated names and keeps them as separate entries, so a double registration shows up
    // as a wrong size in expectRegistrations.
    bool registerPath(const QString& name, const QString& location, const std::vector<std::string>& tags) override
    {
        m_registered.push_back({name, location, tags});
        return true;
    }
    // Searches from the front, so the first entry wins if a name was registered twice.
    std::optional<NamedLocation> namedLocation(const QString& name) const override
    {
        for (const auto& entry : m_registered)
            if (entry.name == name)
                return entry;
        return std::nullopt;
    }
    std::vector<NamedLocation> namedLocations() const override { return m_registered; }

private:
    std::vector<NamedLocation> m_registered;
};

using Tags = std::vector<std::string>;

struct Expected
{
    QString name;
    QString location;
    Tags tags;
};

// The order of the rows matters, because expectRegistrations compares by index. Asset, content and
// template folders are parameters so that one table serves both defaults and given folders;
// dependent rows follow them, so "/a/Assets" also yields "/a/Assets/Previews". The MetacomStorage
// location keeps its "/../" because locations are compared as registered, not cleaned.
std::vector<Expected> expectedTable(const QString& u, const QString& assets, const QString& content,
                                    const QString& templates)
{
    const QString resources = ":/Revuduz";
    return {
        {"Caching", u + "/Caching", {"CACHED"}},
        {"FallbackContent", u + "/FallbackContent", {"CACHED"}},
        {"ZadozudevBackUps", u + "/ZadozudevBackUps", {"CACHED"}},
        {"AssetPackages", assets, {"INTERNAL"}},
        {"AssetPreviewPackages", assets + "/Previews", {"INTERNAL"}},
        {"Locking", u + "/Locking", {}},
        {"Logs", u + "/Log", {}},
        {"PersonalUserData", u + "/PersonalUserData", {}},
        {"PreInstalledAdvancedToolTips", "/ship/Tips", {"INTERNAL"}},
        {"PreInstalledAssetPackages", "/ship/Packages", {"INTERNAL"}},
        {"PremiumTemplates", "/ship/Premium", {"INTERNAL"}},
        {"UserData", u, {}},
        {"UserDataAdvancedToolTips", u + "/AdvancedToolTips", {"INTERNAL"}},
        {"UserContent", content, {"USER"}},
        {"UserContentData", content + "/Data", {"USER"}},
        {"UserContentPreviews", content + "/Previews", {"USER"}},
        {"UserTemplates", templates, {"USER"}},
        {"MetacomStorage", u + "/../" + JxvPathInitializer::s_metacomApplicationId + "/storage", {}},
        {"ApplicationStories", resources, {"INTERNAL"}},
        {"BasicCliparts", resources, {"INTERNAL"}},
        {"CachedUserContent", resources, {"CACHED"}},
        {"PremiumCliparts", resources, {"INTERNAL"}},
        {"PremiumContent", resources, {"INTERNAL"}},
    };
}

void expectRegistrations(const RecordingPathProvider& provider, const std::vector<Expected>& expected)
{
    const auto registered = provider.namedLocations();
    // Ends the helper on a size mismatch, since the loop would otherwise index past the end of the
    // shorter list.
    ASSERT_EQ(registered.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(registered[i].name, expected[i].name);
        EXPECT_EQ(registered[i].location, expected[i].location);
        EXPECT_EQ(registered[i].tags, expected[i].tags);
    }
}

} // namespace

TEST(JxvPathInitializer, DefaultsBelowUserData)
{
    const QString u = "/home/t/Data";
    // Registration needs no factory, so a null one is enough here. The three empty strings stand
    // for the asset, content and template folders and select the defaults below the user data
    // folder.
    JxvPathInitializer initializer(nullptr, u, "/ship/Premium", "/ship/Tips", "/ship/Packages", "", "", "",
                                   std::nullopt);
    RecordingPathProvider provider;
    // The provider lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // pointer must not be used after the test returns.
    initializer.initPathProvider(std::shared_ptr<IPathProvider>(&provider, [](IPathProvider*) {}));
    expectRegistrations(provider,
                        expectedTable(u, u + "/AssetPackages", u + "/UserContent/2023_2", u + "/Templates"));
    EXPECT_FALSE(provider.namedLocation("OwnPictures"));
}

TEST(JxvPathInitializer, GivenFoldersAndOwnPictures)
{
    const QString u = "/home/t/Data";
    JxvPathInitializer initializer(nullptr, u, "/ship/Premium", "/ship/Tips", "/ship/Packages", "/a/Assets",
                                   "/c/Content", "/t/Templates", QString("/p/Pictures"));
    RecordingPathProvider provider;
    initializer.initPathProvider(std::shared_ptr<IPathProvider>(&provider, [](IPathProvider*) {}));
    auto expected = expectedTable(u, "/a/Assets", "/c/Content", "/t/Templates");
    // The pictures folder has no default: it is registered after the table when a value is given,
    // and left out when it is std::nullopt.
    expected.push_back({"OwnPictures", "/p/Pictures", {"USER"}});
    expectRegistrations(provider, expected);
}

namespace {

// Real Core path provider and factory over a temporary user data folder.
class JxvPathInitializerFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Only the path is formed here. The fixture does not create the folder, so the tests can
        // tell what the ensure operations add.
        m_userData = m_home.filePath("Data");
        m_registry = m_handler.getObjectRegistry();
        m_factory = m_registry->getObject<IPathFactory>(IPathFactory::ID);
        m_provider = m_registry->getObject<IPathProvider>(IPathProvider::ID);
    }

    // The user data folder is a parameter so that a test can pass one that cannot be created; the
    // last four arguments leave the defaults in force.
    JxvPathInitializer initializer(const QString& userData) const
    {
        return JxvPathInitializer(m_factory, userData, m_home.filePath("Premium"), m_home.filePath("Tips"),
                                  m_home.filePath("Packages"), "", "", "", std::nullopt);
    }

    bool isFolder(const QString& relative) const { return QFileInfo(m_userData + "/" + relative).isDir(); }

    QTemporaryDir m_home;
    QString m_userData;
    LibraryHandler m_handler{Testing::inMemoryConfiguration()};
    std::shared_ptr<IObjectRegistry> m_registry;
    std::shared_ptr<IPathFactory> m_factory;
    std::shared_ptr<IPathProvider> m_provider;
};

} // namespace

TEST_F(JxvPathInitializerFolders, NamesResolveThroughTheFactory)
{
    const auto paths = initializer(m_userData);
    paths.initPathProvider(m_provider);
    // The registered name is "Logs" but its folder is "Log", so this result proves that the name
    // was replaced by its location.
    EXPECT_EQ(m_factory->createPath("$(Logs)", 0, {})->name(), "Log");
    EXPECT_EQ(QDir::cleanPath(m_factory->createPath("$(UserContentData)", 0, {})->toString()),
              m_userData + "/UserContent/2023_2/Data");
    // Cleaning resolves the parent step: <home>/Data/../<id>/storage becomes <home>/<id>/storage,
    // beside the user data folder rather than inside it.
    EXPECT_EQ(QDir::cleanPath(m_factory->createPath("$(MetacomStorage)", 0, {})->toString()),
              m_home.path() + "/" + JxvPathInitializer::s_metacomApplicationId + "/storage");
}

TEST_F(JxvPathInitializerFolders, EnsureOperationsCreateTheirFolders)
{
    const auto paths = initializer(m_userData);
    paths.initPathProvider(m_provider);

    paths.ensureAllMandatoryPathsExist();
    for (const char* folder : {"AssetPackages", "AssetPackages/Previews", "Caching", "FallbackContent", "Log",
                               "Templates"})
        EXPECT_TRUE(isFolder(folder)) << folder;
    // Registering a name does not create its folder. User content waits for
    // ensureAllUserPathsExist, and the back-up folder is not among the mandatory ones.
    EXPECT_FALSE(isFolder("UserContent"));
    EXPECT_FALSE(isFolder("ZadozudevBackUps"));

    paths.ensureAllUserPathsExist();
    for (const char* folder : {"UserContent/2023_2", "UserContent/2023_2/Data", "UserContent/2023_2/Previews"})
        EXPECT_TRUE(isFolder(folder)) << folder;

    // Existing folders are left as they are.
    paths.ensureAllMandatoryPathsExist();
    paths.ensureAllUserPathsExist();
}

TEST_F(JxvPathInitializerFolders, FolderThatCannotBeCreatedIsReported)
{
    // User data below a regular file cannot hold folders.
    QFile blocker(m_home.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // "file" is a regular file, so "file/Data" cannot be made and the first mandatory folder,
    // AssetPackages, already fails.
    const auto paths = initializer(m_home.filePath("file/Data"));
    paths.initPathProvider(m_provider);

    LogCapture log;
    try {
        paths.ensureAllMandatoryPathsExist();
        FAIL() << "no exception";
    } catch (const BaseException& exception) {
        EXPECT_NE(std::string(exception.what()).find("file/Data/AssetPackages"), std::string::npos)
            << exception.what();
    }
    // A single warning shows that the run ends at the first failure instead of trying the
    // remaining folders.
    ASSERT_EQ(log.warnings().size(), 1u);
}

TEST_F(JxvPathInitializerFolders, EnsureWithoutFactoryDoesNothing)
{
    const auto paths = initializer(m_userData);
    paths.initPathProvider(m_provider);
    // Only the registry and this fixture hold the factory.
    std::weak_ptr<IPathFactory> factory = m_factory;
    m_factory.reset();
    m_registry->releaseRegisteredObjects();
    // Confirms that the initializer does not own the factory; if it did, the calls below would
    // still create folders and the test would prove nothing.
    ASSERT_TRUE(factory.expired());

    paths.ensureAllMandatoryPathsExist();
    paths.ensureAllUserPathsExist();
    // Without a factory the ensure operations return quietly, without an exception and without
    // creating even the user data folder.
    EXPECT_FALSE(QFileInfo::exists(m_userData));
}
