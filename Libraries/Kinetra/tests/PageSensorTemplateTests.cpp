/*
 * Feeds JSON node entries through the real graph builder over the fixture scene, so that
 * factories, item lookup and defaults are tested together. The first test builds one graph from
 * six entries and checks types, ids, resolved items and where the defaults ended up. The second
 * builds a graph from one odd entry at a time and compares the outcome, a short text for either
 * the made node or the exception, with an expected string.
 */
#include "SceneNodeTestSupport.h"

#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/nodes/ItemNode.h>
#include <Kinetra/nodes/PageNode.h>
#include <Kinetra/nodes/SensorNode.h>

#include <gtest/gtest.h>

namespace JXV::Kinetra::Testing {
namespace {

// Node entries of a behaviour template read by the real builder over the fixture scene.
TEST(PageSensorTemplateTest, TemplatesBuildThroughTheBuilderWithTheirDefaultsInside)
{
    SceneFixture scene;
    const auto builder = GraphBuilder::create(scene.document);
    const Json manipulation = {{"manipulationType", 2}, {"element", 4}};
    // The checks below pick nodes by position, so the order of these entries matters. Names
    // starting with I: set the default of an input, while the plain active of the dragSensor sets
    // a value on the node itself.
    const auto graph = builder->getGraph({{"nodes",
                                           {{{"type", "page"}, {"item", "0:1"}},
                                            {{"type", "page"}, {"id", "1"}, {"I:zTreeManipulations", manipulation}},
                                            {{"type", "item"}, {"id", "0:2"}},
                                            {{"type", "clickSensor"}, {"item", "0:1"}, {"I:active", false}},
                                            {{"type", "dragSensor"}, {"item", "0:02"}, {"active", false}},
                                            {{"type", "sensorDescription"}, {"sensorType", "dragSensor"}}}}});
    const auto& nodes = graph->nodes();
    ASSERT_EQ(nodes.size(), 6u);
    std::vector<std::string> types;
    for (const auto& node : nodes)
        types.push_back(node->type());
    EXPECT_EQ(types, (std::vector<std::string>{"page", "page", "item", "clickSensor", "dragSensor", "sensorDescription"}));

    // Pages are kept under their numbers, so an item's parent request reaches the template's node.
    EXPECT_EQ(nodes[0]->id(), UniString("0"));
    EXPECT_EQ(builder->getNode("page", UniString("0")), nodes[0]);
    const auto secondPage = std::dynamic_pointer_cast<PageNode>(nodes[1]);
    EXPECT_EQ(secondPage->zTreeNode()->inputSlot("manipulations")->defaultValueToJson(), Json::array({manipulation}));
    EXPECT_EQ(nodes[2]->id(), UniString("0:2"));
    EXPECT_NE(std::dynamic_pointer_cast<ItemNode>(nodes[2]), nullptr);

    const auto click = std::dynamic_pointer_cast<ClickSensorNode>(nodes[3]);
    EXPECT_EQ(click->item(), scene.p);
    // This default was handed inward to the sensor description node. The plain active of the
    // dragSensor stays on the sensor and makes no sub-node, which is why its nodes() is empty
    // below.
    EXPECT_EQ(click->sensorDescriptionNode()->inputSlot<bool>("active")->value(), false);
    const auto drag = std::dynamic_pointer_cast<DragSensorNode>(nodes[4]);
    // The path 0:02 is still resolved to an item despite its leading zero.
    EXPECT_EQ(drag->item(), scene.q);
    EXPECT_FALSE(drag->active());
    EXPECT_TRUE(drag->nodes().empty());
    EXPECT_EQ(nodes[5]->property("sensorType")->toJson(), "dragSensor");
}

// A JSON value nested depth arrays deep, built in place.
Json deeplyNested(int depth)
{
    // Each round wraps the value so far in a one-element array, so a depth of 2 gives [["0:1"]]
    // and a depth of 0 the bare string. Moving the value avoids copying the whole nest in each
    // round.
    Json value = "0:1";
    for (int level = 0; level < depth; ++level)
        value = Json::array({std::move(value)});
    return value;
}

TEST(PageSensorTemplateTest, HostileEntriesFailClearlyOrBuildSomethingSound)
{
    SceneFixture scene;
    const auto builder = GraphBuilder::create(scene.document);
    // 1 << 20 is 1048576 characters. The digits are expected to build a page node, while the
    // colons are refused as an item path.
    const std::string longDigits(1 << 20, '7');
    const std::string longColons(1 << 20, ':');
    const Json rectangle = Rectangle(10, 10);
    // With a single entry in the graph, front() is the node under test. Both results come back as
    // text: a made node such as "page 0", or the kind of exception, with its message where the
    // table lists one.
    const auto outcome = [&](const Json& entry) {
        return madeOrThrown([&] { return builder->getGraph({{"nodes", Json::array({entry})}})->nodes().front(); });
    };
    // 1e308 is still finite, as a double reaches about 1.8e308, so the rectangle can be written as
    // JSON and the entry is expected to build.
    const Json huge = Rectangle(Vec2(0, 0), Vec2(0, 1e308), Vec2(1e308, 1e308), Vec2(1e308, 0));
    // Has bounds but no z, so reading this sensor must stop with the missing key error 403.
    Json withoutZ = {{"type", "clickSensor"}, {"bounds", rectangle}};
    // The texts after "json:" are the JSON library's own messages, so they depend on its wording.
    // 302 is a value of the wrong type, 305 an operator[] used on the wrong kind of value, 403 a
    // missing key.
    const std::vector<std::pair<Json, std::string>> cases = {
        {{{"type", "page"}}, "KinetraException: Page nodes always require either a valid item or an unique ID"},
        {{{"type", "item"}, {"item", "0:1"}}, "KinetraException: Item nodes always require a valid nodeID"},
        {{{"type", "clickSensor"}, {"id", "s"}}, "KinetraException: Sensor node requires definition of its corresponding item"},
        {{{"type", "page"}, {"item", 3}}, "json: [json.exception.type_error.302] type must be string, but is number"},
        {{{"type", "dragSensor"}, {"item", 0.5}}, "json: [json.exception.type_error.302] type must be string, but is number"},
        {{{"type", "clickSensor"}, {"item", deeplyNested(2000)}},
         "json: [json.exception.type_error.302] type must be string, but is array"},
        {{{"type", "item"}, {"id", "0:99"}}, "InvalidItemPathException"},
        {{{"type", "dragSensor"}, {"item", "7:0"}}, "InvalidItemPathException"},
        {{{"type", "page"}, {"item", longDigits}}, "page 0"},
        {{{"type", "clickSensor"}, {"item", longColons}}, "InvalidItemPathException"},
        {{{"type", "inputEventHandler"}, {"I:sensor_0", Json::array({rectangle})}},
         "json: [json.exception.type_error.305] cannot use operator[] with a string argument with array"},
        {{{"type", "inputEventHandler"}, {"I:sensor_0", withoutZ}}, "json: [json.exception.out_of_range.403] key 'z' not found"},
        {{{"type", "sensorDescription"}, {"I:bounds", huge}}, "sensorDescription"},
        {{{"type", "sensorDescription"}, {"I:bounds", {{"a", nullptr}}}},
         "json: [json.exception.type_error.305] cannot use operator[] with a numeric argument with null"},
        {{{"type", "sensorDescription"}, {"sensorType", Json::array({1})}}, "sensorDescription"},
        // The page's input takes one manipulation, not a list.
        {{{"type", "page"}, {"item", "1"}, {"I:zTreeManipulations", Json::array()}},
         "json: [json.exception.type_error.305] cannot use operator[] with a string argument with array"},
        {{{"type", "page"}, {"item", "1"}, {"I:zTreeManipulations", nullptr}},
         "json: [json.exception.type_error.305] cannot use operator[] with a string argument with null"},
    };
    // Cut to 120 characters because two of the entries hold about a megabyte of text. The message
    // is put together only when a comparison fails.
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(outcome(entry), expected) << entry.dump().substr(0, 120);
}

} // namespace
} // namespace JXV::Kinetra::Testing
