// ContentExportDescription, one stored content: its place in the store of its kind, digest and bytes.
#pragma once

#include <Conveya/ExportContentType.h>

#include <Core/FileSystem/MimeType.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>
#include <utility>

namespace JXV::conveya {

// One stored content: where its bytes sit in the store of its kind, their digest key, and the bytes
// themselves (shared with the store, never copied).
class ContentExportDescription
{
public:
    ContentExportDescription() = default;
    ContentExportDescription(std::size_t index, QString key, ExportContentType contentType,
                             std::shared_ptr<QByteArray> data, FileSystem::MimeType mimeType)
        : m_index(index), m_key(std::move(key)), m_contentType(contentType), m_data(std::move(data)), m_mimeType(mimeType)
    {
    }

    std::size_t index() const { return m_index; }
    // 32 lower-case hexadecimal characters of the bytes' MD5 digest.
    const QString& key() const { return m_key; }
    ExportContentType contentType() const { return m_contentType; }
    const std::shared_ptr<QByteArray>& data() const { return m_data; }
    FileSystem::MimeType mimeType() const { return m_mimeType; }

private:
    std::size_t m_index = 0;
    QString m_key;
    ExportContentType m_contentType = ExportContentType::Audio;
    std::shared_ptr<QByteArray> m_data;
    FileSystem::MimeType m_mimeType = FileSystem::MimeType::JpegImage;
};

} // namespace JXV::conveya
