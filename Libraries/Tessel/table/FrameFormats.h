// The named frames of the table engine: black lines, no scale factor.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/FrameFormat.h>

namespace JXV::worksheet::model::tableX {

// The named frames of the table engine: black lines, no scale factor. Each call gives a fresh value
// whose every line has a colour object of its own.
JXV_TESSEL_EXPORT FrameFormat frameDoubleBold();
JXV_TESSEL_EXPORT FrameFormat frameDoubleThin();
JXV_TESSEL_EXPORT FrameFormat frameMedium();
JXV_TESSEL_EXPORT FrameFormat frameThin();
// One line of width 0: no visible frame.
JXV_TESSEL_EXPORT FrameFormat frameNone();

} // namespace JXV::worksheet::model::tableX
