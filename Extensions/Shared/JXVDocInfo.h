// JXVDocInfo, a zip document's "info.json" and preview, sizes taken from the zip directory.
#pragma once

#include <Shared/DocParser.h>

#include <QString>

#include <memory>

class KArchive;
class KArchiveFile;

namespace JxvShared {

// The zip document: "info.json" names the entry of the JPEG preview. Reads the entry list,
// "info.json" (at most INFO_LIMIT bytes) and the preview (at most PREVIEW_LIMIT bytes) alone.
class JXVDocInfo : public DocParser
{
public:
    static constexpr qint64 INFO_LIMIT = 1 << 20;
    static constexpr qint64 PREVIEW_LIMIT = 64 << 20;

    // None for an empty URL.
    static std::unique_ptr<JXVDocInfo> initWithUrl(const QUrl& url);

    bool load() override;
    std::optional<QByteArray> imageData() const override { return m_pImageData; }

    // "major.minor" against a bound of the same form; anything else is false.
    static bool isVersionAtLeast(const QString& version, const QString& minimiumVersion);
    static bool isVersionLessThan(const QString& version, const QString& maximumVersion);
    // The file entry whose whole name equals the name sought, case-sensitively.
    static const KArchiveFile* findEntryInArchive(const KArchive& archive, const QString& withFileName);

    std::optional<QString> documentVersion() const { return m_documentVersion; }
    std::optional<QString> syntaxVersion() const { return m_syntaxVersion; }
    qint32 pageCount() const { return m_pageCount; }
    std::optional<QString> tags() const { return m_tags; }

private:
    explicit JXVDocInfo(const QUrl& url) : m_urlRef(url) {}

    QUrl m_urlRef;
    std::optional<QString> m_documentVersion;
    std::optional<QString> m_syntaxVersion;
    qint32 m_pageCount = 0;
    std::optional<QString> m_tags;
    std::optional<QByteArray> m_pImageData;
};

} // namespace JxvShared
