// Outside text (names, titles, reasons) made safe to join rich text.
#pragma once

#include <QString>

namespace JXV::marketplace::ui {

// Outside text (names, titles, reasons) made safe to join rich text.
QString escapedForRichText(const QString& text);
// A tooltip that shows the text as written: text that Qt would take for markup is escaped and marked
// as rich text, anything else stays as it is.
QString literalToolTip(const QString& text);

} // namespace JXV::marketplace::ui
