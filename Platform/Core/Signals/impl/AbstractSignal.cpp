/*
 * Logs a slot's failure as a warning that names the signal's owner type when one is set. An
 * exception thrown while the message is built or logged is swallowed, which keeps the noexcept
 * promise.
 */
#include <Core/Signals/AbstractSignal.h>

#include <Core/BaseException.h>
#include <Core/ClassName.h>
#include <Core/Signals/ListenerSteps.h>

#include <string>

namespace JXV::Signals {

void AbstractSignal::reportSlotFailure(const std::exception_ptr& failure) const noexcept
{
    try {
        const std::string owner = m_ownerType ? className(*m_ownerType) : std::string("an unknown owner");
        JXV_WARN("A slot failed while a held-back emission of a signal of " + owner + " went out: " + describeFailure(failure));
    } catch (...) {
        // Nothing is left to report with.
    }
}

} // namespace JXV::Signals
