#pragma once

#include <Tessel/TesselExport.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace JXV::worksheet::model {

// The kind of picture the leading bytes show: the suffix of its fallback copy and the format it is
// re-encoded in (GIF becomes PNG). Anything unrecognised counts as SVG.
struct ImageType
{
    QString suffix;
    QByteArray writeFormat;
};

JXV_TESSEL_EXPORT ImageType imageTypeOf(const QByteArray& data);

// Pictures above this many pixels are kept as they are, never decoded.
inline constexpr qint64 MAX_FITTED_PIXELS = 250'000'000;

// The picture re-encoded for the largest of the recorded display sizes (QSize in 1/100 mm, or
// invalid), scaled down to 300 ppi when it is above 350 ppi there. Empty when it cannot be
// re-encoded (SVG, undecodable or too large data, a size that leaves no pixel).
JXV_TESSEL_EXPORT QByteArray fittedImage(const QByteArray& data, const QList<QVariant>& sizes);

} // namespace JXV::worksheet::model
