// How deep XML from outside may nest before a tree parser is given it, and the check that says why not.
#pragma once

#include <Core/CoreExport.h>

#include <QByteArray>
#include <QString>

namespace JXV {

// How deep XML from outside may nest before a document tree is built of it: the tree parser
// recurses once per level and runs out of stack some ten thousand levels down, while the files
// and replies read here nest a handful of levels.
inline constexpr int MAX_XML_NESTING = 256;

// Whether XML from outside (files, packages, server replies) may be given to a tree parser, and
// if not, why.
struct XmlCheck
{
    enum Kind {
        Readable,
        // The bytes declare an encoding no decoder here knows.
        UnknownEncoding,
        // A document type declaration: its entities could expand without bound or name other files,
        // and no file or reply read here needs one.
        DocumentType,
        // Nested deeper than the limit, or not readable far enough to tell.
        TooDeep,
        Unfollowable,
    };

    Kind kind = Readable;
    // What is wrong and where, for a message; empty when readable.
    QString problem;
    qint64 line = 0;
    qint64 column = 0;

    bool isReadable() const { return kind == Readable; }
    bool concernsNesting() const { return kind == TooDeep || kind == Unfollowable; }
};

// Checks decoded XML text before a tree parser reads it: no document type declaration, and
// nesting at most maxDepth deep. Text the checking reader cannot follow to its end is refused
// too, unless it holds too few tags to nest that deep (the tree parser then says what is wrong).
JXV_CORE_EXPORT XmlCheck checkOutsideXml(const QString& text, int maxDepth = MAX_XML_NESTING);

// Decodes XML bytes as a parser would (a byte-order mark, else UTF-16 told by its first '<', else
// the encoding the XML declaration names, else UTF-8) into text, and checks that text. Give the
// tree parser the text, never the bytes: it then reads exactly what was checked.
JXV_CORE_EXPORT XmlCheck decodeOutsideXml(const QByteArray& bytes, QString& text, int maxDepth = MAX_XML_NESTING);

// Empty when the XML nests its elements at most maxDepth deep; otherwise why it must not be
// parsed into a tree, naming the limit. Bytes are decoded first, as decodeOutsideXml does.
JXV_CORE_EXPORT QString xmlNestingProblem(const QByteArray& xml, int maxDepth = MAX_XML_NESTING);
JXV_CORE_EXPORT QString xmlNestingProblem(const QString& xml, int maxDepth = MAX_XML_NESTING);

} // namespace JXV
