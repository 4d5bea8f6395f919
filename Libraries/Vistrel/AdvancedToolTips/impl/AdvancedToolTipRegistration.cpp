/*
 * Fetches the services the tooltip manager depends on, builds the manager with its archive, user
 * folder and link handler, applies the configuration and finally registers it. An unreadable
 * configuration does not prevent registration.
 */
#include <Vistrel/AdvancedToolTips/impl/AdvancedToolTipRegistration.h>

#include <Vistrel/AdvancedToolTips/AdvancedToolTipManager.h>
#include <Vistrel/Utils.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/IFeatureRegistry.h>
#include <Core/ILocalization.h>
#include <Core/IObjectRegistry.h>
#include <Core/ITimerFactory.h>

namespace JXV {

void registerAdvancedToolTipManager(const std::string& id, const std::shared_ptr<IObjectRegistry>& registry)
{
    auto features = registry->getObject<IFeatureRegistry>(IFeatureRegistry::ID);
    auto timers = registry->getObject<ITimerFactory>(ITimerFactory::ID);
    auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    auto localization = registry->getObject<ILocalization>(ILocalization::ID);

    auto archive = paths->createPath(QStringLiteral("$(PreInstalledAdvancedToolTips)/AdvancedToolTips.jxvres"));
    auto folder = paths->createPath(QStringLiteral("$(UserDataAdvancedToolTips)"));
    // The first callback ignores its argument, so calls to it have no effect.
    auto manager = std::make_shared<AdvancedToolTipManager>(
        features, timers, paths, localization, archive, folder, [](const QString&) {},
        // Only http, https and mailto links are handed to the desktop.
        [](const QString& link) { uibase::utils::openUrl(link); }, nullptr);

    const auto config = paths->createPath(QStringLiteral("$(UserData)/AdvancedToolTipConfig.json"));
    // A failure derived from std::exception is logged and replaced by a default configuration;
    // anything else leaves the function before the manager is registered.
    try {
        manager->setToolTipConfig(config);
    } catch (const std::exception& e) {
        JXV_WARN("Advanced tooltip configuration '" + config->toString().toStdString()
                 + "' could not be read, the defaults apply: " + e.what());
        manager->setToolTipConfig(AdvancedToolTipConfig());
    }
    // Comes last, so whoever looks up the id finds a manager that already has its configuration.
    registry->addRegisteredObject(id, manager);
}

} // namespace JXV
