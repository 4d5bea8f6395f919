#include <Core/Signals/AbstractSignal.h>

#include <Core/BaseException.h>
#include <Core/Signals/ListenerSteps.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace JXV::Signals {

namespace {

std::string readableName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

void AbstractSignal::reportSlotFailure(const std::exception_ptr& failure) const noexcept
{
    try {
        const std::string owner = m_ownerType ? readableName(*m_ownerType) : std::string("an unknown owner");
        JXV_WARN("A slot failed while a held-back emission of a signal of " + owner + " went out: " + describeFailure(failure));
    } catch (...) {
        // Nothing is left to report with.
    }
}

} // namespace JXV::Signals
