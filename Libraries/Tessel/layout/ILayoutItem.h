// ILayoutItem, a rectangle in a layout: it prefers a size and is given a geometry.
#pragma once

#include <QRect>
#include <QSize>

namespace JXV::worksheet::model::layout {

// A rectangle in a layout: it prefers a size and is given a geometry. Lengths are in the caller's
// unit; layouts know nothing of items and draw nothing.
class ILayoutItem
{
public:
    virtual ~ILayoutItem() = default;

    virtual QSize preferredSize() const = 0;
    virtual void setGeometry(const QRect& rect) = 0;
    virtual QRect geometry() const = 0;
};

} // namespace JXV::worksheet::model::layout
