/*
 * Steps a description node through tables of input changes and checks the JSON it publishes. The
 * fixture wires one source to each of the four inputs and takes the node from the caller, so one
 * test can pass a node built directly and the other a node made from a JSON entry. The second test
 * also writes its node back to JSON and rebuilds it from that.
 */
#include "KinetraStepHarness.h"

#include <Kinetra/nodes/SensorDescriptionNodeFactory.h>

#include <gtest/gtest.h>

namespace JXV::Kinetra::Testing {
namespace {

// A description node fed by step sources "active", "visible", "bounds" and "z".
struct DescriptionHarness
{
    StepHarness harness;
    std::shared_ptr<INode> node;

    explicit DescriptionHarness(std::shared_ptr<INode> described) : node(std::move(described))
    {
        harness.addReader<SensorDescription>();
        harness.source<bool>("active");
        harness.source<bool>("visible");
        harness.source<Rectangle>("bounds");
        harness.source<int>("z");
        harness.add(node);
        harness.connect("active", node, "active");
        // The first name is the harness source and the last one the node's input. They differ only
        // here, so tables say "visible" while the node reads "isPageVisible".
        harness.connect("visible", node, "isPageVisible");
        harness.connect("bounds", node, "bounds");
        harness.connect("z", node, "z");
    }
};

TEST(SensorDescriptionNodeTest, PublishesOnlyWhileActiveOnAVisiblePageWithBoundsAndZ)
{
    const Json bounds = Rectangle(10, 20);
    const Json published = {{"type", "clickSensor"}, {"bounds", bounds}, {"z", 3}};
    // Nothing published shows as a null value together with a false hasValue.
    const Json none = {{"value", nullptr}, {"value:hasValue", false}};
    DescriptionHarness fixture(std::make_shared<SensorDescriptionNode>(std::nullopt, SensorType::ClickSensor));
    // A source keeps its value until a later row changes it, and null counts as no value. Active
    // from the second row and visible and bounds from the third therefore still hold when z
    // arrives in the fourth, the first row to publish.
    fixture.harness.runTable(
        fixture.node,
        {
            {{}, none},
            {{{"active", true}}, none},
            {{{"visible", true}, {"bounds", bounds}}, none},
            {{{"z", 3}}, {{"value", published}, {"value:hasValue", true}}},
            // Nothing of the last step is kept once a condition fails.
            {{{"visible", false}}, none},
            {{{"visible", true}, {"active", false}}, none},
            {{{"active", nullptr}}, none},
            {{{"active", true}, {"bounds", nullptr}}, none},
            {{{"bounds", bounds}, {"z", -4}}, {{"value:hasValue", true}, {"value", {{"type", "clickSensor"}, {"bounds", bounds}, {"z", -4}}}}},
        });
}

TEST(SensorDescriptionNodeTest, TheEntrysSensorTypeDecidesTheKindPublished)
{
    const auto factory = [] {
        auto generic = std::make_shared<GenericNodeFactory>();
        generic->init(nullptr, nullptr);
        return generic;
    }();
    // The harness later connects sources to these inputs too but sets only bounds, so the z of 2
    // it expects can come only from this entry.
    const auto node = factory->createNode({{"type", "sensorDescription"},
                                           {"id", "d"},
                                           {"sensorType", "dragSensor"},
                                           {"I:active", true},
                                           {"I:isPageVisible", true},
                                           {"I:z", 2}});
    EXPECT_EQ(node->id(), UniString("d"));
    DescriptionHarness fixture(node);
    fixture.harness.runTable(node, {{{{"bounds", Rectangle(4, 4)}},
                                     {{"value", {{"type", "dragSensor"}, {"bounds", Rectangle(4, 4)}, {"z", 2}}}}}});

    const Json written = nodeToJson(*node);
    EXPECT_EQ(written.at("sensorType"), "dragSensor");
    // The node compared has been connected and stepped while the rebuilt one has not, so equality
    // must not depend on either.
    EXPECT_TRUE(factory->createNode(written)->equals(*node));
    // A plain entry makes a click sensor's description.
    EXPECT_EQ(nodeToJson(*factory->createNode({{"type", "sensorDescription"}})).at("sensorType"), "clickSensor");

    // Calling this factory directly with another node's entry reaches its own type check.
    expectThrowWithWarning([&] { SensorDescriptionNodeFactory().createNode({{"type", "clickSensor"}}); },
                           "Node type 'clickSensor' is not of expected type 'sensorDescription'.",
                           "internalCreateNode");
}

} // namespace
} // namespace JXV::Kinetra::Testing
