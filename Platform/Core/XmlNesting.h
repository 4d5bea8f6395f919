#pragma once

#include <QByteArray>
#include <QString>

namespace JXV {

// How deep XML from outside may nest before a document tree is built of it: the tree parser
// recurses once per level and runs out of stack some ten thousand levels down, while the files
// and replies read here nest a handful of levels.
inline constexpr int MAX_XML_NESTING = 256;

// Empty when the XML nests its elements at most maxDepth deep; otherwise why it must not be
// parsed into a tree, naming the limit. Text the checking reader cannot follow to its end is
// refused too, unless it holds too few tags to nest that deep (the tree parser then says what is
// wrong with it).
QString xmlNestingProblem(const QByteArray& xml, int maxDepth = MAX_XML_NESTING);
QString xmlNestingProblem(const QString& xml, int maxDepth = MAX_XML_NESTING);

} // namespace JXV
