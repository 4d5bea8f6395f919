/*
 * Keeps key/value pairs in a map under one mutex and lets a derived class persist them. Writes,
 * removals and list edits that alter the map end in changed(), which runs with that mutex held and
 * gets the whole map. The file-backed class turns a burst of changes into one queued save on the
 * event loop, or writes at once when there is no application object. Loading goes through
 * replaceValues, which does not call changed().
 */
#include <Core/ApplicationMemory.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/FileWriting.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace JXV {

bool ApplicationMemory::hasValue(const QString& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values.contains(key);
}

int ApplicationMemory::readInt(const QString& key, int defaultValue) const
{
    const QVariant value = readValue(key);
    // Qt turns a number outside int's range into 0 or its low bits and calls it a success.
    switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::UInt: {
        // A double holds both int limits exactly, so the test is exact at the edges: 2147483647
        // passes, 2147483648 gives the default, as do NaN and infinity.
        const double number = value.toDouble();
        if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max())
            return defaultValue;
        break;
    }
    default:
        break;
    }
    bool ok = false;
    const int result = value.toInt(&ok);
    return ok ? result : defaultValue;
}

bool ApplicationMemory::readBool(const QString& key, bool defaultValue) const
{
    const QVariant value = readValue(key);
    if (!value.isValid() || !value.canConvert<bool>())
        return defaultValue;
    return value.toBool();
}

QString ApplicationMemory::readString(const QString& key, const QString& fallback) const
{
    const QVariant value = readValue(key);
    // Only an absent or invalid value takes the fallback; a stored list of numbers has no text
    // form and gives an empty string.
    return value.isValid() ? value.toString() : fallback;
}

QVariant ApplicationMemory::readValue(const QString& key, int) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values.value(key);
}

void ApplicationMemory::writeInt(const QString& key, int value) { store(key, value); }
void ApplicationMemory::writeBool(const QString& key, bool value) { store(key, value); }
void ApplicationMemory::writeString(const QString& key, const QString& value) { store(key, value); }
void ApplicationMemory::writeValue(const QString& key, const QVariant& value) { store(key, value); }

void ApplicationMemory::removeValue(const QString& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_values.remove(key) > 0)
        changed(m_values);
}

// With unique set, an existing entry moves to the end, and the list is cut from the front: [1, 2,
// 3] with 2 appended and a limit of 2 becomes [1, 3, 2], then [3, 2]. A negative limit means no
// limit; 0 empties the list.
void ApplicationMemory::appendToIntList(const QString& key, int value, int limit, bool unique)
{
    editIntList(key, [&](QVariantList& list) {
        if (unique)
            list.removeAll(QVariant(value));
        list.append(value);
        while (limit >= 0 && list.size() > limit)
            list.removeFirst();
    });
}

void ApplicationMemory::removeFromIntList(const QString& key, int value)
{
    editIntList(key, [&](QVariantList& list) { list.removeAll(QVariant(value)); });
}

void ApplicationMemory::editIntList(const QString& key, const std::function<void(QVariantList&)>& edit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A missing key reads as an empty list. Reading, editing and storing share one lock so that no
    // other write comes between; edit must not call a method that locks.
    QVariantList list = m_values.value(key).toList();
    edit(list);
    storeLocked(key, list);
}

void ApplicationMemory::changed(const QVariantMap&) {}

void ApplicationMemory::replaceValues(QVariantMap values)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values = std::move(values);
}

QVariantMap ApplicationMemory::values() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

void ApplicationMemory::store(const QString& key, const QVariant& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    storeLocked(key, value);
}

void ApplicationMemory::storeLocked(const QString& key, const QVariant& value)
{
    auto it = m_values.find(key);
    // Writing an equal value does not reach changed(), so it causes no save.
    if (it != m_values.end() && *it == value)
        return;
    m_values.insert(key, value);
    changed(m_values);
}

FileApplicationMemory::FileApplicationMemory(const QString& fileName)
    : m_fileName(fileName), m_saveContext(std::make_unique<QObject>())
{
    QFile file(fileName);
    if (!file.exists())
        return;
    QJsonParseError error{};
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    if (!document.isObject()) {
        JXV_WARN("Application memory '" + fileName.toStdString() + "' is unreadable and starts empty");
        return;
    }
    replaceValues(document.object().toVariantMap());
}

QString FileApplicationMemory::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velmora/ApplicationMemory.json");
}

FileApplicationMemory::~FileApplicationMemory()
{
    // Writes what is still pending. The queued call is dropped when m_saveContext is destroyed
    // afterwards, so it cannot reach a dead object.
    flush();
}

void FileApplicationMemory::flush()
{
    // Cleared before values() takes its copy: a change that comes later sets the flag again and
    // queues another save. Clearing it after the copy could lose that change.
    if (m_savePending.exchange(false))
        save(values());
}

// Runs with the memory's lock held: the save itself waits for the event loop (or runs at once).
void FileApplicationMemory::changed(const QVariantMap& values)
{
    if (!QCoreApplication::instance()) {
        // Saves the map passed in, since flush() would call values() and lock the held mutex
        // again. A call queued earlier finds the flag clear and does nothing.
        m_savePending = false;
        save(values);
        return;
    }
    if (m_savePending.exchange(true))
        return;
    QMetaObject::invokeMethod(m_saveContext.get(), [this] { flush(); }, Qt::QueuedConnection);
}

void FileApplicationMemory::save(const QVariantMap& values)
{
    ++m_saveCount;
    const QByteArray data = QJsonDocument(QJsonObject::fromVariantMap(values)).toJson();
    if (const auto written = FileSystem::writeFile(m_fileName, data); !written)
        JXV_WARN("Could not save the application memory to '" + m_fileName.toStdString() + "': " +
                 written.cause().toStdString());
}

} // namespace JXV
