#pragma once

#include <Core/IApplicationConfiguration.h>

#include <map>
#include <memory>
#include <string>

namespace JXV {

// The configuration the library handler registers: "PenThicknessLP" as an int of 10 (1 LM).
class ApplicationConfiguration : public IApplicationConfiguration, public AbstractRegisteredObject
{
public:
    static constexpr int DEFAULT_PEN_THICKNESS_LP = 10;

    ApplicationConfiguration();
    ~ApplicationConfiguration() override;

    std::shared_ptr<Hostwork::IGenericAppStateParam> appStateParam(const std::string& name) const override;

private:
    std::map<std::string, std::shared_ptr<Hostwork::IGenericAppStateParam>> m_params;
};

} // namespace JXV
