// ISyllableColorizer, how the syllables of a solution item's text are coloured.
#pragma once

#include <Serialization/EnumNameTable.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QColor>

namespace JXV::worksheet::model {

// How the syllables of a solution item's text are coloured: settings only, read by whoever draws.
class ISyllableColorizer : public virtual serialization::ISerializationObject,
                           public virtual IChangedSignaler,
                           public serialization::PropertyEquality<ISyllableColorizer>
{
public:
    enum ColorPreset
    {
        Colored = 0,
        Grayscale = 1,
        Custom = 2
    };

    ~ISyllableColorizer() override = default;

    // Copies the four settings through the setters: at most one change signal.
    virtual ISyllableColorizer& operator=(const ISyllableColorizer& other) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual ColorPreset colorPreset() const = 0;
    virtual void setColorPreset(ColorPreset preset) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor firstCustomColor() const = 0;
    virtual void setFirstCustomColor(const QColor& color) = 0;
    virtual QColor secondCustomColor() const = 0;
    virtual void setSecondCustomColor(const QColor& color) = 0;

protected:
    ISyllableColorizer() = default;
    ISyllableColorizer(const ISyllableColorizer&) = default;
};

JXV_SERIALIZATION_ENUM(ISyllableColorizer::ColorPreset,
                       {{ISyllableColorizer::Colored, "Colored"},
                        {ISyllableColorizer::Grayscale, "Grayscale"},
                        {ISyllableColorizer::Custom, "Custom"}})

} // namespace JXV::worksheet::model
