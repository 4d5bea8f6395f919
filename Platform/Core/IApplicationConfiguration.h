#pragma once

#include <Core/IGenericAppStateParam.h>
#include <Core/IRegisteredObject.h>

#include <memory>
#include <string>

namespace JXV {

// The application's configuration ("APPLICATION_CONFIGURATION_ID"): application-state parameters
// by name, owned by the configuration for as long as it lives.
class IApplicationConfiguration : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "APPLICATION_CONFIGURATION_ID";
    // The application-wide minimum pen thickness in LP, an int parameter.
    static constexpr const char* PEN_THICKNESS_LP = "PenThicknessLP";

    ~IApplicationConfiguration() override = default;

    // Empty when the configuration has no parameter of that name.
    virtual std::shared_ptr<Hostwork::IGenericAppStateParam> appStateParam(const std::string& name) const = 0;
};

} // namespace JXV
