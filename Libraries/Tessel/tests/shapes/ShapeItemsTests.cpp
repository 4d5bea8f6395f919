/*
 * Runs one set of checks over the sixteen shape kinds, driven by a table instead of a test per
 * kind. Each property is described by a row that pairs its document key with a getter, a setter
 * and four values. The row builders join the rows common to shapes with those of one kind, and
 * kinds() turns the result into the table that the shared helpers and the loops below walk. The
 * order of that table is itself checked against the node registry. pointRows() picks out the point
 * properties, which get extra tests for fuzzy setters and malformed input.
 */
#include "../ItemKindTestSupport.h"
#include "../ItemModelTestSupport.h"

#include <Tessel/IShapeItem.h>
#include <Tessel/impl/AreaShapeItems.h>
#include <Tessel/impl/LineShapeItems.h>
#include <Tessel/impl/TemplatedItemFactory.h>

#include <Plinth/NodeFactoryRegistry.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QPointF>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using Fill = IShapeItem::FillStyle;
using Pen = IShapeItem::PenStyle;

const std::vector<std::string> shapeKeys = {
    "x",           "y",           "width",          "height",          "scriptVersion",
    "defaultFillStyle", "defaultLineThickness", "defaultLineColor", "defaultFillColor", "isForcedQuadratic",
    "textureFilePath", "fillLiningFilePath", "fillTextureScale", "showTextureAsGrayScale", "defaultPenStyle"};

// What every shape keeps, each row starting at the new shape's value.
std::vector<SettingRow> shapeRows()
{
    using I = IShapeItem;
    // The first value has to be what a freshly made shape holds. Within a row each value differs
    // from the one before it, so stepping through the row is a change at every step, though a
    // value may return later: QColor(0, 0, 0) at the end of the line colour row equals its start,
    // because alpha defaults to 255. The four values must share one type for std::array to deduce
    // it, which is why the path rows spell out QString.
    return {
        settingRow<I>("x", &I::x, &I::setX, std::array{0, 10, -5, 7}),
        settingRow<I>("y", &I::y, &I::setY, std::array{0, 20, -3, 4}),
        settingRow<I>("width", &I::width, &I::setWidth, std::array{4000, 3000, 0, -1}),
        settingRow<I>("height", &I::height, &I::setHeight, std::array{2500, 1200, 0, 8}),
        settingRow<I>("scriptVersion", &I::scriptVersion, &I::setScriptVersion, std::array{1, 2, 0, 3}),
        settingRow<I>("defaultFillStyle", &I::defaultFillStyle, &I::setDefaultFillStyle,
                      std::array{Fill::None, Fill::SingleColor, Fill::TiledTexture, Fill::TiledLining}),
        settingRow<I>("defaultLineThickness", &I::defaultLineThickness, &I::setDefaultLineThickness,
                      std::array{30, 50, 0, -2}),
        settingRow<I>("defaultLineColor", &I::defaultLineColor, &I::setDefaultLineColor,
                      std::array{QColor(0, 0, 0, 255), QColor(10, 20, 30), QColor(1, 2, 3, 4), QColor(0, 0, 0)}),
        settingRow<I>("defaultFillColor", &I::defaultFillColor, &I::setDefaultFillColor,
                      std::array{QColor(165, 197, 229, 255), QColor(255, 0, 0), QColor(0, 0, 0, 0), QColor(1, 1, 1)}),
        settingRow<I>("isForcedQuadratic", &I::isForcedQuadratic, &I::setIsForcedQuadratic,
                      std::array{false, true, false, true}),
        // Letter case counts.
        settingRow<I>("textureFilePath", &I::textureFilePath, &I::setTextureFilePath,
                      std::array<QString, 4>{QString(), "textures/Wood.png", "textures/wood.png", QString::fromUtf8("Holz/Äste.png")}),
        settingRow<I>("fillLiningFilePath", &I::fillLiningFilePath, &I::setFillLiningFilePath,
                      std::array<QString, 4>{QString(), "linings/Grid.png", "linings/grid.png", "x"}),
        settingRow<I>("fillTextureScale", &I::fillTextureScale, &I::setFillTextureScale,
                      std::array{5.0f, 2.5f, 0.0f, -1.0f}),
        settingRow<I>("showTextureAsGrayScale", &I::showTextureAsGrayScale, &I::setShowTextureAsGrayScale,
                      std::array{false, true, false, true}),
        settingRow<I>("defaultPenStyle", &I::defaultPenStyle, &I::setDefaultPenStyle,
                      std::array{Pen::SolidLine, Pen::DashLine, Pen::DotLine, Pen::SolidLine}),
    };
}

// Builds a row for a point property from its two member pointers. Only the starting value varies
// between properties. The row ends on that same value, so the way back to the new shape's state is
// covered too. The samples -3.5 and 2.25 are exact in binary, so no rounding can creep into a
// comparison.
template <class I>
SettingRow pointRow(std::string key, QPointF (I::*get)() const, void (I::*set)(const QPointF&), QPointF first)
{
    // The member pointers are captured by value because the row outlives this call.
    return settingRow<I, QPointF>(
        std::move(key), {}, [get](const I& item) { return (item.*get)(); },
        [set](I& item, const QPointF& value) { (item.*set)(value); },
        std::array{first, QPointF(100, 50), QPointF(-3.5, 2.25), first});
}

// These rows also serve the arrow, the curved line and the simple curved line, so a property added
// here is expected of all of them. The accessors are bound to ILineShapeItem, which those kinds
// therefore have to implement. The millimetre flag is the one switch here that starts as true.
std::vector<SettingRow> lineRows()
{
    using I = ILineShapeItem;
    return {
        pointRow<I>("startPos", &I::startPos, &I::setStartPos, QPointF(0, 0)),
        pointRow<I>("endPos", &I::endPos, &I::setEndPos, QPointF(0, 0)),
        settingRow<I>("markStart", &I::markStart, &I::setMarkStart, std::array{false, true, false, true}),
        settingRow<I>("markEnd", &I::markEnd, &I::setMarkEnd, std::array{false, true, false, true}),
        settingRow<I>("showRuler", &I::showRuler, &I::setShowRuler, std::array{false, true, false, true}),
        settingRow<I>("rulerOnlyBelow", &I::rulerOnlyBelow, &I::setRulerOnlyBelow, std::array{false, true, false, true}),
        settingRow<I>("rulerWithMillimeter", &I::rulerWithMillimeter, &I::setRulerWithMillimeter,
                      std::array{true, false, true, false}),
    };
}

// Extends the line rows instead of repeating them, so an arrow is checked for everything a line
// keeps. The curved arrow kinds build on this list in turn.
std::vector<SettingRow> arrowRows()
{
    using I = IArrowShapeItem;
    auto rows = lineRows();
    rows.push_back(settingRow<I>("showSecondArrow", &I::showSecondArrow, &I::setShowSecondArrow,
                                 std::array{false, true, false, true}));
    // A negative size and zero are in the row on purpose: they are values to keep like any other.
    rows.push_back(settingRow<I>("arrowSize", &I::arrowSize, &I::setArrowSize, std::array{4, 8, -3, 0}));
    return rows;
}

// Adds the control point to a copy of the given rows. It is a template because the curved arrow
// and the curved line each declare controlPointOffset on their own interface, so the caller has to
// name the one whose accessors are to be used.
template <class I>
std::vector<SettingRow> withControlPoint(std::vector<SettingRow> rows)
{
    rows.push_back(pointRow<I>("controlPointOffset", &I::controlPointOffset, &I::setControlPointOffset, QPointF(0, 0)));
    return rows;
}

// Both points of a new block arrow are away from the origin, (0, 336) and (-600, 0), unlike the
// other point properties, which start at (0, 0).
std::vector<SettingRow> blockArrowRows()
{
    using I = IBlockArrowShapeItem;
    return {pointRow<I>("trunkInverseRadius", &I::trunkInverseRadius, &I::setTrunkInverseRadius, QPointF(0, 336)),
            pointRow<I>("negativeArrowLength", &I::negativeArrowLength, &I::setNegativeArrowLength, QPointF(-600, 0))};
}

std::vector<SettingRow> ellipseRows()
{
    using I = IEllipseShapeItem;
    return {settingRow<I>("markCenter", &I::markCenter, &I::setMarkCenter, std::array{false, true, false, true})};
}

// A new pie has 3 of 8 segments filled. The value 12 is above that total of 8, and the two counts
// are kept independently of each other.
std::vector<SettingRow> fractionPieRows()
{
    using I = IFractionPieShapeItem;
    return {settingRow<I>("numTotalSegments", &I::numTotalSegments, &I::setNumTotalSegments, std::array{8, 4, 0, -1}),
            // Above the total is stored too.
            settingRow<I>("numFilledSegments", &I::numFilledSegments, &I::setNumFilledSegments,
                          std::array{3, 12, 0, -2})};
}

// Corner counts of 0 and -3 describe no polygon, yet they stand in the row as ordinary values.
std::vector<SettingRow> polygonRows()
{
    using I = IPolygonShapeItem;
    return {settingRow<I>("numCorners", &I::numCorners, &I::setNumCorners, std::array{5, 0, -3, 7})};
}

std::vector<SettingRow> roundedRectRows()
{
    using I = IRoundedRectShapeItem;
    return {pointRow<I>("cornerRadius", &I::cornerRadius, &I::setCornerRadius, QPointF(0, 0))};
}

// The radius is a point and not a single number, so it goes through pointRow and is also picked up
// by pointRows() under its key.
std::vector<SettingRow> starRows()
{
    using I = IStarShapeItem;
    return {settingRow<I>("numOuterCorners", &I::numOuterCorners, &I::setNumOuterCorners, std::array{5, 6, 0, -4}),
            pointRow<I>("negativeInnerCornerRadius", &I::negativeInnerCornerRadius, &I::setNegativeInnerCornerRadius,
                        QPointF(0, 0))};
}

std::vector<SettingRow> triangleRows()
{
    using I = ITriangleShapeItem;
    return {pointRow<I>("topPoint", &I::topPoint, &I::setTopPoint, QPointF(0, 0))};
}

// Keeps the order of the rows, and would keep a duplicate key as well.
std::vector<std::string> keysOfRows(const std::vector<SettingRow>& rows)
{
    std::vector<std::string> keys;
    for (const SettingRow& row : rows)
        keys.push_back(row.key);
    return keys;
}

template <class I, class Item>
ItemKindCase shapeKind(const char* golden, std::vector<SettingRow> own)
{
    // The common rows come first and the kind's own follow. An empty own list, as for the diamond,
    // leaves just the common ones.
    std::vector<SettingRow> rows = shapeRows();
    rows.insert(rows.end(), own.begin(), own.end());
    // The keys are derived from the rows, so the two lists cannot drift apart when a row is added.
    std::vector<std::string> keys = keysOfRows(rows);
    return {I::NODE_TYPE_ID,
            std::string("shapes/") + golden,
            factoryOf<TemplatedItemFactory<I, Item>>(),
            IItem::NoGeneratorMode,
            keys,
            rows,
            nullptr};
}

// The sixteen kinds in registration order: the one description every shape test runs over.
const std::vector<ItemKindCase>& kinds()
{
    // Built at the first call and kept until the program ends, which lets pointRows() hand out
    // pointers into it. A new kind has to be entered at the position where the library registers
    // it, since the registry test compares by index. The two simple curved kinds take their
    // control point row from the plain curved interfaces, which they implement as well.
    static const std::vector<ItemKindCase> table = {
        shapeKind<ILineShapeItem, LineShapeItem>("LineShapeItem", lineRows()),
        shapeKind<IArrowShapeItem, ArrowShapeItem>("ArrowShapeItem", arrowRows()),
        shapeKind<IBlockArrowShapeItem, BlockArrowShapeItem>("BlockArrowShapeItem", blockArrowRows()),
        shapeKind<ICurvedArrowShapeItem, CurvedArrowShapeItem>("CurvedArrowShapeItem",
                                                               withControlPoint<ICurvedArrowShapeItem>(arrowRows())),
        shapeKind<ICurvedLineShapeItem, CurvedLineShapeItem>("CurvedLineShapeItem",
                                                             withControlPoint<ICurvedLineShapeItem>(lineRows())),
        shapeKind<IDiamondShapeItem, DiamondShapeItem>("DiamondShapeItem", {}),
        shapeKind<IDynamicShapeItem, DynamicShapeItem>("DynamicShapeItem", {}),
        shapeKind<IEllipseShapeItem, EllipseShapeItem>("EllipseShapeItem", ellipseRows()),
        shapeKind<IFractionPieShapeItem, FractionPieShapeItem>("FractionPieShapeItem", fractionPieRows()),
        shapeKind<IPolygonShapeItem, PolygonShapeItem>("PolygonShapeItem", polygonRows()),
        shapeKind<IRectShapeItem, RectShapeItem>("RectShapeItem", {}),
        shapeKind<IRoundedRectShapeItem, RoundedRectShapeItem>("RoundedRectShapeItem", roundedRectRows()),
        shapeKind<ISimpleCurvedArrowShapeItem, SimpleCurvedArrowShapeItem>(
            "SimpleCurvedArrowShapeItem", withControlPoint<ICurvedArrowShapeItem>(arrowRows())),
        shapeKind<ISimpleCurvedLineShapeItem, SimpleCurvedLineShapeItem>(
            "SimpleCurvedLineShapeItem", withControlPoint<ICurvedLineShapeItem>(lineRows())),
        shapeKind<IStarShapeItem, StarShapeItem>("StarShapeItem", starRows()),
        shapeKind<ITriangleShapeItem, TriangleShapeItem>("TriangleShapeItem", triangleRows()),
    };
    return table;
}

// The point rows of every kind, with their kind.
std::vector<std::pair<const ItemKindCase*, const SettingRow*>> pointRows()
{
    // A new point property has to be added here and also to the chain of setters in
    // PointSettersAreFuzzyWhilePropertyEqualityIsExact. With a key missing from that chain no
    // setter would run, and the steps that expect a stored value would fail.
    const std::vector<std::string> pointKeys = {"startPos", "endPos", "controlPointOffset", "trunkInverseRadius",
                                                "negativeArrowLength", "cornerRadius", "negativeInnerCornerRadius",
                                                "topPoint"};
    std::vector<std::pair<const ItemKindCase*, const SettingRow*>> rows;
    // Both loops have to go by reference, because the addresses of the table's own elements are
    // kept. The result has 21 pairs: for example two for the line, three for each of the four
    // curved kinds and one for the star.
    for (const ItemKindCase& kind : kinds())
        for (const SettingRow& row : kind.rows)
            if (std::find(pointKeys.begin(), pointKeys.end(), row.key) != pointKeys.end())
                rows.emplace_back(&kind, &row);
    return rows;
}

// Adds creation of a shape by its type id, typed as IShapeItem so that a test can reach the common
// setters without a cast.
class ShapeItemsTest : public ItemKindTest
{
protected:
    std::shared_ptr<IShapeItem> shape(const QString& type) const { return services.create<IShapeItem>(type); }
};

} // namespace

TEST_F(ShapeItemsTest, NewAndEditedShapesMatchTheirGoldenFilesAndReadBackThroughTheLoadedModel)
{
    expectGoldenItemsOfTheLoadedModel(kinds());
}

TEST_F(ShapeItemsTest, FactoriesMakeOnlyTheirOwnKind)
{
    // The registry is shared by the whole process, so it may also hold entries that are no shapes.
    // The tests look for their own ids and do not check its total size.
    const auto& entries = NodeFactoryRegistry::instance().entries();
    for (const ItemKindCase& kind : kinds()) {
        // Exactly one entry per id: a kind that was not registered gives 0, one registered twice
        // gives 2, and both fail.
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == kind.type; }),
                  1)
            << kind.golden;
        // Besides the other kinds, the ids include near misses: the kind's own id with a blank
        // after it or before it. A match that trims or compares only a prefix would accept them.
        std::vector<QString> ids = otherKindTypes(kinds(), kind, {kind.type + " ", " " + kind.type, "GRAPHICS_ITEM"});
        expectFactoryMakesItsKind(kind, *kind.factory.make(services.registry), ids, *services.nodeFactory);
        expectLaterRegistryEntryServes(kind, services.registry);
    }
    // The related kinds answer each other's interfaces, never each other's ids.
    const auto rounded = services.nodeFactory->createNode("ROUNDED_RECTANGLE_SHAPE_ITEM");
    // The cast to the interface succeeds and the one to the concrete class fails: the rounded
    // rectangle implements IRectShapeItem without deriving from RectShapeItem. Code that needs to
    // tell the two apart therefore cannot rely on a cast to the interface.
    EXPECT_NE(std::dynamic_pointer_cast<IRectShapeItem>(rounded), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<RectShapeItem>(rounded), nullptr);
    const auto simple = services.nodeFactory->createNode("SIMPLE_CURVED_ARROW_SHAPE_ITEM");
    // The same relation holds between the simple curved arrow and the curved arrow.
    EXPECT_NE(std::dynamic_pointer_cast<ICurvedArrowShapeItem>(simple), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<CurvedArrowShapeItem>(simple), nullptr);
}

// Loaded by the library handler as the host loads it, the model has entered the sixteen ids one
// after another in their order.
TEST_F(ShapeItemsTest, TheRegistryHoldsTheSixteenIdsInOrderAfterTheModelLoads)
{
    const auto handler = loadModelLibraries();
    const auto& entries = NodeFactoryRegistry::instance().entries();
    // Other entries may stand before the line and after the last shape. What is fixed is the
    // unbroken run of sixteen that starts with the line.
    const auto first = std::find_if(entries.begin(), entries.end(),
                                    [](const auto& entry) { return entry.first == "LINE_SHAPE_ITEM"; });
    ASSERT_NE(first, entries.end());
    // Guards the arithmetic in the loop: with i at 15, first + i can be read only if at least
    // sixteen entries are left.
    ASSERT_GE(std::distance(first, entries.end()), 16);
    for (std::size_t i = 0; i < kinds().size(); ++i)
        EXPECT_EQ((first + static_cast<std::ptrdiff_t>(i))->first, kinds()[i].type) << i;
}

TEST_F(ShapeItemsTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    expectEverySetterEmissions(kinds());
}

// Related kinds with equal values differ: rectangle and rounded rectangle, curved and simple curved.
TEST_F(ShapeItemsTest, ShapesCompareByClassAndEveryProperty)
{
    expectEqualityOfEveryKind(kinds());
}

TEST_F(ShapeItemsTest, ReadingStoresValuesWithoutSignals)
{
    for (const ItemKindCase& kind : kinds())
        expectReadingPlainKeysEmitsNothing(kind, {});
}

// Point setters compare as QPointF does; the properties compare exactly, so a point read 1e-11 away
// makes the items differ although setting it would change nothing.
TEST_F(ShapeItemsTest, PointSettersAreFuzzyWhilePropertyEqualityIsExact)
{
    // One item is loaded with from, a second with to. The setter of the first is then called with
    // to.
    struct Step
    {
        QPointF from;
        QPointF to;
        // True where the setter is expected to take the new point and emit, false where it sees no
        // difference.
        bool stored;
    };
    // QPointF compares relatively when both coordinates are non-zero: 100 and 100 + 1e-11 differ
    // by 1e-11, which times 1e12 is 10 and not above 100, so they count as equal. If one
    // coordinate is zero, the difference has to be at most 1e-12 instead: 1e-13 passes as equal,
    // 1e-11 does not. The same tiny step is thus ignored at 100 and stored at 0. In each step from
    // and to are distinct doubles, which the checks at the end of the loop depend on.
    const std::vector<Step> steps = {
        {QPointF(100, 0), QPointF(100 + 1e-11, 0), false},
        {QPointF(0, 0), QPointF(1e-13, 0), false},
        {QPointF(0, 0), QPointF(1e-11, 0), true},
        {QPointF(0, 100), QPointF(0, 100 - 1e-11), false},
        {QPointF(5, 5), QPointF(5, 5.001), true},
    };
    for (const auto& [kind, row] : pointRows()) {
        SCOPED_TRACE(kind->golden + "::" + row->key);
        // Returns the saved value of the row's property, so stored points can be compared without
        // knowing which getter belongs to the key.
        const auto indexOf = [&](const INode& node) { return save(node).at(row->key); };
        for (const auto& [from, to, stored] : steps) {
            const auto item = create(*kind);
            const auto other = create(*kind);
            // Both items are loaded from the same document except for this one key, so nothing
            // else can make them unequal. The points go in by loading because the setter would
            // drop a difference as small as 1e-13.
            Json json = save(*item);
            json[row->key] = Json::array({from.x(), from.y()});
            load(*item, json, services);
            json[row->key] = Json::array({to.x(), to.y()});
            load(*other, json, services);
            // The coordinates are compared one by one, since from == to would itself be fuzzy and
            // call 0 and 1e-13 equal.
            EXPECT_EQ(*item == *other, from.x() == to.x() && from.y() == to.y());
            // Attached after loading, so that only the setter call below is counted.
            SignalCounter counter(item->changedSignal());
            const Json otherPoint = indexOf(*other);
            // Chooses the setter by key. The casts to references throw if the kind lacks the
            // interface, so a row listed for the wrong kind fails loudly. controlPointOffset
            // exists on two interfaces, so a pointer cast first asks whether the item is a curved
            // arrow, and otherwise it is taken as a curved line.
            auto setPoint = [&](const QPointF& point) {
                if (row->key == "startPos")
                    dynamic_cast<ILineShapeItem&>(*item).setStartPos(point);
                else if (row->key == "endPos")
                    dynamic_cast<ILineShapeItem&>(*item).setEndPos(point);
                else if (row->key == "controlPointOffset" && dynamic_cast<ICurvedArrowShapeItem*>(item.get()))
                    dynamic_cast<ICurvedArrowShapeItem&>(*item).setControlPointOffset(point);
                else if (row->key == "controlPointOffset")
                    dynamic_cast<ICurvedLineShapeItem&>(*item).setControlPointOffset(point);
                else if (row->key == "trunkInverseRadius")
                    dynamic_cast<IBlockArrowShapeItem&>(*item).setTrunkInverseRadius(point);
                else if (row->key == "negativeArrowLength")
                    dynamic_cast<IBlockArrowShapeItem&>(*item).setNegativeArrowLength(point);
                else if (row->key == "cornerRadius")
                    dynamic_cast<IRoundedRectShapeItem&>(*item).setCornerRadius(point);
                else if (row->key == "negativeInnerCornerRadius")
                    dynamic_cast<IStarShapeItem&>(*item).setNegativeInnerCornerRadius(point);
                else if (row->key == "topPoint")
                    dynamic_cast<ITriangleShapeItem&>(*item).setTopPoint(point);
            };
            setPoint(to);
            EXPECT_EQ(counter.count(), stored ? 1 : 0) << from.x() << "," << from.y();
            // A refused point leaves from in place, which still differs from the other item's
            // value by a tiny amount. That is why equality has to match stored in both directions,
            // here for the saved value and below for the whole item.
            EXPECT_EQ(indexOf(*item) == otherPoint, stored);
            EXPECT_EQ(*item == *other, stored);
        }
    }
}

// The styles are stored by name: numbers normalise to names, and "dotted", 2 or null read as
// "undefined" (99); a value without a name is written "undefined".
TEST_F(ShapeItemsTest, FillAndPenStylesReadByNameAndFallBackToUndefined)
{
    // The setter is given 7, a number that belongs to none of the listed names, to see how such a
    // value is written.
    expectNameTable({"ELLIPSE_SHAPE_ITEM",
                     "defaultFillStyle",
                     {"singleColor", "none", "tiledTexture", "tiledLining"},
                     "undefined",
                     {{2, "tiledTexture"}, {0, "none"}, {7, "undefined"}, {99, "undefined"}, {-1, "undefined"}},
                     [](INode& node) { dynamic_cast<IShapeItem&>(node).setDefaultFillStyle(Fill(7)); },
                     {"dotted", 2, 1e300}},
                    services);
    // "DotLine" is in the last list because it differs from the known name "dotLine" only in its
    // first letter: case counts in style names.
    expectNameTable({"LINE_SHAPE_ITEM",
                     "defaultPenStyle",
                     {"solidLine", "dashLine", "dotLine"},
                     "undefined",
                     {{2, "dotLine"}, {1, "dashLine"}, {7, "undefined"}, {99, "undefined"}},
                     [](INode& node) { dynamic_cast<IShapeItem&>(node).setDefaultPenStyle(Pen(7)); },
                     {"dotted", 2, "DotLine"}},
                    services);

    const auto item = shape("POLYGON_SHAPE_ITEM");
    Json json = save(*item);
    // The number 2 is tiled texture for the fill and dot line for the pen, yet as a document value
    // it ends as 99 in both, just like unknown text and null. No value makes the load fail.
    for (const Json& value : {Json("dotted"), Json(2), Json(nullptr)}) {
        json["defaultPenStyle"] = value;
        json["defaultFillStyle"] = value;
        load(*item, json, services);
        EXPECT_EQ(static_cast<int>(item->defaultPenStyle()), 99) << value.dump();
        EXPECT_EQ(static_cast<int>(item->defaultFillStyle()), 99) << value.dump();
    }
    // In memory the 7 stays as it was set. Only writing loses it, so saving and loading again
    // would turn 7 into 99.
    item->setDefaultFillStyle(Fill(7));
    EXPECT_EQ(static_cast<int>(item->defaultFillStyle()), 7);
    EXPECT_EQ(save(*item).at("defaultFillStyle"), "undefined");
}

// The shape's own box and the base item's item shape never touch each other.
TEST_F(ShapeItemsTest, TheShapesBoxIsApartFromTheItemShape)
{
    const auto item = shape("TRIANGLE_SHAPE_ITEM");
    // The base item has a shape of its own, a separate object reached through shape(), while
    // setX() and its siblings on the item change the box of the drawn figure.
    auto& base = dynamic_cast<BaseItem&>(*item);
    // Taken before the edits, as the state that the four setters must leave alone.
    const Json itemShape = save(*base.shape());
    item->setX(11);
    item->setY(12);
    item->setWidth(13);
    item->setHeight(14);
    EXPECT_EQ(save(*base.shape()), itemShape);
    // Now the other way round: a width of 777 on the item shape must not reach the figure's 13.
    base.shape()->setWidth(777);
    EXPECT_EQ(item->width(), 13);
    item->setDefaultLineColor(QColor(10, 20, 30));
    // The colour was given without alpha and is written with four components, the last being 255
    // for opaque.
    EXPECT_EQ(save(*item).at("defaultLineColor"), Json::array({10, 20, 30, 255}));
}

// Hostile values name their key; a colour component out of range reads as stored and gives an
// invalid colour; a NaN scale is a change every time.
TEST_F(ShapeItemsTest, HostileDocumentsAreRefusedByKeyOrReadSafely)
{
    std::vector<HostileValue> cases;
    // Six cases per kind, 96 in all. The point rows below add four for each of their 21 pairs,
    // another 84.
    for (const ItemKindCase& kind : kinds()) {
        cases.push_back({kind.type, {"x", "5", "type must be number, but is string"}});
        // A valid JSON number, but far beyond what an int can hold, so checking the type alone
        // would not catch it.
        cases.push_back({kind.type, {"width", 1e300, "width"}});
        // A colour is written with four components, so two are too few.
        cases.push_back({kind.type, {"defaultLineColor", Json::array({1, 2}), "defaultLineColor"}});
        cases.push_back({kind.type, {"textureFilePath", 5, "type must be string, but is number"}});
        // Fits a double but not a float, whose largest value is about 3.4e38.
        cases.push_back({kind.type, {"fillTextureScale", 1e300, "fillTextureScale"}});
        cases.push_back({kind.type, {"isForcedQuadratic", nullptr, "type must be boolean, but is null"}});
    }
    // A point is written as an array of two numbers. The four cases miss that form as a bare
    // number, an array that is too short, an array with text in it and an object with x and y
    // members.
    for (const auto& [kind, row] : pointRows()) {
        cases.push_back({kind->type, {row->key, 5, row->key}});
        cases.push_back({kind->type, {row->key, Json::array({1.0}), row->key}});
        cases.push_back({kind->type, {row->key, Json::array({"a", 1}), row->key}});
        cases.push_back({kind->type, {row->key, Json::object({{"x", 1}, {"y", 2}}), row->key}});
    }
    expectHostileDocumentsHandled(kinds(), cases);

    LogCapture capture;
    const auto item = shape("STAR_SHAPE_ITEM");
    Json json = save(*item);
    // 300 and -1 lie outside the range 0 to 255 of a colour component. They are kept nevertheless,
    // so saving gives back what was read.
    json["defaultFillColor"] = Json::array({300, -1, 0, 255});
    // Close to the largest double but still finite, so both coordinates have to come back
    // unchanged.
    json["negativeInnerCornerRadius"] = Json::array({1e308, -1e308});
    load(*item, json, services);
    EXPECT_FALSE(item->defaultFillColor().isValid());
    EXPECT_EQ(save(*item).at("defaultFillColor"), Json::array({300, -1, 0, 255}));
    EXPECT_EQ(dynamic_cast<IStarShapeItem&>(*item).negativeInnerCornerRadius(), QPointF(1e308, -1e308));

    SignalCounter counter(item->changedSignal());
    // NaN is unequal to everything, itself included, so a setter that compares before storing
    // finds a difference at the second call too. Hence two signals for two identical calls.
    item->setFillTextureScale(std::numeric_limits<float>::quiet_NaN());
    item->setFillTextureScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(counter.count(), 2);
}
