// IAdvancedToolTipManager ("ADVANCED_TOOL_TIP_MANAGER"), edit mode and the changes to the tooltips.
#pragma once

#include <nod/nod.hpp>

#include <QString>

#include <functional>
#include <memory>

namespace JXV {

class IAdvancedToolTipDataSource;

// The advanced tooltips of the host's controls ("ADVANCED_TOOL_TIP_MANAGER"): edit mode, the
// uncommitted changes and their commit or revert.
class IAdvancedToolTipManager
{
public:
    static constexpr const char* ID = "ADVANCED_TOOL_TIP_MANAGER";

    virtual void setEditMode(bool editMode) = 0;
    virtual bool isEditMode() const = 0;
    virtual bool toolTipDataIsModified() const = 0;
    virtual void commitToolTipDataChanges() = 0;
    virtual void revertToolTipDataChanges() = 0;
    // The data file used outside edit mode; empty in edit mode and while there is none.
    virtual QString currentNonEditDataSourcePathString() = 0;
    virtual void setDataSource(std::shared_ptr<IAdvancedToolTipDataSource> source) = 0;
    virtual nod::connection connectToolTipDataStateChanged(std::function<void(bool)> slot) const = 0;
    virtual nod::connection connectUpdateToolTipWidgetsRequested(std::function<void()> slot) const = 0;
    virtual nod::connection connectUpdateWindowTitleRequested(std::function<void()> slot) const = 0;

protected:
    ~IAdvancedToolTipManager() = default;
};

} // namespace JXV
