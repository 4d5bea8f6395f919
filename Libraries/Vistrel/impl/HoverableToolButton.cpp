/*
 * Turns the pointer entering and leaving a tool button into one signal, mouseOverStateChanged,
 * with true on entry and false on exit.
 */
#include <Vistrel/HoverableToolButton.h>

namespace JXV::uibase {

HoverableToolButton::HoverableToolButton(QWidget* parent)
    : QToolButton(parent)
{
}

HoverableToolButton::HoverableToolButton(QIcon icon, QSize iconSize, QString text, QWidget* parent)
    : QToolButton(parent)
{
    setIcon(icon);
    setIconSize(iconSize);
    setAutoRaise(true);
    // With no text the button keeps its default style, which shows the icon alone.
    if (!text.isEmpty()) {
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setText(text);
    }
}

void HoverableToolButton::enterEvent(QEvent*)
{
    Q_EMIT mouseOverStateChanged(true);
}

void HoverableToolButton::leaveEvent(QEvent*)
{
    Q_EMIT mouseOverStateChanged(false);
}

} // namespace JXV::uibase
