#pragma once

#include <Vistrel/AdvancedToolTips/impl/AdvancedToolTipData.h>

#include <nod/nod.hpp>

#include <functional>

namespace JXV {

// Where the manager reads and changes the tooltip table.
class IAdvancedToolTipDataSource
{
public:
    enum SourceState : int
    {
        Online = 0,
        Offline = 1
    };

    virtual SourceState state() const = 0;
    virtual nod::connection connectStateChanged(std::function<void(SourceState)> slot) const = 0;
    virtual const AdvancedToolTipTable& data() const = 0;
    // Present records replace, all-absent ones remove; then the file is written.
    virtual void adaptData(const AdvancedToolTipTable& changes) = 0;

protected:
    ~IAdvancedToolTipDataSource() = default;
};

} // namespace JXV
