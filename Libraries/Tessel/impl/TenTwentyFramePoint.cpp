/*
 * Implements one point of the frame: a colour, a crossed-out mark and a visibility for each of the
 * two. Setters go through setAndNotify with the point's own signal, which the frame item listens
 * to and passes on. Assignment and reset are built from those setters, with a delayer spanning the
 * whole group of changes.
 */
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/TenTwentyFramePoint.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

// Stands above the registrator because statics of one source file are constructed in order, so the
// id exists when the registrator runs.
const std::string TenTwentyFramePoint::s_objectTypeID = "TenTwentyFramePoint";

static const serialization::SerializationFactoryRegistrator<TenTwentyFramePoint>
    TenTwentyFramePointSerializationFactoryRegistrator;

TenTwentyFramePoint::TenTwentyFramePoint() = default;

TenTwentyFramePoint::~TenTwentyFramePoint() = default;

const std::string& TenTwentyFramePoint::objectTypeID() const
{
    return s_objectTypeID;
}

TenTwentyFramePoint& TenTwentyFramePoint::operator=(const ITenTwentyFramePoint& other)
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setColor(other.color());
    setCrossedOut(other.crossedOut());
    setColorVisibility(other.colorVisibility());
    setCrossVisibility(other.crossVisibility());
    return *this;
}

QColor TenTwentyFramePoint::color() const
{
    // Built only from components in range, so Qt has nothing to complain about.
    return m_color.isValid() ? m_color.toQColor() : QColor();
}

void TenTwentyFramePoint::setColor(const QColor& color)
{
    setAndNotify(m_color, Color(color), changedSignal());
}

bool TenTwentyFramePoint::crossedOut() const
{
    return m_crossedOut;
}

void TenTwentyFramePoint::setCrossedOut(bool crossedOut)
{
    setAndNotify(m_crossedOut, crossedOut, changedSignal());
}

ItemVisibility TenTwentyFramePoint::colorVisibility() const
{
    return m_colorVisibility;
}

void TenTwentyFramePoint::setColorVisibility(ItemVisibility visibility)
{
    setAndNotify(m_colorVisibility, visibility, changedSignal());
}

ItemVisibility TenTwentyFramePoint::crossVisibility() const
{
    return m_crossVisibility;
}

void TenTwentyFramePoint::setCrossVisibility(ItemVisibility visibility)
{
    setAndNotify(m_crossVisibility, visibility, changedSignal());
}

void TenTwentyFramePoint::reset()
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    // These values match the field initialisers in the header, so both places have to change
    // together if a reset point is to equal a new one.
    setColor(colors::white.toQColor());
    setCrossedOut(false);
    setColorVisibility(ItemVisibility::Always);
    setCrossVisibility(ItemVisibility::Always);
}

void TenTwentyFramePoint::setVisibility(ItemVisibility colorVisibility, ItemVisibility crossVisibility)
{
    // No delayer is created here, so the two setters are separate changes unless the caller holds
    // one for this point's signal.
    setColorVisibility(colorVisibility);
    setCrossVisibility(crossVisibility);
}

bool TenTwentyFramePoint::isSolution() const
{
    // One of the two is enough: a colour at Always with a cross at ResultOnly makes the point part
    // of the solution.
    return m_colorVisibility == ItemVisibility::ResultOnly || m_crossVisibility == ItemVisibility::ResultOnly;
}

} // namespace JXV::worksheet::model
