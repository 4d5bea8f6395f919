#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace JXV::Host {

// What a shown window hides from the teacher at its current size, one line per widget: a visible
// child cut by the window's visible area (the part of the window on its screen's available area) or
// by the parent that holds it, a widget with content that is 0 pixels wide or high, and a scroll
// area whose scroll bars cannot bring all of its content into view, a word-wrapping label lower
// than its text at its width, and widgets with content that their layout made overlap. A widget
// inside a scroll area's content counts as seen. Empty when everything can be seen.
QStringList hiddenWidgets(const QWidget& window);

// Sizes a window as it opens: at the size where the primary screen has room for it, else maximized.
void openOnScreen(QWidget& window, const QSize& size);

} // namespace JXV::Host
