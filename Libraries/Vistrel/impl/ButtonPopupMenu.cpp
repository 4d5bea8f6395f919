/*
 * Popup menu that moves itself, whenever it is shown, to a position derived from its button plus
 * an offset, if a button is set.
 */
#include <Vistrel/ButtonPopupMenu.h>

#include <QAbstractButton>

namespace JXV::uibase {

ButtonPopupMenu::ButtonPopupMenu(QWidget* parent)
    : QMenu(parent)
{
}

void ButtonPopupMenu::setButtonForPopupPosition(QAbstractButton* button, QPoint offset)
{
    m_button = button;
    m_offset = offset;
}

void ButtonPopupMenu::showEvent(QShowEvent*)
{
    if (m_button != nullptr)
        move(m_button->mapToGlobal(m_button->pos()) + m_offset);
}

} // namespace JXV::uibase
