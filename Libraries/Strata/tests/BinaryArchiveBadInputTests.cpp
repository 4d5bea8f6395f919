// Damaged and hostile archives: each ends in an exception, deletes what it made and could not finish,
// reads no more than it must and keeps the stack bounded.

#include "ArchiveTestObjects.h"

#include <Core/BaseException.h>

#include <QBuffer>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct HostileArchive
{
    explicit HostileArchive(const QByteArray& initial) : bytes(initial)
    {
        device.setBuffer(&bytes);
        device.open(QIODevice::ReadOnly);
    }

    QByteArray bytes;
    QBuffer device;
    CBinaryArchive archive{device, CBinaryArchive::Read, 0, 0, 0};
};

// Reads count top-level objects; what it gets belongs to it. Returns the error, or "" when all came.
std::string readAll(const QByteArray& bytes, int count)
{
    HostileArchive hostile(bytes);
    std::set<std::unique_ptr<CSerializableObject>> owned;
    std::set<CSerializableObject*> seen;
    try {
        for (int i = 0; i < count; ++i)
            if (CSerializableObject* object = hostile.archive.readObject("CSerializableObject"); seen.insert(object).second)
                owned.emplace(object);
    } catch (const JXV::BaseException& e) {
        return e.what();
    }
    return {};
}

std::string firstError(const QByteArray& bytes, const QString& requested = QStringLiteral("CSerializableObject"))
{
    HostileArchive hostile(bytes);
    try {
        std::unique_ptr<CSerializableObject> object(hostile.archive.readObject(requested));
    } catch (const JXV::BaseException& e) {
        return e.what();
    }
    return {};
}

QByteArray chainOf(int depth)
{
    QByteArray bytes = QByteArray::fromHex("FFFF 0000 0600 43436861696E");
    for (int level = 1; level < depth; ++level)
        bytes.append(QByteArray::fromHex("0180"));
    return bytes.append(QByteArray::fromHex("0000"));
}

const QByteArray itemTen = QByteArray::fromHex("FFFF 0200 0500 434974656D 0A000000 14000000");

} // namespace

// Every strict prefix of a stream, cut inside any field (tags, escapes, schema, name length, name,
// an object's own data, nested objects), is an error; the whole stream reads.
TEST(BinaryArchiveBadInput, EveryTruncationEndsInAnExceptionWithoutLeaks)
{
    const int liveBefore = CCounted::live();
    auto inner = std::make_unique<CChain>();
    inner->m_pNext = std::make_unique<CItem>(1, 2);
    CChain outer;
    outer.m_pNext = std::move(inner);
    CItem first(10, 20);
    CItem second(7, 8);
    const QByteArray sample = writeArchive({&first, &first, nullptr, &second, &outer, &second});
    for (int length = 0; length < sample.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_NE(readAll(sample.left(length), 6), "");
    }
    EXPECT_EQ(readAll(sample, 6), "");

    // Escaped numbers may also carry small ones: an object and a class reference in that form.
    const QByteArray escaped = itemTen + QByteArray::fromHex("FF7F 02000000  FF7F 01000080 0B000000 0C000000");
    for (int length = 0; length < escaped.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_NE(readAll(escaped.left(length), 3), "");
    }
    EXPECT_EQ(readAll(escaped, 3), "");
    EXPECT_EQ(CCounted::live(), liveBefore + 5);
    // A cut inside a field names what was missing.
    EXPECT_EQ(firstError(QByteArray::fromHex("FF7F FFFF")),
              "Trying to read a 32-bit class or object number - the archive ends early or cannot be read");
    EXPECT_EQ(firstError(itemTen.left(itemTen.size() - 1)),
              "Trying to load class 'CSerializableObject' - the object's data ends early or cannot be read");
}

TEST(BinaryArchiveBadInput, NamesLongerThan511BytesAreRefusedBeforeTheyAreRead)
{
    for (const int length : {512, 65535}) {
        SCOPED_TRACE(length);
        QByteArray bytes = QByteArray::fromHex("FFFF 0000");
        bytes.append(static_cast<char>(length & 0xFF)).append(static_cast<char>(length >> 8));
        bytes.append(QByteArray(length, 'N'));
        HostileArchive hostile(bytes);
        try {
            hostile.archive.readObject("CSerializableObject");
            ADD_FAILURE() << "no error";
        } catch (const JXV::BaseException& e) {
            EXPECT_EQ(std::string(e.what()), "Trying to read a class name of " + std::to_string(length) +
                                                 " bytes - class names are at most 511 bytes long");
        }
        EXPECT_EQ(hostile.device.pos(), 6);
    }
}

// Entries keep their kind: an object number naming a class, or a class number naming an object, is
// the index error, as are numbers past the table up to the largest escaped one.
TEST(BinaryArchiveBadInput, NumbersNamingTheWrongKindOfEntryOrNothingAreIndexErrors)
{
    const struct
    {
        QByteArray bytes;
        std::string message;
    } cases[] = {
        {itemTen + QByteArray::fromHex("0100"),
         "Trying to load class 'CSerializableObject' - object-index is out-of-bounds: 1 > 3"},
        {itemTen + QByteArray::fromHex("FF7F 01000000"),
         "Trying to load class 'CSerializableObject' - object-index is out-of-bounds: 1 > 3"},
        {itemTen + QByteArray::fromHex("0280"), "Trying to read class #2 - class-index is out-of-bounds: 3"},
        {itemTen + QByteArray::fromHex("FF7F 02000080"), "Trying to read class #2 - class-index is out-of-bounds: 3"},
        {itemTen + QByteArray::fromHex("0380"), "Trying to read class #3 - class-index is out-of-bounds: 3"},
        {QByteArray::fromHex("0080"), "Trying to read class #0 - class-index is out-of-bounds: 1"},
        {QByteArray::fromHex("FF7F FFFFFF7F"),
         "Trying to load class 'CSerializableObject' - object-index is out-of-bounds: 2147483647 > 1"},
        {QByteArray::fromHex("FF7F FFFFFFFF"), "Trying to read class #2147483647 - class-index is out-of-bounds: 1"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(bytes.toHex(' ').toStdString());
        EXPECT_EQ(readAll(bytes, 2), message);
    }
    EXPECT_EQ(CCounted::live(), 0);
}

TEST(BinaryArchiveBadInput, ASharedReadOfAnObjectTheCallerOwnsIsRefused)
{
    HostileArchive hostile(itemTen + QByteArray::fromHex("0200"));
    const std::unique_ptr<CSerializableObject> owned(hostile.archive.readObject("CItem"));
    try {
        hostile.archive.ReadObject("CItem");
        ADD_FAILURE() << "no error";
    } catch (const JXV::BaseException& e) {
        EXPECT_STREQ(e.what(),
                     "Trying to load class 'CItem' - object #2 belongs to the caller of readObject and cannot be shared");
    }
}

// New objects nest at most MAX_OBJECT_NESTING deep; a chain far deeper stops there, and every link
// made so far is deleted on the way out.
TEST(BinaryArchiveBadInput, NestingIsCapped)
{
    EXPECT_EQ(readAll(chainOf(CBinaryArchive::MAX_OBJECT_NESTING), 1), "");
    const std::string tooDeep = "Trying to load class 'CSerializableObject' - objects are nested deeper than 1000 levels";
    EXPECT_EQ(readAll(chainOf(CBinaryArchive::MAX_OBJECT_NESTING + 1), 1), tooDeep);
    EXPECT_EQ(readAll(chainOf(100000), 1), tooDeep);
    EXPECT_EQ(CCounted::live(), 0);
}

// The writer stops at the same depth, so whatever it writes reads back.
TEST(BinaryArchiveBadInput, TheWriterRefusesTheNestingTheReaderWould)
{
    const std::vector<std::pair<int, std::string>> cases{
        {CBinaryArchive::MAX_OBJECT_NESTING, ""},
        {CBinaryArchive::MAX_OBJECT_NESTING + 1,
         "Trying to write class 'CChain' - objects are nested deeper than 1000 levels"},
    };
    for (const auto& [depth, error] : cases) {
        SCOPED_TRACE(depth);
        auto head = std::make_unique<CChain>();
        CChain* last = head.get();
        for (int level = 1; level < depth; ++level) {
            auto next = std::make_unique<CChain>();
            CChain* link = next.get();
            last->m_pNext = std::move(next);
            last = link;
        }
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::WriteOnly);
        CBinaryArchive writer(device, CBinaryArchive::Write, 0, 0, 0);
        std::string written;
        try {
            writer << head.get();
        } catch (const JXV::BaseException& e) {
            written = e.what();
        }
        EXPECT_EQ(written, error);
        if (error.empty()) {
            EXPECT_EQ(bytes, chainOf(depth));
            EXPECT_EQ(readAll(bytes, 1), "");
        }
    }
}

// A failing serialize passes its exception on; the new object, and what it read, are deleted.
TEST(BinaryArchiveBadInput, AThrowingSerializeDeletesTheNewObjects)
{
    const QByteArray throwing = QByteArray::fromHex("FFFF 0000 0900 435468726F77696E67");
    const QByteArray chained = QByteArray::fromHex("FFFF 0000 0600 43436861696E") + throwing;
    for (const QByteArray& bytes : {throwing, chained}) {
        HostileArchive hostile(bytes);
        EXPECT_THROW(hostile.archive.readObject("CSerializableObject"), std::runtime_error);
        EXPECT_THROW(HostileArchive(bytes).archive.ReadObject("CSerializableObject"), std::runtime_error);
        EXPECT_EQ(CCounted::live(), 0);
    }
}

// A new object refused by the type check is deleted with everything it owns, and their entries read
// as null afterwards instead of as dangling pointers.
TEST(BinaryArchiveBadInput, ARejectedNewObjectIsDeletedAndItsEntriesCleared)
{
    // A chain (entry 2) holding an item (entry 4), then references to both.
    const QByteArray bytes = QByteArray::fromHex("FFFF 0000 0600 43436861696E") + itemTen + QByteArray::fromHex("0200 0400");
    {
        HostileArchive hostile(bytes);
        EXPECT_THROW(hostile.archive.readObject("CItem"), JXV::BaseException);
        EXPECT_EQ(CCounted::live(), 0);
        EXPECT_EQ(hostile.archive.readObject("CSerializableObject"), nullptr);
        EXPECT_EQ(hostile.archive.readObject("CSerializableObject"), nullptr);
    }
    {
        HostileArchive hostile(bytes);
        EXPECT_THROW(hostile.archive.ReadObject("CItem"), JXV::BaseException);
        EXPECT_EQ(CCounted::live(), 0);
        EXPECT_EQ(hostile.archive.ReadObject("CSerializableObject"), nullptr);
    }
}
