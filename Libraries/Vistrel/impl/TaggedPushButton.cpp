/*
 * Draws a push button with a second icon over its normal face, and can replace its tooltip with
 * one built around the original. Enter and leave events only flip the hover flag and request a
 * repaint; painting then turns that flag into the overlay's icon mode.
 */
#include <Vistrel/TaggedPushButton.h>

#include <QPainter>
#include <QVariant>

namespace JXV::uibase {

TaggedPushButton::TaggedPushButton(QWidget* parent)
    : QPushButton(parent)
{
}

TaggedPushButton::TaggedPushButton(QIcon icon, QString text, QWidget* parent)
    : QPushButton(icon, text, parent)
    , m_baseToolTipSaved(true)
{
}

void TaggedPushButton::setOverlayIcon(const QIcon& icon, int width, int height)
{
    m_overlayIcon = icon;
    m_overlayWidth = width;
    m_overlayHeight = height;
}

void TaggedPushButton::setCustomToolTip(QString toolTip)
{
    // The base tooltip is captured only while the flag is unset, so a second custom text wraps the
    // base and not the first custom one: base "Save" with "%1 (busy)" shows "Save (busy)".
    if (!m_baseToolTipSaved) {
        m_baseToolTipSaved = true;
        m_savedToolTip = this->toolTip();
    }
    setToolTip(toolTip.arg(m_savedToolTip, 0, QLatin1Char(' ')));
}

void TaggedPushButton::clearCustomToolTip()
{
    if (m_baseToolTipSaved)
        setToolTip(m_savedToolTip);
}

void TaggedPushButton::enterEvent(QEvent*)
{
    m_hovered = true;
    update();
}

void TaggedPushButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void TaggedPushButton::paintEvent(QPaintEvent* event)
{
    // The base button paints first, or its face would cover the overlay.
    QPushButton::paintEvent(event);
    if (m_overlayIcon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int top = property("dv-style").toString() == QLatin1String("button-top") ? 0 : 1;
    m_overlayIcon.paint(&painter, QRect(3, top, m_overlayWidth, m_overlayHeight), Qt::AlignCenter,
                        m_hovered ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
}

} // namespace JXV::uibase
