/*
 * Checks how a placeholder item keeps the picture in its content fitted to its frame, how it
 * reports changes, and how it survives copying, saving and reading. The tests make a placeholder
 * through the factory, change its shape, content or image, and then look at the picture's
 * rectangle or at counters bound to signals. Control runs both ways: a frame change refits the
 * picture, while a change in the picture travels through the content back to the placeholder. The
 * storage tests save to JSON and read back, some with the fixture's services and some with the
 * loaded model.
 */
#include "PlaceholderTestSupport.h"

#include <Tessel/CropEffect.h>
#include <Tessel/impl/GraphicsPlaceholderItem.h>
#include <Tessel/impl/GraphicsPlaceholderItemFactory.h>
#include <Tessel/impl/SnappingAnchor.h>
#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXItem.h>

#include <Plinth/NodeFactoryRegistry.h>

#include <Serialization/Json.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/IRegisteredObject.h>
#include <Core/LogCapture.h>
#include <Core/testing/CountingRegistry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::tableX;
using namespace JXV::worksheet::model::test;

namespace {

// GoogleTest builds a new fixture for each test, so images, locks and registrations made through
// services do not carry over from one test to the next.
class GraphicsPlaceholderTest : public ::testing::Test
{
protected:
    // createNode hands back a general node, so the cast gives null both when nothing was made and
    // when the node is of another kind.
    std::shared_ptr<GraphicsPlaceholderItem> create() const
    {
        return std::dynamic_pointer_cast<GraphicsPlaceholderItem>(factory.createNode("GRAPHICSPLACEHOLDERITEM"));
    }

    // Needs an item with a content, because content() is dereferenced unchecked; after
    // setContent(nullptr) it must not be called. A content without a base item gives null.
    static std::shared_ptr<GraphicsItem> pictureOf(const GraphicsPlaceholderItem& item)
    {
        return std::dynamic_pointer_cast<GraphicsItem>(item.content()->baseItem());
    }

    // Must stay declared before factory: members are initialised in declaration order, and the
    // factory's initialiser reads services.registry.
    PlaceholderServices services;
    GraphicsPlaceholderItemFactory factory{services.registry};
};

// A generic node factory that makes nothing, or a node of the wrong kind.
class FixedNodeFactory : public IGenericNodeFactory, public AbstractRegisteredObject
{
public:
    // One node is kept and handed out on every call, so callers share it; a null node plays the
    // factory that makes nothing.
    explicit FixedNodeFactory(std::shared_ptr<INode> node) : m_node(std::move(node)) {}
    // The requested type is ignored, which is how a request for a picture can be answered with a
    // node of another kind.
    std::shared_ptr<INode> createNode(QString) const override { return m_node; }
    std::shared_ptr<INode> createDefaultNode() const override { return m_node; }

private:
    std::shared_ptr<INode> m_node;
};

} // namespace

// A new placeholder: the start shape, no lock, a content with a picture fitted to the frame.
TEST_F(GraphicsPlaceholderTest, ANewPlaceholderIsFittedToItsStartShape)
{
    const auto item = create();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shape()->rectangle(), QRect(0, 0, 6000, 4000));
    EXPECT_FALSE(item->isContentLocked());
    ASSERT_NE(pictureOf(*item), nullptr);
    EXPECT_EQ(pictureOf(*item)->shape()->rectangle(), QRect(0, 0, 6000, 4000));
    // The content measures in thousandths of the shape's units: a frame 6000 wide gives 6000 /
    // 1000 = 6.0.
    EXPECT_DOUBLE_EQ(item->content()->idealWidth(), 6.0);
    EXPECT_NE(item->baseFontProperties(), nullptr);
    EXPECT_EQ(item->type(), "GRAPHICSPLACEHOLDERITEM");

    const auto second = create();
    // Content and picture must be made anew for each placeholder; if they were shared, refitting
    // one placeholder would move the picture of the other.
    EXPECT_NE(second->content(), item->content());
    EXPECT_NE(pictureOf(*second), pictureOf(*item));
    // The type text is matched exactly. Another case, a trailing blank or an empty text gives
    // null, not an exception.
    for (const QString type : {"GRAPHICS_ITEM", "GraphicsPlaceholderItem", "graphicsplaceholderitem", "GRAPHICSPLACEHOLDERITEM ", ""})
        EXPECT_EQ(factory.createNode(type), nullptr) << type.toStdString();
}

TEST_F(GraphicsPlaceholderTest, OnlyTheTypeTextIsSupportedAndBothRolesAreRegistered)
{
    // The serialization side knows the class by its mixed-case text, while createNode takes the
    // upper-case one. Neither key is accepted in the other's place, and the compiler's own type
    // name is refused as well.
    for (const auto& [key, supported] : std::vector<std::pair<std::string, bool>>{
             {"GraphicsPlaceholderItem", true},
             {"GRAPHICSPLACEHOLDERITEM", false},
             {"GraphicsPlaceholderItem ", false},
             {typeid(GraphicsPlaceholderItem).name(), false},
             {"", false}})
        EXPECT_EQ(factory.isTypeSupported(key), supported) << key;

    // This registry is shared by the whole process and filled outside the test, so the exact count
    // catches a lost registration as well as a doubled one.
    const auto& entries = NodeFactoryRegistry::instance().entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) { return entry.first == "GRAPHICSPLACEHOLDERITEM"; }),
              1);
    int placeholderFactories = 0;
    // The creators are told apart by what they make: each is run with the test's registry and its
    // product is cast to the factory type.
    for (const auto& creator : serialization::SerializationFactoryRegistry::instance().creators())
        if (std::dynamic_pointer_cast<GraphicsPlaceholderItemFactory>(creator(services.registry)))
            ++placeholderFactories;
    EXPECT_EQ(placeholderFactories, 1);
}

// Every change of the item shape refits the picture; the same shape again touches nothing.
TEST_F(GraphicsPlaceholderTest, ShapeChangesRefitThePicture)
{
    const auto item = create();
    item->setBaseImage(services.pictureOfSize(200, 100), "");
    // An image of 200 by 100 has the ratio 2:1. In the frame of 6000 by 4000 the width is the
    // limit, giving 6000 by 3000, and the spare height of 1000 is split into 500 above and 500
    // below.
    EXPECT_EQ(pictureOf(*item)->shape()->rectangle(), QRect(0, 500, 6000, 3000));

    item->shape()->setRectangle(QRect(1000, 0, 10000, 10000));
    // The square frame gives 10000 by 5000 with (10000 - 5000) / 2 = 2500 above; the left edge
    // follows the frame's own offset of 1000.
    EXPECT_EQ(pictureOf(*item)->shape()->rectangle(), QRect(1000, 2500, 10000, 5000));

    int pictureChanges = 0;
    // The connection is declared after the counter it captures by reference, so it is cut before
    // the counter goes out of scope.
    const nod::scoped_connection counting =
        pictureOf(*item)->shape()->changedSignal().connect([&] { ++pictureChanges; });
    item->shape()->setRectangle(QRect(1000, 0, 10000, 10000));
    EXPECT_EQ(pictureChanges, 0);

    // Fit to content: the frame takes the picture's shape, its listeners hear one change.
    int frameChanges = 0;
    const nod::scoped_connection frame = item->shape()->changedSignal().connect([&] { ++frameChanges; });
    // The new frame already has the picture's ratio of 2:1, so fitting the picture into it again
    // gives the same rectangle and the two shapes do not keep changing each other.
    item->fitToContentShape();
    EXPECT_EQ(item->shape()->rectangle(), QRect(1000, 2500, 10000, 5000));
    EXPECT_EQ(frameChanges, 1);
}

// setContent connects the new content and drops the old one; the same content does nothing.
TEST_F(GraphicsPlaceholderTest, SetContentReconnects)
{
    const auto item = create();
    const auto old = item->content();
    const auto fresh = services.content();
    int announced = 0;
    const nod::scoped_connection counting = item->contentChangedSignal().connect([&] { ++announced; });

    // Sameness is judged by the content object; handing over the one already held must not make
    // listeners rebuild anything.
    item->setContent(old);
    EXPECT_EQ(announced, 0);
    item->setContent(fresh);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(item->content(), fresh);
    // setContent does the first fit itself, with no shape change needed to trigger it.
    EXPECT_EQ(std::dynamic_pointer_cast<GraphicsItem>(fresh->baseItem())->shape()->rectangle(), QRect(0, 0, 6000, 4000));

    // Only the new content's requests refit now.
    const auto freshPicture = std::dynamic_pointer_cast<GraphicsItem>(fresh->baseItem());
    // The image is set on the picture, not on the placeholder, so the refit can only come through
    // the content's connection. 100 by 200 becomes 2000 by 4000, with (6000 - 2000) / 2 = 2000 to
    // the left.
    freshPicture->setBaseImage(services.pictureOfSize(100, 200), "");
    EXPECT_EQ(freshPicture->shape()->rectangle(), QRect(2000, 0, 2000, 4000));
    const auto oldPicture = std::dynamic_pointer_cast<GraphicsItem>(old->baseItem());
    // The old picture still fills the start frame. Had its request been answered with a fit, it
    // would now be at 2000, 0 with a width of 2000.
    const QRect oldBefore = oldPicture->shape()->rectangle();
    oldPicture->setBaseImage(services.pictureOfSize(100, 200), "");
    EXPECT_EQ(oldPicture->shape()->rectangle(), oldBefore);
}

// setBaseImage hands the image and its variant on, refits and announces; losing the base content
// releases the lock.
TEST_F(GraphicsPlaceholderTest, BaseImagesAndTheLock)
{
    const auto item = create();
    int announced = 0;
    const nod::scoped_connection counting = item->contentChangedSignal().connect([&] { ++announced; });
    const auto image = services.pictureOfSize(100, 200);
    item->setBaseImage(image, "");
    // Fitting changes the picture's shape only; the size of the image itself stays in pixels.
    EXPECT_EQ(pictureOf(*item)->baseImageSize(), QSize(100, 200));
    EXPECT_EQ(pictureOf(*item)->shape()->rectangle(), QRect(2000, 0, 2000, 4000));
    // Once from the picture's new base content, once from setBaseImage itself.
    EXPECT_EQ(announced, 2);

    int itemChanges = 0;
    const nod::scoped_connection changes = item->changedSignal().connect([&] { ++itemChanges; });
    // Locking is silent: a listener on the item's changed signal is not told, so code that shows
    // the lock has to ask for it.
    item->setContentLocked(true);
    EXPECT_TRUE(item->isContentLocked());
    EXPECT_EQ(itemChanges, 0);

    announced = 0;
    // Replacing one image by another is not a loss of the base content, so the lock has to survive
    // it.
    item->setBaseImage(services.pictureOfSize(50, 50), "");
    EXPECT_TRUE(item->isContentLocked());
    // Only a lower bound is checked here, so the number of announcements for a replacement is left
    // open.
    EXPECT_GE(announced, 1);

    announced = 0;
    // Removed at the picture, behind the placeholder's back: the lock can be released only if the
    // placeholder hears of it through its content.
    pictureOf(*item)->removeBaseImage();
    EXPECT_FALSE(item->isContentLocked());
    EXPECT_GE(announced, 1);

    item->setContentLocked(true);
    // The default is unlocked, the same state a new placeholder starts in.
    item->resetContentLockedToDefault();
    EXPECT_FALSE(item->isContentLocked());
}

// The picture's anchors of the asked type and of the combined type, mirrored as the picture is and
// scaled about the centre into the frame; none when rotated, cropped or without a frame area.
TEST_F(GraphicsPlaceholderTest, SnappingAnchorsAreReexpressedInTheFrame)
{
    const auto item = create();
    const auto picture = pictureOf(*item);
    EXPECT_FALSE(item->hasSnappingAnchors());
    // Positions are percentages of the picture, not lengths. One anchor of each type is set, so
    // that the filter has something to leave out in every query.
    picture->setSnappingAnchors({std::make_shared<SnappingAnchor>(QPointF(20, 40), "drag", ISnappingAnchor::dragPointOnly),
                                 std::make_shared<SnappingAnchor>(QPointF(30, 30), "drop", ISnappingAnchor::dropZoneOnly),
                                 std::make_shared<SnappingAnchor>(QPointF(0, 50), "both", ISnappingAnchor::combined)});
    ASSERT_TRUE(item->hasSnappingAnchors());

    // A combined anchor serves both purposes and is returned for either one. The picture's order
    // is kept, so the drag query gives the first and third anchors.
    const auto drag = item->snappingAnchors(ISnappingAnchor::dragPointOnly);
    ASSERT_EQ(drag.size(), 2u);
    EXPECT_EQ(drag[0]->posPercentage(), QPointF(20, 40));
    EXPECT_EQ(drag[1]->posPercentage(), QPointF(0, 50));
    const auto drop = item->snappingAnchors(ISnappingAnchor::dropZoneOnly);
    ASSERT_EQ(drop.size(), 2u);
    EXPECT_EQ(drop[0]->posPercentage(), QPointF(30, 30));
    // The rule does not work backwards: asking for the combined type leaves out the anchors that
    // are drag only or drop only.
    EXPECT_EQ(item->snappingAnchors(ISnappingAnchor::combined).size(), 1u);

    picture->effectsPipeline()->setMirrorHorizontally(true);
    // Mirroring horizontally turns 20 percent from the left into 100 - 20 = 80 and leaves the
    // vertical 40 as it is.
    EXPECT_EQ(item->snappingAnchors(ISnappingAnchor::dragPointOnly)[0]->posPercentage(), QPointF(80, 40));
    picture->effectsPipeline()->setMirrorHorizontally(false);

    // A picture half as wide as the frame: 0 percent of the picture is 25 percent of the frame.
    item->setBaseImage(services.pictureOfSize(150, 200), "");
    // 150 by 200 is fitted as 3000 by 4000 with its left edge at 1500, and 1500 of 6000 is 25
    // percent. The height fills the frame, so 50 stays 50.
    EXPECT_EQ(item->snappingAnchors(ISnappingAnchor::combined)[0]->posPercentage(), QPointF(25, 50));
    // The picture's own anchors keep their values; the converted positions exist only in what the
    // placeholder returns, so repeated queries do not add up.
    EXPECT_EQ(picture->snappingAnchors()[2]->posPercentage(), QPointF(0, 50));

    item->shape()->setRotationAngle(10.0f);
    // hasSnappingAnchors and snappingAnchors have to agree in each excluded state, or a caller
    // that asks the first would be misled about the second.
    EXPECT_FALSE(item->hasSnappingAnchors());
    EXPECT_TRUE(item->snappingAnchors(ISnappingAnchor::combined).empty());
    item->shape()->setRotationAngle(0.0f);

    // A crop rectangle covering the whole image cuts nothing away and does not count as a crop;
    // the one of 10 by 10 below does.
    picture->effectsPipeline()->setCropEffect(std::make_shared<CropEffect>(QRect(0, 0, 150, 200), QSize(150, 200)));
    EXPECT_TRUE(item->hasSnappingAnchors());
    picture->effectsPipeline()->setCropEffect(std::make_shared<CropEffect>(QRect(0, 0, 10, 10), QSize(150, 200)));
    EXPECT_FALSE(item->hasSnappingAnchors());
    // Rotation and crop are both undone by now, so the missing width alone explains the next
    // result.
    picture->effectsPipeline()->resetCropEffect();

    // A position cannot be expressed as a percentage of a frame that is 0 wide, so no anchors are
    // offered.
    item->shape()->setWidth(0);
    EXPECT_FALSE(item->hasSnappingAnchors());
    EXPECT_TRUE(item->snappingAnchors(ISnappingAnchor::combined).empty());
}

// A placeholder whose content has no picture: nothing reaches through, a new base image is refused.
TEST_F(GraphicsPlaceholderTest, AContentWithoutAPictureIsSafe)
{
    const auto item = create();
    item->setContent(std::make_shared<TableXGraphicsContent>());
    // Shape changes and fitting pass quietly without a picture. Only setBaseImage throws, since
    // the image would otherwise be lost without notice.
    item->shape()->setRectangle(QRect(0, 0, 100, 100));
    item->fitToContentShape();
    EXPECT_FALSE(item->hasSnappingAnchors());
    EXPECT_TRUE(item->snappingAnchors(ISnappingAnchor::combined).empty());
    LogCapture capture;
    EXPECT_THROW(item->setBaseImage(services.pictureOfSize(10, 10), ""), BaseException);

    // One step further than an empty content: now there is no content at all, and the same calls
    // must give the same outcomes.
    item->setContent(nullptr);
    item->shape()->setRectangle(QRect(0, 0, 200, 100));
    item->fitToContentShape();
    EXPECT_FALSE(item->hasSnappingAnchors());
    EXPECT_THROW(item->setBaseImage(services.pictureOfSize(10, 10), ""), BaseException);
}

// The two creation failures of the inner picture, and a registry without a generic node factory.
TEST_F(GraphicsPlaceholderTest, APictureThatCannotBeMadeStopsCreation)
{
    LogCapture capture;
    const auto registry = std::make_shared<CountingRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    const GraphicsPlaceholderItemFactory bare(registry);
    // A missing node factory does not stop construction; nodeFactory() returns null and the
    // failure shows only when a placeholder is requested.
    EXPECT_EQ(bare.nodeFactory(), nullptr);
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.createNode("GRAPHICSPLACEHOLDERITEM"); }),
              "Node of type 'GRAPHICS_ITEM' could not be created");
    // A factory built without a registry ends in the same message as one whose registry lacks the
    // node factory.
    EXPECT_EQ(thrownMessage<BaseException>([&] { GraphicsPlaceholderItemFactory().createNode("GRAPHICSPLACEHOLDERITEM"); }),
              "Node of type 'GRAPHICS_ITEM' could not be created");

    const auto nothing = std::make_shared<FixedNodeFactory>(nullptr);
    // The factory under test was built and asked before this registration and still finds it, so
    // an earlier null must not be remembered as the final answer.
    registry->addRegisteredObject("GENERIC_MODEL_NODE_FACTORY", nothing);
    EXPECT_EQ(bare.nodeFactory(), nothing);
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.createNode("GRAPHICSPLACEHOLDERITEM"); }),
              "Node of type 'GRAPHICS_ITEM' could not be created");

    const auto registry2 = std::make_shared<CountingRegistry>();
    registry2->addRegisteredObject(IApplicationMemory::ID, services.memory);
    // A fresh registry keeps the factory that makes nothing out of this case; the node given here
    // exists but is no picture, which leads to the second kind of failure.
    registry2->addRegisteredObject("GENERIC_MODEL_NODE_FACTORY",
                                   std::make_shared<FixedNodeFactory>(services.nodeFactory->createDefaultNode()));
    const GraphicsPlaceholderItemFactory wrong(registry2);
    // rfind with position 0 tests for a prefix only, so the type names that follow in the message
    // are left open.
    EXPECT_EQ(thrownMessage<BaseException>([&] { wrong.createNode("GRAPHICSPLACEHOLDERITEM"); })
                  .rfind("A node was created but not of the requested type. Expected: '", 0),
              0u);
}

// Equality goes by value: two new placeholders hold different content objects and still compare
// equal, until the lock or a property of the picture differs.
TEST_F(GraphicsPlaceholderTest, EqualityCoversContentAndLock)
{
    const auto a = create();
    const auto b = create();
    EXPECT_TRUE(a->equals(*b));
    // The casts choose which comparison operator is called, so the general node interface and the
    // placeholder interface are both exercised.
    EXPECT_TRUE(*a == static_cast<const INode&>(*b));
    b->setContentLocked(true);
    EXPECT_FALSE(*a == static_cast<const IGraphicsPlaceholderItem&>(*b));
    // The lock is put back first, so that the picture's property is the only difference left for
    // the next check.
    b->setContentLocked(false);
    pictureOf(*b)->setKeepProportions(false);
    EXPECT_FALSE(a->equals(*b));
    // Comparing with a node of another kind gives false and does not throw.
    EXPECT_FALSE(*a == static_cast<const INode&>(*pictureOf(*a)));
}

// Assignment gives the receiver the other's values in a content of its own.
TEST_F(GraphicsPlaceholderTest, AssignmentKeepsTheOwnContent)
{
    const auto source = create();
    source->setBaseImage(services.pictureOfSize(200, 100), "");
    source->setContentLocked(true);
    const auto receiver = create();
    const auto ownContent = receiver->content();
    // The receiver keeps its content object and takes over only values, so anyone holding that
    // content still holds the right one. The base items stay separate, and a later edit of one
    // does not reach the other.
    receiver->assignFrom(source.get());
    EXPECT_EQ(receiver->content(), ownContent);
    EXPECT_NE(receiver->content()->baseItem(), source->content()->baseItem());
    EXPECT_TRUE(receiver->equals(*source));
}

// The factory's serialization faces: a full new placeholder, an empty value reads nothing, anything
// else is a bad any_cast.
TEST_F(GraphicsPlaceholderTest, TheSerializationFacesHandOverThePlaceholder)
{
    // std::any_cast needs the exact stored type, so the factory has to store a pointer to
    // GraphicsPlaceholderItem itself; a pointer to one of its bases would throw here.
    const std::any made = factory.createDefaultObject(typeid(IItem), Json::object());
    const auto item = std::any_cast<std::shared_ptr<GraphicsPlaceholderItem>>(made);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shape()->rectangle(), QRect(0, 0, 6000, 4000));
    // The value has the right pointer type but points to nothing: deserialize returns null and
    // does not apply the "contentLocked" it is given.
    const std::any empty = std::shared_ptr<GraphicsPlaceholderItem>();
    EXPECT_EQ(factory.deserialize(typeid(IItem), empty, JsonPointer(), Json{{"contentLocked", true}}, nullptr), nullptr);
    // An any that is empty and one that holds an int both lack the expected pointer type, which
    // sets them apart from the empty pointer above.
    for (const std::any& wrong : {std::any(), std::any(5)}) {
        EXPECT_THROW(factory.extractObject(typeid(IItem), Json::object(), wrong), std::bad_any_cast);
        EXPECT_THROW(factory.deserialize(typeid(IItem), wrong, JsonPointer(), Json::object(), nullptr), std::bad_any_cast);
    }
}

// Reading: a document without "content" keeps the factory's content; the read content is connected
// and refitted to the read shape.
TEST_F(GraphicsPlaceholderTest, ReadingConnectsAndRefitsTheReadContent)
{
    const auto stored = create();
    stored->shape()->setRectangle(QRect(0, 0, 10000, 10000));
    stored->setContentLocked(true);
    Json json = save(*stored);
    // The order of the keys is part of what is checked: the type comes first and the lock last.
    EXPECT_EQ(keysOf(json).front(), "$(type)");
    EXPECT_EQ(keysOf(json).back(), "contentLocked");

    const auto read = std::dynamic_pointer_cast<GraphicsPlaceholderItem>(readItem(json, services.factoryManager));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equals(*stored));
    EXPECT_TRUE(read->isContentLocked());
    // An image set after reading shows that the read content is connected: 200 by 100 becomes
    // 10000 by 5000 in the read square, 2500 from the top.
    read->setBaseImage(services.pictureOfSize(200, 100), "");
    EXPECT_EQ(pictureOf(*read)->shape()->rectangle(), QRect(0, 2500, 10000, 5000));

    json.erase("content");
    const auto keeps = std::dynamic_pointer_cast<GraphicsPlaceholderItem>(readItem(json, services.factoryManager));
    ASSERT_NE(keeps, nullptr);
    ASSERT_NE(pictureOf(*keeps), nullptr);
    // The kept picture was made for the start frame of 6000 by 4000, so its size here shows that
    // it was refitted to the shape that was read.
    EXPECT_EQ(pictureOf(*keeps)->shape()->rectangle(), QRect(0, 0, 10000, 10000));
}

// Hostile placeholders: a content without "baseItem" reads as a content without a picture; wrong
// types name the key; deep nesting is refused by the reader; nothing crashes.
TEST_F(GraphicsPlaceholderTest, HostilePlaceholdersAreHandled)
{
    LogCapture capture;
    Json noPicture = save(*create());
    noPicture["content"] = Json{{"$(type)", "TableXGraphicsContent"}};
    const auto read = std::dynamic_pointer_cast<GraphicsPlaceholderItem>(readItem(noPicture, services.factoryManager));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->content()->baseItem(), nullptr);
    EXPECT_FALSE(read->hasSnappingAnchors());
    read->shape()->setRectangle(QRect(0, 0, 3000, 1000));
    // The ideal width follows the frame even without a picture: 3000 / 1000 = 3.0.
    EXPECT_EQ(read->content()->idealWidth(), 3.0);
    EXPECT_THROW(read->setBaseImage(services.pictureOfSize(10, 10), ""), BaseException);
    // The missing picture is left out when writing, not stored as a null "baseItem", so the
    // document comes back as it was read.
    EXPECT_EQ(save(*read)["content"], Json({{"$(type)", "TableXGraphicsContent"}}));

    // The cases cover a text and an array in place of a flag, a number in place of an object, a
    // content of another type, and a content that does not name its type.
    for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{
             {"contentLocked", "yes"},
             {"contentLocked", Json::array()},
             {"content", 5},
             {"content", {{"$(type)", "TableXTextContent"}}},
             {"content", {{"baseItem", Json::object()}}}}) {
        // Starts from a new valid document each time, so that one wrong value alone causes the
        // refusal.
        Json bad = save(*create());
        bad[key] = value;
        SCOPED_TRACE(bad.dump());
        // If nothing is thrown, the message cannot name the key, so the search below fails in that
        // case too.
        const std::string message = thrownMessage<BaseException>([&] { readItem(bad, services.factoryManager); });
        EXPECT_NE(message.find(key), std::string::npos) << message;
    }

    std::string deep =
        R"json({"$(type)": "GraphicsPlaceholderItem", "content": {"$(type)": "TableXGraphicsContent", "baseItem": )json";
    // Reading nested arrays by plain recursion uses stack for each level. At 100000 levels the
    // reader has to stop with an exception before the stack runs out.
    for (int i = 0; i < 100000; ++i)
        deep += "[";
    EXPECT_THROW(serialization::parseJson(deep), BaseException);
}

// The model as the host loads it: the golden placeholder reads back through its serialization face
// to an equal placeholder that writes the same bytes.
TEST_F(GraphicsPlaceholderTest, APlaceholderMatchesItsGoldenFileThroughTheLoadedModel)
{
    LogCapture capture;
    const LoadedModel model;
    const auto& nodes = model.nodes;
    const auto& manager = model.manager;
    const auto item = std::dynamic_pointer_cast<GraphicsPlaceholderItem>(nodes->createNode("GRAPHICSPLACEHOLDERITEM"));
    ASSERT_NE(item, nullptr);
    item->shape()->setRectangle(QRect(500, 700, 8000, 4000));
    item->setContentLocked(true);
    pictureOf(*item)->setKeepProportions(false);
    // Fits the picture to the final frame before saving. Reading refits as well, so a stale
    // picture rectangle would make the stored and the read placeholder differ.
    item->updateContentShape();
    const Json written = save(*item);
    expectGolden(written, "GraphicsPlaceholderItem.json");

    // Reads the stored file and not the JSON just written, so files that already exist are shown
    // to load as well.
    const auto read = readItem(readGolden("GraphicsPlaceholderItem.json"), manager);
    ASSERT_NE(std::dynamic_pointer_cast<GraphicsPlaceholderItem>(read), nullptr);
    EXPECT_TRUE(*read == *item);
    EXPECT_EQ(save(*read), written);
}

// A table cell holding a picture and a placeholder set up as the host's sample does read back equal
// through the loaded model.
TEST_F(GraphicsPlaceholderTest, PicturesInCellsAndPlaceholdersReadBackEqual)
{
    LogCapture capture;
    const LoadedModel model;
    const auto& nodes = model.nodes;
    const auto& manager = model.manager;

    const auto table = INodeFactory::create<TableXItem>(nodes, ITableXItem::NODE_TYPE_ID);
    // The qualified call takes the shape accessor of BaseItem even if TableXItem has its own.
    table->BaseItem::shape()->apply(QRect(7000, 51000, 8000, 3000), 0.0f);
    // The origin repeats the rectangle's corner at a thousandth of its scale: 7000 and 51000
    // become 7.0 and 51.0.
    table->setOrigin({7.0, 51.0});
    table->setGrid(2, 1);
    const auto picture = INodeFactory::create<IGraphicsItem>(nodes, IGraphicsItem::NODE_TYPE_ID);
    picture->contentWrapper()->setContentPath("pictures/sunflower.png");
    picture->effectsPipeline()->setMirrorVertically(true);
    table->cell(0, 0)->setContent(std::make_shared<TableXGraphicsContent>(nullptr, picture));
    const Json tableJson = save(*table);
    const auto readTable = readItem(tableJson, manager);
    ASSERT_NE(readTable, nullptr);
    const auto readCell = std::dynamic_pointer_cast<TableXItem>(readTable)->cell(0, 0);
    // The cell's content is compared on its own, because the table as a whole can only be compared
    // through its JSON.
    EXPECT_TRUE(*readCell->content() == *table->cell(0, 0)->content())
        << save(*readCell->content()).dump(1) << "\n" << save(*table->cell(0, 0)->content()).dump(1);
    // A table outside a page compares its base only, which reading outside a document does not keep.
    EXPECT_EQ(save(*readTable), tableJson);

    const auto placeholder = std::dynamic_pointer_cast<GraphicsPlaceholderItem>(nodes->createNode("GRAPHICSPLACEHOLDERITEM"));
    placeholder->shape()->apply(QRect(600, 51000, 6000, 4000), 0.0f);
    placeholder->content()->baseItem()->contentWrapper()->setContentPath("pictures/sunflower.png");
    placeholder->content()->baseItem()->setKeepProportions(false);
    placeholder->setContentLocked(true);
    const Json placeholderJson = save(*placeholder);
    const auto readPlaceholder = readItem(placeholderJson, manager);
    EXPECT_TRUE(*readPlaceholder == *placeholder) << save(*readPlaceholder).dump(1) << "\n" << placeholderJson.dump(1);
    EXPECT_EQ(save(*readPlaceholder), placeholderJson);
}

// A cell content with only "$(type)" reads into a table as a content without a picture: the cell
// lays it out (only the ideal size is kept) and it writes back as the type alone.
TEST_F(GraphicsPlaceholderTest, ACellContentWithOnlyItsTypeReadsIntoATable)
{
    LogCapture capture;
    const LoadedModel model;
    const auto table = INodeFactory::create<TableXItem>(model.nodes, ITableXItem::NODE_TYPE_ID);
    table->BaseItem::shape()->apply(QRect(0, 0, 8000, 3000), 0.0f);
    table->setGrid(2, 1);
    const auto picture = INodeFactory::create<IGraphicsItem>(model.nodes, IGraphicsItem::NODE_TYPE_ID);
    table->cell(0, 0)->setContent(std::make_shared<TableXGraphicsContent>(model.nodes, picture));

    const Json onlyType{{"$(type)", "TableXGraphicsContent"}};
    Json json = save(*table);
    int replaced = 0;
    // Held in a std::function so that the lambda can call itself by name. is_object is tested
    // first because value() throws on other kinds, and an object without a type yields null, which
    // does not match. A replaced object is not searched further.
    const std::function<void(Json&)> strip = [&](Json& value) {
        if (value.is_object() && value.value("$(type)", Json()) == "TableXGraphicsContent") {
            value = onlyType;
            ++replaced;
        } else if (value.is_structured()) {
            for (Json& member : value)
                strip(member);
        }
    };
    strip(json);
    // Without this count the test could pass on an untouched document in which the content was not
    // found.
    ASSERT_EQ(replaced, 1);

    const auto read = std::dynamic_pointer_cast<TableXItem>(readItem(json, model.manager));
    ASSERT_NE(read, nullptr);
    const auto cell = std::dynamic_pointer_cast<TableXCell>(read->cell(0, 0));
    ASSERT_NE(cell, nullptr);
    const auto content = std::dynamic_pointer_cast<TableXGraphicsContent>(cell->content());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->baseItem(), nullptr);
    // The layout is started by hand, so that the ideal width checked next comes from the cell's
    // present width.
    cell->updateContentShape();
    // The format leaves the paddings unset: 0.2 on each side.
    EXPECT_NEAR(content->idealWidth(), cell->width() - 0.4, 1e-9);
    // The ideal size gained from the layout is not written; the content still stores nothing but
    // its type.
    EXPECT_EQ(save(*content), onlyType);
}

// Huge frames are fitted without overflow, and huge or non-finite numbers in a stored frame are
// refused or read; nothing crashes.
TEST_F(GraphicsPlaceholderTest, HugeFramesAndNumbersAreHandled)
{
    LogCapture capture;
    const auto item = create();
    item->setBaseImage(services.pictureOfSize(200, 100), "");
    constexpr int kMax = std::numeric_limits<int>::max();
    // The first two frames have extreme ratios, the third has the largest sides around a centre
    // near zero. Multiplying such a side by the image's 200 does not fit in an int, so the fit has
    // to calculate in a wider type.
    for (const QRect& frame : {QRect(0, 0, kMax, 1), QRect(0, 0, 1, kMax), QRect(-kMax / 2, -kMax / 2, kMax, kMax)}) {
        SCOPED_TRACE(frame.width());
        item->shape()->setRectangle(frame);
        const QRect fitted = pictureOf(*item)->shape()->rectangle();
        // Bounds are checked instead of exact sizes: in the frame 1 wide, a picture of 2:1 would
        // be 0.5 high, and rounding it to 0 or to 1 is equally acceptable.
        EXPECT_GE(fitted.width(), 0);
        EXPECT_GE(fitted.height(), 0);
        EXPECT_LE(fitted.width(), frame.width());
        EXPECT_LE(fitted.height(), frame.height());
    }

    // 9.3e18 lies just above the largest signed 64-bit integer, about 9.22e18, so it catches a
    // range check that covers only the far larger values. The text and the null are no numbers at
    // all.
    for (const Json& value : {Json(1e300), Json(-1e300), Json(9.3e18), Json("wide"), Json(nullptr)}) {
        Json json = save(*create());
        json["shape"]["width"] = value;
        SCOPED_TRACE(json["shape"].dump());
        // Refusing and reading are both accepted, but a refusal has to be a BaseException; another
        // exception type would fail the test.
        try {
            const auto read = std::dynamic_pointer_cast<GraphicsPlaceholderItem>(readItem(json, services.factoryManager));
            ASSERT_NE(read, nullptr);
            EXPECT_GE(pictureOf(*read)->shape()->rectangle().width(), 0);
        } catch (const BaseException&) {
        }
    }
}
