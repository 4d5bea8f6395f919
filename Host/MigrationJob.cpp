/*
 * Drives the user content migration from the command line and turns its outcome into text and an
 * exit code. runUserContentMigration subscribes to the driver's signals, starts it, prints the
 * closing state through printUserContentMigration and derives the exit code from that state.
 * printUserContentMigration also works alone as a status line. The folder check is separate and
 * touches neither the driver nor the registry.
 */
#include <Host/MigrationJob.h>

#include <Trovia/IUserContentManager.h>
#include <Trovia/UserContentMigrator.h>

#include <Core/BaseException.h>
#include <Core/MessageLine.h>

#include <QFileInfo>

#include <optional>
#include <string>

namespace JXV::Host {

namespace {

using content::al::IUserContentMigrator;
using content::al::UserContentMigrator;

// The names are indexed by the enum's numeric value, so their order must follow the enum. State 4
// gives "4 (Finished)"; a number outside 0 to 5 is printed bare.
std::string stateText(IUserContentMigrator::State state)
{
    static const char* const names[] = {"Undefined", "NotNecessary", "Necessary", "Running", "Finished", "Aborted"};
    const int number = state;
    return std::to_string(number) + (number >= 0 && number < 6 ? std::string(" (") + names[number] + ")" : "");
}

// An absent figure prints as "none", which keeps it apart from a real 0.
std::string figure(const std::optional<std::uint64_t>& bytes)
{
    return bytes ? std::to_string(*bytes) : std::string("none");
}

} // namespace

std::optional<std::string> migrationFolderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return std::nullopt;
    return "-migrate-user-content: '" + folder.toStdString() + "' " +
           (info.exists() ? "is not a folder" : "does not exist") + " (expected the former picture folder)";
}

void printUserContentMigration(IObjectRegistry& registry, std::ostream& out)
{
    // Without a registered driver nothing is printed, not even an empty line.
    const auto driver = registry.getObjectIfAvailable<IUserContentMigrator>(UserContentMigrator::ID);
    if (!driver)
        return;
    out << "User content migration: state " << stateText(driver->state());
    // The state is already on the line when a figure throws, so the handler finishes that line
    // instead of losing it.
    try {
        out << ", available " << figure(driver->availableSpaceInBytes()) << ", required "
            << figure(driver->requiredSpaceInBytes()) << ", demanded " << figure(driver->demandedSpaceInBytes());
    } catch (const BaseException& error) {
        out << ", space unknown (" << escapeControlCharacters(error.what()) << ")";
    }
    out << '\n';
}

int runUserContentMigration(IObjectRegistry& registry, std::ostream& out, std::ostream& err)
{
    const auto driver = registry.getObject<IUserContentMigrator>(UserContentMigrator::ID);
    // Both connections are scoped because their handlers hold a reference to out: they are cut
    // when this function returns. They are made before start() so that its first reports are not
    // missed.
    const nod::scoped_connection progress = driver->progressSignal()->connect(
        [&out](const QString& title, std::uint64_t step, std::uint64_t stepCount, std::uint64_t contentsDone,
               std::uint64_t contentsTotal, std::uint64_t groupsDone, std::uint64_t groupsTotal) {
            out << "progress: " << escapeControlCharacters(title.toStdString()) << ' ' << step << '/' << stepCount
                << " contents "
                << contentsDone << '/' << contentsTotal << " groups " << groupsDone << '/' << groupsTotal << '\n';
        });
    const nod::scoped_connection events = driver->eventHistory()->eventAddedSignal().connect(
        [&out](const EventHistory::EventPtr& event) {
            out << "event: " << event->type() << ": " << escapeControlCharacters(event->logMsg().toStdString()) << '\n';
        });
    // Only a notice: the migration is started all the same.
    if (!registry.getObjectIfAvailable<content::al::IUserContentManager>(content::al::IUserContentManager::ID))
        MessageLine(err) << "No user content manager is registered: no category can be imported";
    out << "User content migration: state " << stateText(driver->state()) << '\n';
    try {
        // An exception is reported but does not end the function; the state read afterwards
        // decides the exit code.
        driver->start();
    } catch (const BaseException& error) {
        MessageLine(err) << "Failed: " << error.what();
    }
    printUserContentMigration(registry, out);
    // Read again after the run, since the state printed before start() is out of date by now.
    const auto state = driver->state();
    if (state == IUserContentMigrator::Finished || state == IUserContentMigrator::NotNecessary)
        return 0;
    // The migration stopped: why, in the step's own words (a file it could not write and the cause).
    if (const QString why = driver->failure(); !why.isEmpty())
        MessageLine(err) << "Failed: the user content migration stopped: " << why.toStdString();
    return 1;
}

} // namespace JXV::Host
