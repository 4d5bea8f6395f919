#pragma once

#include <Conveya/ConveyaExport.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace JXV::conveya {

// Byte arrays in the order added, de-duplicated by the MD5 digest of their bytes, and the writer of
// the chunk container: magic, version, chunk count, each chunk's length, then the chunks' bytes, every
// integer a signed 32-bit big-endian value.
class JXV_CONVEYA_EXPORT UniqueBlobStore
{
public:
    static constexpr std::int32_t FILE_MAGIC_NUMBER = 0xFAB1;
    static constexpr std::int32_t FILE_VERSION = 1;

    struct Entry
    {
        std::size_t index = 0;
        QString key;
    };

    // 32 lower-case hexadecimal characters of the MD5 digest of the bytes; a null blob counts as empty.
    static QString keyOf(const QByteArray* blob);

    // The first blob with these bytes stays; a later one only gets its position and key back.
    Entry addData(std::shared_ptr<QByteArray> blob);
    // Appends without a key: reachable by index only.
    void addBlob(std::shared_ptr<QByteArray> blob);

    std::shared_ptr<QByteArray> data(const QString& key) const;
    std::shared_ptr<QByteArray> data(std::size_t index) const;
    std::vector<std::shared_ptr<QByteArray>> allData() const { return m_blobs; }
    std::size_t size() const { return m_blobs.size(); }

    // Refuses, before anything is written, a container whose count, a length or whose total size does
    // not fit a signed 32-bit size.
    std::shared_ptr<QByteArray> saveAsBinaryChunkContainer() const;

    // The container's total size for these chunk lengths, or the error above.
    static std::int32_t chunkContainerSize(const std::vector<std::int64_t>& lengths);

private:
    std::vector<std::shared_ptr<QByteArray>> m_blobs;
    std::map<QString, std::size_t> m_keyIndex;
};

} // namespace JXV::conveya
