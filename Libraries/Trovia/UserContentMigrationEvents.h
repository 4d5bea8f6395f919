// The events the user content manager and the user-content migrators record.
#pragma once
// What the user content manager and the user-content migrators record about the user's content.
// Every kind's type() is its own class name, also held in its static s_type.

#include <Trovia/TroviaExport.h>

#include <Core/AbstractEventDesc.h>
#include <Core/FileSystem/IPath.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace JXV::content::al {

// An event that names the migrator raising it: 2021 and 2023 for the steps, 0 for the driver, -1
// for the user content manager.
class JXV_TROVIA_EXPORT AbstractUserContentMigrationEventDesc : public AbstractEventDesc
{
public:
    AbstractUserContentMigrationEventDesc(int migratorId, IEventDesc::Category category);
    AbstractUserContentMigrationEventDesc(int migratorId, IEventDesc::Category category, const QString& text);

    int migratorID() const { return m_migratorId; }
    // The base message followed by " Migrator ID: " and the number.
    QString logMsg() const override;

private:
    int m_migratorId;
};

#define VELMORA_USER_CONTENT_EVENT_TYPE                 \
public:                                                 \
    static const std::string s_type;                    \
    std::string type() const override { return s_type; }

class JXV_TROVIA_EXPORT StartedUserContentMigrationEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    explicit StartedUserContentMigrationEventDesc(int migratorId);
};

class JXV_TROVIA_EXPORT FinishedUserContentMigrationEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    FinishedUserContentMigrationEventDesc(int migratorId, bool successful);
    bool successful() const { return m_successful; }
    QString logMsg() const override;

private:
    bool m_successful;
};

class JXV_TROVIA_EXPORT AnotherJxvInstanceDetectedEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    explicit AnotherJxvInstanceDetectedEventDesc(int migratorId);
};

// Keeps the exact byte figures; the log shows each as a single-precision number would hold it,
// which is how these figures have always been logged.
class JXV_TROVIA_EXPORT NotEnoughDiskSpaceDetectedEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    NotEnoughDiskSpaceDetectedEventDesc(int migratorId, std::uint64_t available, std::uint64_t demanded,
                                        std::uint64_t required);
    std::uint64_t available() const { return m_available; }
    std::uint64_t demanded() const { return m_demanded; }
    std::uint64_t required() const { return m_required; }
    QString logMsg() const override;
    // The figure rounded to float precision, clamped to the largest 64-bit number.
    static std::uint64_t floatRounded(std::uint64_t bytes);

private:
    std::uint64_t m_available;
    std::uint64_t m_demanded;
    std::uint64_t m_required;
};

class JXV_TROVIA_EXPORT FileMigrationFailedEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    FileMigrationFailedEventDesc(int migratorId, std::shared_ptr<FileSystem::IPath> file);
    FileMigrationFailedEventDesc(std::shared_ptr<FileSystem::IPath> file, int migratorId);
    const std::shared_ptr<FileSystem::IPath>& file() const { return m_file; }
    QString logMsg() const override;

private:
    std::shared_ptr<FileSystem::IPath> m_file;
};

class JXV_TROVIA_EXPORT FolderDeletionFailedEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    FolderDeletionFailedEventDesc(int migratorId, std::shared_ptr<FileSystem::IPath> folder);
    const std::shared_ptr<FileSystem::IPath>& folder() const { return m_folder; }
    QString logMsg() const override;

private:
    std::shared_ptr<FileSystem::IPath> m_folder;
};

class JXV_TROVIA_EXPORT MissingContentFileEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    MissingContentFileEventDesc(int migratorId, std::shared_ptr<FileSystem::IPath> file);
    MissingContentFileEventDesc(std::shared_ptr<FileSystem::IPath> file, int migratorId);
    const std::shared_ptr<FileSystem::IPath>& file() const { return m_file; }
    QString logMsg() const override;

private:
    std::shared_ptr<FileSystem::IPath> m_file;
};

class JXV_TROVIA_EXPORT MigrationBackupCreationFailedEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    explicit MigrationBackupCreationFailedEventDesc(int migratorId);
};

class JXV_TROVIA_EXPORT CleanedUpObsoleteContentEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    explicit CleanedUpObsoleteContentEventDesc(int migratorId);
};

class JXV_TROVIA_EXPORT InaccessibleGroupJsonEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    explicit InaccessibleGroupJsonEventDesc(int migratorId);
};

class JXV_TROVIA_EXPORT InaccessibleSystemGroupsJsonEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    explicit InaccessibleSystemGroupsJsonEventDesc(int migratorId);
};

class JXV_TROVIA_EXPORT InaccessibleRecentExternalContentSourceJsonEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    explicit InaccessibleRecentExternalContentSourceJsonEventDesc(int migratorId);
};

class JXV_TROVIA_EXPORT DefectContentJsonEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    explicit DefectContentJsonEventDesc(int migratorId);
};

// counts: contents added to the "Recovery" group, contents of the persistent source.
class JXV_TROVIA_EXPORT DefectGroupJsonEventDesc : public AbstractUserContentMigrationEventDesc
{
    VELMORA_USER_CONTENT_EVENT_TYPE
    using Counts = std::pair<std::uint64_t, std::uint64_t>;
    explicit DefectGroupJsonEventDesc(int migratorId, std::optional<Counts> counts = {});
    const std::optional<Counts>& counts() const { return m_counts; }

private:
    std::optional<Counts> m_counts;
};

#undef VELMORA_USER_CONTENT_EVENT_TYPE

} // namespace JXV::content::al
