#include <Core/XmlNesting.h>

#include <QXmlStreamReader>

namespace JXV {

namespace {

// Counts bytes in any encoding: a count too high only costs a closer look.
int tagOpenings(const QByteArray& xml) { return xml.count('<'); }
int tagOpenings(const QString& xml) { return xml.count(QLatin1Char('<')); }

template <class Text>
QString nestingProblem(const Text& xml, int maxDepth)
{
    // Every element opens with '<': text with fewer of them cannot nest too deep.
    if (tagOpenings(xml) <= maxDepth)
        return {};
    QXmlStreamReader reader(xml);
    // The tree parsers here do not process namespaces either, so an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return QStringLiteral("the XML nests its elements deeper than %1 levels (line %2)")
                    .arg(maxDepth)
                    .arg(reader.lineNumber());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("the XML cannot be read past line %1, column %2 (%3), so its nesting (at most %4 "
                              "levels) cannot be checked")
            .arg(reader.lineNumber())
            .arg(reader.columnNumber())
            .arg(reader.errorString())
            .arg(maxDepth);
    return {};
}

} // namespace

QString xmlNestingProblem(const QByteArray& xml, int maxDepth) { return nestingProblem(xml, maxDepth); }

QString xmlNestingProblem(const QString& xml, int maxDepth) { return nestingProblem(xml, maxDepth); }

} // namespace JXV
