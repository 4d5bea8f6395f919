#include <Host/MigrationJob.h>

#include <Trovia/IUserContentManager.h>
#include <Trovia/impl/UserContentMigrator.h>
#include <Trovia/impl/UserContentMigrator2021.h>
#include <Trovia/impl/UserContentMigrator2023.h>

#include <Content/IContentFactory.h>
#include <Content/IContentGroup.h>
#include <Content/IContentRefFactory.h>
#include <Content/IContentSourceManager.h>
#include <Core/BaseException.h>
#include <Core/FileSystem/IDisappearingFilesHandler.h>
#include <Core/FileSystem/IDiskSpace.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/IPathProvider.h>
#include <Core/ILocalization.h>
#include <Core/IPrimaryInstanceChecker.h>

#include <optional>
#include <string>

namespace JXV::Host {

namespace {

using content::al::IUserContentMigrator;
using content::al::UserContentMigrator;
using content::al::UserContentMigrator2021;
using content::al::UserContentMigrator2023;

std::string stateText(IUserContentMigrator::State state)
{
    static const char* const names[] = {"Undefined", "NotNecessary", "Necessary", "Running", "Finished", "Aborted"};
    const int number = state;
    return std::to_string(number) + (number >= 0 && number < 6 ? std::string(" (") + names[number] + ")" : "");
}

std::string figure(const std::optional<std::uint64_t>& bytes)
{
    return bytes ? std::to_string(*bytes) : std::string("none");
}

} // namespace

void registerUserContentMigrators(const std::shared_ptr<IObjectRegistry>& registry)
{
    if (!registry->findRegisteredObject(UserContentMigrator::STEP_2021_ID)) {
        registry->addRegisteredObject(
            UserContentMigrator::STEP_2021_ID,
            std::make_shared<UserContentMigrator2021>(
                registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID),
                registry->getObjectIfAvailable<FileSystem::IDiskSpace>(FileSystem::IDiskSpace::ID),
                registry->getObjectIfAvailable<ILocalization>(ILocalization::ID),
                registry->getObjectIfAvailable<content::IContentFactory>("GENERIC_CONTENT_FACTORY_ID"),
                registry->getObjectIfAvailable<content::al::IUserContentManager>(content::al::IUserContentManager::ID),
                registry->getObjectIfAvailable<IPrimaryInstanceChecker>(IPrimaryInstanceChecker::ID)));
    }
    // After the 2021 step: the driver runs them in that order.
    if (!registry->findRegisteredObject(UserContentMigrator::STEP_2023_ID)) {
        registry->addRegisteredObject(
            UserContentMigrator::STEP_2023_ID,
            std::make_shared<UserContentMigrator2023>(
                registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID),
                registry->getObjectIfAvailable<FileSystem::IPathProvider>(FileSystem::IPathProvider::ID),
                registry->getObjectIfAvailable<FileSystem::IDiskSpace>(FileSystem::IDiskSpace::ID),
                registry->getObjectIfAvailable<FileSystem::IDisappearingFilesHandler>("DISAPPEARING_FILES_HANDLER"),
                registry->getObjectIfAvailable<content::IContentRefFactory>(content::IContentRefFactory::ID),
                registry->getObjectIfAvailable<content::IContentFactory>("GENERIC_CONTENT_FACTORY_ID"),
                registry->getObjectIfAvailable<content::IContentGroupFactory>(content::IContentGroupFactory::ID),
                registry->getObjectIfAvailable<content::al::IUserContentManager>(content::al::IUserContentManager::ID),
                registry->getObjectIfAvailable<content::IContentSourceManager>("PERSISTENT_USER_CONTENT_SOURCE_MANAGER"),
                registry->getObjectIfAvailable<IPrimaryInstanceChecker>(IPrimaryInstanceChecker::ID),
                registry->getObjectIfAvailable<content::IContentSourceManager>(content::IContentSourceManager::FALLBACK_ID)));
    }
    if (!registry->findRegisteredObject(UserContentMigrator::ID))
        registry->addRegisteredObject(
            UserContentMigrator::ID,
            std::make_shared<UserContentMigrator>(
                registry->getObjectIfAvailable<IPrimaryInstanceChecker>(IPrimaryInstanceChecker::ID), registry));
}

void printUserContentMigration(IObjectRegistry& registry, std::ostream& out)
{
    const auto driver = registry.getObjectIfAvailable<IUserContentMigrator>(UserContentMigrator::ID);
    if (!driver)
        return;
    out << "User content migration: state " << stateText(driver->state());
    try {
        out << ", available " << figure(driver->availableSpaceInBytes()) << ", required "
            << figure(driver->requiredSpaceInBytes()) << ", demanded " << figure(driver->demandedSpaceInBytes());
    } catch (const BaseException& error) {
        out << ", space unknown (" << error.what() << ")";
    }
    out << '\n';
}

int runUserContentMigration(IObjectRegistry& registry, std::ostream& out, std::ostream& err)
{
    const auto driver = registry.getObject<IUserContentMigrator>(UserContentMigrator::ID);
    const nod::scoped_connection progress = driver->progressSignal()->connect(
        [&out](const QString& title, std::uint64_t step, std::uint64_t stepCount, std::uint64_t contentsDone,
               std::uint64_t contentsTotal, std::uint64_t groupsDone, std::uint64_t groupsTotal) {
            out << "progress: " << title.toStdString() << ' ' << step << '/' << stepCount << " contents "
                << contentsDone << '/' << contentsTotal << " groups " << groupsDone << '/' << groupsTotal << '\n';
        });
    const nod::scoped_connection events = driver->eventHistory()->eventAddedSignal().connect(
        [&out](const EventHistory::EventPtr& event) {
            out << "event: " << event->type() << ": " << event->logMsg().toStdString() << '\n';
        });
    if (!registry.getObjectIfAvailable<content::al::IUserContentManager>(content::al::IUserContentManager::ID))
        err << "No user content manager is registered: no category can be imported\n";
    out << "User content migration: state " << stateText(driver->state()) << '\n';
    try {
        driver->start();
    } catch (const BaseException& error) {
        err << "Failed: " << error.what() << '\n';
    }
    printUserContentMigration(registry, out);
    const auto state = driver->state();
    return state == IUserContentMigrator::Finished || state == IUserContentMigrator::NotNecessary ? 0 : 1;
}

} // namespace JXV::Host
