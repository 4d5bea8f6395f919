#include <Core/XmlNesting.h>

#include <QRegularExpression>
#include <QTextCodec>
#include <QXmlStreamReader>

namespace JXV {

namespace {

XmlCheck refusal(XmlCheck::Kind kind, QString problem, const QXmlStreamReader* reader = nullptr)
{
    XmlCheck check;
    check.kind = kind;
    check.problem = std::move(problem);
    if (reader) {
        check.line = reader->lineNumber();
        check.column = reader->columnNumber();
    }
    return check;
}

// Text a tree parser could take for a document type declaration, however it is spelled.
bool mentionsDeclaration(const QString& text)
{
    return text.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive);
}

// One pass of a streaming reader, which keeps no tree and so no stack per level. A document type
// is looked for before the first element only: a tree parser reads none anywhere else.
XmlCheck scan(const QString& xml, int maxDepth, bool refuseDocumentType)
{
    // Every element opens with '<': text with fewer of them cannot nest too deep.
    const bool mayNestTooDeep = xml.count(QLatin1Char('<')) > maxDepth;
    if (!mayNestTooDeep && !refuseDocumentType)
        return {};
    QXmlStreamReader reader(xml);
    // The tree parsers here do not process namespaces either, so an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);
    bool beforeFirstElement = true;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (refuseDocumentType)
                return refusal(XmlCheck::DocumentType,
                               QStringLiteral("the XML declares a document type (line %1), which is not read")
                                   .arg(reader.lineNumber()),
                               &reader);
            break;
        case QXmlStreamReader::StartElement:
            if (!mayNestTooDeep)
                return {};
            beforeFirstElement = false;
            if (++depth > maxDepth)
                return refusal(XmlCheck::TooDeep,
                               QStringLiteral("the XML nests its elements deeper than %1 levels (line %2)")
                                   .arg(maxDepth)
                                   .arg(reader.lineNumber()),
                               &reader);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (!reader.hasError())
        return {};
    // Where this reader gives up before the first element, a more lenient tree parser must not be
    // the one to find a document type.
    if (refuseDocumentType && beforeFirstElement && mentionsDeclaration(xml))
        return refusal(XmlCheck::DocumentType,
                       QStringLiteral("the XML cannot be read past line %1, column %2 (%3) and may declare a "
                                      "document type, which is not read")
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber())
                           .arg(reader.errorString()),
                       &reader);
    if (mayNestTooDeep && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return refusal(XmlCheck::Unfollowable,
                       QStringLiteral("the XML cannot be read past line %1, column %2 (%3), so its nesting (at most "
                                      "%4 levels) cannot be checked")
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber())
                           .arg(reader.errorString())
                           .arg(maxDepth),
                       &reader);
    return {};
}

// The encoding named by the XML declaration that opens ASCII-compatible bytes; empty when none is.
QByteArray declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    // A declaration is short; one that does not end soon names nothing.
    const int end = bytes.left(1024).indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(bytes.left(end)));
    return match.hasMatch() ? match.captured(2).toLatin1() : QByteArray();
}

QTextCodec* codecOf(const QByteArray& bytes, QByteArray& declared)
{
    // A byte-order mark decides first (UTF-8, UTF-16 and UTF-32 in either order).
    if (QTextCodec* marked = QTextCodec::codecForUtfText(bytes, nullptr))
        return marked;
    // Without one, UTF-16 shows in its first '<'.
    if (bytes.size() >= 2 && bytes.at(0) == '<' && bytes.at(1) == '\0')
        return QTextCodec::codecForName("UTF-16LE");
    if (bytes.size() >= 2 && bytes.at(0) == '\0' && bytes.at(1) == '<')
        return QTextCodec::codecForName("UTF-16BE");
    declared = declaredEncoding(bytes);
    if (declared.isEmpty())
        return QTextCodec::codecForName("UTF-8");
    return QTextCodec::codecForName(declared);
}

QString decoded(const QByteArray& bytes, XmlCheck& check)
{
    QByteArray declared;
    QTextCodec* codec = codecOf(bytes, declared);
    if (!codec) {
        check = refusal(XmlCheck::UnknownEncoding,
                        QStringLiteral("the XML declares the encoding '%1', which cannot be read")
                            .arg(QString::fromLatin1(declared.left(64))));
        check.line = 1;
        return {};
    }
    QString text = codec->toUnicode(bytes);
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

} // namespace

XmlCheck checkOutsideXml(const QString& text, int maxDepth) { return scan(text, maxDepth, true); }

XmlCheck decodeOutsideXml(const QByteArray& bytes, QString& text, int maxDepth)
{
    XmlCheck check;
    text = decoded(bytes, check);
    return check.isReadable() ? checkOutsideXml(text, maxDepth) : check;
}

QString xmlNestingProblem(const QByteArray& xml, int maxDepth)
{
    XmlCheck check;
    const QString text = decoded(xml, check);
    return check.isReadable() ? xmlNestingProblem(text, maxDepth) : check.problem;
}

QString xmlNestingProblem(const QString& xml, int maxDepth) { return scan(xml, maxDepth, false).problem; }

} // namespace JXV
