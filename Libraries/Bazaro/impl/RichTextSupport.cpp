/*
 * Escapes text for Qt rich text and wraps tooltips that Qt would take for markup, so they appear
 * literally.
 */
#include <Bazaro/RichTextSupport.h>

#include <QTextDocument>

namespace JXV::marketplace::ui {

QString escapedForRichText(const QString& text) { return text.toHtmlEscaped(); }

QString literalToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

} // namespace JXV::marketplace::ui
