#pragma once

#include <Vistrel/Utils.h>

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

// The white top bar of a marketplace dialog: a 32-pixel icon beside a bold one-line title (object
// name titleName) above a wrapping subtitle. A negative spacing keeps the layout's own.
struct DialogTopBar
{
    QWidget* bar = nullptr;
    QLabel* icon = nullptr;
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
};

inline DialogTopBar dialogTopBar(QDialog* dialog, const char* titleName, int horizontalSpacing = -1)
{
    DialogTopBar top;
    top.bar = new QWidget(dialog);
    top.bar->setObjectName(QStringLiteral("topBar"));
    applyWhiteBackground(top.bar);
    top.bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* grid = new QGridLayout(top.bar);
    if (horizontalSpacing >= 0)
        grid->setHorizontalSpacing(horizontalSpacing);
    top.icon = new QLabel(top.bar);
    top.icon->setObjectName(QStringLiteral("titleBarIcon"));
    top.icon->setFixedSize(32, 32);
    top.icon->setScaledContents(false);
    grid->addWidget(top.icon, 0, 0, 2, 1);
    top.title = new QLabel(top.bar);
    top.title->setObjectName(QString::fromLatin1(titleName));
    uibase::utils::applyBoldFont(top.title);
    top.title->setWordWrap(false);
    grid->addWidget(top.title, 0, 1);
    top.subtitle = new QLabel(top.bar);
    top.subtitle->setObjectName(QStringLiteral("labelSurveySubTitle"));
    top.subtitle->setWordWrap(true);
    grid->addWidget(top.subtitle, 1, 1);
    return top;
}

// Size changes of nested widgets reach the window's minimum size through posted layout requests.
inline void settleLayout(QWidget* window)
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window->layout() != nullptr)
        window->layout()->activate();
}

// Keeps a window's first size inside its screen's available area, no smaller than the window's
// minimum size: a dialog laid out for a wide screen must not reach past the edge of a small one.
inline void fitIntoScreen(QWidget* window)
{
    const QScreen* screen = uibase::utils::screen(window);
    if (screen == nullptr)
        return;
    settleLayout(window);
    const QRect area = screen->availableGeometry();
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    const QSize room = area.size() - frameExtra;
    const QSize minimum = window->minimumSize();
    const int width = std::max(std::min(window->width(), room.width()), minimum.width());
    // Wrapped labels need more height the narrower they are; a window's minimum size leaves that out.
    const QLayout* layout = window->layout();
    const int lowest = layout != nullptr && layout->hasHeightForWidth()
                           ? std::max(minimum.height(), layout->minimumHeightForWidth(width))
                           : minimum.height();
    const QSize size(width, std::max(std::min(window->height(), room.height()), lowest));
    if (size != window->size())
        window->resize(size);
    uibase::utils::adjustGeometryBasedOnFrame(window, uibase::utils::keptInside(window->frameGeometry(), area));
}

} // namespace JXV::marketplace::ui
