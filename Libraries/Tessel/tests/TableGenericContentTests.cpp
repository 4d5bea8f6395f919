// Item shapes in table units and back, and the cell content that shows any worksheet item.

#include "TableCellTestSupport.h"

#include <Tessel/BaseItem.h>
#include <Tessel/impl/HyperlinkItem.h>
#include <Tessel/impl/ItemShape.h>
#include <Tessel/table/ShapeConversion.h>
#include <Tessel/table/TableXGenericContent.h>
#include <Tessel/table/TableXTextContent.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace JXV::worksheet::model::test {
namespace {

using tableX::applyShape;
using tableX::Coords;
using tableX::HAlignment;
using tableX::Rectangle;
using tableX::Shape;
using tableX::TableXGenericContent;
using tableX::toShape;
using tableX::VAlignment;

// Checks the conversion between item shapes, which hold whole thousandths, and table shapes in
// floating-point units, and then the cell content that wraps a worksheet item. The content places
// its item through that conversion, so a box 10.0 wide makes an item 10000 wide. It refers to its
// node factory weakly and needs it to clone the item. The tests follow both directions of the
// conversion, then comparison, placement, cloning and the cases without an item or a factory.
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// The values go in unchecked; the clamping test passes negative, infinite and not-a-number sizes
// through here.
Shape shapeOf(double x, double y, double width, double height, double rotation = 0.0)
{
    return Shape{Rectangle(Coords{x, y}, width, height), rotation};
}

// The quotient is formed as a float and then widened, so 1 becomes 0.0010000000474974513 and not
// 0.001. Dividing in double would change these results.
TEST(TableShapeConversion, DividesInSinglePrecision)
{
    const auto itemShape = std::make_shared<ItemShape>();
    itemShape->setX(1);
    itemShape->setY(12345);
    itemShape->setWidth(2000);
    itemShape->setHeight(7);
    itemShape->setRotationAngle(90.5f);
    const Shape shape = toShape(itemShape);
    EXPECT_EQ(shape.rectangle.origin().x, 0.0010000000474974513);
    EXPECT_EQ(shape.rectangle.origin().y, 12.345000267028809);
    EXPECT_EQ(shape.rectangle.width(), 2.0);
    EXPECT_EQ(shape.rectangle.height(), static_cast<double>(7.0f / 1000.0f));
    EXPECT_EQ(shape.rotation, 90.5);
}

// The value is multiplied by 1000 and rounded: 0.0625 gives exactly 62.5 and so 63, and the
// negative gives -63. Not-a-number becomes 0. A negative width is kept, not raised to zero.
TEST(TableShapeConversion, RoundsHalvesAwayFromZeroAndClampsToTheIntRange)
{
    const struct
    {
        double value;
        int expected;
    } cases[] = {
        {0.0625, 63},       {-0.0625, -63},      {1.5, 1500},          {0.0004999, 0},
        {kNotANumber, 0},          {1e300, INT_MAX},    {-1e300, INT_MIN},    {2147483.6475, INT_MAX},
        {-2147483.6485, INT_MIN}, {std::numeric_limits<double>::infinity(), INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto itemShape = std::make_shared<ItemShape>();
        applyShape(shapeOf(c.value, c.value, c.value, c.value), itemShape);
        EXPECT_EQ(itemShape->x(), c.expected);
        EXPECT_EQ(itemShape->y(), c.expected);
        EXPECT_EQ(itemShape->width(), c.expected);
        EXPECT_EQ(itemShape->height(), c.expected);
    }
}

TEST(TableShapeConversion, WritesOnceAndRoundTripsWithoutANotification)
{
    const auto itemShape = std::make_shared<ItemShape>();
    SignalCounter counter(itemShape->changedSignal());
    applyShape(shapeOf(1.0, 2.0, 3.0, 4.0, 45.0), itemShape);
    // Position, size and rotation change together with a single notification.
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(itemShape->rotationAngle(), 45.0f);

    counter.reset();
    // The largest value is 2^23 - 1. A float quotient is off by at most one part in 2^24, which
    // for 8388607 thousandths is just under 0.5, so rounding restores the integer.
    for (const int value : {1, -1, 999, 12345, 8388607, -8388607}) {
        const auto exact = std::make_shared<ItemShape>();
        exact->setX(value);
        exact->setY(-value);
        exact->setWidth(std::abs(value));
        exact->setHeight(std::abs(value));
        SignalCounter exactCounter(exact->changedSignal());
        applyShape(toShape(exact), exact);
        EXPECT_EQ(exact->x(), value);
        EXPECT_EQ(exact->y(), -value);
        // Writing back equal values must not signal a change.
        EXPECT_EQ(exactCounter.count(), 0) << value;
    }
}

struct GenericServices
{
    ModelServices services;

    // Each call makes a new item. Contents built from these services can clone it only while the
    // services, and with them the factory, are alive.
    std::shared_ptr<BaseItem> item() const { return services.create<BaseItem>("HYPERLINK_ITEM"); }
};

// Equality ignores the item: two contents with different items are equal, and so is one without an
// item. The item is not written to the JSON either, which holds the type alone.
TEST(TableGenericContent, NamesItsKindAndComparesByKindOnly)
{
    const GenericServices env;
    const TableXGenericContent first(env.services.nodeFactory, env.item());
    const TableXGenericContent second(env.services.nodeFactory, env.item());
    EXPECT_EQ(first.objectTypeID(), "TableXGenericContent");
    EXPECT_EQ(first.contentType(), "GENERIC");
    // The cast selects the comparison through the content interface.
    EXPECT_TRUE(first == static_cast<const tableX::ITableXContent&>(second));
    EXPECT_TRUE(first == static_cast<const tableX::ITableXContent&>(TableXGenericContent()));
    EXPECT_FALSE(first == static_cast<const tableX::ITableXContent&>(tableX::TableXTextContent()));
    EXPECT_EQ(writeJson(first).dump(), R"j({"$(type)":"TableXGenericContent"})j");
}

// The box is written to the item in thousandths, and shape() converts it back; the ideal size is
// that of the box given.
TEST(TableGenericContent, ItsItemFillsTheGivenBox)
{
    const GenericServices env;
    const auto item = env.item();
    TableXGenericContent content(env.services.nodeFactory, item);
    content.setShape(shapeOf(1.5, 2.25, 10.0, 5.0), HAlignment::Left, VAlignment::Top);
    EXPECT_EQ(item->shape()->x(), 1500);
    EXPECT_EQ(item->shape()->y(), 2250);
    EXPECT_EQ(item->shape()->width(), 10000);
    EXPECT_EQ(item->shape()->height(), 5000);
    EXPECT_EQ(content.idealWidth(), 10.0);
    EXPECT_EQ(content.idealHeight(), 5.0);
    EXPECT_EQ(content.shape().rectangle.origin().x, 1.5);
    EXPECT_EQ(content.shape().rectangle.height(), 5.0);
}

// The clone gets an item of its own, made by the factory for the same type, with the state and
// shape of the original. Changing one afterwards leaves the other alone.
TEST(TableGenericContent, ClonesAnIndependentItemOfTheSameType)
{
    const GenericServices env;
    const auto item = env.item();
    item->setDraggableInZapt(true);
    applyShape(shapeOf(1.0, 1.0, 2.0, 2.0), item->shape());
    const TableXGenericContent content(env.services.nodeFactory, item);

    const auto clone = std::dynamic_pointer_cast<TableXGenericContent>(content.clone());
    ASSERT_TRUE(clone);
    ASSERT_TRUE(clone->baseItem());
    EXPECT_NE(clone->baseItem(), item);
    EXPECT_EQ(clone->baseItem()->type(), item->type());
    EXPECT_TRUE(clone->baseItem()->draggableInZapt());
    EXPECT_EQ(clone->baseItem()->shape()->width(), 2000);

    applyShape(shapeOf(0.0, 0.0, 9.0, 9.0), clone->baseItem()->shape());
    EXPECT_EQ(item->shape()->width(), 2000);
}

// Makes one kind of node, or none.
class FixedNodeFactory : public INodeFactory
{
public:
    explicit FixedNodeFactory(std::shared_ptr<INode> node) : m_node(std::move(node)) {}
    // Ignores the type asked for and hands out the same node on every call; a null node plays a
    // factory that fails.
    std::shared_ptr<INode> createNode(QString) const override { return m_node; }

private:
    std::shared_ptr<INode> m_node;
};

// Cloning throws both when the factory returns nothing and when it returns a node of another
// class.
TEST(TableGenericContent, ACloneTheFactoryCannotMakeThrows)
{
    const GenericServices env;
    // Held in a local variable because the content does not keep the factory alive; a temporary
    // would be gone before the clone.
    const auto none = std::make_shared<FixedNodeFactory>(nullptr);
    LogCapture capture;
    EXPECT_EQ(thrownMessage<BaseException>([&] { TableXGenericContent(none, env.item()).clone(); }),
              "Node of type 'HYPERLINK_ITEM' could not be created");
    // Must stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(capture.warnings().empty());
    EXPECT_NE(capture.warnings().front().find("Libraries/Plinth/INodeFactory"), std::string::npos);

    // A page is a real node but not an item, so creation succeeds and the type check fails.
    const auto page = std::make_shared<FixedNodeFactory>(env.services.nodeFactory->createNode("DOCUMENTPAGE"));
    EXPECT_NE(thrownMessage<BaseException>([&] { TableXGenericContent(page, env.item()).clone(); })
                  .find("A node was created but not of the requested type. Expected: '"),
              std::string::npos);
}

// A missing item or factory is no error: the clone simply has no item. This differs from a living
// factory that returns null, which throws.
TEST(TableGenericContent, WithoutItemOrFactoryAnswersEmpty)
{
    const GenericServices env;
    const auto read = readThroughFactory<tableX::ITableXContent>(Json{{"$(type)", "TableXGenericContent"}});
    ASSERT_TRUE(std::dynamic_pointer_cast<TableXGenericContent>(read));
    auto& content = dynamic_cast<TableXGenericContent&>(*read);
    EXPECT_FALSE(content.baseItem());

    content.setShape(shapeOf(1.0, 1.0, 3.0, 2.0), HAlignment::Left, VAlignment::Top);
    EXPECT_EQ(content.idealWidth(), 3.0);
    EXPECT_EQ(content.idealHeight(), 2.0);
    // The shape comes from the item and is zero without one, while the ideal size above is
    // remembered from the box.
    EXPECT_EQ(content.shape().rectangle.width(), 0.0);
    const auto clone = std::dynamic_pointer_cast<TableXGenericContent>(content.clone());
    ASSERT_TRUE(clone);
    EXPECT_FALSE(clone->baseItem());

    // The factory gone: no copy can be made.
    auto factory = std::make_shared<FixedNodeFactory>(env.item());
    const TableXGenericContent orphan(factory, env.item());
    // This drops the last owner, so the weak reference in the content expires although its item
    // still exists.
    factory.reset();
    const auto orphanClone = std::dynamic_pointer_cast<TableXGenericContent>(orphan.clone());
    ASSERT_TRUE(orphanClone);
    EXPECT_FALSE(orphanClone->baseItem());
}

} // namespace
} // namespace JXV::worksheet::model::test
