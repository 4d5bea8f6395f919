/*
 * Widens a scroll area's size hints by the vertical scroll bar while that bar is shown. An event
 * filter tracks showing and hiding, and updateGeometry makes the surrounding layout ask for the
 * hints again.
 */
#include <Vistrel/VerticalScrollArea.h>

#include <QEvent>
#include <QScrollBar>
#include <QTimer>

namespace JXV::uibase {

VerticalScrollArea::VerticalScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    verticalScrollBar()->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { m_scrollBarVisible = verticalScrollBar()->isVisibleTo(this); });
}

bool VerticalScrollArea::isScrollBarVisible() const
{
    return m_scrollBarVisible && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

bool VerticalScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        // The flag must change before updateGeometry, because the hints depend on it.
        m_scrollBarVisible = event->type() == QEvent::Show;
        updateGeometry();
        Q_EMIT verticalScrollBarVisibilityChanged(verticalScrollBar()->isVisible());
    }
    // QScrollArea uses this filter itself to follow its content widget's size, so events must be
    // passed on.
    return QScrollArea::eventFilter(watched, event);
}

QSize VerticalScrollArea::widened(QSize size) const
{
    if (isScrollBarVisible())
        size.rwidth() += verticalScrollBar()->geometry().width();
    return size;
}

QSize VerticalScrollArea::sizeHint() const
{
    return widened(QScrollArea::sizeHint());
}

QSize VerticalScrollArea::viewportSizeHint() const
{
    return widened(QScrollArea::viewportSizeHint());
}

} // namespace JXV::uibase
