// ListenerSteps, the steps of one change that tell listeners about it.
#pragma once

#include <Core/BaseException.h>

#include <exception>
#include <string>
#include <utility>

namespace JXV::Signals {

// The text of a failure caught as an exception pointer.
inline std::string describeFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}

// The steps of one change that tell listeners about it. Each step runs even when a listener of an
// earlier one throws, so the structure and every listener agree afterwards; finish() then passes
// the first failure on to the caller. A further failure is logged.
class ListenerSteps
{
public:
    ListenerSteps() = default;
    ListenerSteps(const ListenerSteps&) = delete;
    ListenerSteps& operator=(const ListenerSteps&) = delete;

    template <class Step>
    void run(Step&& step)
    {
        try {
            step();
        } catch (...) {
            if (!m_failure)
                m_failure = std::current_exception();
            else
                JXV_WARN("A further listener failed during the same change: " + describeFailure(std::current_exception()));
        }
    }

    void finish()
    {
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    std::exception_ptr m_failure;
};

} // namespace JXV::Signals
