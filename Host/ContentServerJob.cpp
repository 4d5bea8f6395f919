/*
 * Reports on the asset package manager, either as it stands or after waiting for the content
 * server's list. Both ways take the manager and the server's address from the registry. The
 * waiting job processes Qt events until the manager is initialised or the request ends. It then
 * lends the manager a source of installed packages, so that each offered package can be compared
 * with them, and takes the source away again.
 */
#include "ContentServerJob.h"

#include <Host/HeldWarnings.h>

#include <Trovia/IAssetPackageManager.h>
#include <Trovia/IContentServerWrapper.h>
#include <Trovia/ContentServerWrapper.h>

#include <Content/IContentFactory.h>
#include <Content/LocalFileSystemContentSource.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/IApplicationConfiguration.h>
#include <Core/MessageLine.h>

#include <Content/NetworkUtils.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <string>

namespace JXV::Host {

namespace {

std::shared_ptr<trovia::IAssetPackageManager> managerOf(IObjectRegistry& registry)
{
    return registry.getObjectIfAvailable<trovia::IAssetPackageManager>(trovia::IAssetPackageManager::ID);
}

// The address the client asks; empty when it asks none (none configured, or one it refused).
QString configuredServer(IObjectRegistry& registry)
{
    // The client's address wins even when it is empty, so a refused address does not fall through
    // to the configuration or the built-in default. Those two count only when no
    // ContentServerWrapper is registered.
    const auto client = registry.getObjectIfAvailable<trovia::IContentServerWrapper>(trovia::IContentServerWrapper::ID);
    if (const auto own = std::dynamic_pointer_cast<trovia::ContentServerWrapper>(client))
        return own->serverUrl();
    const auto configuration = registry.getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID);
    const QString key = QStringLiteral("ASSET_PACKAGE_LIBRARY_URL");
    if (configuration && configuration->hasValue(key))
        return configuration->value(key).toString();
    return QString::fromLatin1(trovia::ASSET_PACKAGE_LIBRARY_URL);
}

// What kept the list from arriving, for a request that has ended.
std::string whyNoList(const FileSystem::IAsyncRequest* request, const trovia::ContentServerWrapper* client)
{
    if (!request)
        return "no request was made";
    // An aborted request is reported as a time-out whatever error code it carries, so this test
    // stands before that of the code. The cast drops the fraction: 59.9 is printed as 59 s.
    if (request->state() == FileSystem::IAsyncRequest::Aborted)
        return "no answer within the time-out of " + std::to_string(static_cast<int>(request->timeout())) + " s";
    if (request->errorCode() != 0)
        return network::requestErrorMessage(static_cast<network::NetworkError>(request->errorCode()),
                                            static_cast<network::HttpStatus>(request->httpStatus()))
            .toStdString();
    // A request can end without an error code and still bring no list; the client's own note on
    // the reply then gives the cause.
    if (client && !client->lastReplyProblem().isEmpty())
        return client->lastReplyProblem().toStdString();
    return "the reply was not read";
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
        MessageLine(err) << "No asset package manager is registered";
        return 1;
    }
    if (configuredServer(registry).isEmpty()) {
        // The job runs only for an address given: the client refused it.
        MessageLine(err) << "Failed: the content server address '" << qgetenv(CONTENT_SERVER_ENVIRONMENT).toStdString()
            << "' is refused: the client asks only https addresses, or http on this machine";
        return 1;
    }
    // The list is asked for as the libraries start; its request ends at the access's own time-out at
    // the latest.
    const auto client = std::dynamic_pointer_cast<trovia::ContentServerWrapper>(
        registry.getObjectIfAvailable<trovia::IContentServerWrapper>(trovia::IContentServerWrapper::ID));
    // Null when the client is of another type or has no request to show. The wait below is then
    // skipped and only the manager's state decides.
    const auto request = client ? client->lastRequest() : nullptr;
    {
        // The client's warning about a reply it refused is the failure line's cause, not a line of its own.
        HeldWarnings held;
        // Processing events lets the request advance while this thread waits; the three conditions
        // are tested again between the slices.
        while (request && !manager->isInitialized() && FileSystem::IAsyncRequest::isUnderWay(request->state()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        // One more round for events still queued when the request ended, before the manager is
        // judged.
        QCoreApplication::processEvents();
        if (!manager->isInitialized()) {
            const std::string why = whyNoList(request.get(), client.get());
            held.releaseAllBut(why);
            MessageLine(err) << "Failed: the content server at '" << configuredServer(registry).toStdString()
                << "' sent no package list: " << why;
            return 1;
        }
    }

    // The installed packages, read from their folder as the content library's source does.
    const auto paths = registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    std::vector<std::shared_ptr<content::IContentFactory>> factories;
    if (const auto factory = registry.getObjectIfAvailable<content::IContentFactory>("ASSET_PACKAGE_FACTORY_ID"))
        factories.push_back(factory);
    const auto installed = std::make_shared<content::LocalFileSystemContentSource>(
        QStringLiteral("Installed packages"), paths->createPath(QStringLiteral("$(AssetPackages)")), false, true,
        factories, std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
    // Initialised before the manager gets it, so that the install states below are asked against a
    // source already set up.
    installed->init();
    manager->setSources(installed, nullptr);

    const auto& packages = manager->availablePackages();
    out << "Content server: " << packages.size() << " packages offered\n";
    for (const auto& [id, info] : packages) {
        // The second question is asked only when some version is installed, so a no there means an
        // older one.
        const char* state = !manager->packagesInstalled({id})                 ? "not installed"
                            : manager->newestPackageVersionsInstalled({id}) ? "installed"
                                                                            : "installed, update available";
        out << "  #" << id << " " << escapeControlCharacters(info.version.text().toStdString()) << " '"
            << escapeControlCharacters(info.title.toStdString())
            << "': " << state << '\n';
    }
    // The registry's manager can outlive this job, so it must not keep the source made here.
    manager->setSources(nullptr, nullptr);
    return 0;
}

} // namespace JXV::Host
