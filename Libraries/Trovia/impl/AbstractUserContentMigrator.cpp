/*
 * Holds what a content migration needs around its actual work: the current state, the event
 * history, the cached space figures and the first failure. A change of state goes through
 * setState(), which stores it, records an event for a start or an end and then tells the connected
 * slots. The space figures are worked out on first demand and kept, and the demanded figure is
 * built from the required one. The disk space service and the instance checker are held weakly, so
 * the methods that use them throw when the service is gone.
 */
#include <Trovia/AbstractUserContentMigrator.h>

#include <Trovia/UserContentMigrationEvents.h>

#include <Trovia/IUserContentManager.h>

#include <Core/BaseException.h>

#include <exception>
#include <limits>

namespace JXV::content::al {

AbstractUserContentMigrator::AbstractUserContentMigrator(std::shared_ptr<FileSystem::IDiskSpace> diskSpace,
                                                         std::shared_ptr<IPrimaryInstanceChecker> checker,
                                                         bool historyFlag)
    : m_progress(std::make_shared<ProgressSignal>()), m_eventHistory(std::make_shared<EventHistory>(historyFlag)),
      m_diskSpace(std::move(diskSpace)), m_checker(std::move(checker))
{
}

nod::connection AbstractUserContentMigrator::connectStateChanged(std::function<void(State)> slot) const
{
    return m_stateChanged.connect(std::move(slot));
}

// Setting the current state again does nothing, so a start or an end is neither recorded nor
// announced twice in a row. The new state is stored and its event added before the slots run, so
// they find both in place.
void AbstractUserContentMigrator::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    switch (state) {
    case Running:
        m_eventHistory->addEvent(std::make_shared<StartedUserContentMigrationEventDesc>(migratorID()));
        break;
    case Finished:
        m_eventHistory->addEvent(std::make_shared<FinishedUserContentMigrationEventDesc>(migratorID(), true));
        break;
    case Failed:
        m_eventHistory->addEvent(std::make_shared<FinishedUserContentMigrationEventDesc>(migratorID(), false));
        break;
    default:
        break;
    }
    // nod copies the slot list under its lock and calls the slots without it.
    m_stateChanged(state);
}

std::optional<std::uint64_t> AbstractUserContentMigrator::availableSpaceInBytes() const
{
    // While figuresFrozen() holds, the stored figure is returned as it is, even if it is empty,
    // and the disk is not asked.
    if (figuresFrozen() || m_availableSpace)
        return m_availableSpace;
    const auto diskSpace = m_diskSpace.lock();
    if (!diskSpace)
        JXV_THROW(BaseException, "The disk space service is not available.");
    m_availableSpace = diskSpace->freeBytes(targetDir());
    return m_availableSpace;
}

std::optional<std::uint64_t> AbstractUserContentMigrator::requiredSpaceInBytes() const
{
    if (figuresFrozen() || m_requiredSpace)
        return m_requiredSpace;
    m_requiredSpace = calcRequiredSpaceInBytes();
    return m_requiredSpace;
}

std::optional<std::uint64_t> AbstractUserContentMigrator::demandedSpaceInBytes() const
{
    const auto required = requiredSpaceInBytes();
    if (!required)
        return m_demandedSpace;
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    // The limit is compared before adding because an unsigned sum would wrap round. A requirement
    // of most - SAFETY_MARGIN_BYTES + 1 would add up to 0; it gives most instead.
    m_demandedSpace = *required > most - SAFETY_MARGIN_BYTES ? most : *required + SAFETY_MARGIN_BYTES;
    return m_demandedSpace;
}

void AbstractUserContentMigrator::checkForAnotherJxvInstance() const
{
    const auto checker = m_checker.lock();
    // Without the checker nobody can tell; migrating beside a second instance could lose files.
    if (!checker)
        JXV_THROW(BaseException, "Unable to start migration. The instance check is not available.");
    if (checker->isPrimaryInstance())
        return;
    m_eventHistory->addEvent(std::make_shared<AnotherJxvInstanceDetectedEventDesc>(migratorID()));
    JXV_THROW(BaseException, "Unable to start migration. Another Jxv instance is running.");
}

// Keeps the first reason and ignores later ones. An empty reason is replaced by a text, since an
// empty m_failure stands for "nothing noted yet".
void AbstractUserContentMigrator::noteFailure(const QString& why)
{
    if (m_failure.isEmpty())
        m_failure = why.isEmpty() ? QStringLiteral("an unknown error") : why;
}

QString AbstractUserContentMigrator::currentErrorText()
{
    try {
        // Rethrows the exception being handled so that the handlers below can sort it by type.
        // Call this method only from inside a catch block: with no exception in flight, a bare
        // throw ends the program.
        throw;
    } catch (const ContentCreationException& error) {
        const auto& failures = error.failures();
        return failures.empty() || !failures.begin()->second ? QString::fromStdString(error.what())
                                                             : QString::fromStdString(failures.begin()->second->what());
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    } catch (...) {
        return QStringLiteral("an unknown error");
    }
}

} // namespace JXV::content::al
