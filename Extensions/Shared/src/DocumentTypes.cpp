/*
 * Maps document types and error codes to their raw forms and back, and picks a type from a file's
 * extension. documentTypeFromRawValue compares with what rawValue returns, so the two directions
 * agree.
 */
#include <Shared/DocumentTypes.h>

namespace JxvShared {

const QString DocumentError::DOMAIN_NAME = QStringLiteral("JxvShared.DocumentErrorCode");

QString rawValue(DocumentType type)
{
    switch (type) {
    case DocumentType::jxvdoc:
        return QStringLiteral("jxvdoc");
    case DocumentType::mvd:
        return QStringLiteral("mvd");
    case DocumentType::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

std::optional<DocumentType> documentTypeFromRawValue(const QString& raw)
{
    // A type added to the enum must be listed here too, or its raw value is not turned back.
    for (DocumentType type : {DocumentType::jxvdoc, DocumentType::mvd, DocumentType::unknown}) {
        if (raw == rawValue(type))
            return type;
    }
    return std::nullopt;
}

DocumentType documentTypeFrom(const QUrl& url)
{
    const QString name = url.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The last dot decides: b.tar.mvd gives mvd, while "b.jxvdoc." gives an empty extension and so
    // unknown.
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (extension == QLatin1String("jxvdoc"))
        return DocumentType::jxvdoc;
    if (extension == QLatin1String("mvd"))
        return DocumentType::mvd;
    return DocumentType::unknown;
}

std::optional<DocumentErrorCode> documentErrorCodeFromRawValue(int raw)
{
    // Only the two ends are tested, so the codes must stay consecutive for the cast to give a
    // named one.
    if (raw < rawValue(DocumentErrorCode::noImage) || raw > rawValue(DocumentErrorCode::invalidHeader))
        return std::nullopt;
    return static_cast<DocumentErrorCode>(raw);
}

DocumentError toPlatformError(DocumentErrorCode code) { return {DocumentError::DOMAIN_NAME, rawValue(code)}; }

} // namespace JxvShared
