// QtTimer, a timer on a QTimer of the thread that makes it (the GUI thread).
#pragma once

#include <Core/CoreExport.h>
#include <Core/ITimer.h>

#include <QTimer>

#include <memory>

namespace JXV {

// A timer on a QTimer of the thread that makes it (the GUI thread).
class JXV_CORE_EXPORT QtTimer : public ITimer
{
public:
    explicit QtTimer(bool singleShot);
    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

    void setCallback(std::function<void()> callback) override;
    void start(int milliseconds) override;
    void stop() override;
    bool isRunning() const override;
    const Signals::Signal<>& timeoutSignal() const override { return *m_timeout; }

private:
    void fire();

    QTimer m_timer;
    std::function<void()> m_callback;
    std::shared_ptr<Signals::Signal<>> m_timeout = std::make_shared<Signals::Signal<>>();
};

} // namespace JXV
