// The manager as the library handler builds it, fetched by a second library.

#include "AdvancedToolTipTestSupport.h"

#include <Core/FileSystem/IPathProvider.h>
#include <Core/IObjectRegistry.h>
#include <Core/LibraryHandler.h>
#include <Core/LogCapture.h>

#include <gtest/gtest.h>

namespace JXV {
namespace {

// Drives a LibraryHandler over real libraries and checks what lands in its object registry. Two
// tests write files into the fixture's environment, build a handler from configuration() and let
// load() add the paths and timer factory before the libraries load; the third skips load(), so
// those services are absent. The helper here does a plain substring search over captured log
// lines.
bool mentions(const std::vector<std::string>& lines, const std::string& text)
{
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

struct Registration : ::testing::Test
{
    // The paths and the timer factory must be in the registry before loadConfiguration, because
    // the manager looks services up while it registers and a failed lookup throws.
    std::shared_ptr<IObjectRegistry> load(LibraryHandler& handler)
    {
        const auto registry = handler.getObjectRegistry();
        const auto provider = registry->getObject<FileSystem::IPathProvider>(FileSystem::IPathProvider::ID);
        provider->registerPath("UserData", env.userData(), {});
        provider->registerPath("UserDataAdvancedToolTips", env.userFolder(), {"INTERNAL"});
        provider->registerPath("PreInstalledAdvancedToolTips", env.shipped(), {"INTERNAL"});
        registry->addRegisteredObject(ITimerFactory::ID, env.timers);
        handler.loadConfiguration({"Vistrel", "AdvancedToolTipProbe"});
        return registry;
    }
    static LibraryHandler::Configuration configuration()
    {
        LibraryHandler::Configuration configuration;
        configuration.searchPaths << QStringLiteral(VELMORA_TEST_LIBRARY_DIR) << QStringLiteral(TOOLTIP_PROBE_DIR);
        configuration.applicationMemoryFile = QString();
        // The manager is listed ahead of the probe, whose entry fetches it while registering.
        configuration.requests = {{"Vistrel", "ADVANCED_TOOL_TIP_MANAGER"}, {"AdvancedToolTipProbe", "TOOLTIP_PROBE"}};
        return configuration;
    }
    tooltiptest::Environment env;
};

TEST_F(Registration, ASecondLibraryFetchesTheManagerVistrelRegistered)
{
    env.writeArchive(env.preInstalled(), "1", {{"a", tooltiptest::record({}, "http://a", {})}});
    tooltiptest::writeFile(env.userData() + "/AdvancedToolTipConfig.json", R"({"webLinkColor": "navy"})");
    LibraryHandler handler(configuration());
    const auto registry = load(handler);
    const auto manager = registry->getObject<IAdvancedToolTipManager>(IAdvancedToolTipManager::ID);
    EXPECT_TRUE(registry->getObjectIfAvailable<IRegisteredObject>("TOOLTIP_PROBE"));
    // The three owners are the registry, the probe's ManagerHolder and this local pointer; a probe
    // that had received a different object would leave the count at 2.
    EXPECT_EQ(manager.use_count(), 3) << "the probe holds the very object";
    auto* concrete = dynamic_cast<AdvancedToolTipManager*>(manager.get());
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->config()->webLinkColor, "navy");
    EXPECT_EQ(concrete->committedTable().size(), 1u);
    EXPECT_EQ(manager->currentNonEditDataSourcePathString(), env.preInstalled() + "/AdvancedToolTipData.ejson");
    registry->releaseRegisteredObjects();
}

TEST_F(Registration, DamagedFilesStillRegisterWithAWarningNamingThem)
{
    // The JSON stops after the colon, so it cannot be parsed.
    tooltiptest::writeFile(env.userData() + "/AdvancedToolTipConfig.json", "{\"delayInSec\": ");
    // A hex escape runs on over hex digits, and "g" is none, so this is bytes 1 and 2 followed by
    // "garbage".
    tooltiptest::writeFile(env.preInstalled() + "/AdvancedToolTipData.ejson", "\x01\x02garbage");
    // The capture must exist before load(), since the warnings checked below arise while the
    // libraries register.
    LogCapture log;
    LibraryHandler handler(configuration());
    const auto registry = load(handler);
    const auto manager = registry->getObject<IAdvancedToolTipManager>(IAdvancedToolTipManager::ID);
    auto* concrete = dynamic_cast<AdvancedToolTipManager*>(manager.get());
    ASSERT_NE(concrete, nullptr);
    // Equality with a default-constructed config shows that nothing from the broken file was kept.
    EXPECT_EQ(*concrete->config(), AdvancedToolTipConfig());
    EXPECT_EQ(concrete->dataSource()->state(), IAdvancedToolTipDataSource::Offline);
    EXPECT_TRUE(mentions(log.warnings(), "AdvancedToolTipConfig.json"));
    EXPECT_TRUE(mentions(log.warnings(), "AdvancedToolTipData.ejson"));
    registry->releaseRegisteredObjects();
}

TEST_F(Registration, AMissingServiceRegistersNothing)
{
    LibraryHandler::Configuration config = configuration();
    config.requests = {{"Vistrel", "ADVANCED_TOOL_TIP_MANAGER"}};
    LibraryHandler handler(std::move(config));
    // No timer factory: the lookup throws, and the handler reports it.
    EXPECT_THROW(handler.loadConfiguration({"Vistrel"}), BaseException);
    // This lookup yields an empty pointer instead of throwing, and asking for the base interface
    // keeps the check independent of the manager's own type.
    EXPECT_FALSE(handler.getObjectRegistry()->getObjectIfAvailable<IRegisteredObject>(IAdvancedToolTipManager::ID));
    handler.getObjectRegistry()->releaseRegisteredObjects();
}

} // namespace
} // namespace JXV
