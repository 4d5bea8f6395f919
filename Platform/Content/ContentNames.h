// Whether a name from a document or description may become a file name of a content folder.
#pragma once

#include <QRegularExpression>
#include <QString>

namespace JXV::content {

// Names from documents and descriptions become file names of a content folder only when they are
// one plain name: letters, digits, "_" and "-", with an optional suffix of letters and digits. Such
// a name can never leave the folder.
inline bool isPlainContentName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_-]+(\\.[A-Za-z0-9]+)?\\z"));
    return plain.match(name).hasMatch();
}

// A checksum, the part of a plain name before its suffix.
inline bool isPlainChecksum(const QString& checksum)
{
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_-]+\\z"));
    return plain.match(checksum).hasMatch();
}

// A suffix without its full stop; may be empty.
inline bool isPlainSuffix(const QString& suffix)
{
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9]*\\z"));
    return plain.match(suffix).hasMatch();
}

} // namespace JXV::content
