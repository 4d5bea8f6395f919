#pragma once

#include <Core/IRegisteredObject.h>
#include <Core/Version.h>

#include <QJsonObject>
#include <QList>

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

class IFeatureRegistry : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "FEATURE_REGISTRY";

    // Ids of all features, in a stable order.
    virtual std::vector<std::string> featureIds() const = 0;
    virtual std::shared_ptr<IFeature> feature(const std::string& id) const = 0;
    virtual bool isFeatureActive(const std::string& id) const = 0;
};

} // namespace JXV
