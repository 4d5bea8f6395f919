// The largest picture any reader decodes, each side and the whole area, checked from the header first.
#pragma once

#include <QSize>

#include <cstdint>

namespace JXV::content {

// The largest picture any reader decodes: each side and the whole area, checked from the header before
// decoding so that a few bytes cannot ask for gigabytes.
constexpr int MAX_PICTURE_SIDE = 16384;
constexpr std::int64_t MAX_PICTURE_PIXELS = std::int64_t(256) * 1024 * 1024;

inline bool exceedsPictureLimits(const QSize& size)
{
    return size.width() > MAX_PICTURE_SIDE || size.height() > MAX_PICTURE_SIDE ||
           std::int64_t(size.width()) * size.height() > MAX_PICTURE_PIXELS;
}

} // namespace JXV::content
