// The archive's other operations: shared reading, the magic number, raw buffers, the write queue and
// the writer's table of numbers.

#include "ArchiveTestObjects.h"

#include <Strata/ObjectFactory.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <QBuffer>

#include <cstdint>

#include <gtest/gtest.h>

namespace {

struct ArchiveOverBytes
{
    explicit ArchiveOverBytes(const QByteArray& initial, CBinaryArchive::OperationMode mode = CBinaryArchive::Read,
                              qint64 magicNumber = 0)
        : bytes(initial)
    {
        device.setBuffer(&bytes);
        device.open(mode == CBinaryArchive::Read ? QIODevice::ReadOnly : QIODevice::WriteOnly);
        archive = std::make_unique<CBinaryArchive>(device, mode, 3, 4, magicNumber);
    }

    QByteArray bytes;
    QBuffer device;
    std::unique_ptr<CBinaryArchive> archive;
};

const QByteArray workedExample =
    QByteArray::fromHex("FFFF02000500434974656D0A000000140000000200000001800700000008000000");

} // namespace

TEST(BinaryArchiveOperations, SharedReadingSharesOneOwnerPerObjectWithTheArchive)
{
    std::shared_ptr<CSerializableObject> first;
    std::shared_ptr<CSerializableObject> again;
    std::shared_ptr<CSerializableObject> second;
    {
        ArchiveOverBytes reading(workedExample);
        first = reading.archive->ReadObject("CItem");
        again = reading.archive->ReadObject("CItem");
        EXPECT_EQ(reading.archive->ReadObject("CItem"), nullptr);
        second = reading.archive->ReadObject("CItem");
        EXPECT_EQ(first, again);
        EXPECT_EQ(first.use_count(), 3);
        EXPECT_NE(first, second);
    }
    // The archive's owners are gone with it; the objects live as long as the callers hold them.
    EXPECT_EQ(first.use_count(), 2);
    EXPECT_EQ(qobject_cast<CItem*>(second.get())->m_nA, 7);
    first.reset();
    again.reset();
    second.reset();
    EXPECT_EQ(CCounted::live(), 0);
}

// A plain read of an object that a shared read made gets the object; the archive stays its owner.
TEST(BinaryArchiveOperations, APlainReadOfASharedObjectGivesTheSharedObject)
{
    ArchiveOverBytes reading(workedExample);
    const std::shared_ptr<CSerializableObject> shared = reading.archive->ReadObject("CItem");
    EXPECT_EQ(reading.archive->readObject("CItem"), shared.get());
}

TEST(BinaryArchiveOperations, MagicNumberIsWrittenAndVerifiedWhereTheCallerAsks)
{
    const qint64 magic = 0x0123456789ABCDEF;
    {
        ArchiveOverBytes writing({}, CBinaryArchive::Write, magic);
        writing.archive->writeMagicNumber();
        EXPECT_EQ(writing.bytes.toHex(), QByteArray("efcdab8967452301"));
        ArchiveOverBytes without({}, CBinaryArchive::Write, 0);
        without.archive->writeMagicNumber();
        EXPECT_TRUE(without.bytes.isEmpty());
    }
    {
        ArchiveOverBytes right(QByteArray::fromHex("efcdab8967452301"), CBinaryArchive::Read, magic);
        EXPECT_TRUE(right.archive->readAndVerifyMagicNumber());
        EXPECT_FALSE(right.archive->hasWrongMagicNumber());
    }
    {
        // No magic number: nothing is read.
        ArchiveOverBytes none(QByteArray::fromHex("efcdab8967452301"), CBinaryArchive::Read, 0);
        EXPECT_FALSE(none.archive->readAndVerifyMagicNumber());
        EXPECT_EQ(none.device.pos(), 0);
        EXPECT_FALSE(none.archive->hasWrongMagicNumber());
    }
    JXV::LogCapture log;
    ArchiveOverBytes wrong(QByteArray::fromHex("0100000000000000efcdab8967452301"), CBinaryArchive::Read, magic);
    EXPECT_FALSE(wrong.archive->readAndVerifyMagicNumber());
    EXPECT_TRUE(wrong.archive->hasWrongMagicNumber());
    EXPECT_EQ(wrong.device.pos(), 8);
    const auto lines = log.texts(JXV::LogStream::Level::Debug);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Wrong magic number 1 instead of 123456789abcdef"), std::string::npos) << lines[0];
    // The flag follows the latest check.
    EXPECT_TRUE(wrong.archive->readAndVerifyMagicNumber());
    EXPECT_FALSE(wrong.archive->hasWrongMagicNumber());
}

TEST(BinaryArchiveOperations, CopiesRawBytesBetweenStreamAndBuffer)
{
    QByteArray tail(3000, 'x');
    tail[2999] = 'y';
    ArchiveOverBytes reading(QByteArray("head") + tail);
    char head[4];
    reading.archive->readRawData(head, 4);
    QByteArray target("old contents that are replaced");
    QBuffer buffer(&target);
    EXPECT_TRUE(reading.archive->readToBuffer(buffer));
    EXPECT_FALSE(buffer.isOpen());
    EXPECT_TRUE(target == tail);

    // At the end nothing is written into the buffer, which is opened write-only (not truncated) and
    // closed again.
    QByteArray untouched("kept");
    QBuffer untouchedBuffer(&untouched);
    EXPECT_TRUE(reading.archive->readToBuffer(untouchedBuffer));
    EXPECT_FALSE(untouchedBuffer.isOpen());
    EXPECT_EQ(untouched, QByteArray("kept"));

    ArchiveOverBytes writing({}, CBinaryArchive::Write);
    QByteArray source("raw bytes");
    QBuffer sourceBuffer(&source);
    EXPECT_TRUE(writing.archive->writeFromBuffer(sourceBuffer));
    EXPECT_EQ(writing.bytes, source);
}

TEST(BinaryArchiveOperations, WriteQueueIsKeptOnlyWhenWriting)
{
    CItem queued;
    CItem other;
    ArchiveOverBytes writing({}, CBinaryArchive::Write);
    EXPECT_FALSE(writing.archive->hasWriteQueue());
    writing.archive->setWriteQueue({&queued});
    EXPECT_TRUE(writing.archive->hasWriteQueue());
    EXPECT_TRUE(writing.archive->isObjectInWriteQueue(&queued));
    EXPECT_FALSE(writing.archive->isObjectInWriteQueue(&other));
    // The queue does not change what is written.
    writing.archive->writeObject(&other);
    EXPECT_EQ(writing.bytes.size(), 19);

    ArchiveOverBytes reading(QByteArray{});
    reading.archive->setWriteQueue({&queued});
    EXPECT_FALSE(reading.archive->hasWriteQueue());
    EXPECT_FALSE(reading.archive->isObjectInWriteQueue(&queued));
    EXPECT_EQ(reading.archive->operationMode(), CBinaryArchive::Read);
    EXPECT_EQ(writing.archive->operationMode(), CBinaryArchive::Write);
    EXPECT_TRUE(reading.archive->openForReading() && reading.archive->close() && writing.archive->openForWriting());
    // The device is the caller's: it stays open.
    EXPECT_TRUE(reading.device.isOpen());
}

TEST(BinaryArchiveOperations, IsKindOfWalksTheObjectsOwnClassAndItsBases)
{
    const CItem item;
    EXPECT_TRUE(item.isKindOf(&CItem::staticMetaObject));
    EXPECT_TRUE(item.isKindOf(&CSerializableObject::staticMetaObject));
    EXPECT_TRUE(item.isKindOf(&QObject::staticMetaObject));
    EXPECT_FALSE(item.isKindOf(&CEmpty::staticMetaObject));
    EXPECT_FALSE(item.isKindOf(nullptr));
    const std::unique_ptr<CSerializableObject> plain(CSerializableObject::createObject());
    EXPECT_EQ(plain->parent(), nullptr);
    EXPECT_FALSE(plain->isKindOf(&CItem::staticMetaObject));
}

// The writer's table finds every number it was given, whatever the spacing of the addresses: dense
// runs that share a block, one per block, strides of whole pages and scattered ones.
TEST(BinaryArchiveOperations, AddressNumbersFindEveryEntryForAnySpacing)
{
    const struct
    {
        const char* name;
        std::uintptr_t start;
        std::uintptr_t stride;
    } spacings[] = {
        {"8 bytes", 0x10000, 8},       {"16 bytes", 0x20000, 16},     {"48 bytes", 0x7f0000001230, 48},
        {"1 KiB", 0x400000, 1024},     {"4 KiB", 0x800000, 4096},     {"1 MiB", 0x10000000, 1 << 20},
        {"odd 1,000,003", 0x3000, 1000003},
    };
    for (const auto& [name, start, stride] : spacings) {
        SCOPED_TRACE(name);
        CAddressNumbers numbers;
        numbers.insert(nullptr, 0);
        constexpr quint32 count = 20000;
        const auto at = [&](quint32 i) { return reinterpret_cast<const void*>(start + i * stride); };
        // Entered in order, or two at a time in reverse.
        for (quint32 i = 0; i < count; i += 3) {
            ASSERT_EQ(numbers.find(at(i)), CAddressNumbers::NONE);
            numbers.insert(at(i), i + 1);
            if (i + 2 < count) {
                ASSERT_EQ(numbers.find(at(i + 1)), CAddressNumbers::NONE);
                ASSERT_EQ(numbers.find(at(i + 2)), CAddressNumbers::NONE);
                numbers.insert(at(i + 2), i + 3);
                numbers.insert(at(i + 1), i + 2);
            } else {
                for (quint32 j = i + 1; j < count; ++j)
                    numbers.insert(at(j), j + 1);
            }
        }
        EXPECT_EQ(numbers.size(), count + 1);
        EXPECT_EQ(numbers.find(nullptr), 0u);
        for (quint32 i = 0; i < count; ++i)
            ASSERT_EQ(numbers.find(at(i)), i + 1);
        EXPECT_EQ(numbers.find(at(count)), CAddressNumbers::NONE);
        EXPECT_EQ(numbers.find(reinterpret_cast<const void*>(start + 1)), CAddressNumbers::NONE);
    }
}

// Objects as close as Qt objects can be (16 bytes) share the table's blocks; filling a page's block
// run spills into the slots after it, which must stay work per page, not per table.
TEST(BinaryArchiveOperations, AddressNumbersOfDenseObjectsCostWorkPerPage)
{
    constexpr quint32 count = 50000;
    const JXV::ThreadCpuTimer timer;
    CAddressNumbers numbers;
    const auto at = [](quint32 i) { return reinterpret_cast<const void*>(std::uintptr_t(0x7f0000000000) + i * 16u); };
    for (quint32 i = 0; i < count; ++i) {
        ASSERT_EQ(numbers.find(at(i)), CAddressNumbers::NONE);
        numbers.insert(at(i), i);
    }
    for (quint32 i = 0; i < count; i += 7)
        ASSERT_EQ(numbers.find(at(i)), i);
    // About 0.5 s in the sanitizer build; work per table would take minutes.
    EXPECT_LT(timer.milliseconds(), 5000.0);
}

// The archive keeps the registered constructor of the class it made last, but a source the host
// hands in between two objects still answers before it.
TEST(BinaryArchiveOperations, AHelperConstructorHandedInWhileReadingMakesTheNextObject)
{
    int made = 0;
    {
        ArchiveOverBytes reading(workedExample);
        const std::unique_ptr<CSerializableObject> first(reading.archive->readObject("CItem"));
        EXPECT_EQ(reading.archive->readObject("CItem"), first.get());
        EXPECT_EQ(reading.archive->readObject("CItem"), nullptr);
        CObjectFactory::s_helperConstructorMap["CItem"] = {&CItem::staticMetaObject, [&made] {
                                                               ++made;
                                                               return new CItem();
                                                           }};
        const std::unique_ptr<CSerializableObject> second(reading.archive->readObject("CItem"));
        CObjectFactory::s_helperConstructorMap.erase("CItem");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(qobject_cast<CItem*>(second.get())->m_nA, 7);
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(CCounted::live(), 0);
}
