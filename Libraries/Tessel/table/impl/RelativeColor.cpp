/*
 * Derives a colour from a base colour and an optional reference colour, whose offsets shift the
 * base's hue, saturation and value. The result is stored, so reading it needs no calculation; it
 * is renewed on construction from values, on assignment, after deserialization and whenever the
 * reference emits its change signal. setRefColor only looks after the connection, so its callers
 * follow it with updateResultingColor.
 */
#include <Tessel/table/RelativeColor.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <QColor>

namespace JXV::worksheet::model::tableX {

const std::string RelativeColor::s_objectTypeID = "RelativeColor";

RelativeColor::RelativeColor() = default;

RelativeColor::RelativeColor(const Color& baseColor) : RelativeColor(std::string(), baseColor, nullptr) {}

RelativeColor::RelativeColor(const std::string& id, const Color& baseColor,
                             const std::shared_ptr<ReferenceColor>& refColor)
    : AbstractColor(id), m_baseColor(baseColor)
{
    setRefColor(refColor);
    updateResultingColor();
}

// Delegates instead of copying the members, so that the copy gets a connection bound to its own
// this.
RelativeColor::RelativeColor(const RelativeColor& other) : RelativeColor(other.id(), other.m_baseColor, other.m_refColor)
{
}

// A null refColor keeps the reference of other.
RelativeColor::RelativeColor(const RelativeColor& other, const std::shared_ptr<ReferenceColor>& refColor)
    : RelativeColor(other.id(), other.m_baseColor, refColor ? refColor : other.m_refColor)
{
}

RelativeColor& RelativeColor::operator=(const RelativeColor& other)
{
    setID(other.id());
    m_baseColor = other.m_baseColor;
    setRefColor(other.m_refColor);
    updateResultingColor();
    return *this;
}

RelativeColor::~RelativeColor()
{
    // The connected lambda holds this, and the shared reference colour may outlive this object.
    m_refColorConnection.disconnect();
}

const std::string& RelativeColor::objectTypeID() const
{
    return s_objectTypeID;
}

RelativeColor::operator Color() const
{
    return m_resultingColor;
}

void RelativeColor::setRefColor(const std::shared_ptr<ReferenceColor>& refColor)
{
    if (refColor == m_refColor)
        return;
    m_refColorConnection.disconnect();
    m_refColor = refColor;
    if (m_refColor)
        m_refColorConnection = m_refColor->colorChangedSignal().connect([this] { updateResultingColor(); });
}

namespace {

// Brings a hue fraction into [0, 1).
double wrapHue(double hue)
{
    while (hue < 0.0)
        hue += 1.0;
    // Has to follow the first loop: a tiny negative hue such as -1e-20 plus 1 rounds to exactly 1,
    // which must become 0.
    while (hue >= 1.0)
        hue -= 1.0;
    return hue;
}

} // namespace

void RelativeColor::updateResultingColor()
{
    if (!m_refColor) {
        m_resultingColor = m_baseColor;
        return;
    }
    const QColor base = m_baseColor.toQColor();
    double hue = base.hsvHueF();
    // A base hue of 0.1 with an offset of 72 degrees gives -0.1, wrapped to 0.9.
    if (const auto hueOffset = m_refColor->hueOffset())
        hue = wrapHue(hue - *hueOffset / 360.0);
    double saturation = base.hsvSaturationF();
    if (const auto saturationOffset = m_refColor->saturationOffset())
        saturation = applyOffset(saturation, *saturationOffset);
    double value = base.valueF();
    if (const auto valueOffset = m_refColor->valueOffset())
        value = applyOffset(value, *valueOffset);
    // With a reference the result is opaque; the base's alpha is kept only in the branch without
    // one.
    const QColor result = QColor::fromHsvF(hue, saturation, value, 1.0);
    m_resultingColor = Color(result.red(), result.green(), result.blue(), result.alpha());
}

// Applies what ReferenceColor::offset yields: 0.5 takes 0.6 to 0.3, and -0.5 takes 0.5 to 0.75.
// For x in 0 to 1 and f in -1 to 1 the result stays in 0 to 1.
double RelativeColor::applyOffset(double x, double f)
{
    if (f == 0.0)
        return x;
    if (f > 0.0)
        return x * f;
    // Moves x towards 1.
    return x - (1.0 - x) * f;
}

void RelativeColor::initAfterDeserialization()
{
    updateResultingColor();
}

static const serialization::SerializationFactoryRegistrator<RelativeColor> RelativeColorSerializationFactoryRegistrator;

} // namespace JXV::worksheet::model::tableX
