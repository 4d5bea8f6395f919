#pragma once

#include <Hostwork/HostworkExport.h>

#include <Core/AbstractAppStateParam.h>

#include <memory>

namespace JXV::content {
class IContentSearchFilterCompare;
}

namespace JXV::Hostwork::Params {

// Whether content marked as limitedly visible takes part in content searches.
class JXV_HOSTWORK_EXPORT GloballyShowLimitedlyVisibleContent : public AbstractAppStateParam<bool>
{
public:
    static constexpr const char* s_paramID = "GloballyShowLimitedlyVisibleContent";

    explicit GloballyShowLimitedlyVisibleContent(
        const std::shared_ptr<content::IContentSearchFilterCompare>& visibilitySearchFilter);

protected:
    // Stores the value and hands the visibility filter the values it accepts; a filter
    // that is gone is skipped.
    void executeSetValue(const bool& value) override;

private:
    std::weak_ptr<content::IContentSearchFilterCompare> m_visibilitySearchFilter;
};

} // namespace JXV::Hostwork::Params
