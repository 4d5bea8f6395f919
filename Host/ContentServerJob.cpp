#include "ContentServerJob.h"

#include <Trovia/IAssetPackageManager.h>
#include <Trovia/IContentServerWrapper.h>
#include <Trovia/impl/ContentServerWrapper.h>

#include <Content/IContentFactory.h>
#include <Content/LocalFileSystemContentSource.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/IApplicationConfiguration.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace JXV::Host {

namespace {

std::shared_ptr<trovia::IAssetPackageManager> managerOf(IObjectRegistry& registry)
{
    return registry.getObjectIfAvailable<trovia::IAssetPackageManager>(trovia::IAssetPackageManager::ID);
}

// The address the client asks; empty when it asks none (none configured, or one it refused).
QString configuredServer(IObjectRegistry& registry)
{
    const auto client = registry.getObjectIfAvailable<trovia::IContentServerWrapper>(trovia::IContentServerWrapper::ID);
    if (const auto own = std::dynamic_pointer_cast<trovia::ContentServerWrapper>(client))
        return own->serverUrl();
    const auto configuration = registry.getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID);
    const QString key = QStringLiteral("ASSET_PACKAGE_LIBRARY_URL");
    if (configuration && configuration->hasValue(key))
        return configuration->value(key).toString();
    return QString::fromLatin1(trovia::ASSET_PACKAGE_LIBRARY_URL);
}

} // namespace

void describePackageManager(IObjectRegistry& registry, std::ostream& out)
{
    const auto manager = managerOf(registry);
    if (!manager)
        return;
    if (manager->isInitialized())
        out << "Asset package manager: initialised, " << manager->availablePackages().size() << " packages offered\n";
    else if (configuredServer(registry).isEmpty())
        out << "Asset package manager: not initialised, no content server configured (-content-server URL)\n";
    else
        out << "Asset package manager: not initialised, waiting for the content server's list\n";
}

int runContentServerJob(IObjectRegistry& registry, std::ostream& out, std::ostream& err)
{
    const auto manager = managerOf(registry);
    if (!manager) {
        err << "No asset package manager is registered\n";
        return 1;
    }
    if (configuredServer(registry).isEmpty()) {
        describePackageManager(registry, err);
        return 1;
    }
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(60000);
    while (!manager->isInitialized() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!manager->isInitialized()) {
        describePackageManager(registry, err);
        err << "The content server at '" << configuredServer(registry).toStdString() << "' sent no package list\n";
        return 1;
    }

    // The installed packages, read from their folder as the content library's source does.
    const auto paths = registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    std::vector<std::shared_ptr<content::IContentFactory>> factories;
    if (const auto factory = registry.getObjectIfAvailable<content::IContentFactory>("ASSET_PACKAGE_FACTORY_ID"))
        factories.push_back(factory);
    const auto installed = std::make_shared<content::LocalFileSystemContentSource>(
        QStringLiteral("Installed packages"), paths->createPath(QStringLiteral("$(AssetPackages)")), false, true,
        factories, std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
    installed->init();
    manager->setSources(installed, nullptr);

    const auto& packages = manager->availablePackages();
    out << "Content server: " << packages.size() << " packages offered\n";
    for (const auto& [id, info] : packages) {
        const char* state = !manager->packagesInstalled({id})                 ? "not installed"
                            : manager->newestPackageVersionsInstalled({id}) ? "installed"
                                                                            : "installed, update available";
        out << "  #" << id << " " << info.version.text().toStdString() << " '" << info.title.toStdString()
            << "': " << state << '\n';
    }
    manager->setSources(nullptr, nullptr);
    return 0;
}

} // namespace JXV::Host
