#include <Core/impl/FeatureRegistry.h>

#include <Core/BaseException.h>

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

void FeatureRegistry::addFeature(std::shared_ptr<IFeature> feature)
{
    if (!feature)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& existing : m_features)
        if (existing->id() == feature->id()) {
            existing = std::move(feature);
            return;
        }
    m_features.push_back(std::move(feature));
}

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
        addFeature(std::make_shared<Feature>(id.toStdString(), entry.value(QStringLiteral("active")).toBool(true),
                                             Version(entry.value(QStringLiteral("requiredVersion")).toString()),
                                             std::move(checkers)));
    }
}

} // namespace JXV
