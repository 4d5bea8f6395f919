/*
 * Lets a test run migration code with no real disk query, instance check or import behind it. The
 * test sets public fields before or during a run, such as free, primary, failOn or outcome, and
 * afterwards reads what was recorded in asked, calls and starts. The manager also owns an event
 * history, which code under test reaches through eventHistory() and eventLines() turns into
 * comparable text. Nothing here locks, so the fields are meant for use from one thread.
 */
#pragma once
// Stand-ins for the services a migration step takes, a user content manager that records what it
// is handed, and a step whose outcome a test decides.

#include <Trovia/AbstractUserContentMigrator.h>
#include <Trovia/IUserContentManager.h>
#include <Trovia/UserContentMigrationEvents.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IDiskSpace.h>
#include <Core/IPrimaryInstanceChecker.h>

#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace JXV::content::al::test {

// "<type> <migrator id>" for each event of a history, in order.
inline std::vector<std::string> eventLines(const EventHistory& history)
{
    std::vector<std::string> lines;
    for (const auto& event : history.events()) {
        // An event of another class has no migrator id and comes out as "<type> ?", so it still
        // shows in a comparison instead of vanishing.
        const auto* migration = dynamic_cast<const AbstractUserContentMigrationEventDesc*>(event.get());
        lines.push_back(event->type() + " " + (migration ? std::to_string(migration->migratorID()) : "?"));
    }
    return lines;
}

// Gives the same figure for every path and notes which path was asked about. As free is public, a
// test can change the figure between two queries.
class StubDiskSpace : public FileSystem::IDiskSpace, public AbstractRegisteredObject
{
public:
    explicit StubDiskSpace(std::uint64_t free) : free(free) {}
    std::uint64_t freeBytes(const std::shared_ptr<FileSystem::IPath>& path) const override
    {
        // A null path is noted as a null string, so the query still counts.
        asked.push_back(path ? path->toString() : QString());
        return free;
    }
    std::uint64_t free;
    // Mutable because freeBytes() is const but has to record.
    mutable std::vector<QString> asked;
};

// The callback given to connectStateChanged() is dropped and an empty connection returned.
// Changing primary later therefore notifies nobody; it shows only when isPrimaryInstance() is
// asked again.
class StubChecker : public IPrimaryInstanceChecker, public AbstractRegisteredObject
{
public:
    explicit StubChecker(bool primary = true) : primary(primary) {}
    bool isPrimaryInstance() const override { return primary; }
    nod::connection connectStateChanged(std::function<void(State)>) override { return {}; }
    bool primary;
};

// Records the categories it is handed, in order; a group named in failOn makes it throw instead.
class RecordingManager : public IUserContentManager
{
public:
    struct Call
    {
        QString group;
        // File names without their folders, in the order handed in.
        std::vector<QString> files;
        int position;
    };

    // Of the addContentToGroup() overloads only this one records; the others do nothing, so an
    // import through them leaves calls unchanged.
    void addContentToGroup(const PathList& files, const QString& groupName, int position) override
    {
        // Runs before failOn is looked at, so the callback can still add this very group and make
        // the current call throw.
        if (onCall)
            onCall();
        // Throws before anything is stored: a failed import leaves no entry in calls, and the
        // groups before it keep theirs.
        if (failOn.count(groupName))
            throw ContentGroupException("Creation or modification of group failed");
        Call call{groupName, {}, position};
        for (const auto& file : files)
            call.files.push_back(file->name());
        calls.push_back(std::move(call));
    }
    IContentGroup* addGroup(const QString& name, std::optional<std::string>) override
    {
        // Ignores failOn and onCall. The entry looks the same as an import of no files at position
        // 0, and the caller gets null instead of a group.
        calls.push_back({name, {}, 0});
        return nullptr;
    }

    IContentSource* persistentContentSource() const override { return nullptr; }
    std::shared_ptr<IPersistenceBlocker> getPersistenceBlocker() override { return nullptr; }
    void addContentToGroup(const QStringList&, const QString&, int) override {}
    void addContentToGroup(const QStringList&, const std::string&, int) override {}
    void addContentToGroup(const PathList&, const std::string&, int) override {}
    std::shared_ptr<IContent> addContentToGroup(std::shared_ptr<QByteArray>, const QString&, const std::string&, int) override
    {
        return nullptr;
    }
    void addContentToGroup(const ContentList&, const QString&, ContentList&, std::shared_ptr<IContentGroup>&, int) override {}
    std::shared_ptr<IContent> addTmpContent(const QString&, QString&, QString&) override { return nullptr; }
    void removeTmpContent(const ContentList&) override {}
    void cleanUpTmpContent() override {}
    void addContentToGroup(const ContentList&, const QString&, int) override {}
    void addContentToGroup(const ContentList&, const std::string&, int) override {}
    void setContent(const ContentList&, const IContentGroup*) override {}
    void moveContent(const ContentList&, const IContentGroup*, int) override {}
    void removeContentFromGroup(const ContentList&, const IContentGroup*) override {}
    bool setContentName(const IContent*, const QString&) override { return false; }
    ContentList singleGroupUserContent(const IContentGroup*) const override { return {}; }
    ContentList singleGroupUserContent(const ContentList&, const IContentGroup*) const override { return {}; }
    bool isContentTypeSuppressed(const std::string&) const override { return false; }
    IContentGroupSource* groupSource() const override { return nullptr; }
    void addGroups(const ContentGroupList&) override {}
    void removeGroup(const IContentGroup*) override {}
    void setGroupName(const IContentGroup*, const QString&) override {}
    IContentGroupSource* systemGroupsSource() const override { return nullptr; }
    void setContentUsed(const ContentList&, bool) override {}
    void removeFromRecentlyUsed(std::shared_ptr<const FileSystem::IPath>) override {}
    EventHistory* eventHistory() const override { return &m_history; }

    std::vector<Call> calls;
    std::set<QString> failOn;
    // Runs at the start of each import, for tests that change the world meanwhile.
    std::function<void()> onCall;

private:
    // Mutable because eventHistory() is const yet hands out a pointer that can be written through.
    // The history lives as long as the manager.
    mutable EventHistory m_history{false};
};

// A step whose start() ends as the test says, emitting one progress tuple on the way.
class FakeStep : public AbstractUserContentMigrator
{
public:
    enum class Outcome { Finish, Abort, Throw, NotNecessary };

    FakeStep(int id, State initial) : AbstractUserContentMigrator(nullptr, nullptr, false), m_id(id) { setState(initial); }

    int migratorID() const override { return m_id; }
    void start() override
    {
        // Counted first, so a start that ends in an exception is counted too.
        ++starts;
        setState(Running);
        // Emitted whatever the outcome, even for NotNecessary and Throw, and before outcome is
        // read.
        progressSignal()->emit(QStringLiteral("Copy content"), 2, 2, 1, 1, 1, 1);
        switch (outcome) {
        case Outcome::Finish:
            setState(Finished);
            break;
        case Outcome::Abort:
            setState(Aborted);
            break;
        case Outcome::NotNecessary:
            setState(NotNecessary);
            break;
        case Outcome::Throw:
            // No setState() follows, so the exception leaves the step in Running, and the caller
            // has to deal with that state.
            throw BaseException("escaped");
        }
    }
    std::optional<std::uint64_t> availableSpaceInBytes() const override { return available; }
    std::optional<std::uint64_t> requiredSpaceInBytes() const override { return required; }
    // Independent of the required field, which only requiredSpaceInBytes() reports.
    std::uint64_t calcRequiredSpaceInBytes() const override { return 0; }
    std::shared_ptr<FileSystem::IPath> targetDir() const override { return nullptr; }
    using AbstractUserContentMigrator::setState;

    Outcome outcome = Outcome::Finish;
    // Empty unless a test sets it, as is required. The step compares neither; it only reports
    // them.
    std::optional<std::uint64_t> available;
    std::optional<std::uint64_t> required;
    int starts = 0;

private:
    int m_id;
};

} // namespace JXV::content::al::test
