// ITextItemLineNumbering, the line numbers of a text box.
#pragma once

#include <Serialization/EnumNameTable.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QColor>

#include <optional>

namespace JXV::worksheet::model {

// The line numbers of a text box: whether they show, where they start, their step, font rule,
// size, colour and side.
class ITextItemLineNumbering : public virtual serialization::ISerializationObject,
                               public virtual IChangedSignaler,
                               public serialization::PropertyEquality<ITextItemLineNumbering>
{
public:
    enum FontFamilyMode
    {
        Blockletters = 0,
        ActiveFont = 1
    };

    enum Placement
    {
        LeftSide = 0,
        RightSide = 1,
        BothSides = 2
    };

    ~ITextItemLineNumbering() override = default;

    // Copies the seven values through the setters (the colour as a QColor): at most one change signal.
    virtual ITextItemLineNumbering& operator=(const ITextItemLineNumbering& other) = 0;
    virtual bool isActive() const = 0;
    virtual void setIsActive(bool isActive) = 0;
    virtual int startValue() const = 0;
    virtual void setStartValue(int startValue) = 0;
    // Empty means no step.
    virtual std::optional<int> stepSize() const = 0;
    virtual void setStepSize(std::optional<int> stepSize) = 0;
    virtual FontFamilyMode fontFamilyMode() const = 0;
    virtual void setFontFamilyMode(FontFamilyMode mode) = 0;
    virtual int fontSizePt() const = 0;
    virtual void setFontSizePt(int fontSizePt) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor textColor() const = 0;
    virtual void setTextColor(const QColor& color) = 0;
    virtual Placement placement() const = 0;
    virtual void setPlacement(Placement placement) = 0;

protected:
    ITextItemLineNumbering() = default;
    ITextItemLineNumbering(const ITextItemLineNumbering&) = default;
};

JXV_SERIALIZATION_ENUM(ITextItemLineNumbering::FontFamilyMode,
                       {{ITextItemLineNumbering::Blockletters, "Blockletters"},
                        {ITextItemLineNumbering::ActiveFont, "ActiveFont"}})

JXV_SERIALIZATION_ENUM(ITextItemLineNumbering::Placement,
                       {{ITextItemLineNumbering::LeftSide, "LeftSide"},
                        {ITextItemLineNumbering::RightSide, "RightSide"},
                        {ITextItemLineNumbering::BothSides, "BothSides"}})

} // namespace JXV::worksheet::model
