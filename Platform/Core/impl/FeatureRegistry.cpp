/*
 * Keeps the known features in a list and tells subscribers when one becomes active or inactive.
 * loadConfiguration reads JSON lists from files, deciphering those that need it, and passes them
 * to addFeatures, which turns each entry into a Feature for addFeature. There the feature is
 * stored under the mutex, and listeners are called after it is released. Subscriptions reach the
 * registry through a weak pointer, so they may outlive it.
 */
#include <Core/FeatureRegistry.h>

#include <Core/BaseException.h>

#include <algorithm>

namespace JXV {

Feature::Feature(std::string id, bool active, Version requiredVersion, QList<QJsonObject> nodeCheckers)
    : m_id(std::move(id)), m_active(active), m_requiredVersion(std::move(requiredVersion)),
      m_nodeCheckers(std::move(nodeCheckers))
{
}

std::vector<std::string> FeatureRegistry::featureIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> ids;
    ids.reserve(m_features.size());
    for (const auto& feature : m_features)
        ids.push_back(feature->id());
    return ids;
}

std::shared_ptr<IFeature> FeatureRegistry::feature(const std::string& id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& feature : m_features)
        if (feature->id() == id)
            return feature;
    return nullptr;
}

bool FeatureRegistry::isFeatureActive(const std::string& id) const
{
    const auto found = feature(id);
    return found && found->isActive();
}

// The weak pointer leads to a holder of the registry's address, not to an owner of the registry;
// when the holder is gone, cancel() does nothing. Letting go of a subscription without cancel()
// leaves its listener registered.
class FeatureRegistry::Subscription : public ISubscription
{
public:
    Subscription(std::weak_ptr<FeatureRegistry*> registry, std::uint64_t number)
        : m_registry(std::move(registry)), m_number(number)
    {
    }
    void cancel() override
    {
        if (const auto registry = m_registry.lock())
            (*registry)->cancel(m_number);
    }

private:
    std::weak_ptr<FeatureRegistry*> m_registry;
    std::uint64_t m_number;
};

std::shared_ptr<IFeatureRegistry::ISubscription> FeatureRegistry::subscribe(const std::string& id,
                                                                            std::function<void(bool)> listener)
{
    // Shared, so that a copy addFeature took under the lock stays callable even if cancel() erases
    // the entry before the call.
    auto callback = std::make_shared<std::function<void(bool)>>(std::move(listener));
    std::uint64_t number = 0;
    {
        // Registered before the present state is read, so a change between the two is not missed,
        // though the listener may then hear the same state twice. The lock ends with this block
        // because feature() takes it again.
        std::lock_guard<std::mutex> lock(m_mutex);
        number = m_nextListener++;
        m_listeners.push_back({number, id, callback});
    }
    // A listener starts from the feature's present state.
    if (const auto known = feature(id); known && *callback)
        (*callback)(known->isActive());
    return std::make_shared<Subscription>(m_self, number);
}

void FeatureRegistry::cancel(std::uint64_t number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [number](const Listener& listener) { return listener.number == number; }),
                      m_listeners.end());
}

void FeatureRegistry::addFeature(std::shared_ptr<IFeature> feature)
{
    if (!feature)
        return;
    // Read here because the pointer is moved into the list below.
    const std::string id = feature->id();
    const bool active = feature->isActive();
    std::vector<std::shared_ptr<std::function<void(bool)>>> notified;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto existing = std::find_if(m_features.begin(), m_features.end(),
                                     [&id](const auto& known) { return known->id() == id; });
        // A new feature counts as a change even when inactive. Replacing an active feature by
        // another active one stores the new version and checkers but calls no listener.
        const bool changed = existing == m_features.end() || (*existing)->isActive() != active;
        if (existing != m_features.end())
            *existing = std::move(feature);
        else
            m_features.push_back(std::move(feature));
        if (changed)
            for (const auto& listener : m_listeners)
                if (listener.feature == id)
                    notified.push_back(listener.callback);
    }
    // Outside the lock: a listener may ask the registry again.
    for (const auto& callback : notified)
        (*callback)(active);
}

// Entries are added one by one, so those before a faulty entry stay when it throws.
void FeatureRegistry::addFeatures(const QJsonArray& features)
{
    for (const QJsonValue& value : features) {
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(QStringLiteral("id")).toString();
        if (!value.isObject() || id.isEmpty())
            JXV_THROW(BaseException, "A feature definition needs an object with an \"id\" text");
        QList<QJsonObject> checkers;
        for (const QJsonValue& checker : entry.value(QStringLiteral("nodeCheckers")).toArray()) {
            if (!checker.isObject())
                JXV_THROW(BaseException, "The node checkers of feature '" + id.toStdString() + "' must be objects");
            checkers.push_back(checker.toObject());
        }
        // Without a boolean "active" the feature is active; without a version text it gets the
        // empty version, lower than any other.
        addFeature(std::make_shared<Feature>(id.toStdString(), entry.value(QStringLiteral("active")).toBool(true),
                                             Version(entry.value(QStringLiteral("requiredVersion")).toString()),
                                             std::move(checkers)));
    }
}

} // namespace JXV

#include <Core/IEncryptionFactory.h>
#include <Core/JsonUtils.h>

#include <QFile>
#include <QJsonDocument>

namespace JXV {

namespace {

// A feature list is small; anything bigger is not one.
constexpr qint64 MAX_FEATURE_LIST_BYTES = 4 * 1024 * 1024;

// The lists are obfuscated, not protected: the cipher's fixed shift (an empty key) hides them from a
// casual reader only.
QByteArray decipheredFeatureList(const QByteArray& bytes, const std::shared_ptr<IEncryptionFactory>& factory,
                                 const QString& resource)
{
    if (!factory)
        JXV_THROW(BaseException, "The feature configuration '" + resource.toStdString() + "' needs an encryption factory");
    return factory->decrypt(IEncryptionFactory::CAESAR_BINARY_KIND, QString(), bytes);
}

} // namespace

void FeatureRegistry::loadConfiguration(const std::vector<QString>& resources,
                                        const std::shared_ptr<IEncryptionFactory>& encryptionFactory)
{
    // Lists are taken in order, and a later definition of the same id replaces an earlier one. The
    // factory may be null as long as no name ends in ".ejson".
    for (const QString& resource : resources) {
        QFile file(resource);
        // The size is tested before readAll, so a larger file is not read into memory; exactly
        // 4194304 bytes still pass.
        if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_FEATURE_LIST_BYTES)
            JXV_THROW(BaseException, "The feature configuration '" + resource.toStdString() + "' could not be read");
        QByteArray bytes = file.readAll();
        if (resource.endsWith(QLatin1String(".ejson")))
            bytes = decipheredFeatureList(bytes, encryptionFactory, resource);
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        QJsonArray features;
        // Accepts a bare array or an object with a "features" array. Malformed JSON gives a null
        // document, which is neither, and throws too.
        if (document.isArray())
            features = document.array();
        else if (document.isObject() && document.object().value(QStringLiteral("features")).isArray())
            features = document.object().value(QStringLiteral("features")).toArray();
        else
            JXV_THROW(BaseException, "The feature configuration '" + resource.toStdString() + "' holds no feature list");
        addFeatures(features);
    }
}

} // namespace JXV
