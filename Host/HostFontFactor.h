// The factor the host sets at start-up: what a point is in the image painter's units.
#pragma once

#include <Host/HostServicesExport.h>

namespace JXV::uibase {

// The factor the host sets at start-up: what a point is in the image painter's units, so that texts
// are measured as large as they are drawn.
JXV_HOSTSERVICES_EXPORT float hostPointToLpFactor();

// The model's lengths (charts, item shapes) are hundredths of a millimetre: this many to a point. The
// registered provider measures in them, and the image painter draws chart texts scaled by it.
constexpr float kLpPerPoint = 2540.0F / 72.0F;

} // namespace JXV::uibase
