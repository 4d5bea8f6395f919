// CZadozudevInfoHeader, the legacy binary document's info header, every length checked.
#pragma once

#include <Shared/DocParser.h>

#include <QString>

#include <memory>

class QFile;

namespace JxvShared {

// The legacy binary document: a little-endian info header whose last field is the JPEG preview.
// Versions 41 to 70 by magnitude; a signature follows the version from 45 on. Lengths are checked
// against the bytes left in the file before anything is allocated.
class CZadozudevInfoHeader : public DocParser
{
public:
    static constexpr quint64 SIGNATURE = 0x000A0D56584AB1FAull;
    static constexpr qint64 PREVIEW_LIMIT = 64 << 20;

    // None for an empty URL.
    static std::unique_ptr<CZadozudevInfoHeader> initWithUrl(const QUrl& url);
    ~CZadozudevInfoHeader() override;

    bool load() override;
    std::optional<QByteArray> imageData() const override { return m_pImageData; }

    // Magnitudes compared as unsigned 32-bit numbers.
    bool isNewerThan(qint32 version) const;
    bool isOlderThan(qint32 version) const;
    bool isAtLeast(qint32 version) const;

    qint32 documentVersion() const { return m_documentVersion; }
    qint32 headerVersion() const { return m_headerVersion; }
    qint32 tagCount() const { return m_tagCount; }
    std::optional<QString> tags() const { return m_tags; }
    qint32 pageCount() const { return m_pageCount; }

private:
    explicit CZadozudevInfoHeader(const QUrl& url);

    // Each logs and closes the stream when it fails.
    bool readInt(QFile& stream, qint32& destination);
    bool readInt64(QFile& stream, quint64& destination);
    bool readData(QFile& stream, QByteArray& destination, qint32 expectedLength, qint64 limit);

    QUrl m_urlRef;
    qint32 m_documentVersion = 0;
    qint32 m_headerVersion = 0;
    qint32 m_tagCount = 0;
    std::optional<QString> m_tags;
    qint32 m_pageCount = 0;
    std::optional<QByteArray> m_pImageData;
};

} // namespace JxvShared
