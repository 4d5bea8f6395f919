// IItemFrame, the visible frame that picture-like items draw around themselves.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QColor>

namespace JXV::worksheet::model {

// The visible frame that picture-like items draw around themselves.
class IItemFrame : public virtual serialization::ISerializationObject,
                   public virtual IChangedSignaler,
                   public serialization::PropertyEquality<IItemFrame>
{
public:
    ~IItemFrame() override = default;

    virtual IItemFrame& operator=(const IItemFrame& other) = 0;
    virtual bool isVisible() const = 0;
    virtual void setIsVisible(bool visible) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor color() const = 0;
    virtual void setColor(const QColor& color) = 0;

protected:
    IItemFrame() = default;
    IItemFrame(const IItemFrame&) = default;
};

} // namespace JXV::worksheet::model
