// AbstractUserContentMigrator, what the user-content migration driver and its steps share.
#pragma once
// What the migration driver and its steps share: the state with its events and signal, the event
// history, the progress signal, the disk-space figures and the check for a second instance.

#include <Trovia/IUserContentMigrator.h>
#include <Trovia/TroviaExport.h>

#include <Core/FileSystem/IDiskSpace.h>
#include <Core/FileSystem/IPath.h>
#include <Core/IPrimaryInstanceChecker.h>

#include <memory>

namespace JXV::content::al {

class JXV_TROVIA_EXPORT AbstractUserContentMigrator : public virtual IUserContentMigrator, public AbstractRegisteredObject
{
public:
    // The demanded space is the required space and this margin.
    static constexpr std::uint64_t SAFETY_MARGIN_BYTES = 2147483648ULL;

    // historyFlag goes to the event history (true: it keeps only the newest events).
    AbstractUserContentMigrator(std::shared_ptr<FileSystem::IDiskSpace> diskSpace,
                                std::shared_ptr<IPrimaryInstanceChecker> checker, bool historyFlag);
    ~AbstractUserContentMigrator() override = default;

    State state() const override { return m_state; }
    nod::connection connectStateChanged(std::function<void(State)> slot) const override;
    ProgressSignal* progressSignal() override { return m_progress.get(); }
    EventHistory* eventHistory() const override { return m_eventHistory.get(); }
    // Asked once at targetDir() and kept; not asked while nothing is or was to be migrated.
    std::optional<std::uint64_t> availableSpaceInBytes() const override;
    // The required space and the margin (saturating), kept; the last kept figure while the required
    // space is unknown.
    std::optional<std::uint64_t> demandedSpaceInBytes() const override;
    std::optional<std::uint64_t> requiredSpaceInBytes() const override;

    // A change records its event (Running, Finished, Failed) and is then signalled; setting the
    // current state does nothing.
    virtual void setState(State state);
    virtual std::uint64_t calcRequiredSpaceInBytes() const = 0;
    virtual std::shared_ptr<FileSystem::IPath> targetDir() const = 0;

    // Records AnotherJxvInstanceDetectedEventDesc and throws when another instance runs.
    void checkForAnotherJxvInstance() const;
    EventHistory* _eventHistory() const { return m_eventHistory.get(); }

    QString failure() const override { return m_failure; }
    // Keeps the first failure of a run; clearFailure starts a run without one.
    void noteFailure(const QString& why);
    void clearFailure() { m_failure.clear(); }
    // The words of the error in flight (an exception being handled): a content creation's first failure,
    // else its message.
    static QString currentErrorText();

private:
    bool figuresFrozen() const { return m_state == NotNecessary || m_state == Finished; }

    std::shared_ptr<ProgressSignal> m_progress;
    State m_state = Undefined;
    mutable nod::signal_type<nod::multithread_policy, void(State)> m_stateChanged;
    std::shared_ptr<EventHistory> m_eventHistory;
    std::weak_ptr<FileSystem::IDiskSpace> m_diskSpace;
    mutable std::optional<std::uint64_t> m_availableSpace;
    mutable std::optional<std::uint64_t> m_demandedSpace;
    mutable std::optional<std::uint64_t> m_requiredSpace;
    std::weak_ptr<IPrimaryInstanceChecker> m_checker;
    QString m_failure;
};

} // namespace JXV::content::al
