/*
 * Tests the application utilities from two sides: the exported registerObject entry, and the
 * folders that userAppDataDir creates below the application data location. The registration tests
 * call the entry directly, once with a handler's registry and once with a bare one. The folder
 * tests share a fixture that first points XDG_DATA_HOME at a temporary directory and then takes
 * the path factory from a handler's registry, so the folders land in a tree that goes away with
 * the test.
 */
#include "TestSupport.h"

#include <Hostwork/impl/ApplicationUtils.h>

#include <Core/LogCapture.h>
#include <Core/impl/ObjectRegistry.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Declared by hand with C linkage, so the name must match the exported symbol. The linker does not
// compare parameter lists here, so a changed signature has to be copied to this line.
extern "C" void registerObject(const std::string& id, std::shared_ptr<JXV::IObjectRegistry> registry);

using namespace JXV;
using namespace JXV::Hostwork;
using FileSystem::IPathFactory;

TEST(HostworkRegisterObject, ServesOnlyApplicationUtils)
{
    LibraryHandler handler(Testing::inMemoryConfiguration());
    const auto registry = handler.getObjectRegistry();
    // Wrong case, a trailing space and an empty id must be refused, so the entry has to compare
    // ids exactly, without trimming or folding.
    for (const char* id : {"APPLICATION", "application_utils", "APPLICATION_UTILS ", ""}) {
        registerObject(id, registry);
        EXPECT_FALSE(registry->findRegisteredObject(id)) << id;
    }
    EXPECT_FALSE(registry->findRegisteredObject(IApplicationUtils::ID));

    registerObject(IApplicationUtils::ID, registry);
    const auto utils = registry->getObject<IApplicationUtils>(IApplicationUtils::ID);
    EXPECT_TRUE(std::dynamic_pointer_cast<ApplicationUtils>(utils));
    EXPECT_EQ(registry->getRegisteredObject(IApplicationUtils::ID)->objectID(), IApplicationUtils::ID);
}

TEST(HostworkRegisterObject, MissingPathFactoryRegistersNothing)
{
    // A registry made without a LibraryHandler holds no path factory. The entry must throw before
    // it registers, and the lookup at the end proves that no half-built object stays behind.
    const auto registry = std::make_shared<ObjectRegistry>();
    LogCapture log;
    try {
        registerObject(IApplicationUtils::ID, registry);
        FAIL() << "no exception";
    } catch (const BaseException& exception) {
        EXPECT_STREQ(exception.what(), "Object 'PATH_FACTORY_ID' is registered but empty");
    }
    EXPECT_FALSE(registry->findRegisteredObject(IApplicationUtils::ID));
}

namespace {

// Application data below a temporary XDG_DATA_HOME.
class ApplicationUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dataHome.isValid());
        // QStandardPaths reads the variable and both application names when it is asked, so these
        // are set before writableLocation.
        m_environment.emplace("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
        QCoreApplication::setOrganizationName("VelmoraTests");
        QCoreApplication::setApplicationName("HostworkTests");
        m_appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Stops the test if the redirection did not take effect; otherwise folders would be
        // created in the real user's data.
        ASSERT_TRUE(m_appData.startsWith(m_dataHome.path())) << m_appData.toStdString();
        m_factory = m_handler.getObjectRegistry()->getObject<IPathFactory>(IPathFactory::ID);
    }

    QTemporaryDir m_dataHome;
    std::optional<Testing::ScopedEnvironment> m_environment;
    QString m_appData;
    LibraryHandler m_handler{Testing::inMemoryConfiguration()};
    std::shared_ptr<IPathFactory> m_factory;
};

} // namespace

TEST_F(ApplicationUtilsTest, CreatesTheFolderBelowApplicationData)
{
    const ApplicationUtils utils(m_factory);

    // The optional second argument becomes the parent folder: "Converter" with "JXV" gives
    // JXV/Converter.
    const auto withSubFolder = utils.userAppDataDir("Converter", QString("JXV"));
    ASSERT_TRUE(withSubFolder);
    EXPECT_EQ(QDir::cleanPath(withSubFolder->toString()), m_appData + "/JXV/Converter");
    EXPECT_TRUE(QFileInfo(m_appData + "/JXV/Converter").isDir());

    // An existing folder is returned as it is.
    QFile marker(m_appData + "/JXV/Converter/marker");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const auto again = utils.userAppDataDir("Converter", QString("JXV"));
    EXPECT_EQ(again->toString(), withSubFolder->toString());
    EXPECT_TRUE(marker.exists());

    const auto direct = utils.userAppDataDir("Converter", std::nullopt);
    EXPECT_EQ(QDir::cleanPath(direct->toString()), m_appData + "/Converter");
    EXPECT_TRUE(QFileInfo(m_appData + "/Converter").isDir());
}

TEST_F(ApplicationUtilsTest, FolderThatCannotBeCreatedIsReported)
{
    QDir().mkpath(m_appData);
    // A regular file where the parent folder belongs makes creation fail whatever rights the test
    // runs with.
    QFile blocker(m_appData + "/Blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const ApplicationUtils utils(m_factory);
    LogCapture log;
    try {
        utils.userAppDataDir("Converter", QString("Blocked"));
        FAIL() << "no exception";
    } catch (const BaseException& exception) {
        EXPECT_NE(std::string(exception.what()).find("Blocked/Converter"), std::string::npos) << exception.what();
    }
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(ApplicationUtilsTest, WithoutPathFactoryGivesNothing)
{
    const ApplicationUtils utils(m_factory);
    // Once the fixture and the registry let go, utils has no factory left, so it must not keep one
    // alive itself.
    m_factory.reset();
    m_handler.getObjectRegistry()->releaseRegisteredObjects();
    EXPECT_EQ(utils.userAppDataDir("Converter", std::nullopt), nullptr);
    EXPECT_FALSE(QFileInfo::exists(m_appData + "/Converter"));
}
