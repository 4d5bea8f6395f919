/*
 * Turns the mouse release, enter and leave events of a watched object into three signals. It has
 * to be installed on that object with installEventFilter before anything is emitted.
 */
#include <Vistrel/AdvancedToolTips/MouseOverEventFilter.h>

#include <QEvent>

namespace JXV {

MouseOverEventFilter::MouseOverEventFilter(QObject* parent) : QObject(parent) {}
MouseOverEventFilter::~MouseOverEventFilter() = default;

nod::connection MouseOverEventFilter::connectClicked(std::function<void()> slot) const
{
    return m_clicked.connect(std::move(slot));
}
nod::connection MouseOverEventFilter::connectEntered(std::function<void()> slot) const
{
    return m_entered.connect(std::move(slot));
}
nod::connection MouseOverEventFilter::connectLeft(std::function<void()> slot) const
{
    return m_left.connect(std::move(slot));
}

bool MouseOverEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // A click counts on release, whichever button it was.
    case QEvent::MouseButtonRelease:
        m_clicked.emit();
        break;
    case QEvent::Enter:
        m_entered.emit();
        break;
    case QEvent::Leave:
        m_left.emit();
        break;
    default:
        break;
    }
    // The base class returns false, so the event still reaches the watched object after the slots
    // have run.
    return QObject::eventFilter(watched, event);
}

} // namespace JXV
