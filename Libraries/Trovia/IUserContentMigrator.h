// IUserContentMigrator, a migration of the user's own contents between storage generations.
#pragma once
// A migration of the user's own pictures and sounds between storage generations: its state, its
// events, its progress and the disk space it needs.

#include <Core/EventHistory.h>
#include <Core/IRegisteredObject.h>
#include <Core/Signals/Signal.h>

#include <QString>

#include <nod/nod.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace JXV::content::al {

class IUserContentMigrator : public virtual IRegisteredObject
{
public:
    enum State : int
    {
        Undefined = 0,
        NotNecessary = 1,
        Necessary = 2,
        Running = 3,
        // Ended successfully, or was already done before.
        Finished = 4,
        // Ended unsuccessfully; may be started again.
        Failed = 5,
        Aborted = Failed,
    };

    // Title of the task, then step, step count, contents done, contents total, groups done and
    // groups total.
    using ProgressSignal = Signals::Signal<QString, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t,
                                           std::uint64_t, std::uint64_t>;

    // The help pages the user interface links to.
    static inline const std::string s_mainFaqUrl = "https://example.invalid/faq/user-content";
    static inline const std::string s_incompleteMigrationFaqUrl =
        "https://example.invalid/faq/user-content/incomplete-adjustment";
    static inline const std::string s_lostContentNamesFaqUrl =
        "https://example.invalid/faq/user-content/lost-names";
    static inline const std::string s_recoverLostContentFaqUrl =
        "https://example.invalid/faq/user-content/restore-pictures-and-sounds";

    ~IUserContentMigrator() override = default;

    // 2021 and 2023 for the steps, 0 for the driver.
    virtual int migratorID() const = 0;
    virtual State state() const = 0;
    virtual nod::connection connectStateChanged(std::function<void(State)> slot) const = 0;
    // Owned by the migrator.
    virtual ProgressSignal* progressSignal() = 0;
    virtual EventHistory* eventHistory() const = 0;
    virtual std::optional<std::uint64_t> availableSpaceInBytes() const = 0;
    virtual std::optional<std::uint64_t> demandedSpaceInBytes() const = 0;
    virtual std::optional<std::uint64_t> requiredSpaceInBytes() const = 0;
    virtual void start() = 0;
    // Why the last start did not finish (its first error, in words: a file that could not be written
    // and the cause); empty when it finished or did not run. The caller reports it.
    virtual QString failure() const { return {}; }
};

} // namespace JXV::content::al
