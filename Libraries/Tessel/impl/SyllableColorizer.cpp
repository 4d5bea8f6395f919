/*
 * Implements the syllable colouring settings: an on/off flag, a colour preset and two custom
 * colours. Every setter reports to the object's change signal, and assignment from the interface
 * runs through the same setters. The class is also registered with the serialization factories
 * while the library loads.
 */
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/SyllableColorizer.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

const std::string SyllableColorizer::s_objectTypeID = "SyllableColorizer";

static const serialization::SerializationFactoryRegistrator<SyllableColorizer>
    SyllableColorizerSerializationFactoryRegistrator;

SyllableColorizer::SyllableColorizer() = default;

SyllableColorizer::~SyllableColorizer() = default;

const std::string& SyllableColorizer::objectTypeID() const
{
    return s_objectTypeID;
}

SyllableColorizer& SyllableColorizer::operator=(const ISyllableColorizer& other)
{
    // Spans the four setters below, so their notifications are held back until the whole
    // assignment is done.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setEnabled(other.enabled());
    setColorPreset(other.colorPreset());
    // The custom colours are copied whatever the preset or the flag says, so they are kept for a
    // later switch.
    setFirstCustomColor(other.firstCustomColor());
    setSecondCustomColor(other.secondCustomColor());
    return *this;
}

bool SyllableColorizer::enabled() const
{
    return m_enabled;
}

void SyllableColorizer::setEnabled(bool enabled)
{
    setAndNotify(m_enabled, enabled, changedSignal());
}

ISyllableColorizer::ColorPreset SyllableColorizer::colorPreset() const
{
    return m_colorPreset;
}

void SyllableColorizer::setColorPreset(ColorPreset preset)
{
    setAndNotify(m_colorPreset, preset, changedSignal());
}

QColor SyllableColorizer::firstCustomColor() const
{
    return m_firstCustomColor.toQColor();
}

void SyllableColorizer::setFirstCustomColor(const QColor& color)
{
    // Converted to the stored colour type first, so the field and the new value have the same
    // type; the getter converts back.
    setAndNotify(m_firstCustomColor, Color(color), changedSignal());
}

QColor SyllableColorizer::secondCustomColor() const
{
    return m_secondCustomColor.toQColor();
}

void SyllableColorizer::setSecondCustomColor(const QColor& color)
{
    setAndNotify(m_secondCustomColor, Color(color), changedSignal());
}

} // namespace JXV::worksheet::model
