/*
 * Builds the events that report how a user content migration is going, each tagged with the ID of
 * its migrator and a Success or Failure category. The shared base class stores the ID and appends
 * it to the generic log text, and classes with more to tell extend that text in their own
 * logMsg(). Details such as paths, disk figures or the outcome are fixed at construction and
 * turned into text only when logMsg() is called. Paths are held by shared pointer and may be null.
 */
#include <Trovia/UserContentMigrationEvents.h>

#include <limits>

namespace JXV::content::al {

namespace {

QString pathText(const std::shared_ptr<FileSystem::IPath>& path)
{
    // A null path yields an empty string, so a log line built from it simply ends after its label,
    // for instance after "File: ", instead of dereferencing null.
    return path ? path->absolutePath() : QString();
}

} // namespace

AbstractUserContentMigrationEventDesc::AbstractUserContentMigrationEventDesc(int migratorId,
                                                                             IEventDesc::Category category)
    : AbstractEventDesc(category), m_migratorId(migratorId)
{
}

AbstractUserContentMigrationEventDesc::AbstractUserContentMigrationEventDesc(int migratorId,
                                                                             IEventDesc::Category category,
                                                                             const QString& text)
    : AbstractEventDesc(category, text), m_migratorId(migratorId)
{
}

QString AbstractUserContentMigrationEventDesc::logMsg() const
{
    // The leading space separates the ID from the generic text, so migrator 7 adds " Migrator ID:
    // 7". Overrides below call this first and append their own " - " parts, which keeps the ID
    // ahead of the details.
    return AbstractEventDesc::logMsg() + QStringLiteral(" Migrator ID: ") + QString::number(m_migratorId);
}

// Each s_type spells out the name of its own class, so renaming a class means changing its string
// too. These are std::string objects with static storage, so initialisers of statics in other
// translation units cannot count on them being constructed yet.
const std::string StartedUserContentMigrationEventDesc::s_type = "StartedUserContentMigrationEventDesc";
const std::string FinishedUserContentMigrationEventDesc::s_type = "FinishedUserContentMigrationEventDesc";
const std::string AnotherJxvInstanceDetectedEventDesc::s_type = "AnotherJxvInstanceDetectedEventDesc";
const std::string NotEnoughDiskSpaceDetectedEventDesc::s_type = "NotEnoughDiskSpaceDetectedEventDesc";
const std::string FileMigrationFailedEventDesc::s_type = "FileMigrationFailedEventDesc";
const std::string FolderDeletionFailedEventDesc::s_type = "FolderDeletionFailedEventDesc";
const std::string MissingContentFileEventDesc::s_type = "MissingContentFileEventDesc";
const std::string MigrationBackupCreationFailedEventDesc::s_type = "MigrationBackupCreationFailedEventDesc";
const std::string CleanedUpObsoleteContentEventDesc::s_type = "CleanedUpObsoleteContentEventDesc";
const std::string InaccessibleGroupJsonEventDesc::s_type = "InaccessibleGroupJsonEventDesc";
const std::string InaccessibleSystemGroupsJsonEventDesc::s_type = "InaccessibleSystemGroupsJsonEventDesc";
const std::string InaccessibleRecentExternalContentSourceJsonEventDesc::s_type =
    "InaccessibleRecentExternalContentSourceJsonEventDesc";
const std::string DefectContentJsonEventDesc::s_type = "DefectContentJsonEventDesc";
const std::string DefectGroupJsonEventDesc::s_type = "DefectGroupJsonEventDesc";

StartedUserContentMigrationEventDesc::StartedUserContentMigrationEventDesc(int migratorId)
    : AbstractUserContentMigrationEventDesc(migratorId, Success)
{
}

// The category is Success for both outcomes. Code that needs to know how the migration ended has
// to look at m_successful, which also selects the ending of the log text.
FinishedUserContentMigrationEventDesc::FinishedUserContentMigrationEventDesc(int migratorId, bool successful)
    : AbstractUserContentMigrationEventDesc(migratorId, Success), m_successful(successful)
{
}

QString FinishedUserContentMigrationEventDesc::logMsg() const
{
    return AbstractUserContentMigrationEventDesc::logMsg() +
           (m_successful ? QStringLiteral(" - Successful") : QStringLiteral(" - Not successful"));
}

AnotherJxvInstanceDetectedEventDesc::AnotherJxvInstanceDetectedEventDesc(int migratorId)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure)
{
}

// The three figures share one type, so the compiler will not notice swapped arguments. The order
// is available, demanded, required, the same as in the log text.
NotEnoughDiskSpaceDetectedEventDesc::NotEnoughDiskSpaceDetectedEventDesc(int migratorId, std::uint64_t available,
                                                                         std::uint64_t demanded,
                                                                         std::uint64_t required)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure), m_available(available), m_demanded(demanded),
      m_required(required)
{
}

// Passes a byte count through single precision and back, so the result is the nearest value a
// float can hold. The exact counts stay in the members, as only logMsg() uses the rounded form.
std::uint64_t NotEnoughDiskSpaceDetectedEventDesc::floatRounded(std::uint64_t bytes)
{
    // A float has 24 significant bits, so counts up to 16777216 survive unchanged, while larger
    // ones may shift: 1000000001 becomes 1000000000, because neighbouring floats are 64 apart at
    // that size.
    const float rounded = static_cast<float>(bytes);
    // 2^64 as a float: every figure rounding up to it has no 64-bit form.
    constexpr float limit = 18446744073709551616.0f;
    // This test must come before the cast, since converting a float that does not fit the integer
    // type is undefined behaviour in C++. Inputs within 2^39 of 2^64 round up to the limit and are
    // returned as the largest 64-bit count.
    if (rounded >= limit)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(rounded);
}

QString NotEnoughDiskSpaceDetectedEventDesc::logMsg() const
{
    return AbstractUserContentMigrationEventDesc::logMsg() + QStringLiteral(" - Available: ") +
           QString::number(floatRounded(m_available)) + QStringLiteral(" - Demanded: ") +
           QString::number(floatRounded(m_demanded)) + QStringLiteral(" - Required: ") +
           QString::number(floatRounded(m_required));
}

FileMigrationFailedEventDesc::FileMigrationFailedEventDesc(int migratorId, std::shared_ptr<FileSystem::IPath> file)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure), m_file(std::move(file))
{
}

// Takes the same data in reverse order and delegates, so both forms produce identical events.
// Moving the pointer hands over the caller's reference without an extra count change.
FileMigrationFailedEventDesc::FileMigrationFailedEventDesc(std::shared_ptr<FileSystem::IPath> file, int migratorId)
    : FileMigrationFailedEventDesc(migratorId, std::move(file))
{
}

QString FileMigrationFailedEventDesc::logMsg() const
{
    return AbstractUserContentMigrationEventDesc::logMsg() + QStringLiteral(" - File: ") + pathText(m_file);
}

// The event shares ownership of the path object, so it can still be logged after the code that
// reported the failure has released its own pointer.
FolderDeletionFailedEventDesc::FolderDeletionFailedEventDesc(int migratorId, std::shared_ptr<FileSystem::IPath> folder)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure), m_folder(std::move(folder))
{
}

QString FolderDeletionFailedEventDesc::logMsg() const
{
    return AbstractUserContentMigrationEventDesc::logMsg() + QStringLiteral(" - Folder: ") + pathText(m_folder);
}

MissingContentFileEventDesc::MissingContentFileEventDesc(int migratorId, std::shared_ptr<FileSystem::IPath> file)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure), m_file(std::move(file))
{
}

// Delegates to the constructor above, which keeps the category and the stored members defined in
// one place for both argument orders.
MissingContentFileEventDesc::MissingContentFileEventDesc(std::shared_ptr<FileSystem::IPath> file, int migratorId)
    : MissingContentFileEventDesc(migratorId, std::move(file))
{
}

QString MissingContentFileEventDesc::logMsg() const
{
    return AbstractUserContentMigrationEventDesc::logMsg() + QStringLiteral(" - File: ") + pathText(m_file);
}

// Passes on nothing but the migrator ID and the category, so the cause of the failure has to be
// reported separately if it is needed.
MigrationBackupCreationFailedEventDesc::MigrationBackupCreationFailedEventDesc(int migratorId)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure)
{
}

CleanedUpObsoleteContentEventDesc::CleanedUpObsoleteContentEventDesc(int migratorId)
    : AbstractUserContentMigrationEventDesc(migratorId, Success)
{
}

InaccessibleGroupJsonEventDesc::InaccessibleGroupJsonEventDesc(int migratorId)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure)
{
}

InaccessibleSystemGroupsJsonEventDesc::InaccessibleSystemGroupsJsonEventDesc(int migratorId)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure)
{
}

InaccessibleRecentExternalContentSourceJsonEventDesc::InaccessibleRecentExternalContentSourceJsonEventDesc(
    int migratorId)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure)
{
}

DefectContentJsonEventDesc::DefectContentJsonEventDesc(int migratorId)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure)
{
}

// The counts are optional, so an event can be raised without them. Code reading m_counts has to
// check that it holds a value first.
DefectGroupJsonEventDesc::DefectGroupJsonEventDesc(int migratorId, std::optional<Counts> counts)
    : AbstractUserContentMigrationEventDesc(migratorId, Failure), m_counts(counts)
{
}

} // namespace JXV::content::al
