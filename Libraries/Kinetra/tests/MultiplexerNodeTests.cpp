/*
 * Checks how a mux node passes one chosen input to its result and how a demux node passes its
 * input to one chosen output. Most tests link a node built from JSON to named sources in a
 * StepHarness and run a table, where a row pairs the values offered in a step with the outputs
 * expected after it. A source keeps its value through rows that do not name it, and null takes the
 * value away. Rows therefore depend on the ones above them and cannot be reordered freely.
 */
#include "KinetraStepHarness.h"

#include <Kinetra/nodes/DemultiplexerNodeFactory.h>
#include <Kinetra/nodes/MultiplexerNodeFactory.h>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

TEST(MultiplexerNodeTests, PassesTheChosenInputOrNothing)
{
    // Ties both outputs together: a null result must come with hasValue false, and any other
    // result with true.
    const auto result = [](Json value) { return Json{{"result", value}, {"result:hasValue", !value.is_null()}}; };
    StepHarness harness;
    harness.source<int>("control");
    harness.source<int>("first");
    harness.source<int>("second");
    // Only value_1 has a default, so choosing input 0 without a source value gives nothing, while
    // choosing input 1 gives 7.
    const auto node = harness.add(nodeFromJson({{"type", "mux:int"}, {"valueInputSlotCount", 2}, {"I:value_1", 7}}));
    harness.connect("control", node, "control");
    // Two sources into value_0: the first holding a value wins.
    harness.connect("first", node, "value_0");
    // The order of the two connections sets their priority. With control still 0, "second" alone
    // gives 5, and once "first" offers 4 the result is 4 although "second" still holds 5.
    harness.connect("second", node, "value_0");
    // With two value slots the valid choices are 0 and 1, so -1 and 2 test just outside both ends
    // and must give no result rather than an error.
    harness.runTable(node, {
                               {{}, result(nullptr)},
                               {{{"control", 1}}, result(7)},
                               {{{"control", 0}}, result(nullptr)},
                               {{{"second", 5}}, result(5)},
                               {{{"first", 4}}, result(4)},
                               // Nothing carries over: a step without a passing value clears the result.
                               {{{"control", -1}}, result(nullptr)},
                               {{{"control", 2}}, result(nullptr)},
                               {{{"control", 0}, {"first", nullptr}, {"second", nullptr}}, result(nullptr)},
                           });
}

TEST(MultiplexerNodeTests, AChosenInputWithoutValueFromItsSourceFallsBackToItsDefault)
{
    StepHarness harness;
    harness.source<bool>("source");
    const auto node = harness.add(
        nodeFromJson({{"type", "mux:bool"}, {"valueInputSlotCount", 1}, {"I:control", 0}, {"I:value_0", false}}));
    harness.connect("source", node, "value_0");
    // The first row names no source value, so the default false is passed on. It counts as a
    // value, which is why "not" is true and "int" is 0 instead of both being empty.
    harness.runTable(node, {
                               {{}, {{"result", false}, {"result:not", true}, {"result:int", 0}}},
                               {{{"source", true}}, {{"result", true}, {"result:hasValue", true}}},
                           });
}

TEST(MultiplexerNodeTests, ACountOfZeroGivesOnlyControlAndResult)
{
    const auto node = nodeFromJson({{"type", "mux:vec2"}, {"valueInputSlotCount", 0}, {"I:control", 0}});
    // The one slot left is the control.
    EXPECT_EQ(node->inputSlots().size(), 1u);
    // Control 0 points at a slot that does not exist here, so processing has to cope with it and
    // leave the result empty.
    node->process();
    StepHarness harness;
    EXPECT_EQ(harness.readOutput(node, "result:hasValue"), false);
    // The zero count is written out and not dropped as if it were unset.
    EXPECT_EQ(nodeToJson(*node), Json::parse(R"({"type":"mux:vec2","valueInputSlotCount":0,"I:control":0})"));
}

TEST(MultiplexerNodeTests, GatesAToggleAsTheVisibilityTemplateDoes)
{
    // control from a click's 0/1, value_1 from the negated flag, result back into the flag.
    StepHarness harness;
    harness.source<bool>("clicked");
    const auto flag = harness.add(nodeFromJson({{"type", "bool"}, {"value", true}}));
    const auto mux = harness.add(nodeFromJson({{"type", "mux:bool"}, {"valueInputSlotCount", 2}}));
    // Read through "int", false becomes 0 and true becomes 1. Input 0 has no value or link, so a
    // control of 0 yields nothing and the flag stays as it is.
    harness.connect("clicked", mux, "control", "int");
    harness.connect(flag, "value:not", mux, "value_1");
    // Closes a loop between the flag and the mux. It works because the flag takes the mux's result
    // from the step before.
    harness.connect(mux, "result", flag, "value");
    harness.runTable(mux, {
                              {{{"clicked", false}}, {{"result", nullptr}}},
                              {{{"clicked", true}}, {{"result", false}}},
                          });
    // The flag ran before the mux in the click step: it takes the new value one step later.
    EXPECT_EQ(harness.readOutput(flag, "value"), true);
    // The click is taken away here. Were it still true, the mux would pass on the flag's new
    // negation and the flag would flip back a step later.
    harness.runStep(mux, {{{"clicked", nullptr}}, {{"result", nullptr}}});
    EXPECT_EQ(harness.readOutput(flag, "value"), false);
    // One more step without a result shows that the flag holds its value by itself.
    harness.step();
    EXPECT_EQ(harness.readOutput(flag, "value"), false);
}

TEST(DemultiplexerNodeTests, SetsOnlyTheChosenOutputAndClearsTheLastOne)
{
    const auto outputs = [](Json first, Json second, Json third) {
        return Json{{"result_0", first}, {"result_1", second}, {"result_2", third}};
    };
    StepHarness harness;
    harness.source<int>("control");
    harness.source<int>("value");
    // The default 7 is passed on until the "value" source offers something, and from then on the
    // source's value is used.
    const auto node = harness.add(nodeFromJson({{"type", "demux:int"}, {"resultOutputSlotCount", 3}, {"I:value", 7}}));
    harness.connect("control", node, "control");
    harness.connect("value", node, "value");
    // Follow the value through the rows: 7 from the default, then 3, then 4. Control -1 clears the
    // outputs, and control 0 after it gives 4 again because the source still holds it. With three
    // outputs, 3 is the first choice out of range.
    harness.runTable(node, {
                               {{}, outputs(nullptr, nullptr, nullptr)},
                               {{{"control", 2}}, outputs(nullptr, nullptr, 7)},
                               {{}, outputs(nullptr, nullptr, 7)},
                               {{{"control", 0}}, outputs(7, nullptr, nullptr)},
                               {{{"control", 1}, {"value", 3}}, outputs(nullptr, 3, nullptr)},
                               {{{"value", 4}}, outputs(nullptr, 4, nullptr)},
                               {{{"control", -1}}, outputs(nullptr, nullptr, nullptr)},
                               {{{"control", 0}}, outputs(4, nullptr, nullptr)},
                               {{{"control", 3}}, outputs(nullptr, nullptr, nullptr)},
                               {{{"control", 1}}, outputs(nullptr, 4, nullptr)},
                               {{{"control", nullptr}}, outputs(nullptr, nullptr, nullptr)},
                           });
}

TEST(DemultiplexerNodeTests, PassesFalseAsAValue)
{
    StepHarness harness;
    harness.source<bool>("value");
    const auto node =
        harness.add(nodeFromJson({{"type", "demux:bool"}, {"resultOutputSlotCount", 2}, {"I:control", 1}}));
    harness.connect("value", node, "value");
    // False must arrive as a value and set hasValue, while null in the second row empties the same
    // chosen output.
    harness.runTable(node, {
                               {{{"value", false}},
                                {{"result_0", nullptr},
                                 {"result_0:hasValue", false},
                                 {"result_1", false},
                                 {"result_1:hasValue", true},
                                 {"result_1:not", true},
                                 {"result_1:int", 0}}},
                               // Chosen, but nothing to pass on.
                               {{{"value", nullptr}}, {{"result_1", nullptr}, {"result_1:hasValue", false}}},
                           });
}

TEST(DemultiplexerNodeTests, ACountOfZeroGivesNoOutputs)
{
    const auto node = nodeFromJson({{"type", "demux:int"}, {"resultOutputSlotCount", 0}, {"I:control", 0}});
    // Control 0 chooses an output that does not exist, and processing must accept that without
    // throwing.
    node->process();
    // Asking for a missing output slot throws and does not hand back an empty slot.
    EXPECT_THROW(node->outputSlot({"result_0"}), KinetraException);
    EXPECT_EQ(nodeToJson(*node), Json::parse(R"({"type":"demux:int","resultOutputSlotCount":0,"I:control":0})"));
}
