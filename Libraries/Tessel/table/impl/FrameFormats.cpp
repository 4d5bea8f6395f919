/*
 * Supplies ready-made black frames, each built from pairs of width and distance in the order in
 * which FrameFormat adds up the lines.
 */
#include <Tessel/table/FrameFormats.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::tableX {

namespace {

// Black lines of (width, dist), each with a colour object of its own.
FrameFormat blackFrame(std::initializer_list<std::pair<double, double>> lines)
{
    std::vector<FrameLineFormat> formats;
    formats.reserve(lines.size());
    for (const auto& [width, dist] : lines)
        formats.emplace_back(width, dist);
    return FrameFormat(formats);
}

} // namespace

FrameFormat frameDoubleBold()
{
    return blackFrame({{0.08, 0.0}, {0.04, 0.02}});
}

FrameFormat frameDoubleThin()
{
    return blackFrame({{0.01, 0.0}, {0.02, 0.02}});
}

FrameFormat frameMedium()
{
    return blackFrame({{0.02, 0.0}});
}

FrameFormat frameThin()
{
    return blackFrame({{0.01, 0.0}});
}

// One line of width 0 rather than no line; stored in a cell format it counts as a set frame and so
// hides the fallback's.
FrameFormat frameNone()
{
    return blackFrame({{0.0, 0.0}});
}

} // namespace JXV::worksheet::model::tableX
