/*
 * Defines the type ids of the shape kinds and registers one factory for each while the library
 * loads. The factories are not written out: TemplatedItemFactory is instantiated with a kind's
 * interface and class, and a macro produces the registrator. Objects in one source file are
 * initialised in the order of their definitions, so the ids must stay above the macro calls. A new
 * kind needs both an id and a macro call here.
 */
#include <Tessel/impl/AreaShapeItems.h>
#include <Tessel/impl/LineShapeItems.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/TemplatedItemFactory.h>

namespace JXV::worksheet::model {

// Defined before the registrators, which copy them while the library loads, in registration order.
const QString ILineShapeItem::NODE_TYPE_ID = QStringLiteral("LINE_SHAPE_ITEM");
// Like the other ids, this is the one definition of a static member of the interface;
// ShapeKind::type() returns it by reference, so it has to live as long as the items do.
const QString IArrowShapeItem::NODE_TYPE_ID = QStringLiteral("ARROW_SHAPE_ITEM");
const QString IBlockArrowShapeItem::NODE_TYPE_ID = QStringLiteral("BLOCK_ARROW_SHAPE_ITEM");
const QString ICurvedArrowShapeItem::NODE_TYPE_ID = QStringLiteral("CURVED_ARROW_SHAPE_ITEM");
const QString ICurvedLineShapeItem::NODE_TYPE_ID = QStringLiteral("CURVED_LINE_SHAPE_ITEM");
const QString IDiamondShapeItem::NODE_TYPE_ID = QStringLiteral("DIAMOND_SHAPE_ITEM");
const QString IDynamicShapeItem::NODE_TYPE_ID = QStringLiteral("DYNAMIC_SHAPE_ITEM");
const QString IEllipseShapeItem::NODE_TYPE_ID = QStringLiteral("ELLIPSE_SHAPE_ITEM");
const QString IFractionPieShapeItem::NODE_TYPE_ID = QStringLiteral("FRACTION_PIE_SHAPE_ITEM");
const QString IPolygonShapeItem::NODE_TYPE_ID = QStringLiteral("POLYGON_SHAPE_ITEM");
// The text says RECTANGLE where the class says Rect, so an id cannot be formed from the class
// name. This is why the macro takes NODE_TYPE_ID instead of building the string from Kind.
const QString IRectShapeItem::NODE_TYPE_ID = QStringLiteral("RECTANGLE_SHAPE_ITEM");
const QString IRoundedRectShapeItem::NODE_TYPE_ID = QStringLiteral("ROUNDED_RECTANGLE_SHAPE_ITEM");
const QString ISimpleCurvedArrowShapeItem::NODE_TYPE_ID = QStringLiteral("SIMPLE_CURVED_ARROW_SHAPE_ITEM");
const QString ISimpleCurvedLineShapeItem::NODE_TYPE_ID = QStringLiteral("SIMPLE_CURVED_LINE_SHAPE_ITEM");
const QString IStarShapeItem::NODE_TYPE_ID = QStringLiteral("STAR_SHAPE_ITEM");
const QString ITriangleShapeItem::NODE_TYPE_ID = QStringLiteral("TRIANGLE_SHAPE_ITEM");

// One registrator per kind: Line first, then the others by class name.
#define JXV_SHAPE_REGISTRATOR(Kind)                                                                                 \
    using Kind##ShapeItemFactoryRegistrator =                                                                       \
        NodeFactoryRegistrator<TemplatedItemFactory<I##Kind##ShapeItem, Kind##ShapeItem>>;                          \
    static const Kind##ShapeItemFactoryRegistrator s_##Kind##ShapeItemFactoryRegistrator(                          \
        I##Kind##ShapeItem::NODE_TYPE_ID);

// With Kind as Line this defines the alias LineShapeItemFactoryRegistrator for a factory of
// ILineShapeItem and LineShapeItem, and the static object s_LineShapeItemFactoryRegistrator,
// constructed with "LINE_SHAPE_ITEM". The order of these calls is the order of registration.
JXV_SHAPE_REGISTRATOR(Line)
JXV_SHAPE_REGISTRATOR(Arrow)
JXV_SHAPE_REGISTRATOR(BlockArrow)
JXV_SHAPE_REGISTRATOR(CurvedArrow)
JXV_SHAPE_REGISTRATOR(CurvedLine)
JXV_SHAPE_REGISTRATOR(Diamond)
JXV_SHAPE_REGISTRATOR(Dynamic)
JXV_SHAPE_REGISTRATOR(Ellipse)
JXV_SHAPE_REGISTRATOR(FractionPie)
JXV_SHAPE_REGISTRATOR(Polygon)
JXV_SHAPE_REGISTRATOR(Rect)
JXV_SHAPE_REGISTRATOR(RoundedRect)
JXV_SHAPE_REGISTRATOR(SimpleCurvedArrow)
JXV_SHAPE_REGISTRATOR(SimpleCurvedLine)
JXV_SHAPE_REGISTRATOR(Star)
JXV_SHAPE_REGISTRATOR(Triangle)

#undef JXV_SHAPE_REGISTRATOR

} // namespace JXV::worksheet::model
