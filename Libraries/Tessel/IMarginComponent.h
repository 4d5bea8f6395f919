// IMarginComponent, the page margins as a persistent component.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QMargins>

namespace JXV::worksheet::model {

// The four margins of a page as one value.
class Margin
{
public:
    Margin() = default;
    // The order is left, right, top, bottom, while QMargins takes left, top, right, bottom:
    // Margin(10, 20, 30, 40) has top 30 and matches QMargins(10, 30, 20, 40).
    Margin(int leftMargin, int rightMargin, int topMargin, int bottomMargin)
        : left(leftMargin), right(rightMargin), top(topMargin), bottom(bottomMargin)
    {
    }
    Margin(const Margin&) = default;
    Margin& operator=(const Margin&) = default;
    virtual ~Margin() = default;

    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The page margins as a persistent component.
class IMarginComponent : public virtual serialization::ISerializationObject,
                         public virtual IChangedSignaler,
                         public serialization::PropertyEquality<IMarginComponent>
{
public:
    ~IMarginComponent() override = default;

    // A derived class's implicit copy assignment does not override this one, so a concrete
    // component must define it with this exact parameter type.
    virtual IMarginComponent& operator=(const IMarginComponent& other) = 0;
    virtual int left() const = 0;
    virtual void setLeft(int left) = 0;
    virtual int right() const = 0;
    virtual void setRight(int right) = 0;
    virtual int top() const = 0;
    virtual void setTop(int top) = 0;
    virtual int bottom() const = 0;
    virtual void setBottom(int bottom) = 0;
    virtual void set(const Margin& margin) = 0;
    // Returned by value: editing the result leaves the component unchanged until it is passed to
    // set().
    virtual Margin get() const = 0;
    virtual QMargins toMargins() const = 0;

protected:
    // Must be spelled out, because declaring the copy constructor suppresses the implicit default
    // one.
    IMarginComponent() = default;
    IMarginComponent(const IMarginComponent&) = default;
};

} // namespace JXV::worksheet::model
