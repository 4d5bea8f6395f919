#include <Core/impl/ApplicationConfiguration.h>

#include <Core/AbstractAppStateParam.h>

namespace JXV {

ApplicationConfiguration::ApplicationConfiguration()
{
    m_params[PEN_THICKNESS_LP] = std::make_shared<Hostwork::AbstractAppStateParam<int>>(DEFAULT_PEN_THICKNESS_LP);
}

ApplicationConfiguration::~ApplicationConfiguration() = default;

std::shared_ptr<Hostwork::IGenericAppStateParam> ApplicationConfiguration::appStateParam(const std::string& name) const
{
    const auto found = m_params.find(name);
    return found == m_params.end() ? nullptr : found->second;
}

} // namespace JXV
