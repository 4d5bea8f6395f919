#include <Tessel/table/Rectangle.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model::tableX {

namespace {

// Exact, so that a NaN on either side counts as a change.
bool lengthDiffers(double stored, double given)
{
    return !(stored == given);
}

} // namespace

Rectangle::Rectangle() = default;

Rectangle::Rectangle(const Coords& origin, double width, double height)
    : m_origin(origin), m_width(width), m_height(height)
{
}

Rectangle::Rectangle(const Rectangle& other)
    : serialization::ISerializationObject(),
      AbstractSerializationPropContainer(other),
      m_origin(other.m_origin),
      m_width(other.m_width),
      m_height(other.m_height)
{
}

Rectangle& Rectangle::operator=(const Rectangle& other)
{
    m_origin = other.m_origin;
    m_width = other.m_width;
    m_height = other.m_height;
    return *this;
}

Rectangle::~Rectangle() = default;

void Rectangle::setSize(const double& width, const double& height)
{
    // Nothing to tell: no hold on the signal is needed.
    if (!lengthDiffers(m_width, width) && !lengthDiffers(m_height, height))
        return;
    const auto delayer = Signals::SignalDelayer::create(*m_changedSignal);
    if (lengthDiffers(m_width, width)) {
        m_width = width;
        m_changedSignal->emit();
    }
    if (lengthDiffers(m_height, height)) {
        m_height = height;
        m_changedSignal->emit();
    }
}

void Rectangle::set(const Rectangle& other)
{
    if (m_origin == other.m_origin && !lengthDiffers(m_width, other.m_width) && !lengthDiffers(m_height, other.m_height))
        return;
    const auto delayer = Signals::SignalDelayer::create(*m_changedSignal);
    // A NaN coordinate fails the tolerance test and so counts as a move.
    if (!(m_origin == other.m_origin)) {
        m_origin = other.m_origin;
        m_changedSignal->emit();
    }
    setSize(other.m_width, other.m_height);
}

} // namespace JXV::worksheet::model::tableX
