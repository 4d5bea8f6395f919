#include <Tessel/table/Rectangle.h>

#include "ScopedDelay.h"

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

Signals::Signal<>& Rectangle::changedSignal() const
{
    if (!m_changedSignal)
        m_changedSignal = std::make_shared<Signals::Signal<>>();
    return *m_changedSignal;
}

void Rectangle::setSize(const double& width, const double& height)
{
    // An equal value stays as stored (0 against -0).
    bool changed = false;
    if (lengthDiffers(m_width, width)) {
        m_width = width;
        changed = true;
    }
    if (lengthDiffers(m_height, height)) {
        m_height = height;
        changed = true;
    }
    if (changed)
        emitChanged();
}

void Rectangle::set(const Rectangle& other)
{
    set(other.m_origin, other.m_width, other.m_height);
}

void Rectangle::set(const Coords& origin, double width, double height)
{
    // A NaN coordinate fails the tolerance test and so counts as a move.
    bool changed = false;
    if (!(m_origin == origin)) {
        m_origin = origin;
        changed = true;
    }
    if (lengthDiffers(m_width, width)) {
        m_width = width;
        changed = true;
    }
    if (lengthDiffers(m_height, height)) {
        m_height = height;
        changed = true;
    }
    // One emission, after every value is taken.
    if (changed)
        emitChanged();
}

void Rectangle::emitChanged()
{
    // Nobody asked for the signal, so nobody listens.
    if (!m_changedSignal)
        return;
    // Let go as a held-back emission: every listener hears of the change even when one throws, and
    // a failure is logged instead of breaking off the edit that made the change.
    const ScopedDelay delay(*m_changedSignal);
    m_changedSignal->emit();
}

} // namespace JXV::worksheet::model::tableX
