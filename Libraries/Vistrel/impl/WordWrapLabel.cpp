/*
 * Shows read-only wrapped text at the height its document needs, with no scroll bars or text
 * interaction. Changes of text, width or top margin end by fixing the widget height from
 * fixedHeight, so the layout width has to be settled before the height is read.
 */
#include <Vistrel/WordWrapLabel.h>

#include <QResizeEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace JXV::uibase {

WordWrapLabel::WordWrapLabel(QWidget* parent)
    : QTextBrowser(parent)
{
    init();
}

WordWrapLabel::WordWrapLabel(const QString& text, QWidget* parent)
    : QTextBrowser(parent)
{
    init();
    setText(text);
}

void WordWrapLabel::init()
{
    setMinimumHeight(0);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    initStyleSheet(QString());
    setContentsMargins(0, 0, 0, 0);
    viewport()->unsetCursor();
}

void WordWrapLabel::initStyleSheet(const QString& extra)
{
    // Replaces the whole style sheet, so the base rules are repeated with each extra one.
    setStyleSheet(
        QStringLiteral("QTextBrowser{ background-color: transparent; border: 0px; %1 }").arg(extra, 0, QLatin1Char(' ')));
}

void WordWrapLabel::setText(const QString& text)
{
    QTextEdit::setText(text);
    // The alignment as QTextEdit::setAlignment sets it, without its scroll to the cursor: that lays
    // the new text out once more, at a width the height below does not use.
    QTextBlockFormat format;
    format.setAlignment(m_alignment);
    QTextCursor cursor = textCursor();
    cursor.mergeBlockFormat(format);
    setTextCursor(cursor);
    // Without a fixed width the document picks its own width; once setFixedWidth has run, the
    // width set there must survive a new text.
    if (!m_fixedWidthSet)
        document()->adjustSize();
    setFixedHeight(fixedHeight());
}

void WordWrapLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    QTextEdit::setAlignment(alignment);
}

void WordWrapLabel::setTopMargin(int margin)
{
    m_topMargin = margin;
    initStyleSheet(QStringLiteral("margin-top:%1px;").arg(margin));
    setFixedHeight(fixedHeight());
}

void WordWrapLabel::setFixedWidth(int width)
{
    QWidget::setFixedWidth(width);
    document()->setTextWidth(width);
    setFixedHeight(fixedHeight());
    m_fixedWidthSet = true;
}

void WordWrapLabel::updateHeight()
{
    setFixedHeight(fixedHeight());
}

int WordWrapLabel::fixedHeight() const
{
    // A document 33.6 high with a top margin of 4 gives 34 + 4 = 38; the margin comes from the
    // style sheet, so the document size does not include it.
    return qRound(document()->size().height()) + m_topMargin;
}

void WordWrapLabel::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    setFixedHeight(fixedHeight());
}

void WordWrapLabel::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    document()->setTextWidth(event->size().width());
    setFixedHeight(fixedHeight());
}

QSize WordWrapLabel::minimumSizeHint() const
{
    QSize hint = QAbstractScrollArea::minimumSizeHint();
    const qreal documentWidth = document()->size().width();
    // Raises the hint but does not lower it; a larger document width of 120.7 gives 120.
    if (documentWidth > hint.width())
        hint.setWidth(static_cast<int>(documentWidth));
    return hint;
}

} // namespace JXV::uibase
