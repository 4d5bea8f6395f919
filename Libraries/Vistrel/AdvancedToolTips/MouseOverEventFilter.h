// MouseOverEventFilter, which turns a watched widget's mouse events into signals.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <Core/Signals/Signal.h>

#include <QObject>

#include <functional>

namespace JXV {

// Turns a watched widget's mouse events into signals: clicked on release, entered, left. Every
// event is passed on.
class JXV_VISTREL_EXPORT MouseOverEventFilter : public QObject
{
    Q_OBJECT

public:
    explicit MouseOverEventFilter(QObject* parent = nullptr);
    ~MouseOverEventFilter() override;

    nod::connection connectClicked(std::function<void()> slot) const;
    nod::connection connectEntered(std::function<void()> slot) const;
    nod::connection connectLeft(std::function<void()> slot) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Signals::Signal<> m_clicked;
    Signals::Signal<> m_entered;
    Signals::Signal<> m_left;
};

} // namespace JXV
