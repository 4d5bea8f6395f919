#pragma once

#include <QRgb>

namespace JXV::worksheet::model {

// 11 red + 16 green + 5 blue: 32 times a pixel's gray level, of straight (not premultiplied) colour.
inline int graySum(QRgb pixel)
{
    return 11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel);
}

// The gray level the picture effects colour by, 0 to 255.
inline int grayLevel(QRgb pixel)
{
    return graySum(pixel) / 32;
}

} // namespace JXV::worksheet::model
