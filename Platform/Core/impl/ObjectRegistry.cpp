/*
 * Keeps shared objects under text ids and can fill itself from a JSON file. Lookups, registration
 * and release share one map behind one mutex, which is held only for the map access itself, so
 * constructors, destructors and factories run unlocked and may call back into the registry.
 * Loading a file makes each object through a factory and then registers it by the same path as a
 * direct caller.
 */
#include <Core/impl/ObjectRegistry.h>

namespace JXV {

// An unknown id gives null here too, not an exception.
std::shared_ptr<IRegisteredObject> ObjectRegistry::getRegisteredObject(const std::string& id) const
{
    return findRegisteredObject(id);
}

std::shared_ptr<IRegisteredObject> ObjectRegistry::findRegisteredObject(const std::string& id) const noexcept
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_objects.find(id);
    // The caller gets its own share, so the object outlives a later replacement or release for as
    // long as the caller holds it.
    return it == m_objects.end() ? nullptr : it->second;
}

void ObjectRegistry::addRegisteredObject(const std::string& id, std::shared_ptr<IRegisteredObject> object)
{
    // The id is set before the object enters the map, so no other thread can look it up without
    // one. A null object is still stored: it displaces the earlier one, and lookups then give
    // null.
    if (object)
        object->setObjectID(id);
    // Declared outside the locked block so that it dies after the unlock; the mutex is not
    // recursive, and a destructor using the registry would otherwise block on it.
    std::shared_ptr<IRegisteredObject> replaced;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A later registration replaces the earlier one, which is released outside the lock.
        replaced = std::exchange(m_objects[id], std::move(object));
    }
}

void ObjectRegistry::releaseRegisteredObjects()
{
    std::map<std::string, std::shared_ptr<IRegisteredObject>, std::less<>> released;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The map is empty from here on: a destructor that looks up a service gets null, even for
        // one not yet destroyed, and what it registers stays in the registry.
        released.swap(m_objects);
    }
    // Destructors may look up other services; they run without the lock.
    released.clear();
}

std::vector<std::string> ObjectRegistry::registeredObjectIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> ids;
    for (const auto& [id, object] : m_objects)
        if (object)
            ids.push_back(id);
    return ids;
}

} // namespace JXV

#include <Core/Logger.h>
#include <Core/ObjectPrototypeFactory.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace JXV {

namespace {

void warnSkipped(const QString& path, int index, const std::string& why)
{
    Logger::warning() << "Core/impl/ObjectRegistry.cpp(" << __LINE__ << ") [loadConfigurationFile] Entry " << index
                      << " of configuration file '" << path << "' skipped: " << why;
}

} // namespace

// Faults of the file as a whole throw before anything is registered; a faulty entry is logged and
// skipped, and the rest still load. Returns how many registrations were made, so two entries with
// the same id count twice although the later replaces the earlier.
std::size_t ObjectRegistry::loadConfigurationFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        JXV_THROW(BaseException, "Configuration file '" + path.toStdString() + "' could not be read");
    if (file.size() > maxConfigurationFileSize)
        JXV_THROW(BaseException, "Configuration file '" + path.toStdString() + "' is larger than 16 MiB");
    // Reads one byte past the limit, 16777217 at most, because the reported size can be too small,
    // as for a file that is still growing. A file of exactly 16777216 bytes is accepted.
    const QByteArray bytes = file.read(maxConfigurationFileSize + 1);
    if (bytes.size() > maxConfigurationFileSize)
        JXV_THROW(BaseException, "Configuration file '" + path.toStdString() + "' is larger than 16 MiB");
    // Qt's reader refuses documents nested deeper than it can handle, so no depth check of ours.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        JXV_THROW(BaseException, "Configuration file '" + path.toStdString() + "' is not a JSON object");
    const QJsonValue objects = document.object().value(QStringLiteral("objects"));
    if (!objects.isArray())
        JXV_THROW(BaseException, "Configuration file '" + path.toStdString() + "' has no array \"objects\"");

    std::size_t registered = 0;
    int index = -1;
    for (const QJsonValue& value : objects.toArray()) {
        // Counted before any check, so skipped entries keep their number; the first entry is 0 in
        // the warnings.
        ++index;
        if (!value.isObject()) {
            warnSkipped(path, index, "not an object");
            continue;
        }
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(QStringLiteral("id")).toString();
        const QString factoryId = entry.value(QStringLiteral("factory")).toString();
        const QJsonValue description = entry.value(QStringLiteral("description"));
        // A value that is absent or not a text also reads as empty, so this one test covers those
        // cases.
        if (id.isEmpty() || factoryId.isEmpty()) {
            warnSkipped(path, index, "\"id\" and \"factory\" must be non-empty texts");
            continue;
        }
        // The description may be left out, and the factory then gets an empty map; an explicit
        // null is not the same and skips the entry.
        if (!description.isUndefined() && !description.isObject()) {
            warnSkipped(path, index, "\"description\" of '" + id.toStdString() + "' is not an object");
            continue;
        }
        const auto factory = getObjectIfAvailable<IRegisteredObjectFactory>(factoryId.toStdString());
        if (!factory) {
            warnSkipped(path, index, "no object factory '" + factoryId.toStdString() + "' for '" + id.toStdString() + "'");
            continue;
        }
        std::shared_ptr<IRegisteredObject> object;
        try {
            object = factory->createRegisteredObject(description.toObject().toVariantMap());
        } catch (const std::exception& failure) {
            warnSkipped(path, index, "'" + id.toStdString() + "' could not be made: " + failure.what());
            continue;
        }
        if (!object) {
            warnSkipped(path, index, "factory '" + factoryId.toStdString() + "' made nothing for '" + id.toStdString() + "'");
            continue;
        }
        addRegisteredObject(id.toStdString(), std::move(object));
        ++registered;
    }
    return registered;
}

} // namespace JXV
