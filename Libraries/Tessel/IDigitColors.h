// IDigitColors, the colours of digits by place value and of solutions, and the switches that apply them.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QColor>
#include <QList>
#include <QString>

namespace JXV::worksheet::model {

// The colours in which a worksheet shows the digits of numbers by place value, the colour of
// solutions and the two switches that apply them.
class IDigitColors : public virtual serialization::ISerializationObject,
                     public virtual IChangedSignaler,
                     public serialization::PropertyEquality<IDigitColors>
{
public:
    // Digit positions counted from the right; the index into the digit colours.
    enum ValueDigitName
    {
        Ones = 0,
        Tens = 1,
        Hundreds = 2,
        Thousands = 3,
        TenThousands = 4,
        HundredThousands = 5,
        Millions = 6
    };

    ~IDigitColors() override = default;

    virtual IDigitColors& operator=(const IDigitColors& other) = 0;

    virtual bool applyColorToDigits() const = 0;
    virtual void setApplyColorToDigits(bool apply) = 0;
    virtual bool overrideColorForSolutions() const = 0;
    virtual void setOverrideColorForSolutions(bool overrideColor) = 0;
    virtual QList<QColor> digitColors() const = 0;
    virtual void setDigitColors(const QList<QColor>& colors) = 0;
    virtual QColor solutionColor() const = 0;
    virtual void setSolutionColor(const QColor color) = 0;
    virtual QColor digitColor(ValueDigitName name) const = 0;
    virtual bool hasSameDigitColors(const IDigitColors* other) const = 0;
    virtual bool hasSameSolutionColor(const IDigitColors* other) const = 0;
    virtual void resetDigitColors() = 0;
    virtual void resetSolutionColor() = 0;
    virtual QColor defaultSolutionColor() const = 0;
    // "inactive,active,#00bc00,…": the two switches, the solution colour, then the digit colours.
    virtual QString toString() const = 0;
    virtual void applySettingsFromString(const QString& text) = 0;
    virtual void applySettings(const IDigitColors* other) = 0;

protected:
    IDigitColors() = default;
    IDigitColors(const IDigitColors&) = default;
};

} // namespace JXV::worksheet::model
