/*
 * Gives the tests their raw material and their yardsticks: blobs, digests and a worksheet to start
 * from, and independent readings of what the exporters produce. readContainer parses container
 * bytes without the store that writes them, endpointListing turns endpoints into comparable text,
 * and golden loads expected text from the test data folder.
 */
#pragma once

#include <Conveya/Chalkon/ChalkonZadozudev.h>
#include <Glimpso/IZaptDataEndpointProvider.h>
#include <Conveya/ContentExportRepository.h>

#include <Core/BaseException.h>

#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::conveya::testing {

// A new object per call, so comparing pointers tells two blobs of equal bytes apart.
inline std::shared_ptr<QByteArray> bytes(const QByteArray& content) { return std::make_shared<QByteArray>(content); }

inline QString md5Hex(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

inline std::shared_ptr<ChalkonZadozudev> boardZadozudev(const std::string& id,
                                                        const nlohmann::ordered_json& metadata = nlohmann::ordered_json::object())
{
    auto repository = std::make_shared<ContentExportRepository>(
        std::vector{ExportContentType::Audio, ExportContentType::Image, ExportContentType::Thumbnail});
    return std::make_shared<ChalkonZadozudev>(id, metadata, repository);
}

// A chunk container read back by hand: big-endian integers, bounded by the bytes present.
struct ReadContainer
{
    std::int32_t magic = 0;
    std::int32_t version = 0;
    std::vector<QByteArray> chunks;
};

inline std::optional<ReadContainer> readContainer(const QByteArray& data)
{
    const auto* at = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    // Does no bounds check itself. Each byte is widened to 32 unsigned bits before the shift,
    // since 0x80 or more shifted by 24 would not fit a signed int.
    auto intAt = [&](qsizetype offset) {
        return static_cast<std::int32_t>((std::uint32_t(at[offset]) << 24) | (std::uint32_t(at[offset + 1]) << 16) |
                                         (std::uint32_t(at[offset + 2]) << 8) | std::uint32_t(at[offset + 3]));
    };
    if (size < 12)
        return std::nullopt;
    ReadContainer result{intAt(0), intAt(4), {}};
    const std::int32_t count = intAt(8);
    // A negative count would slip past the bound alone: -1 gives 12 - 4 = 8, which no size
    // reaching this line falls below.
    if (count < 0 || 12 + qsizetype(count) * 4 > size)
        return std::nullopt;
    // For lengths 3, 5 and 2 the chunks start at 24, 27 and 32; the end, 34, must equal the size.
    qsizetype offset = 12 + qsizetype(count) * 4;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t length = intAt(12 + qsizetype(i) * 4);
        if (length < 0 || offset + length > size)
            return std::nullopt;
        result.chunks.push_back(data.mid(offset, length));
        offset += length;
    }
    if (offset != size)
        return std::nullopt;
    return result;
}

// One line per endpoint: route, MIME type, byte count and MD5 of the bytes ("null" for no bytes).
inline std::string endpointListing(const ZaptDataEndpoints& endpoints)
{
    std::string listing;
    for (const auto& [route, mimeType, content] : endpoints) {
        listing += route + "\t" + mimeType + "\t";
        // Null and empty differ: an empty blob prints 0 and a digest.
        listing += content ? std::to_string(content->size()) + "\t" + md5Hex(*content).toStdString() : "null";
        listing += "\n";
    }
    return listing;
}

inline std::string golden(const char* name)
{
    QFile file(QStringLiteral(CONVEYA_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    // Not fatal, as a function returning a value cannot use ASSERT; without the file the result is
    // empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

} // namespace JXV::conveya::testing
