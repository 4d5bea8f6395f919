// The model's font as Qt draws and measures it.
#pragma once

#include <Tessel/TesselExport.h>

#include <QFont>

namespace JXV::worksheet::model {

class Font;

// The model's font as Qt draws and measures it: family, italic, weight (100..900 mapped to Qt's scale,
// 0 keeps the default), point size (0 or less keeps the default) and underline. The one conversion:
// the image painter draws with it, the view's font metrics measure with it.
JXV_TESSEL_EXPORT QFont toQFont(const Font& font);

} // namespace JXV::worksheet::model
