#include <Core/RichTextLinks.h>

#include <QStringList>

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

} // namespace

QString withWebLinksOnly(const QString& richText)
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

} // namespace JXV
