// IItemColorTheme, one base colour from which an exercise item's fills, lines and widths derive.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QColor>

namespace JXV::worksheet::model {

// One base colour from which an exercise item's fills, line colour and line widths derive. A
// transparent base colour means an uncoloured item.
class IItemColorTheme : public virtual serialization::ISerializationObject,
                        public virtual IChangedSignaler,
                        public serialization::PropertyEquality<IItemColorTheme>
{
public:
    enum FillColor : int
    {
        Base = 0,
        Dark = 1,
        Light = 2,
        ResultBackground = 3,
        SecondBase = 4
    };

    enum LineWidth : int
    {
        Normal = 0,
        Thick = 1,
        Medium = 2
    };

    ~IItemColorTheme() override = default;

    // Copies the base colour and the flag (not the pen parameter): at most one change signal.
    virtual IItemColorTheme& operator=(const IItemColorTheme& other) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor baseColor() const = 0;
    virtual void setBaseColor(const QColor& color) = 0;
    virtual bool forceWhiteResultBackground() const = 0;
    virtual void setForceWhiteResultBackground(bool force) = 0;
    virtual bool isColored() const = 0;
    virtual QColor fillColor(FillColor kind) const = 0;
    virtual QColor lineColor() const = 0;
    // In LP, never below the pen parameter; a missing parameter counts as 0.
    virtual int lineWidth(LineWidth kind) const = 0;

protected:
    IItemColorTheme() = default;
    IItemColorTheme(const IItemColorTheme&) = default;
};

} // namespace JXV::worksheet::model
