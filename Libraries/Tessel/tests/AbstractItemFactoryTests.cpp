/*
 * Tests how an item factory fetches shared services from the object registry and what it gives to
 * new items. A registry that counts lookups shows when a service comes from the factory's cache
 * and when it is asked for again. Further cases take the registry away, leaving the default font,
 * or supply full model services, from which the user's stored text format is taken.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/IFontProperties.h>
#include <Tessel/impl/DocumentPage.h>
#include <Tessel/impl/UndefinedItem.h>

#include <Content/IContentRefFactory.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Makes the abstract factory constructible; createNode returns null because these tests use just
// the service getters and initDefaultComponents.
class TestItemFactory : public AbstractItemFactory
{
public:
    using AbstractItemFactory::AbstractItemFactory;
    std::shared_ptr<INode> createNode(QString) const override { return nullptr; }
};

} // namespace

TEST(AbstractItemFactoryTests, CachesTheApplicationMemoryWithoutKeepingItAlive)
{
    const auto registry = std::make_shared<CountingRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, std::make_shared<ApplicationMemory>());
    TestItemFactory factory(registry);

    auto memory = factory.appMem();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(factory.appMem(), memory);
    EXPECT_EQ(registry->lookups["APPLICATION_MEMORY_ID"], 1);

    // Once the registry lets the memory go, the next call asks again.
    const std::weak_ptr<IApplicationMemory> released = memory;
    registry->releaseRegisteredObjects();
    // The test's own pointer has to go as well. The weak pointer can expire only if the factory's
    // cache holds no owning reference.
    memory.reset();
    EXPECT_TRUE(released.expired());
    const auto replacement = std::make_shared<ApplicationMemory>();
    registry->addRegisteredObject(IApplicationMemory::ID, replacement);
    EXPECT_EQ(factory.appMem(), replacement);
    // One lookup served the first two calls, and the second came after the cached memory had
    // expired.
    EXPECT_EQ(registry->lookups["APPLICATION_MEMORY_ID"], 2);
}

TEST(AbstractItemFactoryTests, MissingServicesThrowAndCacheNothing)
{
    const auto registry = std::make_shared<CountingRegistry>();
    TestItemFactory factory(registry);
    LogCapture capture;
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.contentRefFactory(); }),
              "Object 'CONTENT_REF_FACTORY' is registered but empty");
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.appMem(); }),
              "Object 'APPLICATION_MEMORY_ID' is registered but empty");
    registry->addRegisteredObject(IApplicationMemory::ID, std::make_shared<ApplicationMemory>());
    EXPECT_NE(factory.appMem(), nullptr);
    // A failed lookup counts too: one that threw and one that succeeded make two, while the
    // content reference factory was asked for once.
    EXPECT_EQ(registry->lookups["APPLICATION_MEMORY_ID"], 2);
    EXPECT_EQ(registry->lookups["CONTENT_REF_FACTORY"], 1);

    // A factory whose registry is gone answers empty, without throwing.
    auto shortLived = std::make_shared<ObjectRegistry>();
    TestItemFactory orphan(shortLived);
    shortLived.reset();
    EXPECT_EQ(orphan.appMem(), nullptr);
    EXPECT_EQ(orphan.contentRefFactory(), nullptr);
    const auto item = std::make_shared<UndefinedItem>();
    orphan.initDefaultComponents(item);
    // Without a registry there is no stored text format to read, and the item shows 14 and Arial.
    EXPECT_EQ(item->baseFontProperties()->height(), 14);
    EXPECT_EQ(item->baseFontProperties()->faceName(), QStringLiteral("Arial"));
}

TEST(AbstractItemFactoryTests, NewItemsTakeTheUsersTextFormat)
{
    ModelServices services;
    TestItemFactory factory(services.registry);

    // A stored size of 0 is not taken over; the height stays at 14.
    services.memory->writeValue(QStringLiteral("App.TextFormat.RecentlyUsedFontSizes"), 0);
    auto item = std::make_shared<UndefinedItem>();
    factory.initDefaultComponents(item);
    EXPECT_NE(item->hierarchy(), nullptr);
    EXPECT_NE(item->contentRefCollector(), nullptr);
    EXPECT_EQ(item->baseFontProperties()->height(), 14);
    EXPECT_EQ(item->baseFontProperties()->faceName(), QStringLiteral("Arial"));

    services.memory->writeValue(QStringLiteral("App.TextFormat.RecentlyUsedFontSizes"), 22);
    services.memory->writeString(QStringLiteral("App.TextFormat.FontName"), QStringLiteral("Verdana"));
    item = std::make_shared<UndefinedItem>();
    // Fetched before the components are set up, to show that the item keeps its font object and
    // has new values written into it.
    const auto font = item->baseFontProperties();
    SignalCounter changes(item->changedSignal());
    factory.initDefaultComponents(item);
    EXPECT_EQ(item->baseFontProperties(), font);
    EXPECT_EQ(font->height(), 22);
    EXPECT_EQ(font->faceName(), QStringLiteral("Verdana"));
    // Height and face name both change, yet the item reports one change.
    EXPECT_EQ(changes.count(), 1);

    // A node that is no item only gets its hierarchy and collector.
    const auto page = std::make_shared<DocumentPage>();
    factory.initDefaultComponents(page);
    EXPECT_NE(page->hierarchy(), nullptr);
    EXPECT_NE(page->contentRefCollector(), nullptr);

    // The undefined item of the host keeps the default font.
    EXPECT_EQ(std::dynamic_pointer_cast<BaseItem>(AbstractItemFactory::s_createItem())->baseFontProperties()->height(), 14);
}
