/*
 * Converts between an item's integer shape and the table's floating-point one, at 1000 item units
 * to one table unit; the rotation passes through unscaled.
 */
#include <Tessel/table/ShapeConversion.h>

#include <Tessel/IItemShape.h>

#include <Core/Signals/SignalDelayer.h>

#include <cmath>
#include <limits>

namespace JXV::worksheet::model::tableX {

namespace {

double toTableUnits(int itemUnits)
{
    return static_cast<double>(static_cast<float>(itemUnits) / 1000.0f);
}

int toItemUnits(double tableUnits)
{
    // Rounds to the nearest unit, so 1.2346 becomes 1235. The clamping below is needed because
    // casting an out-of-range double to int is undefined.
    const double scaled = std::round(tableUnits * 1000.0);
    // NaN fails both range comparisons, so it has to be caught before the cast.
    if (std::isnan(scaled))
        return 0;
    if (scaled <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (scaled >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(scaled);
}

} // namespace

Shape toShape(const std::shared_ptr<IItemShape>& itemShape)
{
    const Coords origin{toTableUnits(itemShape->x()), toTableUnits(itemShape->y())};
    return Shape{Rectangle(origin, toTableUnits(itemShape->width()), toTableUnits(itemShape->height())),
                 static_cast<double>(itemShape->rotationAngle())};
}

void applyShape(const Shape& shape, const std::shared_ptr<IItemShape>& itemShape)
{
    // Held until the function returns, so listeners get one change after all five setters and not
    // a half-applied shape.
    const auto delayer = Signals::SignalDelayer::create(itemShape->changedSignal());
    const Rectangle& rectangle = shape.rectangle;
    itemShape->setX(toItemUnits(rectangle.origin().x));
    itemShape->setY(toItemUnits(rectangle.origin().y));
    itemShape->setWidth(toItemUnits(rectangle.width()));
    itemShape->setHeight(toItemUnits(rectangle.height()));
    itemShape->setRotationAngle(static_cast<float>(shape.rotation));
}

} // namespace JXV::worksheet::model::tableX
