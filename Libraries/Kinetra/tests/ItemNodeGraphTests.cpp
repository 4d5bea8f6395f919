/*
 * Checks which item nodes a graph builder puts into its graph and how JSON entries reach them. A
 * builder hands out the same node object when asked again for the same type and ID, and the tests
 * use this to compare pointers. Nodes get into the graph from the behaviors of items and from
 * items with a variable z, so the scenes mix the two.
 */
#include "GraphTestSupport.h"
#include "SceneNodeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;
using JXV::UniString;


TEST(ItemNodeGraphTest, NodesComeInPageItemBehaviourDescendantThenVariableZOrder)
{
    auto document = std::make_shared<Document>();
    const auto builder = GraphBuilder::create(document);
    const auto page = Page::create(document);
    // 0:0 with a behaviour; its child 0:0:0 variable-z with a behaviour; 0:0:1 with neither, whose
    // child 0:0:1:0 is variable-z; 0:1 variable-z alone.
    const auto a = itemWith(Item::create(page), nodesJson(Json::array({{{"type", "testSource"}, {"id", "a"}}})));
    const auto a0 = itemWith(Item::create(a), nodesJson(Json::array({{{"type", "testSink"}, {"id", "a0"}}})));
    a0->setVariableZValue(true);
    const auto a1 = Item::create(a);
    Item::create(a1)->setVariableZValue(true);
    Item::create(page)->setVariableZValue(true);

    // Item 0:0:0 gives two entries, first the sink from its behavior and then its own item node.
    // 0:0 and 0:0:1 are not variable-z, so they have no entry, though the builder holds nodes for
    // them as parents.
    const auto graph = builder->buildGraph();
    EXPECT_EQ(idsOf(graph->nodes()),
              (std::vector<std::string>{"testSource/a", "testSink/a0", "item/0:0:0", "item/0:0:1:0", "item/0:1"}));
    // The variable-z item nodes are the builder's item nodes, each with its z node made.
    EXPECT_EQ(builder->getNode("item", UniString("0:0:1:0")), graph->nodes()[3]);
    // Indexes 0 and 1 are the behavior nodes, so the item nodes begin at 2.
    for (std::size_t index = 2; index < graph->nodes().size(); ++index) {
        const auto node = std::dynamic_pointer_cast<ItemNode>(graph->nodes()[index]);
        ASSERT_NE(node, nullptr);
        ASSERT_FALSE(node->nodes().empty());
        EXPECT_EQ(node->nodes().front(), node->zNode());
    }
    // The deepest one climbs through its parents' item nodes, which the builder holds too.
    const auto deepest = std::dynamic_pointer_cast<ItemNode>(graph->nodes()[3]);
    EXPECT_EQ(deepest->parentNode(), builder->getNode("item", UniString("0:0:1")));
    EXPECT_EQ(std::dynamic_pointer_cast<ItemNode>(deepest->parentNode())->parentNode(),
              builder->getNode("item", UniString("0:0")));
}

TEST(ItemNodeGraphTest, ItemsNamingTheSameItemIdReachOneNode)
{
    auto document = std::make_shared<Document>();
    const auto builder = GraphBuilder::create(document);
    const auto page = Page::create(document);
    const Json naming00 = nodesJson(Json::array({{{"type", "item"}, {"id", "0:0"}}}));
    const auto first = itemWith(Item::create(page), naming00);
    // This is item 0:1, yet its behavior names 0:0. With the first item's behavior and its
    // variable z, three ways lead to one node.
    itemWith(Item::create(page), naming00);
    first->setVariableZValue(true);

    const auto graph = builder->buildGraph();
    ASSERT_EQ(graph->nodes().size(), 1u);
    const auto node = std::dynamic_pointer_cast<ItemNode>(graph->nodes().front());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->id(), UniString("0:0"));
    EXPECT_EQ(node->nodes().front(), node->zNode());
}

TEST(ItemNodeGraphTest, EntriesReachTheItemNodeThroughItsFactory)
{
    auto document = std::make_shared<Document>();
    const auto builder = GraphBuilder::create(document);
    const auto page = Page::create(document);
    const auto item = Item::create(page);
    // The opposite of the entry's false, so the checks below show which of the two wins.
    item->setVisibilityFlag(true);

    // The entry's default is handed on to the inner flag node, which starts from the stored flag.
    const auto node = std::dynamic_pointer_cast<ItemNode>(
        builder->getNode(Json{{"type", "item"}, {"id", "0:0"}, {"name", "Item"}, {"I:visibilityFlag", false}}));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->visibilityFlagNode()->inputSlot("value")->defaultValueToJson(), Json(false));
    // Carries the input's default to the output, so it has to run before the output is read.
    node->visibilityFlagNode()->process();
    EXPECT_EQ(node->visibilityFlagNode()->outputSlot<bool>({"value"})->value(), false);

    const struct
    {
        // In the second row {1} is an array with index 0 alone, so reading its second number fails
        // at index 1.
        Json entry;
        std::string message;
    } hostile[] = {
        {{{"type", "item"}, {"id", "0:0"}, {"I:visibilityFlag", "no"}}, "[json.exception.type_error.302] type must be boolean, but is string"},
        {{{"type", "item"}, {"id", "0:0"}, {"I:relTrans", {1}}}, "[json.exception.out_of_range.401] array index 1 is out of range"},
        {{{"type", "item"}, {"id", "0:0"}, {"I:relBounds", nullptr}}, "[json.exception.type_error.302] type must be object, but is null"},
        {{{"type", "item"}, {"id", "0:0"}, {"I:z", 1}}, "Input slot 'z' not found in anonymous node"},
        {{{"type", "item"}, {"id", "0:0"}, {"durationMs", 1e12}}, "Property 'durationMs' not found in anonymous node"},
    };
    for (const auto& [entry, message] : hostile) {
        try {
            // A new builder per entry: they all name 0:0, and a shared builder could answer with a
            // node it already holds.
            GraphBuilder::create(document)->getNode(entry);
            ADD_FAILURE() << entry.dump() << " was read";
        } catch (const std::exception& error) {
            // Compares the whole text, including the messages nlohmann/json words itself, so a
            // change of wording in that library breaks these rows.
            EXPECT_EQ(std::string(error.what()), message) << entry.dump();
        }
    }
}
