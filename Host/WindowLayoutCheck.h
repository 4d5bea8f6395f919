// What a shown window hides from the teacher at its current size, one line per widget.
#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace JXV::Host {

// What a shown window hides from the teacher at its current size, one line per widget, naming the
// widget (its path, class, size and place) and what is wrong: a visible child cut by the window's
// visible area (the part of the window on its screen's available area) or by the parent that holds
// it, a widget with content that is 0 pixels wide or high, a scroll area whose scroll bars cannot
// bring all of its content into view or whose content needs a horizontal scroll bar, a word-wrapping
// label lower than its text at its width, widgets with content that their layout made overlap, a
// label or button narrower or lower than its text (a widget that shortens its text on purpose says
// so by a smaller minimum size hint), a label that shows its text cut though the whole (its tooltip)
// fits, a row of an item view cut by its cell without the whole as its tooltip, and a line edit with
// room for fewer than about 15 average characters (10 where its width is fixed for short values). A
// widget inside a scroll area's content counts as seen. Empty when everything can be seen.
QStringList hiddenWidgets(const QWidget& window);

// Turns the event loop until the animations the shown windows run have ended (those that end at
// all), so that a picture shows the windows as they rest.
void waitForAnimations();

// Sizes a window as it opens: at the size where the primary screen has room for it, else maximized.
void openOnScreen(QWidget& window, const QSize& size);

} // namespace JXV::Host
