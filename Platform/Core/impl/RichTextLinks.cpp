#include <Core/RichTextLinks.h>

#include <QGuiApplication>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace JXV {

namespace {

bool isSpace(QChar c) { return c.isSpace(); }

// A tag of this name begins at position (just after "<" and any "/" and spaces).
bool isAnchorName(const QString& text, int position)
{
    if (position >= text.size() || text.at(position).toLower() != QLatin1Char('a'))
        return false;
    const int next = position + 1;
    return next == text.size() || isSpace(text.at(next)) || text.at(next) == QLatin1Char('>') ||
           text.at(next) == QLatin1Char('/');
}

int skipSpaces(const QString& text, int position)
{
    while (position < text.size() && isSpace(text.at(position)))
        ++position;
    return position;
}

// Reads the attributes from position to the tag's ">" (or the end of the text), collecting every
// address; returns the position after the tag.
int readAttributes(const QString& text, int position, QStringList& addresses)
{
    const int size = text.size();
    while (true) {
        position = skipSpaces(text, position);
        if (position >= size)
            return size;
        const QChar c = text.at(position);
        if (c == QLatin1Char('>'))
            return position + 1;
        const int nameStart = position;
        while (position < size && !isSpace(text.at(position)) && text.at(position) != QLatin1Char('=') &&
               text.at(position) != QLatin1Char('>') && text.at(position) != QLatin1Char('/'))
            ++position;
        if (position == nameStart) {
            ++position; // a stray "/" or "="
            continue;
        }
        const QString name = text.mid(nameStart, position - nameStart);
        position = skipSpaces(text, position);
        if (position >= size || text.at(position) != QLatin1Char('='))
            continue;
        position = skipSpaces(text, position + 1);
        QString value;
        if (position < size && (text.at(position) == QLatin1Char('"') || text.at(position) == QLatin1Char('\''))) {
            const QChar quote = text.at(position);
            const int end = text.indexOf(quote, position + 1);
            const int stop = end < 0 ? size : end;
            value = text.mid(position + 1, stop - position - 1);
            position = end < 0 ? size : end + 1;
        } else {
            const int valueStart = position;
            while (position < size && !isSpace(text.at(position)) && text.at(position) != QLatin1Char('>'))
                ++position;
            value = text.mid(valueStart, position - valueStart);
        }
        if (name.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0)
            addresses << value;
    }
}

// Only the address as written counts: an entity or a space in front of the scheme is no web link.
bool isWebAddress(const QString& address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString attributeText(QString value)
{
    return value.replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

// Every anchor tag the scan finds is rewritten to a plain anchor of its web address, or dropped.
QString anchorsByTagScan(const QString& richText)
{
    QString result;
    result.reserve(richText.size());
    bool droppedAnchorOpen = false;
    int position = 0;
    while (position < richText.size()) {
        const int open = richText.indexOf(QLatin1Char('<'), position);
        if (open < 0) {
            result += richText.midRef(position);
            break;
        }
        result += richText.midRef(position, open - position);
        int name = skipSpaces(richText, open + 1);
        const bool closing = name < richText.size() && richText.at(name) == QLatin1Char('/');
        if (closing)
            name = skipSpaces(richText, name + 1);
        if (!isAnchorName(richText, name)) {
            result += QLatin1Char('<');
            position = open + 1;
            continue;
        }
        if (closing) {
            const int end = richText.indexOf(QLatin1Char('>'), name);
            position = end < 0 ? richText.size() : end + 1;
            if (!droppedAnchorOpen)
                result += QLatin1String("</a>");
            droppedAnchorOpen = false;
            continue;
        }
        QStringList addresses;
        position = readAttributes(richText, name + 1, addresses);
        droppedAnchorOpen = addresses.size() != 1 || !isWebAddress(addresses.front());
        if (!droppedAnchorOpen)
            result += QStringLiteral("<a href=\"%1\">").arg(attributeText(addresses.front()));
    }
    return result;
}

// Rich text as a label reads it, without loading the pictures or style sheets it names.
class ResourceFreeDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Whether every link Qt's rich text reads in the text leads to a web page.
bool linksOnlyToWeb(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty() && !isWebAddress(format.anchorHref()))
                return false;
        }
    return true;
}

// The text Qt's rich text reads, line by line, with only its web links as anchors: for markup that
// Qt reads otherwise than the tag scan does (entities in tag or attribute names and the like).
QString textWithWebLinks(const QTextDocument& document)
{
    QString result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            result += QLatin1String("<br>");
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            QString text = fragment.fragment().text();
            text.remove(QChar::ObjectReplacementCharacter);
            text = text.toHtmlEscaped().replace(QChar::LineSeparator, QLatin1String("<br>"));
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isAnchor() && isWebAddress(format.anchorHref()))
                result += QStringLiteral("<a href=\"%1\">%2</a>").arg(format.anchorHref().toHtmlEscaped(), text);
            else
                result += text;
        }
    }
    return result;
}

} // namespace

QString withWebLinksOnly(const QString& richText)
{
    // Without a tag there is no anchor.
    if (!richText.contains(QLatin1Char('<')))
        return richText;
    const QString scanned = anchorsByTagScan(richText);
    // What counts is how the label's rich text reads the result, which needs the GUI's fonts; without
    // a GUI nothing of this process shows it, and no markup is passed on.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString(richText).toHtmlEscaped();
    ResourceFreeDocument document;
    document.setHtml(scanned);
    return linksOnlyToWeb(document) ? scanned : textWithWebLinks(document);
}

} // namespace JXV
