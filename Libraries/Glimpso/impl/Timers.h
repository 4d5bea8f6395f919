#pragma once

#include <Core/ITimer.h>
#include <Core/ITimerFactory.h>

#include <functional>
#include <memory>

namespace JXV::glimpso {

// A started single-shot timer of the GUI thread: from the factory while it lives, otherwise a Qt timer
// of the calling thread, so a preview never waits on a timer that cannot fire.
std::shared_ptr<ITimer> startSingleShotTimer(const std::weak_ptr<ITimerFactory>& factory,
                                             std::function<void()> callback, int milliseconds);

} // namespace JXV::glimpso
