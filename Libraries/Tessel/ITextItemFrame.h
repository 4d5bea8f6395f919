// ITextItemFrame, the border of a text box: style, line colour, line width and a drop shadow.
#pragma once

#include <Drillforge/Color.h>

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

namespace JXV::worksheet::model {

// The border of a text box: style, line colour, line width and a drop shadow.
class ITextItemFrame : public virtual serialization::ISerializationObject,
                       public virtual IChangedSignaler,
                       public serialization::PropertyEquality<ITextItemFrame>
{
public:
    // A number that the views interpret; every int is a valid style and is stored as it is.
    enum FrameStyle : int
    {
    };

    ~ITextItemFrame() override = default;

    // Copies the four values through the setters: at most one change signal.
    virtual ITextItemFrame& operator=(const ITextItemFrame& other) = 0;
    virtual FrameStyle style() const = 0;
    virtual void setStyle(FrameStyle style) = 0;
    virtual const Color& color() const = 0;
    virtual void setColor(const Color& color) = 0;
    virtual int lineWidth() const = 0;
    virtual void setLineWidth(int lineWidth) = 0;
    virtual bool hasShadow() const = 0;
    virtual void setHasShadow(bool hasShadow) = 0;

protected:
    ITextItemFrame() = default;
    ITextItemFrame(const ITextItemFrame&) = default;
};

} // namespace JXV::worksheet::model
