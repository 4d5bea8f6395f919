/*
 * Prepares the user content folder before the content services exist and reports afterwards what
 * their start did. prepareUserContent binds the path names, notes which group files are there and
 * loads them into the registered sources. runUserContentJob later compares that note with the
 * folder to tell which files were newly written, then prints groups and events. The
 * UserContentStart value carries the state from the first step to the second, so the manager has
 * to be made between the two.
 */
#include <Host/UserContentJob.h>

#include <Trovia/UserContentManager.h>

#include <Content/ContentGroups.h>
#include <Content/ContentSourceManager.h>
#include <Content/IContentGroup.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/FileWriting.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/IPathProvider.h>
#include <Core/IObjectRegistry.h>
#include <Core/MessageLine.h>

#include <QFileInfo>

#include <map>

namespace JXV::Host {

namespace {

using namespace JXV::content;
using namespace JXV::content::al;

void printGroups(const char* title, const IContentGroupSource* source, std::ostream& out)
{
    out << title << ":\n";
    // A missing source and one without groups print the same "(none)".
    if (!source || source->groups().empty()) {
        out << "  (none)\n";
        return;
    }
    // Names are escaped, so a line break inside one cannot split its output line.
    for (const auto& group : source->groups())
        out << "  " << escapeControlCharacters(group->name().toStdString()) << " (" << group->contentRefs().size()
            << " contents)\n";
}

// Reads a group file into the source the registry holds; an unusable file is reported and skipped.
void loadGroups(const IContentGroupSourceSerializer& serializer, const std::shared_ptr<FileSystem::IPath>& file,
                IContentGroupSource& source, std::ostream& err)
{
    // A missing file is no error: the source keeps what it holds and nothing is reported.
    if (!file->isFile())
        return;
    try {
        // The whole file is read before the source is touched, so a file that fails to read leaves
        // the existing groups in place.
        const auto read = serializer.deserialize(file);
        // The file's groups replace those already in the source; without the removal both sets
        // would be in it.
        source.removeGroups(source.groups());
        source.addGroups(read->groups());
    } catch (const BaseException& error) {
        MessageLine(err) << error.what();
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
        out << "  " << event->type() << ": " << escapeControlCharacters(event->logMsg().toStdString()) << '\n';
}

UserContentStart prepareUserContent(IObjectRegistry& registry, const std::optional<QString>& folder, std::ostream& err)
{
    // usable is false until the folder is known to resolve, so each early return below makes
    // runUserContentJob end with 1.
    UserContentStart start;
    const auto paths = registry.getObjectIfAvailable<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    const auto provider = registry.getObjectIfAvailable<FileSystem::IPathProvider>(FileSystem::IPathProvider::ID);
    if (!paths || !provider)
        return start;
    if (folder) {
        // Made absolute, so the bound names do not depend on the working directory later on.
        const QString root = QFileInfo(*folder).absoluteFilePath();
        // makeFolder returns the cause of a failure, so an empty text means the folder is there.
        if (const QString cause = FileSystem::makeFolder(root); !cause.isEmpty()) {
            MessageLine(err) << "Cannot make the folder '" << root.toStdString() << "': " << cause.toStdString();
            return start;
        }
        const std::map<QString, std::pair<QString, std::string>> places = {
            {"UserContent", {root, "USER"}},
            {"UserContentData", {root + "/Data", "USER"}},
            {"UserContentPreviews", {root + "/Previews", "USER"}},
            {"FallbackContent", {root + "/Fallback", "CACHED"}},
        };
        // The map runs in key order, FallbackContent first. A folder that cannot be made ends the
        // start, and names bound before it stay bound.
        for (const auto& [name, place] : places) {
            if (const QString cause = FileSystem::makeFolder(place.first); !cause.isEmpty()) {
                MessageLine(err) << "Cannot make the folder '" << place.first.toStdString() << "': " << cause.toStdString();
                return start;
            }
            provider->registerPath(name, place.first, {place.second});
        }
    }
    try {
        // Resolved through the path factory even when no folder was given, so the application's
        // own binding then applies. A name that cannot be resolved ends the start with its
        // message.
        start.root = paths->createPath(QStringLiteral("$(UserContent)"))->absolutePath();
    } catch (const BaseException& error) {
        MessageLine(err) << error.what();
        return start;
    }
    // Set before the group files are read, so an unreadable group file is reported but does not
    // stop the job.
    start.usable = true;
    // Noted now, because once the manager has started, a file it wrote looks the same as one that
    // was there before.
    for (const char* name : {"GroupSource.json", "SystemGroupsSource.json"})
        start.existed[name] = QFileInfo::exists(start.root + '/' + name);

    const auto serializer =
        registry.getObjectIfAvailable<IContentGroupSourceSerializer>(IContentGroupSourceSerializer::ID);
    const auto userGroups = registry.getObjectIfAvailable<IContentGroupSource>(IContentGroupSource::USER_ID);
    const auto systemGroups = registry.getObjectIfAvailable<IContentGroupSource>(IContentGroupSource::SYSTEM_ID);
    // Without the serializer or the source this file is passed over silently, and the same goes
    // for the system groups below.
    if (serializer && userGroups)
        loadGroups(*serializer, paths->createPath("$(UserContent)/GroupSource.json"), *userGroups, err);
    if (serializer && systemGroups)
        loadGroups(*serializer, paths->createPath("$(UserContent)/SystemGroupsSource.json"), *systemGroups, err);
    return start;
}

namespace {

// What the group serializer says of its last failed write, or at least which file was not written.
std::string writeProblem(IObjectRegistry& registry, const QString& file)
{
    const auto serializer =
        registry.getObjectIfAvailable<content::IContentGroupSourceSerializer>(content::IContentGroupSourceSerializer::ID);
    // Without a serializer, or when it reports no problem, the message names just the file, as in
    // "Cannot write '/data/GroupSource.json'".
    const QString problem = serializer ? serializer->lastWriteProblem() : QString();
    return problem.isEmpty() ? "Cannot write '" + file.toStdString() + "'" : problem.toStdString();
}

} // namespace

int runUserContentJob(IObjectRegistry& registry, const UserContentStart& start, std::ostream& out, std::ostream& err)
{
    if (!start.usable)
        return 1;
    const auto manager = registry.getObjectIfAvailable<IUserContentManager>(IUserContentManager::ID);
    const auto persistent = registry.getObjectIfAvailable<ContentSourceManager>(ContentSourceManager::PERSISTENT_USER_ID);
    if (!manager || !persistent) {
        MessageLine(err) << "The user content manager is not registered";
        return 1;
    }
    out << "User content in " << start.root.toStdString() << ": " << persistent->source()->contents().size()
        << " contents\n";
    // A group file the start should have written and did not is the job's failure.
    std::string unwritten;
    // Files that were there before are passed over. If GroupSource.json existed and
    // SystemGroupsSource.json did not, just the second is checked: it is listed as written if it
    // is there now and counts as unwritten if not. When both are missing, the first in name order
    // is reported.
    for (const auto& [name, was] : start.existed) {
        if (was)
            continue;
        if (QFileInfo::exists(start.root + '/' + name))
            out << "Wrote " << name.toStdString() << '\n';
        else if (unwritten.empty())
            unwritten = writeProblem(registry, start.root + '/' + name);
    }
    printUserContent(*manager, out);
    // Reported after the listing, so the groups and events are printed even when the job fails.
    if (!unwritten.empty()) {
        printMessageLine(err, unwritten);
        return 1;
    }
    return 0;
}

} // namespace JXV::Host
