// IApplicationConfiguration ("APPLICATION_CONFIGURATION_ID"): parameters by name, versions, values and rights.
#pragma once

#include <Core/IGenericAppStateParam.h>
#include <Core/IRegisteredObject.h>
#include <Core/Version.h>

#include <QString>
#include <QVariant>

#include <memory>
#include <string>

namespace JXV {

// The application's configuration ("APPLICATION_CONFIGURATION_ID"): application-state parameters
// by name, owned by the configuration for as long as it lives; versions, values and rights of the
// running instance.
class IApplicationConfiguration : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "APPLICATION_CONFIGURATION_ID";
    // The application-wide minimum pen thickness in LP, an int parameter.
    static constexpr const char* PEN_THICKNESS_LP = "PenThicknessLP";
    // The running application's version, asked with or without the leading "&".
    static constexpr const char* APPLICATION_VERSION = "&APPLICATION_VERSION";
    // This running instance may add, update and remove content packages.
    static constexpr const char* CONTENT_MANAGEMENT = "CONTENT_MANAGEMENT";

    ~IApplicationConfiguration() override = default;

    // Empty when the configuration has no parameter of that name.
    virtual std::shared_ptr<Hostwork::IGenericAppStateParam> appStateParam(const std::string& name) const = 0;

    // A version by name; the version of the empty text when the configuration has none.
    virtual Version versionValue(const QString& name) const = 0;
    virtual bool hasValue(const QString& key) const = 0;
    // An invalid QVariant when the key has no value.
    virtual QVariant value(const QString& key) const = 0;
    virtual bool hasRight(const QString& name) const = 0;
};

} // namespace JXV
