/*
 * Tests a hyperlink item whose target and page number follow from its URL. Setting an internal URL
 * enters the item with the link manager, and an external one takes it out again. The fixture
 * supplies the services with the manager whose list the tests inspect. Signal logs keep names in
 * order of arrival and are emptied by take(), so a check covers only what happened since the last
 * one. Further tests cover the saved form, the fallback for bad security levels and the factory.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/impl/HyperlinkItem.h>
#include <Tessel/impl/HyperlinkItemFactory.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// The page number follows this prefix; the prefix alone is an internal link without a page.
const QString kPrefix = QStringLiteral("jxv-internal-page://");

// Google Test builds a new fixture, and with it new services, for each test, so tests do not share
// this state.
class HyperlinkItemTest : public ::testing::Test
{
protected:
    std::shared_ptr<HyperlinkItem> newItem() const { return services.create<HyperlinkItem>("HYPERLINK_ITEM"); }

    ModelServices services;
};

} // namespace

TEST_F(HyperlinkItemTest, NewItemIsAnEmptyExternalLinkAtTheSafestLevel)
{
    const auto item = newItem();
    EXPECT_EQ(item->type(), "HYPERLINK_ITEM");
    EXPECT_EQ(item->currentTarget(), IHyperlinkItem::External);
    EXPECT_EQ(item->internalLinkPageNumber(), std::nullopt);
    EXPECT_EQ(item->securityLevel(), IHyperlinkItem::Maximum);
    EXPECT_EQ(item->supportedGeneratorMode(), IItem::NoGeneratorMode);

    const Json json = save(*item);
    const std::vector<std::string> keys = keysOf(json);
    // The key count catches an added or lost property, and the checks below fix the order at both
    // ends without listing every key.
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_EQ(keys.front(), "autoGenerateResults");
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
              (std::vector<std::string>{"shape", "url", "securityLevel"}));
    EXPECT_EQ(json["url"], "");
    EXPECT_EQ(json["securityLevel"], "Maximum");
}

TEST_F(HyperlinkItemTest, MatchesTheGoldenFileAndReadsItBackWithoutRegistering)
{
    const auto item = newItem();
    item->setSelectable(false);
    item->setInternalPageLink(3);
    item->setSecurityLevel(IHyperlinkItem::Moderate);
    const Json json = save(*item);
    expectGolden(json, "HyperlinkItem.json");

    const auto read = newItem();
    Json base = save(*read);
    base["selectable"] = false;
    // Gives read the golden file's selectable value before the log is attached, so the watched
    // load changes only the URL and the security level.
    load(*read, base, services);
    SignalLog log;
    log.watch(read->changedSignal(), "changed");
    log.watch(read->urlChangedSignal(), "url");
    // setInternalPageLink() registered item above. With it taken out, an entry found after the
    // load could only come from read.
    services.linkManager->unregisterHyperlinkItem(item);

    load(*read, readGolden("HyperlinkItem.json"), services);
    EXPECT_EQ(log.take(), std::vector<std::string>{});
    EXPECT_TRUE(services.linkManager->registeredHyperlinkItems().empty());
    EXPECT_TRUE(*read == static_cast<const INode&>(*item));
    EXPECT_EQ(read->internalLinkPageNumber(), 3);
    EXPECT_EQ(save(*read), json);
}

TEST_F(HyperlinkItemTest, SecurityLevelReadsUnknownValuesAsTheSafest)
{
    // Exact names and the integers 0 to 2 are recognised; the other values give Maximum.
    // 4294967296 is 2^32 and would turn into 0, the lowest level, if cut to 32 bits. 1.0 and true
    // do not pass for the index 1, which would give Moderate.
    const std::vector<std::pair<Json, IHyperlinkItem::SecurityLevel>> cases = {
        {"Minimum", IHyperlinkItem::Minimum}, {"Moderate", IHyperlinkItem::Moderate},
        {"Maximum", IHyperlinkItem::Maximum}, {"moderate", IHyperlinkItem::Maximum},
        {"", IHyperlinkItem::Maximum},        {0, IHyperlinkItem::Minimum},
        {1, IHyperlinkItem::Moderate},        {2u, IHyperlinkItem::Maximum},
        {3, IHyperlinkItem::Maximum},         {-1, IHyperlinkItem::Maximum},
        {4294967296, IHyperlinkItem::Maximum}, {1.0, IHyperlinkItem::Maximum},
        {true, IHyperlinkItem::Maximum},      {nullptr, IHyperlinkItem::Maximum},
    };
    const auto item = newItem();
    Json json = save(*item);
    for (const auto& [stored, expected] : cases) {
        // Starts from a level other than the expected one, so a load that leaves the level alone
        // cannot pass.
        item->setSecurityLevel(expected == IHyperlinkItem::Minimum ? IHyperlinkItem::Moderate : IHyperlinkItem::Minimum);
        json["securityLevel"] = stored;
        load(*item, json, services);
        EXPECT_EQ(item->securityLevel(), expected) << stored.dump();
    }

    const auto* property = item->findProperty("securityLevel");
    ASSERT_NE(property, nullptr);
    // A stored index is turned into its name, with the same fallback as on loading: 9 becomes
    // Maximum.
    EXPECT_EQ(property->adjustJsonValue(1), "Moderate");
    EXPECT_EQ(property->adjustJsonValue(0), "Minimum");
    EXPECT_EQ(property->adjustJsonValue(9), "Maximum");
    EXPECT_EQ(property->adjustJsonValue("Minimum"), "Minimum");

    // A value outside the table is written as the safest level too.
    item->setSecurityLevel(static_cast<IHyperlinkItem::SecurityLevel>(7));
    EXPECT_EQ(save(*item)["securityLevel"], "Maximum");
}

TEST_F(HyperlinkItemTest, InternalLinksRegisterWithTheManagerOnce)
{
    const auto item = newItem();
    SignalLog log;
    log.watch(item->changedSignal(), "changed");
    log.watch(item->urlChangedSignal(), "url");

    item->setInternalPageLink(3);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"url", "changed"}));
    EXPECT_EQ(item->url(), kPrefix + "3");
    EXPECT_EQ(item->currentTarget(), IHyperlinkItem::Internal);
    EXPECT_EQ(services.linkManager->registeredHyperlinkItems(),
              InternalLinkManager::HyperlinkItems{item});

    item->setInternalPageLink(3);
    EXPECT_EQ(log.take(), std::vector<std::string>{});
    item->setInternalPageLink(4);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"url", "changed"}));
    // Going from page 3 to page 4 stays internal, so the item must not be entered a second time.
    EXPECT_EQ(services.linkManager->registeredHyperlinkItems().size(), 1u);

    item->setUrl(QStringLiteral("https://example.org/"));
    EXPECT_EQ(item->currentTarget(), IHyperlinkItem::External);
    EXPECT_TRUE(services.linkManager->registeredHyperlinkItems().empty());

    item->setTarget(IHyperlinkItem::External);
    // setTarget() resets the URL even when the target stays the same: the item was external
    // already and still loses its address.
    EXPECT_EQ(item->url(), "");
    item->setTarget(IHyperlinkItem::Internal);
    EXPECT_EQ(item->url(), kPrefix);
    EXPECT_EQ(item->internalLinkPageNumber(), std::nullopt);
    EXPECT_EQ(services.linkManager->registeredHyperlinkItems().size(), 1u);
    // Drops the signals of the URL changes above. The last take() then covers both the target 5
    // and the security level, and its single entry shows that the unknown target emitted nothing.
    log.take();
    item->setTarget(static_cast<IHyperlinkItem::Target>(5));
    EXPECT_EQ(item->url(), kPrefix);

    item->setSecurityLevel(IHyperlinkItem::Minimum);
    EXPECT_EQ(log.take(), std::vector<std::string>{"changed"});
}

TEST_F(HyperlinkItemTest, PageNumberIsReadOnlyFromOneWellFormedLink)
{
    // Zero and negative numbers count as pages. A second "://" after the prefix gives no page
    // instead of 4 or 5, and the prefix has to match in case.
    const std::vector<std::pair<QString, std::optional<std::int32_t>>> cases = {
        {kPrefix + "4", 4},           {kPrefix + "0", 0},        {kPrefix + "-2", -2},
        {kPrefix, std::nullopt},      {kPrefix + "x", std::nullopt}, {kPrefix + "4://5", std::nullopt},
        {"JXV-INTERNAL-PAGE://4", std::nullopt}, {"https://example.org", std::nullopt},
    };
    const auto item = newItem();
    for (const auto& [url, expected] : cases) {
        item->setUrl(url);
        EXPECT_EQ(item->internalLinkPageNumber(), expected) << url.toStdString();
    }
}

// One letter's case is enough to make the URLs, and so the items, unequal. Once the URLs match,
// the level alone tells the items apart.
TEST_F(HyperlinkItemTest, EqualityComparesTheExactUrlAndTheLevel)
{
    const auto item = newItem();
    const auto other = newItem();
    item->setUrl(QStringLiteral("https://example.org/A"));
    other->setUrl(QStringLiteral("https://example.org/a"));
    EXPECT_FALSE(*item == static_cast<const INode&>(*other));
    other->setUrl(item->url());
    EXPECT_TRUE(*item == static_cast<const INode&>(*other));
    other->setSecurityLevel(IHyperlinkItem::Moderate);
    EXPECT_TRUE(*item != static_cast<const INode&>(*other));
}

TEST_F(HyperlinkItemTest, FactoryLooksTheManagerUpOnlyWhenItMakesAnItem)
{
    const auto registry = std::make_shared<CountingRegistry>();
    auto manager = std::make_shared<InternalLinkManager>();
    registry->addRegisteredObject(IApplicationMemory::ID, std::make_shared<ApplicationMemory>());
    registry->addRegisteredObject(IInternalLinkManager::ID, manager);
    HyperlinkItemFactory factory(registry);

    // A type the factory does not make gives null before the registry is asked.
    EXPECT_EQ(factory.createNode("TEXTBOX_ITEM"), nullptr);
    EXPECT_TRUE(registry->lookups.empty());

    const auto first = std::dynamic_pointer_cast<IHyperlinkItem>(factory.createNode("HYPERLINK_ITEM"));
    const auto second = std::dynamic_pointer_cast<IHyperlinkItem>(factory.createNode("HYPERLINK_ITEM"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->hierarchy(), nullptr);
    // Two items cost one lookup, so the factory remembers the manager after the first.
    EXPECT_EQ(registry->lookups["INTERNAL_LINK_MANAGER"], 1);
    EXPECT_EQ(factory.linkManager(), manager);

    // Items outlive their manager: links are then set without telling anyone.
    registry->releaseRegisteredObjects();
    // With the registry's reference released, this gives up the test's own. The failure below
    // shows that the factory's remembered manager does not keep it alive: the factory asks the
    // registry again and throws.
    manager.reset();
    first->setInternalPageLink(1);
    EXPECT_EQ(first->internalLinkPageNumber(), 1);

    LogCapture capture;
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createNode("HYPERLINK_ITEM"); }),
              "Object 'INTERNAL_LINK_MANAGER' is registered but empty");
}

// No shared_ptr owns an item on the stack, so asking it for one to itself throws bad_weak_ptr. The
// checks also fix the order of steps: the URL is stored before registering, and changed is emitted
// after it, so the throw leaves the new URL in place with no listener told.
TEST_F(HyperlinkItemTest, AnItemNotOwnedSharedCannotRegisterItself)
{
    HyperlinkItem item(services.linkManager);
    SignalCounter changes(item.changedSignal());
    EXPECT_THROW(item.setInternalPageLink(2), std::bad_weak_ptr);
    EXPECT_EQ(item.url(), kPrefix + "2");
    EXPECT_EQ(changes.count(), 0);
}
