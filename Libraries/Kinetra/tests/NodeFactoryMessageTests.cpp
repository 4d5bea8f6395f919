/*
 * Checks how the page, item and sensor factories read paths and ids from JSON entries, what node
 * they make and the exact message when they fail. Most cases are tables that pair an entry with a
 * text, which madeOrThrown fills with either the node made or the exception thrown. The fixture's
 * document serves these tables. The factories' own checks for a missing document or an empty
 * lookup result need a destroyed document or an EmptyResultDocument instead.
 */
#include "SceneNodeTestSupport.h"

#include <Kinetra/nodes/ItemNodeFactory.h>
#include <Kinetra/nodes/PageNode.h>
#include <Kinetra/nodes/PageNodeFactory.h>
#include <Kinetra/nodes/SensorNode.h>
#include <Kinetra/nodes/SensorNodeFactory.h>

#include <gtest/gtest.h>

#include <limits>

namespace JXV::Kinetra::Testing {
namespace {

// A document that finds nothing: every page and item lookup gives an empty result.
class EmptyResultDocument : public IDocument
{
public:
    // Gives null where the fixture's document ends in an InvalidItemPathException, as for "0:9".
    // Only a null result leads the item and sensor factories to their "No item found" message.
    std::shared_ptr<IItem> item(ItemPath) override { return nullptr; }
    std::shared_ptr<const IItem> item(ItemPath) const override { return nullptr; }
    void addPage(const std::shared_ptr<IPage>&) override {}
    // Gives null for every index, so even page 0 is missing and the page factory gets past its
    // page number check to the empty result.
    std::shared_ptr<IPage> page(std::size_t) override { return nullptr; }
    std::shared_ptr<const IPage> page(std::size_t) const override { return nullptr; }
    std::vector<std::shared_ptr<IPage>>& pages() override { return m_pages; }
    std::vector<std::shared_ptr<const IPage>> pages() const override { return {}; }
    std::size_t activePageIdx() const override { return 0; }
    void setActivePageIdx(std::size_t) override {}
    void sync(SceneEventList&) override {}

private:
    // Exists only because the non-const pages() has to return a reference to something that
    // outlives the call. addPage() drops its argument, so it adds nothing here.
    std::vector<std::shared_ptr<IPage>> m_pages;
};

TEST(ItemPathTextTest, ReadsEveryPartAsAnUnsignedNumberOrZero)
{
    // The largest value a path part can hold. One more than this, 18446744073709551616 in the
    // table, is read as 0 and not cut down to the maximum.
    constexpr std::size_t max = std::numeric_limits<std::uint64_t>::max();
    // The text is split at the colons, and each part takes its leading digits up to the first
    // other character: "4x:7" gives 4 and 7, and "0x10" gives 0. A part with no leading digit,
    // including one that starts with a sign or a space, gives 0. Leading zeros do not count
    // towards overflow, so the very long text ending in 12 is still 12.
    const std::vector<std::pair<std::string, ItemPath>> cases = {
        {"0:3", {0, 3}},
        {"0:07", {0, 7}},
        {"1:02", {1, 2}},
        {"0:3:1", {0, 3, 1}},
        {"", {0}},
        {":", {0, 0}},
        {"0::2", {0, 0, 2}},
        {"-1", {0}},
        {"+1", {0}},
        {" 1", {0}},
        {"1x", {1}},
        {"4x:7", {4, 7}},
        {"0:x", {0, 0}},
        {"0x10", {0}},
        {"18446744073709551615", {max}},
        {"18446744073709551616", {0}},
        {"000000000000000000000000000000012", {12}},
        {"\xd9\xa3", {0}}, // an Arabic-Indic three is no decimal digit here
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(readItemPath(UniString::fromUtf8(text)), expected) << '"' << text << '"';
}

// Page nodes by "item" or "id" on the three-page fixture: the page node's id, or what was thrown.
TEST(PageNodeFactoryTest, FindsThePageByItemOrIdAndPassesConversionErrorsThrough)
{
    SceneFixture scene;
    PageNodeFactory factory(scene.document, nullptr);
    const auto outcome = [&](const Json& entry) { return madeOrThrown([&] { return factory.createNode(entry); }); };
    // The two keys are read by different rules. "item" follows readItemPath, so an empty text
    // means page 0 and nothing fails while reading. "id" is converted as a signed number, which
    // allows a leading space or plus and trailing letters, but throws when there are no digits or
    // the number is too big. If both are given, "item" wins. Numbers that convert but name no
    // page, such as -1 or 3 on three pages, give "Invalid page no".
    const std::vector<std::pair<Json, std::string>> cases = {
        {{{"type", "page"}, {"item", "2:0"}}, "page 2"},
        // Only the page is looked up: the item index may lead nowhere.
        {{{"type", "page"}, {"item", "2:9:4"}}, "page 2"},
        {{{"type", "page"}, {"item", "01"}}, "page 1"},
        {{{"type", "page"}, {"item", ""}}, "page 0"},
        {{{"type", "page"}, {"id", "1"}}, "page 1"},
        {{{"type", "page"}, {"item", "0:1"}, {"id", "2"}}, "page 0"},
        {{{"type", "page:anything"}, {"item", "1"}}, "page 1"},
        {{{"type", "page"}, {"id", " 2"}}, "page 2"},
        {{{"type", "page"}, {"id", "+1"}}, "page 1"},
        {{{"type", "page"}, {"id", "2abc"}}, "page 2"},
        {{{"type", "page"}, {"id", "abc"}}, "std::invalid_argument"},
        {{{"type", "page"}, {"id", ""}}, "std::invalid_argument"},
        {{{"type", "page"}, {"id", "99999999999"}}, "std::out_of_range"},
        {{{"type", "page"}, {"id", "-1"}}, "KinetraException: Invalid page no"},
        {{{"type", "page"}, {"id", "3"}}, "KinetraException: Invalid page no"},
        {{{"type", "page"}, {"item", "3:0"}}, "KinetraException: Invalid page no"},
        {{{"type", "page"}, {"item", "18446744073709551615"}}, "KinetraException: Invalid page no"},
        {{{"type", "page"}}, "KinetraException: Page nodes always require either a valid item or an unique ID"},
        {{{"type", "Page"}, {"id", "0"}}, "KinetraException: Node type 'Page' is not of expected type 'page'."},
        {{{"type", "page"}, {"item", 3}},
         "json: [json.exception.type_error.302] type must be string, but is number"},
        {{{"type", "page"}, {"item", nullptr}},
         "json: [json.exception.type_error.302] type must be string, but is null"},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(outcome(entry), expected) << entry.dump();
}

TEST(PageNodeFactoryTest, NeedsADocumentAndAPage)
{
    auto document = std::make_shared<Document>();
    PageNodeFactory factory(document, nullptr);
    // Drops the last owner. The factory holds the document only weakly, so it outlives it and has
    // to notice the loss when a node is asked for.
    document.reset();
    expectThrowWithWarning([&] { factory.createNode({{"type", "page"}, {"id", "0"}}); },
                           "Invalid document does not allow to create page nodes", "internalCreateNode");

    const auto empty = std::make_shared<EmptyResultDocument>();
    PageNodeFactory emptyFactory(empty, nullptr);
    // The message quotes the text as the entry wrote it, "0:07" and not the parsed 0:7.
    expectThrowWithWarning([&] { emptyFactory.createNode({{"type", "page"}, {"item", "0:07"}}); },
                           "No item found for path '0:07'", "internalCreateNode");
    // The same holds for an id: the leading space is skipped in the conversion but kept in the
    // message.
    expectThrowWithWarning([&] { emptyFactory.createNode({{"type", "page"}, {"id", " 4"}}); },
                           "No item found for path ' 4'", "internalCreateNode");
}

// The item and sensor factories' own checks, in the order they are made, and what they build.
TEST(ItemAndSensorNodeFactoryTest, CheckTypeThenEntryThenDocumentThenItem)
{
    SceneFixture scene;
    ItemNodeFactory itemFactory(scene.document, nullptr);
    SensorNodeFactory sensorFactory(scene.document, nullptr);
    // Takes the factory as an argument so that both tables below can share it.
    const auto outcome = [](const INodeFactory& factory, const Json& entry) {
        return madeOrThrown([&] { return factory.createNode(entry); });
    };
    // Here "id" is the item's path, read as leniently as in readItemPath, so "0x:1y" finds item
    // 0:1. "abc" reads as page 0 with no item index and is refused by the lookup, just like the
    // missing page in "5:0" and the missing item in "0:9". An "item" key does not stand in for the
    // id.
    const std::vector<std::pair<Json, std::string>> itemCases = {
        {{{"type", "item"}, {"id", "0:3"}}, "item 0:3"},
        {{{"type", "item:anything"}, {"id", "0:1"}}, "item 0:1"},
        {{{"type", "item"}, {"id", "0x:1y"}}, "item 0:1"},
        {{{"type", "item"}, {"id", "abc"}}, "InvalidItemPathException"},
        {{{"type", "item"}, {"item", "0:1"}}, "KinetraException: Item nodes always require a valid nodeID"},
        {{{"type", "Item"}, {"id", "0:1"}}, "KinetraException: Node type 'Item' is not of expected type 'item'."},
        {{{"type", "item"}, {"id", "5:0"}}, "InvalidItemPathException"},
        {{{"type", "item"}, {"id", "0:9"}}, "InvalidItemPathException"},
    };
    for (const auto& [entry, expected] : itemCases)
        EXPECT_EQ(outcome(itemFactory, entry), expected) << entry.dump();

    // Sensors use the keys the other way round: "item" is the path of the item they belong to and
    // is required, while "id" is just the node's own optional id. An id that looks like a path, as
    // in "0:1", therefore does not replace "item".
    const std::vector<std::pair<Json, std::string>> sensorCases = {
        {{{"type", "clickSensor"}, {"item", "0:3"}}, "clickSensor"},
        {{{"type", "dragSensor"}, {"item", "0:1"}, {"id", "d"}}, "dragSensor d"},
        {{{"type", "ClickSensor"}, {"item", "0:1"}},
         "KinetraException: Node type 'ClickSensor' is expetced to be either of type 'clickSensor' or of type "
         "'dragSensor'."},
        {{{"type", "clickSensor"}}, "KinetraException: Sensor node requires definition of its corresponding item"},
        {{{"type", "clickSensor"}, {"id", "0:1"}},
         "KinetraException: Sensor node requires definition of its corresponding item"},
        {{{"type", "clickSensor"}, {"item", 3}},
         "json: [json.exception.type_error.302] type must be string, but is number"},
        {{{"type", "dragSensor"}, {"item", "0:99"}}, "InvalidItemPathException"},
    };
    for (const auto& [entry, expected] : sensorCases)
        EXPECT_EQ(outcome(sensorFactory, entry), expected) << entry.dump();

    // The item text 0:07 names the same item as 0:7; "item" is no property.
    const auto sensor = std::dynamic_pointer_cast<DragSensorNode>(
        sensorFactory.createNode({{"type", "dragSensor"}, {"item", "0:03"}, {"active", false}}));
    // Stops the test here if the cast failed, because the next lines use the pointer.
    ASSERT_TRUE(sensor);
    // "0:03" must lead to the very same item object as 0:3 in the fixture, not to an equal one.
    EXPECT_EQ(sensor->item(), scene.r);
    EXPECT_FALSE(sensor->active());

    const auto empty = std::make_shared<EmptyResultDocument>();
    // The path itself is well formed, so the empty lookup is the only thing left that can fail.
    expectThrowWithWarning([&] { ItemNodeFactory(empty, nullptr).createNode({{"type", "item"}, {"id", "0:07"}}); },
                           "No item found for path '0:07'", "internalCreateNode");
    // "1:x" is read as 1:0, but the message must show the text from the entry.
    expectThrowWithWarning(
        [&] { SensorNodeFactory(empty, nullptr).createNode({{"type", "clickSensor"}, {"item", "1:x"}}); },
        "No item found for path '1:x'", "internalCreateNode");
    auto document = std::make_shared<Document>();
    ItemNodeFactory orphanItems(document, nullptr);
    SensorNodeFactory orphanSensors(document, nullptr);
    // Both factories were built on this document and neither keeps it alive, so one reset leaves
    // both without it.
    document.reset();
    // Type and entry are valid here and in the sensor case below, so the missing document is the
    // first check to fail.
    expectThrowWithWarning([&] { orphanItems.createNode({{"type", "item"}, {"id", "0"}}); },
                           "Invalid document does not allow to create item nodes", "internalCreateNode");
    expectThrowWithWarning([&] { orphanSensors.createNode({{"type", "clickSensor"}, {"item", "0"}}); },
                           "Invalid document does not allow to create item nodes", "internalCreateNode");
}

} // namespace
} // namespace JXV::Kinetra::Testing
