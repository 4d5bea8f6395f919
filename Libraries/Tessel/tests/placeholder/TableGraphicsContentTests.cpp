#include "PlaceholderTestSupport.h"

#include <Tessel/CropEffect.h>
#include <Tessel/table/TableXGraphicsSerializationFactory.h>
#include <Tessel/table/TableXTextContent.h>

#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::tableX;
using namespace JXV::worksheet::model::test;

namespace {

class GraphicsContentTest : public ::testing::Test
{
protected:
    PlaceholderServices services;
    std::shared_ptr<GraphicsItem> picture = services.picture();
    std::shared_ptr<TableXGraphicsContent> content =
        std::make_shared<TableXGraphicsContent>(services.nodeFactory, picture);
};

struct FitCase
{
    const char* name;
    int pixelWidth, pixelHeight;
    double rotation;
    HAlignment h;
    VAlignment v;
    Box expected;
    double idealWidth, idealHeight;
};

} // namespace

// The fit of a picture into (0, 0, 10, 10): proportions kept, centred, then moved by the alignment of
// the axis on which the slack shows on the page.
TEST_F(GraphicsContentTest, PicturesAreFittedCentredAndAligned)
{
    using H = HAlignment;
    using V = VAlignment;
    const std::vector<FitCase> cases{
        {"wide top", 200, 100, 0, H::Center, V::Top, {0, 0, 10, 5}, 10, 5},
        {"wide centre", 200, 100, 0, H::Center, V::Center, {0, 2.5, 10, 5}, 10, 5},
        {"wide bottom", 200, 100, 0, H::Center, V::Bottom, {0, 5, 10, 5}, 10, 5},
        {"wide ignores left", 200, 100, 0, H::Left, V::Center, {0, 2.5, 10, 5}, 10, 5},
        {"wide ignores right", 200, 100, 0, H::Right, V::Center, {0, 2.5, 10, 5}, 10, 5},
        {"tall left", 100, 200, 0, H::Left, V::Center, {0, 0, 5, 10}, 5, 10},
        {"tall centre", 100, 200, 0, H::Center, V::Center, {2.5, 0, 5, 10}, 5, 10},
        {"tall right", 100, 200, 0, H::Right, V::Center, {5, 0, 5, 10}, 5, 10},
        {"tall ignores top", 100, 200, 0, H::Center, V::Top, {2.5, 0, 5, 10}, 5, 10},
        {"square", 200, 200, 0, H::Left, V::Top, {0, 0, 10, 10}, 10, 10},
        {"quarter turn left", 200, 100, 90, H::Left, V::Center, {-2.5, 2.5, 10, 5}, 5, 10},
        {"quarter turn right", 200, 100, 90, H::Right, V::Center, {2.5, 2.5, 10, 5}, 5, 10},
        {"quarter turn ignores top", 200, 100, 90, H::Center, V::Top, {0, 2.5, 10, 5}, 5, 10},
        {"three quarter turn", 200, 100, 270, H::Left, V::Bottom, {-2.5, 2.5, 10, 5}, 5, 10},
        {"half turn top", 200, 100, 180, H::Center, V::Top, {0, 0, 10, 5}, 10, 5},
        {"half turn bottom", 200, 100, 180, H::Center, V::Bottom, {0, 5, 10, 5}, 10, 5},
        {"no usable size", 0, 0, 0, H::Left, V::Top, {0, 0, 10, 10}, 10, 10},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = services.picture();
        if (c.pixelWidth > 0)
            item->setBaseImage(services.pictureOfSize(c.pixelWidth, c.pixelHeight), "");
        TableXGraphicsContent fitted(services.nodeFactory, item);
        fitted.setShape(shapeOf({0, 0, 10, 10}, c.rotation), c.h, c.v);
        expectBox(fitted.shape(), c.expected);
        EXPECT_DOUBLE_EQ(fitted.shape().rotation, c.rotation);
        EXPECT_DOUBLE_EQ(fitted.idealWidth(), c.idealWidth);
        EXPECT_DOUBLE_EQ(fitted.idealHeight(), c.idealHeight);
        EXPECT_EQ(item->shape()->rectangle(),
                  QRect(qRound(c.expected.x * 1000), qRound(c.expected.y * 1000), qRound(c.expected.width * 1000),
                        qRound(c.expected.height * 1000)));
    }
}

// Keeping proportions off takes the box exactly, only the ideal size turns with a quarter turn; a crop
// counts with its own size, whatever the picture's.
TEST_F(GraphicsContentTest, FreeProportionsAndCropsChangeWhatIsFitted)
{
    picture->setBaseImage(services.pictureOfSize(200, 100), "");
    picture->setKeepProportions(false);
    content->setShape(shapeOf({1, 2, 10, 10}, 90), HAlignment::Left, VAlignment::Top);
    expectBox(content->shape(), {1, 2, 10, 10});

    const auto cropped = services.picture();
    cropped->setBaseImage(services.pictureOfSize(400, 400), "");
    cropped->effectsPipeline()->setCropEffect(std::make_shared<CropEffect>(QRect(QPoint(10, 20), QPoint(109, 69)), QSize(400, 400)));
    TableXGraphicsContent croppedContent(services.nodeFactory, cropped);
    croppedContent.setShape(shapeOf({0, 0, 10, 10}), HAlignment::Center, VAlignment::Bottom);
    expectBox(croppedContent.shape(), {0, 5, 10, 5});
}

// A slack of 1e-8 or less is neither centred nor aligned; the shape is what the picture's integer
// thousandths hold, not the box given.
TEST_F(GraphicsContentTest, TinySlackStaysAndShapesPassThroughThousandths)
{
    picture->setBaseImage(services.pictureOfSize(200, 100), "");
    content->setShape(shapeOf({0, 0, 10, 5 + 5e-9}), HAlignment::Center, VAlignment::Bottom);
    EXPECT_EQ(picture->shape()->rectangle(), QRect(0, 0, 10000, 5000));
    EXPECT_DOUBLE_EQ(content->idealHeight(), 5.0);

    picture->setKeepProportions(false);
    content->setShape(shapeOf({0.0126, -0.0625, 1.23456, 2}), HAlignment::Center, VAlignment::Center);
    EXPECT_EQ(picture->shape()->x(), 13);
    EXPECT_EQ(picture->shape()->y(), -63);
    EXPECT_EQ(picture->shape()->width(), 1235);
    EXPECT_EQ(content->shape().rectangle.origin().x, static_cast<double>(13.0f / 1000.0f));
    EXPECT_EQ(content->shape().rectangle.width(), static_cast<double>(1235.0f / 1000.0f));
}

// Before any fit the ideal sizes are 0 and the minimum width is the base's 0.5; setIdealSize turns
// with a quarter turn and touches nothing else.
TEST_F(GraphicsContentTest, IdealSizesStartAtZero)
{
    EXPECT_EQ(content->idealWidth(), 0.0);
    EXPECT_EQ(content->idealHeight(), 0.0);
    EXPECT_EQ(content->minWidth(), 0.5);
    const QRect before = picture->shape()->rectangle();
    content->setIdealSize(Rectangle(Coords{0, 0}, 3, 7), 90.0 + 5e-9);
    EXPECT_EQ(content->idealWidth(), 7.0);
    EXPECT_EQ(content->idealHeight(), 3.0);
    content->setIdealSize(Rectangle(Coords{0, 0}, 3, 7), 90.0 + 2e-8);
    EXPECT_EQ(content->idealWidth(), 3.0);
    EXPECT_EQ(picture->shape()->rectangle(), before);
    EXPECT_EQ(content->contentType(), "GRAPHICS");
}

// Without a picture the content answers its own box and only records the ideal size.
TEST_F(GraphicsContentTest, AContentWithoutAPictureRecordsOnlyTheIdealSize)
{
    for (const auto& bare : {std::make_shared<TableXGraphicsContent>(),
                             std::make_shared<TableXGraphicsContent>(services.nodeFactory, nullptr)}) {
        EXPECT_EQ(bare->baseItem(), nullptr);
        bare->setShape(shapeOf({1, 2, 4, 3}, 90), HAlignment::Left, VAlignment::Top);
        expectBox(bare->shape(), {0, 0, 0, 0});
        EXPECT_EQ(bare->idealWidth(), 3.0);
        EXPECT_EQ(bare->idealHeight(), 4.0);
        const auto copy = bare->clone();
        EXPECT_EQ(std::dynamic_pointer_cast<TableXGraphicsContent>(copy)->baseItem(), nullptr);
        EXPECT_TRUE(*copy == static_cast<const ITableXContent&>(*bare));
    }
}

// Keep proportions, the crop and the picture's base content each ask the owner for a new fit once.
TEST_F(GraphicsContentTest, ProportionChangesAskForANewFit)
{
    int requests = 0;
    const nod::scoped_connection counting = content->shapeUpdateRequestedSignal().connect([&] { ++requests; });
    picture->setKeepProportions(false);
    EXPECT_EQ(requests, 1);
    picture->setKeepProportions(false);
    EXPECT_EQ(requests, 1);
    picture->effectsPipeline()->setCropEffect(std::make_shared<CropEffect>(QRect(0, 0, 5, 5), QSize(10, 10)));
    EXPECT_EQ(requests, 2);
    picture->setBaseImage(services.pictureOfSize(20, 10), "");
    EXPECT_GE(requests, 3);
    const int afterImage = requests;
    picture->removeBaseImage();
    EXPECT_GT(requests, afterImage);

    // The content never emits the base's shape-changed signal itself.
    int shapeChanges = 0;
    const nod::scoped_connection changes = content->shapeChangedSignal().connect([&] { ++shapeChanges; });
    content->setShape(shapeOf({0, 0, 10, 10}), HAlignment::Center, VAlignment::Center);
    EXPECT_EQ(shapeChanges, 0);
}

TEST_F(GraphicsContentTest, EqualityFollowsThePictures)
{
    const TableXGraphicsContent emptyA;
    const TableXGraphicsContent emptyB;
    EXPECT_TRUE(emptyA == static_cast<const ITableXContent&>(emptyB));
    EXPECT_FALSE(emptyA == static_cast<const ITableXContent&>(*content));
    EXPECT_FALSE(*content == static_cast<const ITableXContent&>(emptyA));
    EXPECT_FALSE(*content == static_cast<const ITableXContent&>(TableXTextContent()));

    const auto other = services.content();
    EXPECT_TRUE(*content == static_cast<const ITableXContent&>(*other));
    std::dynamic_pointer_cast<GraphicsItem>(other->baseItem())->setKeepProportions(false);
    EXPECT_FALSE(*content == static_cast<const ITableXContent&>(*other));
    EXPECT_TRUE(*content != static_cast<const ITableXContent&>(*other));
}

// A clone holds an equal picture of its own, made by the factory; without a living factory a content
// with a picture cannot be cloned.
TEST_F(GraphicsContentTest, ClonesCopyThePictureThroughTheFactory)
{
    picture->setKeepProportions(false);
    picture->shape()->setRectangle(QRect(1, 2, 3, 4));
    const auto clone = std::dynamic_pointer_cast<TableXGraphicsContent>(content->clone());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->baseItem(), nullptr);
    EXPECT_NE(clone->baseItem(), content->baseItem());
    EXPECT_TRUE(*clone == static_cast<const ITableXContent&>(*content));
    // The clone listens to its own picture.
    int requests = 0;
    const nod::scoped_connection counting = clone->shapeUpdateRequestedSignal().connect([&] { ++requests; });
    std::dynamic_pointer_cast<GraphicsItem>(clone->baseItem())->setKeepProportions(true);
    EXPECT_EQ(requests, 1);

    LogCapture capture;
    const TableXGraphicsContent orphan(nullptr, services.picture());
    EXPECT_EQ(thrownMessage<BaseException>([&] { orphan.clone(); }), "Node of type 'GRAPHICS_ITEM' could not be created");
}

// Assignment leaves the receiver a picture of its own with the other's values.
TEST_F(GraphicsContentTest, AssignmentCopiesThePicture)
{
    picture->setKeepProportions(false);
    const auto receiver = services.content();
    const auto ownPicture = receiver->baseItem();
    receiver->assignFrom(content.get());
    EXPECT_EQ(receiver->baseItem(), ownPicture);
    EXPECT_TRUE(*receiver == static_cast<const ITableXContent&>(*content));

    auto empty = std::make_shared<TableXGraphicsContent>(services.nodeFactory, nullptr);
    empty->assignFrom(content.get());
    ASSERT_NE(empty->baseItem(), nullptr);
    EXPECT_NE(empty->baseItem(), content->baseItem());
    EXPECT_TRUE(*empty == static_cast<const ITableXContent&>(*content));

    receiver->assignFrom(std::make_shared<TableXGraphicsContent>().get());
    EXPECT_EQ(receiver->baseItem(), nullptr);
}

// The content alone: written to its golden file, read back through the factory manager to an equal
// content that writes the same bytes.
TEST_F(GraphicsContentTest, AContentMatchesItsGoldenFileAndReadsBack)
{
    picture->setKeepProportions(false);
    picture->shape()->setRectangle(QRect(100, 200, 3000, 4000));
    const Json written = save(*content);
    expectGolden(written, "TableXGraphicsContent.json");

    serialization::DeSerializer reader(services.factoryManager, readGolden("TableXGraphicsContent.json"));
    const auto read = reader.deserializeObject<ITableXContent>(JsonPointer());
    ASSERT_NE(std::dynamic_pointer_cast<TableXGraphicsContent>(read), nullptr);
    EXPECT_TRUE(*read == static_cast<const ITableXContent&>(*content));
    EXPECT_EQ(save(*read), written);
    // The read content listens to the picture it read.
    int requests = 0;
    const nod::scoped_connection counting = read->shapeUpdateRequestedSignal().connect([&] { ++requests; });
    std::dynamic_pointer_cast<TableXGraphicsContent>(read)->baseItem()->setKeepProportions(true);
    EXPECT_EQ(requests, 1);
}

// The factory accepts the type text and the run-time name; a content with only "$(type)" has no
// picture, writes only the type and still answers a cell's calls.
TEST_F(GraphicsContentTest, AContentWithOnlyItsTypeReadsWithoutAPicture)
{
    const TableXGraphicsSerializationFactory factory(services.registry);
    EXPECT_TRUE(factory.isTypeSupported("TableXGraphicsContent"));
    EXPECT_TRUE(factory.isTypeSupported(typeid(TableXGraphicsContent).name()));
    EXPECT_FALSE(factory.isTypeSupported("TableXGraphicsContent "));
    EXPECT_FALSE(factory.isTypeSupported("GraphicsPlaceholderItem"));

    const Json onlyType{{"$(type)", "TableXGraphicsContent"}};
    serialization::DeSerializer reader(services.factoryManager, onlyType);
    const auto read = std::dynamic_pointer_cast<TableXGraphicsContent>(reader.deserializeObject<ITableXContent>(JsonPointer()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->baseItem(), nullptr);
    EXPECT_EQ(save(*read), onlyType);
    read->setShape(shapeOf({0, 0, 2, 1}), HAlignment::Left, VAlignment::Top);
    EXPECT_EQ(read->idealWidth(), 2.0);
    expectBox(read->shape(), {0, 0, 0, 0});
    EXPECT_EQ(std::dynamic_pointer_cast<TableXGraphicsContent>(read->clone())->baseItem(), nullptr);
}

// Wrong types under "baseItem" are errors naming the key; nothing crashes.
TEST_F(GraphicsContentTest, HostileContentsAreRefusedWithTheKey)
{
    LogCapture capture;
    for (const Json& bad : {Json{{"$(type)", "TableXGraphicsContent"}, {"baseItem", 5}},
                            Json{{"$(type)", "TableXGraphicsContent"}, {"baseItem", Json::array({1, 2})}},
                            Json{{"$(type)", "TableXGraphicsContent"}, {"baseItem", {{"$(type)", "TableXTextContent"}}}},
                            Json{{"$(type)", "TableXGraphicsContent"}, {"baseItem", {{"keepProportions", true}}}}}) {
        SCOPED_TRACE(bad.dump());
        serialization::DeSerializer reader(services.factoryManager, bad);
        const std::string message =
            thrownMessage<BaseException>([&] { reader.deserializeObject<ITableXContent>(JsonPointer()); });
        EXPECT_NE(message.find("baseItem"), std::string::npos) << message;
    }
}
