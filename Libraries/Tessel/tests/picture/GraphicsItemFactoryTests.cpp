#include "PictureTestSupport.h"

#include "../ItemModelTestSupport.h"
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/impl/GraphicsItemFactory.h>

#include <Plinth/IContentRefCollector.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/NodeFactoryRegistry.h>

#include <Serialization/SerializationFactoryRegistry.h>

#include <Content/Contents.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// A picture the derived factory below makes.
class MarkedGraphicsItem : public GraphicsItem
{
public:
    using GraphicsItem::GraphicsItem;
};

class MarkedGraphicsItemFactory : public GraphicsItemFactory
{
public:
    using GraphicsItemFactory::GraphicsItemFactory;
    std::shared_ptr<GraphicsItem> createGraphicsItem(const std::shared_ptr<ILegacyContentSerializer>& serializer) const override
    {
        return std::make_shared<MarkedGraphicsItem>(serializer);
    }
};

class GraphicsItemFactoryTest : public ::testing::Test
{
protected:
    GraphicsItemFactoryTest() { services.registry->addRegisteredObject(ILegacyContentSerializer::ID, serializer); }

    std::shared_ptr<GraphicsItem> create(const GraphicsItemFactory& factory) const
    {
        return std::dynamic_pointer_cast<GraphicsItem>(factory.createNode("GRAPHICS_ITEM"));
    }

    // A new picture: the default rectangle, its wrapper bound to the registry's reference factory and
    // listed by its own collector.
    static void expectWired(const GraphicsItem& item)
    {
        EXPECT_EQ(item.shape()->rectangle(), QRect(0, 0, 2000, 2000));
        const auto wrapper = item.contentWrapper();
        const auto listed = item.contentRefCollector()->contentWrappers();
        EXPECT_EQ(std::count(listed.begin(), listed.end(), wrapper), 1);
        wrapper->setOriginalContent(std::make_shared<content::BasicContent>("picture"));
        EXPECT_NE(wrapper->originalContentRef(), nullptr);
        EXPECT_NE(item.baseFontProperties(), nullptr);
    }

    ModelServices services;
    std::shared_ptr<CountingLegacyContentSerializer> serializer = std::make_shared<CountingLegacyContentSerializer>();
    GraphicsItemFactory factory{services.registry};
};

} // namespace

TEST_F(GraphicsItemFactoryTest, ANewPictureIsWiredAndOnlyGraphicsItemIsMade)
{
    const auto item = create(factory);
    ASSERT_NE(item, nullptr);
    expectWired(*item);
    EXPECT_NE(create(factory), item);
    for (const QString type : {"GROUP_ITEM", "GraphicsItem", "graphics_item", "GRAPHICS_ITEM ", ""})
        EXPECT_EQ(factory.createNode(type), nullptr) << type.toStdString();

    // A derived factory's own picture gets the same wiring.
    const MarkedGraphicsItemFactory marked(services.registry);
    const auto derived = create(marked);
    ASSERT_NE(std::dynamic_pointer_cast<MarkedGraphicsItem>(derived), nullptr);
    expectWired(*derived);
}

TEST_F(GraphicsItemFactoryTest, OnlyTheTypeTextGraphicsItemIsSupported)
{
    for (const auto& [key, supported] : std::vector<std::pair<std::string, bool>>{
             {"GraphicsItem", true},
             {"GRAPHICS_ITEM", false},
             {"graphicsitem", false},
             {"GraphicsItem ", false},
             {" GraphicsItem", false},
             {typeid(GraphicsItem).name(), false},
             {typeid(IGraphicsItem).name(), false},
             {"", false}})
        EXPECT_EQ(factory.isTypeSupported(key), supported) << key;
}

// The registrations: one node factory entry; the serialization registry holds a separate factory.
TEST_F(GraphicsItemFactoryTest, TheNodeAndSerializationRolesAreRegisteredApart)
{
    const auto& entries = NodeFactoryRegistry::instance().entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return entry.first == "GRAPHICS_ITEM"; }),
              1);
    int pictureFactories = 0;
    for (const auto& creator : serialization::SerializationFactoryRegistry::instance().creators())
        if (const auto made = std::dynamic_pointer_cast<GraphicsItemFactory>(creator(services.registry)))
            ++pictureFactories;
    EXPECT_EQ(pictureFactories, 1);
    EXPECT_EQ(services.factoryManager->getFactory(typeid(IItem), Json{{"$(type)", "GraphicsItem"}}) != nullptr, true);
}

// A picture read from JSON is made through createNode, so it is wired like a new one, and its stored
// shape replaces the default; a second request for the same place gives the same object.
TEST_F(GraphicsItemFactoryTest, ReadingMakesPicturesThroughTheNodeFactory)
{
    auto stored = create(factory);
    stored->shape()->setRectangle(QRect(10, 20, 300, 400));
    stored->setKeepProportions(false);
    const Json document{{"first", save(*stored)}, {"second", {{"$(ref)", "/first"}}}};

    serialization::DeSerializer reader(services.factoryManager, document);
    const auto first = reader.deserializeObject<GraphicsItem>(JsonPointer("/first"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->shape()->rectangle(), QRect(10, 20, 300, 400));
    EXPECT_FALSE(first->keepProportions());
    EXPECT_TRUE(static_cast<const INode&>(*first) == *stored);
    const auto listed = first->contentRefCollector()->contentWrappers();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), first->contentWrapper()), 1);
    EXPECT_EQ(reader.deserializeObject<GraphicsItem>(JsonPointer("/first")), first);
    EXPECT_EQ(reader.deserializeObject<GraphicsItem>(JsonPointer("/second")), first);
    // One read, one fallback decision: the reference reads nothing again.
    EXPECT_EQ(serializer->decisions, 1);
}

// The three faces of the serialization role on their own: the value is a shared GraphicsItem, an
// empty one reads nothing, anything else is a bad any_cast.
TEST_F(GraphicsItemFactoryTest, TheSerializationFacesHandOverTheOneObject)
{
    const std::any made = factory.createDefaultObject(typeid(IItem), Json::object());
    const auto item = std::any_cast<std::shared_ptr<GraphicsItem>>(made);
    ASSERT_NE(item, nullptr);
    expectWired(*item);
    EXPECT_EQ(factory.extractObject(typeid(IItem), Json::object(), made).get(),
              static_cast<serialization::ISerializationObject*>(item.get()));

    const std::any empty = std::shared_ptr<GraphicsItem>();
    EXPECT_EQ(factory.extractObject(typeid(IItem), Json::object(), empty), nullptr);
    EXPECT_EQ(factory.deserialize(typeid(IItem), empty, JsonPointer(), Json{{"keepProportions", false}}, nullptr),
              nullptr);
    for (const std::any& wrong : {std::any(), std::any(5), std::any(std::shared_ptr<IGraphicsItem>(item))}) {
        EXPECT_THROW(factory.extractObject(typeid(IItem), Json::object(), wrong), std::bad_any_cast);
        EXPECT_THROW(factory.deserialize(typeid(IItem), wrong, JsonPointer(), Json::object(), nullptr),
                     std::bad_any_cast);
    }
}

// Without a legacy content serializer nothing is made: the lookup throws before any other service is
// asked for, whether a picture is created or read.
TEST_F(GraphicsItemFactoryTest, WithoutTheLegacyContentSerializerNothingIsMade)
{
    LogCapture capture;
    const auto registry = std::make_shared<CountingRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    registry->addRegisteredObject(content::IContentRefFactory::ID, services.contentRefFactory);
    const GraphicsItemFactory bare(registry);
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.createNode("GRAPHICS_ITEM"); }),
              "Object 'LEGACY_CONTENT_SERIALIZER' is registered but empty");
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.createDefaultObject(typeid(IItem), Json::object()); }),
              "Object 'LEGACY_CONTENT_SERIALIZER' is registered but empty");
    EXPECT_EQ(registry->lookups.count(IApplicationMemory::ID), 0u);
    EXPECT_EQ(registry->lookups.count(content::IContentRefFactory::ID), 0u);

    // One of another type is refused the same way.
    registry->addRegisteredObject(ILegacyContentSerializer::ID, services.memory);
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.createNode("GRAPHICS_ITEM"); })
                  .rfind("Object 'LEGACY_CONTENT_SERIALIZER' is registered but not of the requested type.", 0),
              0u);
}

// The model as the host loads it: a new picture of the generic node factory writes its golden file,
// and reads back equal at the root and as a sub-object.
TEST_F(GraphicsItemFactoryTest, ANewPictureMatchesItsGoldenFileThroughTheLoadedModel)
{
    LogCapture capture;
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto nodes = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    const auto manager = registry->getObject<serialization::ISerializationFactoryManager>(
        serialization::ISerializationFactoryManager::ID);
    const auto fresh = nodes->createNode("GRAPHICS_ITEM");
    ASSERT_EQ(fresh->type(), "GRAPHICS_ITEM");
    const Json written = save(*fresh);
    expectGolden(written, "GraphicsItemNew.json");

    const auto read = readItem(readGolden("GraphicsItemNew.json"), manager);
    ASSERT_NE(std::dynamic_pointer_cast<GraphicsItem>(read), nullptr);
    EXPECT_TRUE(*read == *fresh);
    EXPECT_EQ(save(*read), written);

    const Json holder{{"baseItem", readGolden("GraphicsItemNew.json")}};
    serialization::DeSerializer reader(manager, holder);
    const auto sub = reader.deserializeObject<IItem>(JsonPointer("/baseItem"));
    ASSERT_NE(std::dynamic_pointer_cast<GraphicsItem>(sub), nullptr);
    EXPECT_TRUE(*sub == *fresh);
}
