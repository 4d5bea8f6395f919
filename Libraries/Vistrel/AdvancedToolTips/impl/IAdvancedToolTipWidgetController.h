#pragma once

#include <Vistrel/AdvancedToolTips/impl/AdvancedToolTipConfig.h>
#include <Vistrel/AdvancedToolTips/impl/AdvancedToolTipData.h>

#include <optional>

namespace JXV {

// Drives one control's advanced tooltip from the manager's configuration, record and edit mode.
class IAdvancedToolTipWidgetController
{
public:
    virtual ~IAdvancedToolTipWidgetController() = default;
    virtual void setToolTipConfig(const AdvancedToolTipConfig& config) = 0;
    virtual void setToolTipData(const std::optional<AdvancedToolTipData>& record) = 0;
    virtual void setEditMode(bool editMode) = 0;
};

} // namespace JXV
