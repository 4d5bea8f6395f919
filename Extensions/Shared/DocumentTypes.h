// The file forms a worksheet preview is read from, and the reader's error codes.
#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace JxvShared {

// The file forms a worksheet preview is read from, told apart by the file name's extension alone.
enum class DocumentType
{
    jxvdoc, // zip document
    mvd,    // legacy binary document
    unknown
};

// "jxvdoc", "mvd", "unknown".
QString rawValue(DocumentType type);
// Exactly the three raw values, case-sensitive.
std::optional<DocumentType> documentTypeFromRawValue(const QString& raw);
// The extension of the URL's last path component, lower-cased: "jxvdoc", "mvd", else unknown.
DocumentType documentTypeFrom(const QUrl& url);

// The reader's failures; the raw value is one million plus the position.
enum class DocumentErrorCode : int
{
    noImage = 1000000,
    invalidImage = 1000001,
    unknowDocument = 1000002,
    fileNotFound = 1000003, // declared; nothing produces it
    invalidHeader = 1000004
};

inline int rawValue(DocumentErrorCode code) { return static_cast<int>(code); }
std::optional<DocumentErrorCode> documentErrorCodeFromRawValue(int raw);

// What the operating system is handed for a failure: the qualified type name as the domain, the raw
// value as the code, nothing else.
struct DocumentError
{
    static const QString DOMAIN_NAME; // "JxvShared.DocumentErrorCode"

    QString domain;
    int code = 0;

    bool operator==(const DocumentError&) const = default;
};

DocumentError toPlatformError(DocumentErrorCode code);

// Either a value or one error code.
template <class T>
class Result
{
public:
    Result(T value) : m_content(std::move(value)) {}
    Result(DocumentErrorCode error) : m_content(error) {}

    bool isSuccess() const { return std::holds_alternative<T>(m_content); }
    const T& value() const { return std::get<T>(m_content); }
    DocumentErrorCode error() const { return std::get<DocumentErrorCode>(m_content); }

private:
    std::variant<T, DocumentErrorCode> m_content;
};

inline uint qHash(DocumentType type, uint seed = 0) { return ::qHash(rawValue(type), seed); }
inline uint qHash(DocumentErrorCode code, uint seed = 0) { return ::qHash(rawValue(code), seed); }

} // namespace JxvShared
