// ITableXContent, what a table cell shows inside its padding: a text, a picture or a generic content.
#pragma once

#include <Tessel/table/Alignment.h>
#include <Tessel/table/Rectangle.h>

#include <Serialization/ISerializationObject.h>

#include <Core/IChangedSignaler.h>
#include <Core/Signals/Signal.h>

#include <memory>
#include <string>

namespace JXV::worksheet::model::tableX {

// What a table cell shows inside its padding: a text, a picture or a generic content. The cell gives
// it its box and rotation and asks it for its sizes, which it keeps until its box or text changes.
class ITableXContent : public virtual serialization::ISerializationObject, public virtual IChangedSignaler
{
public:
    ~ITableXContent() override = default;

    // Property by property.
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;
    virtual std::shared_ptr<ITableXContent> clone() const = 0;
    // "TEXT", "GRAPHICS" or "GENERIC".
    virtual std::string contentType() const = 0;
    // Per class: two text contents are equal whatever their texts.
    virtual bool operator==(const ITableXContent& other) const = 0;
    virtual bool operator!=(const ITableXContent& other) const = 0;
    virtual Shape shape() const = 0;
    virtual void setShape(const Shape& shape, HAlignment hAlignment, VAlignment vAlignment) = 0;
    virtual double idealHeight() = 0;
    virtual Signals::Signal<>& idealHeightExceededSignal() = 0;
    virtual double idealWidth() = 0;
    // Nothing emits it yet.
    virtual Signals::Signal<>& idealWidthExceededSignal() = 0;
    virtual double minWidth() = 0;
    virtual Signals::Signal<>& minWidthExceededSignal() = 0;
    // The content needs laying out again.
    virtual Signals::Signal<>& shapeUpdateRequestedSignal() = 0;
    // Emitted when the box or the rotation changes: the change listeners of a content hear this one.
    virtual Signals::Signal<>& shapeChangedSignal() = 0;
};

} // namespace JXV::worksheet::model::tableX
