// FeatureRegistry, the application's features in the order they were added, read from a JSON list.
#pragma once

#include <Core/CoreExport.h>
#include <Core/IFeatureRegistry.h>

#include <QJsonArray>

#include <cstdint>
#include <map>
#include <mutex>

namespace JXV {

class JXV_CORE_EXPORT Feature : public IConditionBasedFeature
{
public:
    Feature(std::string id, bool active, Version requiredVersion, QList<QJsonObject> nodeCheckers);

    std::string id() const override { return m_id; }
    bool isActive() const override { return m_active; }
    QList<QJsonObject> nodeCheckerDescriptions() const override { return m_nodeCheckers; }
    const Version& requiredVersion() const override { return m_requiredVersion; }

private:
    std::string m_id;
    bool m_active;
    Version m_requiredVersion;
    QList<QJsonObject> m_nodeCheckers;
};

// Features in the order they were added.
class JXV_CORE_EXPORT FeatureRegistry : public IFeatureRegistry, public AbstractRegisteredObject
{
public:
    std::vector<std::string> featureIds() const override;
    std::shared_ptr<IFeature> feature(const std::string& id) const override;
    bool isFeatureActive(const std::string& id) const override;
    std::shared_ptr<ISubscription> subscribe(const std::string& id, std::function<void(bool)> listener) override;
    void loadConfiguration(const std::vector<QString>& resources,
                           const std::shared_ptr<IEncryptionFactory>& encryptionFactory) override;

    void addFeature(std::shared_ptr<IFeature> feature);
    // Features from a JSON list of {"id", "active", "requiredVersion", "nodeCheckers"};
    // throws BaseException for a malformed entry.
    void addFeatures(const QJsonArray& features);

private:
    struct Listener
    {
        std::uint64_t number;
        std::string feature;
        std::shared_ptr<std::function<void(bool)>> callback;
    };
    class Subscription;

    void cancel(std::uint64_t number);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<IFeature>> m_features;
    std::vector<Listener> m_listeners;
    std::uint64_t m_nextListener = 1;
    // Lets a handle that outlives the registry cancel nothing.
    std::shared_ptr<FeatureRegistry*> m_self = std::make_shared<FeatureRegistry*>(this);
};

} // namespace JXV
