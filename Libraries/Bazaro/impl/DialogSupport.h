#pragma once

#include <QPalette>
#include <QWidget>

namespace JXV::marketplace::ui {

// The white title bar of the marketplace dialogs: Base and Window white in every colour group.
inline void applyWhiteBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Window, Qt::white);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace JXV::marketplace::ui
