#include <Strata/BinaryArchive.h>

#include <Strata/ObjectFactory.h>
#include <Strata/SerializableObject.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QtEndian>

#include <cstring>
#include <string>
#include <typeinfo>

namespace {

constexpr quint16 NULL_TAG = 0x0000;
constexpr quint16 ESCAPE_TAG = 0x7FFF;
constexpr quint16 NEW_CLASS_TAG = 0xFFFF;
constexpr quint16 CLASS_TAG_BIT = 0x8000;
constexpr quint32 CLASS_NUMBER_BIT = 0x80000000u;
constexpr quint32 LAST_SHORT_NUMBER = 0x7FFE;

std::string loadPrefix(const QString& requestedClassName)
{
    return "Trying to load class '" + requestedClassName.toStdString() + "' - ";
}

QByteArray classNameOf(const QMetaObject& metaObject)
{
    const char* name = metaObject.className();
    return QByteArray::fromRawData(name, static_cast<int>(std::strlen(name)));
}

} // namespace

// The reader's steps per object are defined inline below and used in this file only: as exported
// members called across the library's symbol table they would be neither inlined nor called directly.

// A new object's serialize runs one level deeper, also when it throws.
class CBinaryArchive::NestingScope
{
public:
    explicit NestingScope(int& depth) : m_depth(depth) { ++m_depth; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
    ~NestingScope() { --m_depth; }

private:
    int& m_depth;
};

// Reading, it also runs with its class's schema, which is put back after.
class CBinaryArchive::NewObjectScope
{
public:
    NewObjectScope(CBinaryArchive& archive, quint16 schema)
        : m_archive(archive), m_nPreviousSchema(archive.m_nCurrentObjectSchema), m_nesting(archive.m_nNewObjectDepth)
    {
        m_archive.m_nCurrentObjectSchema = schema;
    }
    NewObjectScope(const NewObjectScope&) = delete;
    NewObjectScope& operator=(const NewObjectScope&) = delete;
    ~NewObjectScope() { m_archive.m_nCurrentObjectSchema = m_nPreviousSchema; }

private:
    CBinaryArchive& m_archive;
    qint32 m_nPreviousSchema;
    NestingScope m_nesting;
};

// The two numbers callers hand in are kept by no archive format of ours.
CBinaryArchive::CBinaryArchive(QIODevice& device, OperationMode mode, int /*nFirst*/, int /*nSecond*/,
                               qint64 nMagicNumber)
    : QDataStream(&device), m_nOperationMode(mode), m_nMagicNumber(nMagicNumber)
{
    setByteOrder(QDataStream::LittleEndian);
    m_storeTable.insert(nullptr, 0);
    m_loadClasses.emplace_back();
    appendEntry(nullptr, EntryKind::Null, 0);
}

CBinaryArchive::~CBinaryArchive() = default;

bool CBinaryArchive::openForWriting() { return true; }

bool CBinaryArchive::openForReading() { return true; }

bool CBinaryArchive::close() { return true; }

// The unread bytes of a plain buffer (the class itself: a derived one may read its bytes otherwise) open
// for reading without text conversion or transaction and holding nothing back: there a read copies the
// bytes at the position, so the integers of one record are decoded in place and the device moves past
// them in one seek when the record is read (or before the stream reads on its own). No bytes for every
// other device, whose reads go the stream's way. Valid until other code uses the device or its data.
class CBinaryArchive::UnreadBytes
{
public:
    [[gnu::always_inline]] explicit UnreadBytes(QIODevice* device)
    {
        if (!device || typeid(*device) != typeid(QBuffer))
            return;
        auto* buffer = static_cast<QBuffer*>(device);
        const QIODevice::OpenMode mode = buffer->openMode();
        if (!(mode & QIODevice::ReadOnly) || (mode & QIODevice::Text) || buffer->isTransactionStarted())
            return;
        // A plain buffer's position and seek within its data are its base's: asked for without the
        // virtual calls. Its unread count is not asked: QIODevice counts a random-access device's
        // unread bytes as its size less its position, whatever it holds back.
        const QByteArray& bytes = buffer->buffer();
        const qint64 position = buffer->QIODevice::pos();
        if (position < 0 || position > bytes.size())
            return;
        m_pBuffer = buffer;
        m_nStart = position;
        m_pBytes = bytes.constData() + position;
        m_nAvailable = bytes.size() - position;
    }

    UnreadBytes(const UnreadBytes&) = delete;
    UnreadBytes& operator=(const UnreadBytes&) = delete;
    ~UnreadBytes() { settle(); }

    bool holds(std::size_t size) const { return m_nAvailable >= static_cast<qint64>(size); }

    // Only a value it holds.
    template <class T>
    T take(QDataStream::ByteOrder order)
    {
        const char* bytes = m_pBytes;
        m_pBytes += sizeof(T);
        m_nAvailable -= static_cast<qint64>(sizeof(T));
        m_nTaken += static_cast<qint64>(sizeof(T));
        return order == QDataStream::LittleEndian ? qFromLittleEndian<T>(bytes) : qFromBigEndian<T>(bytes);
    }

    // Moves the device past what was taken; nothing more is taken after.
    void settle()
    {
        if (m_nTaken > 0)
            m_pBuffer->QIODevice::seek(m_nStart + m_nTaken);
        m_nTaken = 0;
        m_nAvailable = 0;
    }

private:
    QBuffer* m_pBuffer = nullptr;
    qint64 m_nStart = 0;
    const char* m_pBytes = nullptr;
    qint64 m_nAvailable = 0;
    qint64 m_nTaken = 0;
};

// A short read goes the stream's way too, which marks the stream.
template <class T>
[[gnu::always_inline]] inline CBinaryArchive& CBinaryArchive::readInteger(UnreadBytes& unread, T& value)
{
    if (unread.holds(sizeof(T))) {
        value = unread.take<T>(byteOrder());
    } else {
        unread.settle();
        QDataStream::operator>>(value);
    }
    return *this;
}

template <class T>
CBinaryArchive& CBinaryArchive::readInteger(T& value)
{
    UnreadBytes unread(device());
    return readInteger(unread, value);
}

CBinaryArchive& CBinaryArchive::operator>>(qint8& value) { return readInteger(value); }

CBinaryArchive& CBinaryArchive::operator>>(quint8& value) { return readInteger(value); }

CBinaryArchive& CBinaryArchive::operator>>(qint16& value) { return readInteger(value); }

CBinaryArchive& CBinaryArchive::operator>>(quint16& value) { return readInteger(value); }

CBinaryArchive& CBinaryArchive::operator>>(qint32& value) { return readInteger(value); }

CBinaryArchive& CBinaryArchive::operator>>(quint32& value) { return readInteger(value); }

CBinaryArchive& CBinaryArchive::operator>>(qint64& value) { return readInteger(value); }

CBinaryArchive& CBinaryArchive::operator>>(quint64& value) { return readInteger(value); }

CBinaryArchive& CBinaryArchive::operator>>(bool& value)
{
    qint8 stored = 0;
    *this >> stored;
    value = stored != 0;
    return *this;
}

// Numbers up to 0x7FFE fit the tag; larger ones follow an escape tag as 32 bits, both handed to
// the device at once.
void CBinaryArchive::writeNumber(quint32 number, quint32 classBit)
{
    if (number <= LAST_SHORT_NUMBER) {
        *this << static_cast<quint16>((classBit ? CLASS_TAG_BIT : 0) | number);
        return;
    }
    const quint32 value = classBit | number;
    const char bytes[6] = {char(ESCAPE_TAG & 0xFF), char(ESCAPE_TAG >> 8),   char(value & 0xFF),
                           char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char(value >> 24)};
    writeRawData(bytes, sizeof bytes);
}

void CBinaryArchive::writeObject(const CSerializableObject* object)
{
    if (!object) {
        *this << NULL_TAG;
        return;
    }
    const quint32 found = m_storeTable.find(object);
    if (found != CAddressNumbers::NONE) {
        writeNumber(found, 0);
        return;
    }
    // Nothing the reader would refuse is written: it stops at the same depth.
    if (m_nNewObjectDepth >= MAX_OBJECT_NESTING)
        JXV_THROW(JXV::BaseException, "Trying to write class '" + classNameOf(*object->metaObject()).toStdString() +
                                          "' - objects are nested deeper than " + std::to_string(MAX_OBJECT_NESTING) +
                                          " levels");
    writeClass(*object->metaObject());
    m_storeTable.insert(object, static_cast<quint32>(m_storeTable.size()));
    const NestingScope scope(m_nNewObjectDepth);
    const_cast<CSerializableObject*>(object)->serialize(*this);
}

void CBinaryArchive::writeClass(const QMetaObject& metaObject)
{
    if (&metaObject == m_pLastClass) {
        writeNumber(m_nLastClassNumber, CLASS_NUMBER_BIT);
        return;
    }
    quint32 number = m_storeTable.find(&metaObject);
    if (number != CAddressNumbers::NONE) {
        writeNumber(number, CLASS_NUMBER_BIT);
    } else {
        const QByteArray name = classNameOf(metaObject);
        *this << NEW_CLASS_TAG << CObjectFactory::schemaForClass(name) << static_cast<quint16>(name.size());
        writeRawData(name.constData(), name.size());
        number = static_cast<quint32>(m_storeTable.size());
        m_storeTable.insert(&metaObject, number);
    }
    m_pLastClass = &metaObject;
    m_nLastClassNumber = number;
}

template <class T>
[[gnu::always_inline]] inline T CBinaryArchive::readField(UnreadBytes& unread, const char* field)
{
    T value{};
    readInteger(unread, value);
    if (status() != QDataStream::Ok)
        failTruncated(field);
    return value;
}

void CBinaryArchive::failTruncated(const char* field)
{
    JXV_THROW(JXV::BaseException,
              std::string("Trying to read ") + field + " - the archive ends early or cannot be read");
}

const QMetaObject* CBinaryArchive::readClass(quint16& schema, quint32& tag) { return readTagClass(schema, tag); }

// Most tags name an object or a class read before; a new class is read apart. The tag and the fields
// after it come from the buffer's bytes at once where it holds them.
[[gnu::always_inline]] inline const QMetaObject* CBinaryArchive::readTagClass(quint16& schema, quint32& tag)
{
    UnreadBytes unread(device());
    const auto word = readField<quint16>(unread, "a class or object tag");
    if (word < ESCAPE_TAG) {
        tag = word;
        return nullptr;
    }
    if (word == NEW_CLASS_TAG)
        return newClass(unread, schema, tag);
    if (word != ESCAPE_TAG)
        return knownClass(CLASS_NUMBER_BIT | (word & 0x7FFFu), schema, tag);
    const auto value = readField<quint32>(unread, "a 32-bit class or object number");
    if (!(value & CLASS_NUMBER_BIT)) {
        tag = value;
        return nullptr;
    }
    return knownClass(value, schema, tag);
}

const QMetaObject* CBinaryArchive::newClass(UnreadBytes& unread, quint16& schema, quint32& tag)
{
    schema = readField<quint16>(unread, "a class schema");
    const auto length = readField<quint16>(unread, "a class name length");
    // The length is checked before anything is read for it.
    if (length > MAX_CLASS_NAME_LENGTH)
        JXV_THROW(JXV::BaseException, "Trying to read a class name of " + std::to_string(length) +
                                          " bytes - class names are at most " +
                                          std::to_string(MAX_CLASS_NAME_LENGTH) + " bytes long");
    unread.settle();
    QByteArray name(length, Qt::Uninitialized);
    if (readRawData(name.data(), length) != length)
        failTruncated("a class name");
    const std::string storedName = name.toStdString();
    if (!CObjectFactory::isRegistered(name))
        JXV_THROW(JXV::BaseException, "Trying to read class '" + storedName + "' - class type is not registered");
    const QMetaObject* metaObject = CObjectFactory::findMetaObject(name);
    if (!metaObject)
        JXV_THROW(JXV::BaseException, "Trying to read class '" + storedName + "' - meta object not found");
    // The entry keeps the schema read with it, also for a class the factory knows under another name.
    m_nReadClassRecord = static_cast<quint32>(m_loadClasses.size());
    m_loadClasses.push_back({metaObject, schema});
    appendEntry(metaObject, EntryKind::Class, m_nReadClassRecord);
    m_schemaTable.insert(QString::fromLatin1(name), schema);
    tag = CLASS_NUMBER_BIT | 0x7FFFu;
    return metaObject;
}

// A class reference: the value has bit 31 set and the entry number below.
inline const QMetaObject* CBinaryArchive::knownClass(quint32 value, quint16& schema, quint32& tag)
{
    const quint32 number = value & ~CLASS_NUMBER_BIT;
    // An entry that holds an object is no class either.
    if (number == 0 || number >= m_loadEntries.size() || loadEntry(number).kind != EntryKind::Class)
        JXV_THROW(JXV::BaseException, "Trying to read class #" + std::to_string(number) +
                                          " - class-index is out-of-bounds: " + std::to_string(m_loadEntries.size()));
    const LoadEntry entry = loadEntry(number);
    if (!entry.address)
        JXV_THROW(JXV::BaseException, "Trying to read class #" + std::to_string(number) + " - class is null");
    m_nReadClassRecord = entry.classRecord;
    schema = m_loadClasses[entry.classRecord].schema;
    tag = value;
    return static_cast<const QMetaObject*>(entry.address);
}

inline void CBinaryArchive::checkNestingBeforeNewObject(const QString& requestedClassName) const
{
    if (m_nNewObjectDepth >= MAX_OBJECT_NESTING)
        JXV_THROW(JXV::BaseException, loadPrefix(requestedClassName) + "objects are nested deeper than " +
                                          std::to_string(MAX_OBJECT_NESTING) + " levels");
}

inline QObject* CBinaryArchive::createRawObject(const QMetaObject& metaObject)
{
    if (CObjectFactory::hasHostSources())
        return CObjectFactory::createRawObject(classNameOf(metaObject));
    if (&metaObject != m_pConstructedClass) {
        m_pConstructor = CObjectFactory::constructors().value(classNameOf(metaObject));
        m_pConstructedClass = &metaObject;
    }
    return m_pConstructor ? m_pConstructor() : nullptr;
}

inline CSerializableObject* CBinaryArchive::serializableOrFail(QObject* created, const QMetaObject* createdClass,
                                                                const QString& requestedClassName)
{
    if (createdClass && createdClass != m_pSerializableClass) {
        if (!createdClass->inherits(&CSerializableObject::staticMetaObject))
            created = nullptr;
        else
            m_pSerializableClass = createdClass;
    }
    if (!created)
        JXV_THROW(JXV::BaseException, loadPrefix(requestedClassName) + "no serializable object created");
    return static_cast<CSerializableObject*>(created);
}

// An object of the class its class entry names shares that entry's record.
inline std::size_t CBinaryArchive::enterNewObject(CSerializableObject& object, const QMetaObject* objectClass,
                                                   EntryKind kind)
{
    quint32 record = m_nReadClassRecord;
    if (m_loadClasses[record].metaObject != objectClass) {
        record = static_cast<quint32>(m_loadClasses.size());
        m_loadClasses.push_back({objectClass, 0});
    }
    appendEntry(&object, kind, record);
    return m_loadEntries.size() - 1;
}

// A new object that fails here, or is of the wrong type, has its entries cleared before the
// exception passes on to the caller, who then deletes it.
inline void CBinaryArchive::readNewObject(std::size_t entry, quint16 schema, const QString& requestedClassName)
{
    auto* object = static_cast<CSerializableObject*>(const_cast<void*>(loadEntry(entry).address));
    try {
        {
            const NewObjectScope scope(*this, schema);
            object->serialize(*this);
        }
        // The object's own fields: one read past the end leaves it unfinished.
        if (status() != QDataStream::Ok)
            JXV_THROW(JXV::BaseException,
                      loadPrefix(requestedClassName) + "the object's data ends early or cannot be read");
        requireKindOf(m_loadClasses[loadEntry(entry).classRecord].metaObject, requestedClassName);
    } catch (...) {
        clearEntriesFrom(entry);
        throw;
    }
}

inline CBinaryArchive::LoadEntry CBinaryArchive::referencedEntry(quint32 number, const QString& requestedClassName) const
{
    // An entry that holds a class is no object either.
    if (number >= m_loadEntries.size() || loadEntry(number).kind == EntryKind::Class)
        JXV_THROW(JXV::BaseException, loadPrefix(requestedClassName) + "object-index is out-of-bounds: " +
                                          std::to_string(number) + " > " + std::to_string(m_loadEntries.size()));
    return loadEntry(number);
}

inline void CBinaryArchive::appendEntry(const void* address, EntryKind kind, quint32 classRecord)
{
    // Past 2^30 class records (each from a distinct stored definition or object) the record no longer fits.
    if (classRecord > RECORD_MASK)
        JXV_THROW(JXV::BaseException, "Trying to read entry #" + std::to_string(m_loadEntries.size()) +
                                          " - the archive defines too many classes");
    const auto bits = static_cast<quint64>(reinterpret_cast<std::uintptr_t>(address));
    m_loadEntries.push_back({(static_cast<quint32>(kind) << KIND_SHIFT) | classRecord, static_cast<quint32>(bits),
                             static_cast<quint32>(bits >> 32)});
}

namespace {

// A name given as the same literal has the same characters, so most lookups compare no text. The
// cache's copy keeps those characters alive, so no other text can take their place.
bool sameCharacters(const QString& known, const QString& name)
{
    return known.constData() == name.constData() && known.size() == name.size();
}

} // namespace

// The same text at another place is kept under that place too.
CBinaryArchive::RequestedClass* CBinaryArchive::requestedClass(const QString& requestedClassName) const
{
    for (RequestedClass& known : m_requestedClasses)
        if (known.metaObject && sameCharacters(known.name, requestedClassName))
            return &known;
    const QMetaObject* found = nullptr;
    for (const RequestedClass& known : m_requestedClasses)
        if (known.metaObject && known.name == requestedClassName)
            found = known.metaObject;
    if (!found)
        found = CObjectFactory::findMetaObject(requestedClassName.toLatin1());
    if (!found)
        return nullptr;
    RequestedClass& entry = m_requestedClasses[m_nNextRequestedClass];
    entry = {requestedClassName, found, nullptr};
    m_nNextRequestedClass = (m_nNextRequestedClass + 1) % REQUESTED_CLASSES;
    return &entry;
}

// Mostly the object's class passed for the same name shortly before: an object's own references
// mostly ask for one name, its caller for another.
inline void CBinaryArchive::requireKindOf(const QMetaObject* objectClass, const QString& requestedClassName) const
{
    if (!objectClass)
        return;
    for (const std::size_t recent : m_recentRequestedClasses) {
        const RequestedClass& known = m_requestedClasses[recent];
        if (objectClass == known.passedClass && sameCharacters(known.name, requestedClassName))
            return;
    }
    requireKindOfRequested(*objectClass, requestedClassName);
}

void CBinaryArchive::requireKindOfRequested(const QMetaObject& objectClass, const QString& requestedClassName) const
{
    RequestedClass* requested = requestedClass(requestedClassName);
    if (!requested || (&objectClass != requested->metaObject && !objectClass.inherits(requested->metaObject)))
        JXV_THROW(JXV::BaseException, loadPrefix(requestedClassName) + "object is of the wrong type");
    requested->passedClass = &objectClass;
    const auto index = static_cast<std::size_t>(requested - m_requestedClasses.data());
    if (m_recentRequestedClasses[0] != index)
        m_recentRequestedClasses = {index, m_recentRequestedClasses[0]};
}

// A new object that failed is gone, and with it every object read inside its serialize that its
// caller owned: their entries read as null from now on. Shared objects keep their archive's owner.
void CBinaryArchive::clearEntriesFrom(std::size_t entry)
{
    clearEntryAddress(entry);
    m_sharedObjects.erase(static_cast<quint32>(entry));
    for (std::size_t i = entry + 1; i < m_loadEntries.size(); ++i)
        if (loadEntry(i).kind == EntryKind::Object)
            clearEntryAddress(i);
}

CSerializableObject* CBinaryArchive::readObject(const QString& requestedClassName)
{
    quint16 schema = 0;
    quint32 tag = 0;
    if (const QMetaObject* metaObject = readTagClass(schema, tag)) {
        checkNestingBeforeNewObject(requestedClassName);
        std::unique_ptr<QObject> created(createRawObject(*metaObject));
        // The made object's class, asked for once.
        const QMetaObject* createdClass = created ? created->metaObject() : nullptr;
        std::unique_ptr<CSerializableObject> object(
            serializableOrFail(created.get(), createdClass, requestedClassName));
        created.release();
        readNewObject(enterNewObject(*object, createdClass, EntryKind::Object), schema, requestedClassName);
        return object.release();
    }
    const LoadEntry entry = referencedEntry(tag, requestedClassName);
    if (!entry.address)
        return nullptr;
    requireKindOf(m_loadClasses[entry.classRecord].metaObject, requestedClassName);
    return static_cast<CSerializableObject*>(const_cast<void*>(entry.address));
}

std::shared_ptr<CSerializableObject> CBinaryArchive::ReadObject(const QString& requestedClassName)
{
    quint16 schema = 0;
    quint32 tag = 0;
    if (const QMetaObject* metaObject = readTagClass(schema, tag)) {
        checkNestingBeforeNewObject(requestedClassName);
        const std::shared_ptr<QObject> created = CObjectFactory::CreateObject(classNameOf(*metaObject));
        const QMetaObject* createdClass = created ? created->metaObject() : nullptr;
        std::shared_ptr<CSerializableObject> object(
            created, serializableOrFail(created.get(), createdClass, requestedClassName));
        const std::size_t entry = enterNewObject(*object, createdClass, EntryKind::SharedObject);
        m_sharedObjects.emplace(static_cast<quint32>(entry), object);
        readNewObject(entry, schema, requestedClassName);
        return object;
    }
    const LoadEntry entry = referencedEntry(tag, requestedClassName);
    // An object readObject made belongs to its caller alone: sharing it would give it a second owner.
    if (entry.kind == EntryKind::Object && entry.address)
        JXV_THROW(JXV::BaseException, loadPrefix(requestedClassName) + "object #" + std::to_string(tag) +
                                          " belongs to the caller of readObject and cannot be shared");
    if (!entry.address)
        return nullptr;
    requireKindOf(m_loadClasses[entry.classRecord].metaObject, requestedClassName);
    return m_sharedObjects.at(tag);
}

void CBinaryArchive::writeMagicNumber()
{
    if (m_nMagicNumber != 0)
        *this << m_nMagicNumber;
}

bool CBinaryArchive::readAndVerifyMagicNumber()
{
    if (m_nMagicNumber == 0)
        return false;
    qint64 value = 0;
    *this >> value;
    if (value == m_nMagicNumber) {
        m_bWrongMagicNumber = false;
        return true;
    }
    JXV::Logger::debug() << JXV::throwSitePrefix(__FILE__, std::to_string(__LINE__), __func__)
                         << "Wrong magic number " << QString::number(static_cast<quint64>(value), 16).toStdString()
                         << " instead of " << QString::number(static_cast<quint64>(m_nMagicNumber), 16).toStdString();
    m_bWrongMagicNumber = true;
    return false;
}

bool CBinaryArchive::writeFromBuffer(const QBuffer& buffer)
{
    const QByteArray& bytes = buffer.data();
    return writeRawData(bytes.constData(), bytes.size()) == bytes.size();
}

bool CBinaryArchive::readToBuffer(QBuffer& buffer)
{
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    char chunk[1024];
    while (!atEnd()) {
        const int read = readRawData(chunk, sizeof chunk);
        if (read < 0)
            return false;
        // A device that is not at its end but gives nothing has no more for now.
        if (read == 0)
            break;
        if (buffer.write(chunk, read) < read)
            return false;
    }
    buffer.close();
    return true;
}

void CBinaryArchive::setWriteQueue(const QList<CSerializableObject*>& queue)
{
    if (m_nOperationMode == Write)
        m_writeQueue = queue;
}

bool CBinaryArchive::isObjectInWriteQueue(CSerializableObject* object) const
{
    return m_nOperationMode == Write && m_writeQueue.contains(object);
}

bool CBinaryArchive::hasWriteQueue() const { return m_nOperationMode == Write && !m_writeQueue.isEmpty(); }

CBinaryArchive::OperationMode CBinaryArchive::operationMode() const { return m_nOperationMode; }

int CBinaryArchive::objectSchema() const { return m_nCurrentObjectSchema; }

bool CBinaryArchive::hasWrongMagicNumber() const { return m_bWrongMagicNumber; }

CBinaryArchive& operator<<(CBinaryArchive& archive, const CSerializableObject* object)
{
    archive.writeObject(object);
    return archive;
}

CBinaryArchive& operator>>(CBinaryArchive& archive, CSerializableObject*& object)
{
    object = archive.readObject(QStringLiteral("CSerializableObject"));
    return archive;
}
