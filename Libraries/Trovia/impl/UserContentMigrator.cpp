/*
 * Runs two migration steps, 2021 and then 2023, behind the interface of a single migrator. Steps
 * are fetched from the object registry on first use and cached, and their events are forwarded
 * into this object's own history. The overall state is derived from the steps: the second one
 * counts only once the first is finished or not necessary. start() follows the same order and
 * judges each step it runs by the state that step reports afterwards, because exceptions from a
 * running step are logged and not passed on.
 */
#include <Trovia/UserContentMigrator.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <limits>
#include <string>

namespace JXV::content::al {

namespace {

// The line is a parameter because __LINE__ written in here would give this function's position,
// not the caller's. __FILE__ is fixed to this source file, so the helper suits only callers within
// it.
void logInfo(int line, const std::string& message)
{
    Logger::info() << throwSitePrefix(__FILE__, std::to_string(line), "start") << message;
}

// An aborted migration counts as runnable, so calling start() again resumes with whichever step is
// still Necessary or Aborted.
bool canRun(IUserContentMigrator::State state)
{
    return state == IUserContentMigrator::Necessary || state == IUserContentMigrator::Aborted;
}

} // namespace

UserContentMigrator::UserContentMigrator(std::shared_ptr<IPrimaryInstanceChecker> checker,
                                         std::shared_ptr<IObjectRegistry> registry)
    : AbstractUserContentMigrator(nullptr, std::move(checker), true), m_registry(registry)
{
    // Already fetches the first step, and the second too if the first has nothing left to do. A
    // null registry therefore makes construction throw.
    updateState();
}

UserContentMigrator::~UserContentMigrator()
{
    // The forwarding slot holds a raw pointer to this object's event history, and a step may
    // outlive this object if others share it. Disconnecting comes first so that no later event
    // reaches a destroyed history.
    m_eventLink2023.disconnect();
    m_step2023.reset();
    m_eventLink2021.disconnect();
    m_step2021.reset();
}

std::shared_ptr<IUserContentMigrator> UserContentMigrator::fetchStep(const char* id,
                                                                     std::shared_ptr<IUserContentMigrator>& step,
                                                                     nod::connection& eventLink) const
{
    // Returning the cached step early also keeps the event link single, so an event is not added
    // to the history twice. It works even after the registry has gone.
    if (step)
        return step;
    const auto registry = m_registry.lock();
    if (!registry)
        JXV_THROW(BaseException, std::string("Object registry gone while fetching '") + id + "'");
    auto fetched = registry->getObject<IUserContentMigrator>(id);
    EventHistory* own = _eventHistory();
    eventLink = fetched->eventHistory()->eventAddedSignal().connect(
        [own](const EventHistory::EventPtr& event) { own->addEvent(event); });
    // The cache is filled last, so if the lookup or the connection throws, it stays empty and the
    // next call tries again.
    step = std::move(fetched);
    return step;
}

QString UserContentMigrator::failure() const
{
    // Looks only at steps fetched so far and does not trigger a fetch. The 2021 step's message
    // wins if both have one, and this object's own failure text is the fallback.
    for (const auto& step : {m_step2021, m_step2023})
        if (step && !step->failure().isEmpty())
            return step->failure();
    return AbstractUserContentMigrator::failure();
}

std::shared_ptr<IUserContentMigrator> UserContentMigrator::migrator2021() const
{
    return fetchStep(STEP_2021_ID, m_step2021, m_eventLink2021);
}

std::shared_ptr<IUserContentMigrator> UserContentMigrator::migrator2023() const
{
    return fetchStep(STEP_2023_ID, m_step2023, m_eventLink2023);
}

void UserContentMigrator::updateState()
{
    // The first unfinished step decides: 2021 Finished with 2023 Necessary gives Necessary, while
    // 2021 Aborted gives Aborted without consulting 2023.
    switch (const State first = migrator2021()->state()) {
    case NotNecessary:
    case Finished:
        setState(migrator2023()->state());
        break;
    case Necessary:
    case Running:
    case Aborted:
        setState(first);
        break;
    default:
        setState(Undefined);
        break;
    }
}

void UserContentMigrator::runStep(IUserContentMigrator& step, int number)
{
    try {
        // The scoped connection ends with the try block, on an exception too, so progress is
        // forwarded only during this run and a repeated run does not report it twice.
        const nod::scoped_connection progress = step.progressSignal()->connect(
            [this](QString title, std::uint64_t stepNo, std::uint64_t stepCount, std::uint64_t contentsDone,
                   std::uint64_t contentsTotal, std::uint64_t groupsDone, std::uint64_t groupsTotal) {
                progressSignal()->emit(std::move(title), stepNo, stepCount, contentsDone, contentsTotal, groupsDone,
                                       groupsTotal);
            });
        setState(Running);
        step.start();
    } catch (...) {
        // The exception stops here, so callers must read the step's state to learn the outcome.
        logInfo(__LINE__, "User Content Migration step " + std::to_string(number) + " aborted");
    }
}

void UserContentMigrator::start()
{
    logInfo(__LINE__, "User Content Migration started");
    if (state() == Undefined || state() == Running)
        JXV_THROW(BaseException, "Unable to start migration");
    if (!canRun(state()))
        return;

    const auto first = migrator2021();
    if (canRun(first->state())) {
        runStep(*first, 1);
        if (first->state() != Finished) {
            setState(Aborted);
            return;
        }
        // Replaces the Running set by runStep(). If step 2 turns out to be NotNecessary, start()
        // returns with this value in place.
        setState(Finished);
    }

    const auto second = migrator2023();
    switch (const State secondState = second->state()) {
    case Undefined:
    case Running:
        JXV_THROW(BaseException, "Unable to start migration step 2");
    case NotNecessary:
        return;
    case Necessary:
    case Aborted:
        runStep(*second, 2);
        // Takes over whatever step 2 reports, so an abort there becomes the overall state.
        setState(second->state());
        return;
    default:
        setState(secondState);
        return;
    }
}

std::optional<std::uint64_t> UserContentMigrator::availableSpaceInBytes() const
{
    // This tests whether a value is present, not its size, so 0 free bytes counts as an answer.
    // The second step is asked only when the first has none.
    if (const auto first = migrator2021()->availableSpaceInBytes())
        return first;
    return migrator2023()->availableSpaceInBytes();
}

std::optional<std::uint64_t> UserContentMigrator::requiredSpaceInBytes() const
{
    const auto first = migrator2021()->requiredSpaceInBytes();
    const auto second = migrator2023()->requiredSpaceInBytes();
    if (!first)
        return second;
    if (!second)
        return first;
    // A sum past the 64-bit range can never be free: it stays at the largest count.
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    // Comparing against the remaining room avoids wrapping. With first = most - 5 and second = 10,
    // most - 10 is smaller than first, so most is returned, where a plain sum would give 4.
    return *first > most - *second ? most : *first + *second;
}

} // namespace JXV::content::al
