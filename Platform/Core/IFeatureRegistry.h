// IFeatureRegistry and IFeature: features found in a document by node checkers, with their minimum version.
#pragma once

#include <Core/IRegisteredObject.h>
#include <Core/Version.h>

#include <QJsonObject>
#include <QList>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV {

class IFeature
{
public:
    virtual ~IFeature() = default;
    virtual std::string id() const = 0;
    virtual bool isActive() const = 0;
};

// A feature whose use in a document is recognised by node checkers and that needs
// a minimum application version.
class IConditionBasedFeature : public virtual IFeature
{
public:
    virtual QList<QJsonObject> nodeCheckerDescriptions() const = 0;
    virtual const Version& requiredVersion() const = 0;
};

class IEncryptionFactory;

class IFeatureRegistry : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "FEATURE_REGISTRY";

    // A listener's subscription. Dropping the handle keeps the listener for the registry's life;
    // cancel() removes it.
    class ISubscription
    {
    public:
        virtual ~ISubscription() = default;
        virtual void cancel() = 0;
    };

    // Ids of all features, in a stable order.
    virtual std::vector<std::string> featureIds() const = 0;
    virtual std::shared_ptr<IFeature> feature(const std::string& id) const = 0;
    virtual bool isFeatureActive(const std::string& id) const = 0;
    // The listener gets the feature's present state at once (when the feature is known) and then each
    // change of it, a feature added later included.
    virtual std::shared_ptr<ISubscription> subscribe(const std::string& id, std::function<void(bool)> listener) = 0;
    // Adds the features of JSON feature lists (resources or files); a name ending in ".ejson" is
    // scrambled and deciphered through the encryption factory. Throws BaseException when a list cannot
    // be read; the lists before it stay added.
    virtual void loadConfiguration(const std::vector<QString>& resources,
                                   const std::shared_ptr<IEncryptionFactory>& encryptionFactory) = 0;
};

} // namespace JXV
