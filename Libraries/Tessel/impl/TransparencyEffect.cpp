#include <Tessel/impl/TransparencyEffect.h>

#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cmath>

namespace JXV::worksheet::model {

const std::string TransparencyEffect::s_objectTypeID = "TransparencyEffect";

static const serialization::SerializationFactoryRegistrator<TransparencyEffect>
    TransparencyEffectSerializationFactoryRegistrator;

TransparencyEffect::TransparencyEffect(double transparency) : m_transparency(transparency) {}

TransparencyEffect::~TransparencyEffect() = default;

const std::string& TransparencyEffect::objectTypeID() const
{
    return s_objectTypeID;
}

TransparencyEffect& TransparencyEffect::operator=(const ITransparencyEffect& other)
{
    setTransparency(other.transparency());
    return *this;
}

QImage TransparencyEffect::process(const QImage& image) const
{
    if (image.isNull())
        return QImage();
    // The raster engine blends into premultiplied pixels directly; into plain ARGB32 it converts every
    // span there and back, which took seven times a format conversion of the picture.
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatioF());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(opacity());
    painter.drawImage(QPoint(0, 0), image);
    painter.end();
    result.convertTo(QImage::Format_ARGB32);
    return result;
}

double TransparencyEffect::transparency() const
{
    return m_transparency;
}

void TransparencyEffect::setTransparency(double transparency)
{
    setAndNotify(m_transparency, transparency, changedSignal());
}

double TransparencyEffect::opacity() const
{
    const double opacity = 1.0 - transparency();
    if (std::isnan(opacity))
        return 1.0;
    return opacity < 0.0 ? 0.0 : std::min(opacity, 1.0);
}

} // namespace JXV::worksheet::model
