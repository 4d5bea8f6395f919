// IVisualFrame, the optional frame of a solution item: style, line colour and thickness.
#pragma once

#include <Serialization/EnumNameTable.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QColor>

namespace JXV::worksheet::model {

// The optional frame of a solution item: style, line colour and thickness. The effective thickness
// never falls below the application's minimum pen thickness.
class IVisualFrame : public virtual serialization::ISerializationObject,
                     public virtual IChangedSignaler,
                     public serialization::PropertyEquality<IVisualFrame>
{
public:
    // Any int is kept; values outside the table are written as "None".
    enum Style : int
    {
        None = 0,
        Line = 1,
        Rectangle = 2,
        RoundedRect = 3
    };

    ~IVisualFrame() override = default;

    // Copies style, colour and thickness (not the pen parameter): at most one change signal.
    virtual IVisualFrame& operator=(const IVisualFrame& other) = 0;
    virtual Style style() const = 0;
    virtual void setStyle(Style style) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor lineColor() const = 0;
    virtual void setLineColor(const QColor& color) = 0;
    virtual int lineThicknessLM() const = 0;
    virtual void setLineThicknessLM(int thickness) = 0;
    virtual bool hasFrame() const = 0;
    virtual int lineThicknessLP() const = 0;
    // The larger of lineThicknessLP() and the pen parameter; a missing parameter counts as 0.
    virtual int effectiveLineThicknessLP() const = 0;

protected:
    IVisualFrame() = default;
    IVisualFrame(const IVisualFrame&) = default;
};

JXV_SERIALIZATION_ENUM(IVisualFrame::Style, {{IVisualFrame::None, "None"},
                                             {IVisualFrame::Line, "Line"},
                                             {IVisualFrame::Rectangle, "Rectangle"},
                                             {IVisualFrame::RoundedRect, "RoundedRect"}})

} // namespace JXV::worksheet::model
