#include <Host/UserContentJob.h>

#include <Trovia/impl/UserContentManager.h>

#include <Content/ContentGroups.h>
#include <Content/impl/ContentServices.h>
#include <Content/impl/ContentSourceSerializer.h>

#include <Hostwork/impl/DorvaneApplication.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPathProvider.h>
#include <Core/IObjectRegistry.h>

#include <QDir>
#include <QFileInfo>

#include <map>

namespace JXV::Host {

namespace {

using namespace JXV::content;
using namespace JXV::content::al;

template <class T, class Make>
std::shared_ptr<T> serviceOr(IObjectRegistry& registry, const char* id, Make make)
{
    if (auto found = registry.getObjectIfAvailable<T>(id))
        return found;
    return make();
}

void printGroups(const char* title, const IContentGroupSource* source, std::ostream& out)
{
    out << title << ":\n";
    if (!source || source->groups().empty()) {
        out << "  (none)\n";
        return;
    }
    for (const auto& group : source->groups())
        out << "  " << group->name().toStdString() << " (" << group->contentRefs().size() << " contents)\n";
}

// Reads a group file into the source the registry holds; an unusable file is reported and skipped.
void loadGroups(const IContentGroupSourceSerializer& serializer, const std::shared_ptr<FileSystem::IPath>& file,
                IContentGroupSource& source, std::ostream& err)
{
    if (!file->isFile())
        return;
    try {
        const auto read = serializer.deserialize(file);
        source.removeGroups(source.groups());
        source.addGroups(read->groups());
    } catch (const BaseException& error) {
        err << error.what() << '\n';
    }
}

} // namespace

void printUserContent(const IUserContentManager& manager, std::ostream& out)
{
    printGroups("User groups", manager.groupSource(), out);
    printGroups("System groups", manager.systemGroupsSource(), out);
    out << "Events:\n";
    const auto events = manager.eventHistory()->events();
    if (events.empty())
        out << "  (none)\n";
    for (const auto& event : events)
        out << "  " << event->type() << ": " << event->logMsg().toStdString() << '\n';
}

int runUserContentJob(Hostwork::DorvaneApplication& application, const QString& folder, std::ostream& out,
                      std::ostream& err)
{
    const auto registry = application.objectRegistry();
    const QString root = QFileInfo(folder).absoluteFilePath();
    if (!QDir().mkpath(root)) {
        err << "Cannot use the folder " << root.toStdString() << '\n';
        return 1;
    }
    const auto provider = registry->getObject<FileSystem::IPathProvider>(FileSystem::IPathProvider::ID);
    const std::map<QString, std::pair<QString, std::string>> places = {
        {"UserContent", {root, "USER"}},
        {"UserContentData", {root + "/Data", "USER"}},
        {"UserContentPreviews", {root + "/Previews", "USER"}},
        {"FallbackContent", {root + "/Fallback", "CACHED"}},
    };
    for (const auto& [name, place] : places) {
        QDir().mkpath(place.first);
        provider->registerPath(name, place.first, {place.second});
    }
    const auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);

    const auto refFactory = serviceOr<IContentRefFactory>(*registry, IContentRefFactory::ID, [&] {
        return std::make_shared<ContentRefFactory>(registry);
    });
    const auto contentSerializer = serviceOr<IContentSourceSerializer>(*registry, IContentSourceSerializer::ID, [] {
        return std::make_shared<ContentSourceSerializer>();
    });
    const auto groupSerializer = serviceOr<IContentGroupSourceSerializer>(
        *registry, IContentGroupSourceSerializer::ID, [&] { return std::make_shared<ContentGroupSourceSerializer>(refFactory); });
    const auto groupFactory = serviceOr<IContentGroupFactory>(*registry, IContentGroupFactory::ID, [] {
        return std::make_shared<ContentGroupFactory>();
    });
    const auto userGroups = serviceOr<IContentGroupSource>(*registry, IContentGroupSource::USER_ID, [] {
        return std::make_shared<ContentGroupSource>();
    });
    const auto systemGroups = serviceOr<IContentGroupSource>(*registry, IContentGroupSource::SYSTEM_ID, [] {
        return std::make_shared<ContentGroupSource>();
    });
    const auto timers = registry->getObject<ITimerFactory>(ITimerFactory::ID);
    const auto checker = registry->getObjectIfAvailable<IPrimaryInstanceChecker>(IPrimaryInstanceChecker::ID);

    auto persistent = std::make_shared<ContentSourceManager>("UserContent", paths->createPath("$(UserContent)"),
                                                             contentSerializer);
    persistent->setObjectID(ContentSourceManager::PERSISTENT_USER_ID);
    persistent->load();
    auto fallback = std::make_shared<ContentSourceManager>("FallbackContent", paths->createPath("$(FallbackContent)"),
                                                           contentSerializer);
    fallback->setObjectID(IContentSourceManager::FALLBACK_ID);
    fallback->source()->setObjectID(ContentSourceManager::FALLBACK_SOURCE_ID);
    auto recent = std::make_shared<RecentExternalContentSource>(
        "RecentExternalContent", paths->createPath("$(UserContent)/RecentExternalContentSource.json"));
    const auto recentFile = recent->file();
    for (const auto& content : contentSerializer->deserialize(recentFile, 1))
        recent->addContent(content);

    loadGroups(*groupSerializer, paths->createPath("$(UserContent)/GroupSource.json"), *userGroups, err);
    loadGroups(*groupSerializer, paths->createPath("$(UserContent)/SystemGroupsSource.json"), *systemGroups, err);

    std::map<QString, bool> existed;
    for (const char* name : {"GroupSource.json", "SystemGroupsSource.json"})
        existed[name] = QFileInfo::exists(root + '/' + name);

    const auto manager = std::make_shared<UserContentManager>(
        persistent, fallback, paths, timers, refFactory, paths->createPath("$(UserContent)"), groupFactory,
        groupSerializer, userGroups, systemGroups, recent, contentSerializer, &application, checker);
    registry->addRegisteredObject(IUserContentManager::ID, manager);

    out << "User content in " << root.toStdString() << ": " << persistent->source()->contents().size()
        << " contents\n";
    for (const auto& [name, was] : existed)
        if (!was && QFileInfo::exists(root + '/' + name))
            out << "Wrote " << name.toStdString() << '\n';
    printUserContent(*manager, out);
    return 0;
}

} // namespace JXV::Host
