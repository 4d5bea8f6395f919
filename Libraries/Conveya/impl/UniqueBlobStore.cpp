/*
 * Stores blobs in a vector, with a map from the MD5 key of their bytes to their position, and
 * writes them out as one binary container. Positions are never reassigned here, so the index
 * addData returns is also the number of the blob's chunk. Saving first collects the lengths, then
 * checks the total size, and only then allocates and writes.
 */
#include "UniqueBlobStore.h"

#include <Core/BaseException.h>

#include <QCryptographicHash>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace JXV::conveya {

namespace {

constexpr const char* kStoreSource = "Libraries/Conveya/impl/UniqueBlobStore";
// Three 4-byte integers: magic number, version and chunk count.
constexpr std::int64_t kHeaderSize = 12;
constexpr std::int64_t kMaxContainerSize = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void refuseSize(int line, const std::string& what)
{
    throwAt(kStoreSource, std::to_string(line), "saveAsBinaryChunkContainer",
            "Chunk container too large: " + what + " exceeds a signed 32-bit size");
}

// Returns the position just after the 4 bytes written, so calls can be chained; the value 1
// becomes 00 00 00 01.
char* writeInt(char* at, std::int32_t value)
{
    qToBigEndian(value, at);
    return at + sizeof(value);
}

} // namespace

QString UniqueBlobStore::keyOf(const QByteArray* blob)
{
    // A null pointer is hashed as empty bytes, so null and an empty blob share one key.
    const QByteArray digest = QCryptographicHash::hash(blob ? *blob : QByteArray(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex());
}

UniqueBlobStore::Entry UniqueBlobStore::addData(std::shared_ptr<QByteArray> blob)
{
    QString key = keyOf(blob.get());
    // The current size is the position the blob gets if its key is new. For a known key the map
    // stays unchanged, the earlier position is returned and the new blob is not stored.
    const auto [position, inserted] = m_keyIndex.try_emplace(key, m_blobs.size());
    if (inserted)
        m_blobs.push_back(std::move(blob));
    return {position->second, std::move(key)};
}

// Skips the key index: the blob takes a position and a chunk even if it is a duplicate, and this
// call does not make it reachable by key.
void UniqueBlobStore::addBlob(std::shared_ptr<QByteArray> blob) { m_blobs.push_back(std::move(blob)); }

std::shared_ptr<QByteArray> UniqueBlobStore::data(const QString& key) const
{
    const auto found = m_keyIndex.find(key);
    return found == m_keyIndex.end() ? nullptr : m_blobs[found->second];
}

std::shared_ptr<QByteArray> UniqueBlobStore::data(std::size_t index) const
{
    return index < m_blobs.size() ? m_blobs[index] : nullptr;
}

std::int32_t UniqueBlobStore::chunkContainerSize(const std::vector<std::int64_t>& lengths)
{
    const auto count = static_cast<std::int64_t>(lengths.size());
    // Checked before the multiplication, so the header size cannot overflow either.
    if (count > (kMaxContainerSize - kHeaderSize) / 4)
        refuseSize(__LINE__, "the chunk count " + std::to_string(count));
    // Header plus 4 bytes per length: blobs of 5 and 3 bytes need 12 + 8 + 8 = 28.
    std::int64_t total = kHeaderSize + 4 * count;
    for (const std::int64_t length : lengths) {
        if (length < 0 || length > kMaxContainerSize)
            refuseSize(__LINE__, "a chunk length of " + std::to_string(length));
        total += length;
        // Checked after each addition, so the 64-bit sum never exceeds twice the limit and cannot
        // overflow.
        if (total > kMaxContainerSize)
            refuseSize(__LINE__, "the total size");
    }
    return static_cast<std::int32_t>(total);
}

std::shared_ptr<QByteArray> UniqueBlobStore::saveAsBinaryChunkContainer() const
{
    std::vector<std::int64_t> lengths;
    lengths.reserve(m_blobs.size());
    // A null blob counts as length 0 and still takes a chunk, which keeps the chunk numbers equal
    // to the positions.
    for (const auto& blob : m_blobs)
        lengths.push_back(blob ? blob->size() : 0);
    const std::int32_t total = chunkContainerSize(lengths);

    // One allocation, then the integers and bytes in place: the same bytes a big-endian data stream
    // would write, without its per-call overhead.
    auto container = std::make_shared<QByteArray>(total, Qt::Uninitialized);
    char* at = container->data();
    at = writeInt(at, FILE_MAGIC_NUMBER);
    at = writeInt(at, FILE_VERSION);
    at = writeInt(at, static_cast<std::int32_t>(m_blobs.size()));
    // All lengths come before the first byte of content, in the order of the blobs.
    for (const std::int64_t length : lengths)
        at = writeInt(at, static_cast<std::int32_t>(length));
    for (const auto& blob : m_blobs) {
        // Null and empty blobs have no bytes to copy; their zero length is already written.
        if (blob && !blob->isEmpty()) {
            std::memcpy(at, blob->constData(), static_cast<std::size_t>(blob->size()));
            at += blob->size();
        }
    }
    return container;
}

} // namespace JXV::conveya
