// CBinaryArchive, the object-graph archive of older worksheets and generator settings.
#pragma once

#include <Strata/StrataExport.h>
#include <Strata/AddressNumbers.h>

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CSerializableObject;

// The object-graph archive of older worksheets and generator settings: a little-endian data stream in
// which every class is described once by name, every object is written once and referred to by
// number afterwards, and each object writes its own data through serialize. Reading asks the object
// factory for the classes by name. An archive is used in one mode for its life, by one thread.
//
// Archives come from outside: reading checks every field it reads itself and throws BaseException
// on anything it cannot use, deleting an object it made but could not finish.
class STRATA_EXPORT CBinaryArchive : public QDataStream
{
public:
    enum OperationMode : qint32
    {
        Write = 0,
        Read = 1
    };

    // Longest class name a stored class definition may carry.
    static constexpr int MAX_CLASS_NAME_LENGTH = 511;
    // New objects written or read from inside other objects' serialize, at most this deep.
    static constexpr int MAX_OBJECT_NESTING = 1000;

    // The two integers are kept and not used. A magic number of 0 means the archive has none. The
    // device is neither opened nor closed here.
    CBinaryArchive(QIODevice& device, OperationMode mode, int nFirst, int nSecond, qint64 nMagicNumber);
    CBinaryArchive(const CBinaryArchive&) = delete;
    CBinaryArchive& operator=(const CBinaryArchive&) = delete;
    virtual ~CBinaryArchive();

    // The stream's integer reads, taken from an in-memory buffer without the device's per-read work
    // where nothing can tell the difference: the same values, position, status and device state.
    using QDataStream::operator>>;
    CBinaryArchive& operator>>(qint8& value);
    CBinaryArchive& operator>>(quint8& value);
    CBinaryArchive& operator>>(qint16& value);
    CBinaryArchive& operator>>(quint16& value);
    CBinaryArchive& operator>>(qint32& value);
    CBinaryArchive& operator>>(quint32& value);
    CBinaryArchive& operator>>(qint64& value);
    CBinaryArchive& operator>>(quint64& value);
    CBinaryArchive& operator>>(bool& value);

    bool openForWriting();
    bool openForReading();
    bool close();

    void writeObject(const CSerializableObject* object);
    void writeClass(const QMetaObject& metaObject);

    // One object reference, checked to be of the requested class (or derived from it). A new object
    // belongs to the caller.
    CSerializableObject* readObject(const QString& requestedClassName);
    // The same in shared ownership; the archive keeps an owner of every object it made this way.
    std::shared_ptr<CSerializableObject> ReadObject(const QString& requestedClassName);
    // Reads one tag and, when it names a class, the class (null for an object reference).
    const QMetaObject* readClass(quint16& schema, quint32& tag);

    void writeMagicNumber();
    // False without a magic number (nothing is read) and for a different value, which sets the flag.
    bool readAndVerifyMagicNumber();

    bool writeFromBuffer(const QBuffer& buffer);
    // Copies the rest of the stream into the buffer, from its start; closes it when all went in.
    bool readToBuffer(QBuffer& buffer);

    // The caller's list of objects to write, for serialize implementations to ask about.
    void setWriteQueue(const QList<CSerializableObject*>& queue);
    bool isObjectInWriteQueue(CSerializableObject* object) const;
    bool hasWriteQueue() const;

    OperationMode operationMode() const;
    // The schema stored with the class of the object being read; -1 outside reading.
    int objectSchema() const;
    bool hasWrongMagicNumber() const;

private:
    enum class EntryKind : quint8
    {
        Null,
        Class,
        Object,      // made by readObject: owned by its caller
        SharedObject // made by ReadObject: the archive keeps an owner
    };

    // One entry of the load table, unpacked.
    struct LoadEntry
    {
        const void* address = nullptr;
        EntryKind kind = EntryKind::Null;
        // Into m_loadClasses. Classes: the class and the schema stored with its definition; objects: the
        // object's own class, for type checks that need not touch the object.
        quint32 classRecord = 0;
    };

    // An entry's kind and class record share 32 bits.
    static constexpr unsigned KIND_SHIFT = 30;
    static constexpr quint32 RECORD_MASK = (1u << KIND_SHIFT) - 1;

    // An entry as stored: 12 bytes without padding, so that a reference to an earlier entry, read at
    // random, mostly touches one cache line.
    struct PackedEntry
    {
        quint32 info;
        quint32 low;
        quint32 high;
    };
    static_assert(sizeof(PackedEntry) == 12);

    struct LoadClass
    {
        const QMetaObject* metaObject = nullptr;
        quint16 schema = 0;
    };

    // A requested class name, the factory's class for it and the object class that passed for it last.
    struct RequestedClass
    {
        QString name;
        const QMetaObject* metaObject = nullptr;
        const QMetaObject* passedClass = nullptr;
    };

    class NestingScope;
    class NewObjectScope;
    class UnreadBytes;

    template <class T>
    CBinaryArchive& readInteger(T& value);
    template <class T>
    CBinaryArchive& readInteger(UnreadBytes& unread, T& value);

    const QMetaObject* readTagClass(quint16& schema, quint32& tag);
    const QMetaObject* newClass(UnreadBytes& unread, quint16& schema, quint32& tag);
    const QMetaObject* knownClass(quint32 value, quint16& schema, quint32& tag);

    void writeNumber(quint32 number, quint32 classBit);
    template <class T>
    T readField(UnreadBytes& unread, const char* field);
    [[noreturn]] void failTruncated(const char* field);
    void checkNestingBeforeNewObject(const QString& requestedClassName) const;
    QObject* createRawObject(const QMetaObject& metaObject);
    CSerializableObject* serializableOrFail(QObject* created, const QMetaObject* createdClass,
                                            const QString& requestedClassName);
    std::size_t enterNewObject(CSerializableObject& object, const QMetaObject* objectClass, EntryKind kind);
    void readNewObject(std::size_t entry, quint16 schema, const QString& requestedClassName);
    LoadEntry referencedEntry(quint32 number, const QString& requestedClassName) const;
    LoadEntry loadEntry(std::size_t entry) const
    {
        const PackedEntry& packed = m_loadEntries[entry];
        const auto address = static_cast<std::uintptr_t>((static_cast<quint64>(packed.high) << 32) | packed.low);
        return {reinterpret_cast<const void*>(address), static_cast<EntryKind>(packed.info >> KIND_SHIFT),
                packed.info & RECORD_MASK};
    }
    void clearEntryAddress(std::size_t entry) { m_loadEntries[entry].low = m_loadEntries[entry].high = 0; }
    void appendEntry(const void* address, EntryKind kind, quint32 classRecord);
    RequestedClass* requestedClass(const QString& requestedClassName) const;
    void requireKindOf(const QMetaObject* objectClass, const QString& requestedClassName) const;
    void requireKindOfRequested(const QMetaObject& objectClass, const QString& requestedClassName) const;
    void clearEntriesFrom(std::size_t entry);

    OperationMode m_nOperationMode;
    qint32 m_nCurrentObjectSchema = -1;
    qint64 m_nMagicNumber;
    QList<CSerializableObject*> m_writeQueue;
    bool m_bWrongMagicNumber = false;
    CAddressNumbers m_storeTable;
    // The class written last and its number: objects of one class mostly follow each other.
    const QMetaObject* m_pLastClass = nullptr;
    quint32 m_nLastClassNumber = 0;
    // Each entry's kind in the top bits of its info, its class record below, and its address.
    std::vector<PackedEntry> m_loadEntries;
    std::vector<LoadClass> m_loadClasses;
    // The record of the class readClass read last, which the object after it mostly shares.
    quint32 m_nReadClassRecord = 0;
    // The last class found serializable: each made object's class is checked once per run of them.
    const QMetaObject* m_pSerializableClass = nullptr;
    // The registered constructor of the class made last, asked for again only for another class and
    // used only while the host has handed in no source that would answer first.
    const QMetaObject* m_pConstructedClass = nullptr;
    QObject* (*m_pConstructor)() = nullptr;
    // The archive's owner of each object ReadObject made, by entry number.
    std::unordered_map<quint32, std::shared_ptr<CSerializableObject>> m_sharedObjects;
    QMap<QString, quint16> m_schemaTable;
    int m_nNewObjectDepth = 0;
    // The factory's classes for the latest requested names: reads ask for a few names over and over,
    // an object's own reads mostly for another than its caller's.
    static constexpr std::size_t REQUESTED_CLASSES = 4;
    mutable std::array<RequestedClass, REQUESTED_CLASSES> m_requestedClasses;
    mutable std::size_t m_nNextRequestedClass = 0;
    // The entries of the two names that passed last, the latest first.
    mutable std::array<std::size_t, 2> m_recentRequestedClasses{0, 0};
};

STRATA_EXPORT CBinaryArchive& operator<<(CBinaryArchive& archive, const CSerializableObject* object);
// Accepts any serializable class.
STRATA_EXPORT CBinaryArchive& operator>>(CBinaryArchive& archive, CSerializableObject*& object);
