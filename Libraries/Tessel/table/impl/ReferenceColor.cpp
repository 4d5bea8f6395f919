/*
 * Keeps a design colour with an optional used colour and expresses the step from the first to the
 * second as offsets of hue, saturation and value. Setting or resetting the used colour
 * recalculates the offsets and then emits the change signal, on which a RelativeColor applies them
 * to its own base.
 */
#include <Tessel/table/ReferenceColor.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <QColor>

namespace JXV::worksheet::model::tableX {

const std::string ReferenceColor::s_objectTypeID = "ReferenceColor";

ReferenceColor::ReferenceColor() : ReferenceColor(std::string(), Color(0, 0, 0, 255)) {}

ReferenceColor::ReferenceColor(const Color& refColor) : ReferenceColor(std::string(), refColor) {}

ReferenceColor::ReferenceColor(const std::string& id, const Color& refColor, const std::optional<Color>& usedColor)
    : AbstractColor(id), m_refColor(refColor), m_usedColor(usedColor)
{
    if (m_usedColor)
        updateOffsets();
}

ReferenceColor::ReferenceColor(const ReferenceColor& other)
    : ReferenceColor(other.id(), other.m_refColor, other.m_usedColor)
{
}

ReferenceColor::~ReferenceColor() = default;

const std::string& ReferenceColor::objectTypeID() const
{
    return s_objectTypeID;
}

ReferenceColor::operator Color() const
{
    return m_usedColor ? *m_usedColor : m_refColor;
}

void ReferenceColor::setColor(const Color& color)
{
    m_usedColor = color;
    updateOffsets();
}

void ReferenceColor::resetColor()
{
    m_usedColor.reset();
    updateOffsets();
}

void ReferenceColor::updateOffsets()
{
    if (m_usedColor) {
        const QColor design = m_refColor.toQColor();
        const QColor used = m_usedColor->toQColor();
        // In degrees, design minus used: going from 200 to 230 gives -30, which RelativeColor
        // subtracts.
        m_hueOffset = design.hsvHue() - used.hsvHue();
        m_saturationOffset = offset(design.hsvSaturationF(), used.hsvSaturationF());
        m_valueOffset = offset(design.valueF(), used.valueF());
    } else {
        m_hueOffset.reset();
        m_saturationOffset.reset();
        m_valueOffset.reset();
    }
    // Comes last, because connected colours read the offsets during the emission.
    m_colorChangedSignal->emit();
}

double ReferenceColor::offset(double r, double u)
{
    if (r == u)
        return 0.0;
    if (u <= 0.0)
        return 0.0;
    // 1 keeps the component unchanged.
    if (u >= 1.0)
        return 1.0;
    // Falling from 0.8 to 0.4 gives the factor 0.5.
    if (r > u)
        return u / r;
    // Rising from 0.5 to 0.75 gives -0.5, half of the way to 1. Here r < u < 1, so the divisor is
    // positive.
    return (r - u) / (1.0 - r);
}

static const serialization::SerializationFactoryRegistrator<ReferenceColor> ReferenceColorSerializationFactoryRegistrator;

} // namespace JXV::worksheet::model::tableX
