// TimerFactory, which makes QTimer-based timers of the calling thread.
#pragma once

#include <Core/CoreExport.h>
#include <Core/ITimerFactory.h>

namespace JXV {

// Makes QTimer-based timers of the calling thread.
class JXV_CORE_EXPORT TimerFactory : public ITimerFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<ITimer> createTimer(bool singleShot) override;
    std::shared_ptr<ITimer> createTimer(std::function<void()> callback, int milliseconds, bool startNow) override;
};

} // namespace JXV
