/*
 * Runs the bool, and, or, int and equals nodes step by step and compares their outputs, then
 * checks how constant nodes fold into the nodes they feed. A StepHarness owns the sources and
 * connections of a test. A step sets some sources by name and lists the outputs expected after it;
 * null withdraws a source's value, and a source that is not named keeps its last one. The folding
 * tests call resolve, which moves constant output values into the default lists of the connected
 * inputs.
 */
#include "KinetraStepHarness.h"

#include <Kinetra/nodes/AndNodeFactory.h>
#include <Kinetra/nodes/BoolNodeFactory.h>
#include <Kinetra/nodes/EqualsNodeFactory.h>
#include <Kinetra/nodes/IntNodeFactory.h>
#include <Kinetra/nodes/OrNodeFactory.h>

#include <climits>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

using Steps = std::vector<StepHarness::Step>;

// One table row. The loops unpack it by position, so the order of the fields matters.
struct StepCase
{
    const char* label;
    Json entry;
    // Run in order on one node, so what a step leaves behind is the starting point of the next.
    Steps steps;
};

// The node made from entry, its inputs fed by one source per input name (of type T) offering no value
// until a step sets one.
template <class T>
std::shared_ptr<INode> addFedNode(StepHarness& harness, const Json& entry, const std::vector<std::string>& inputs)
{
    const auto node = harness.add(nodeFromJson(entry));
    for (const std::string& input : inputs)
    {
        // The source gets the name of the input it feeds, so a key in a step can be read as the
        // input's name. T has to suit all the listed inputs, since one call makes sources of a
        // single type.
        harness.source<T>(input);
        harness.connect(input, node, input);
    }
    return node;
}

} // namespace

TEST(BoolNodeTests, KeepsTheLastValueThatArrivedAndOffersItEveryStep)
{
    // The node has a value even before one arrives: it starts at false, so value:hasValue is true
    // in the first row. In the third row the null step withdraws the source, and the output stays
    // true until false arrives. A default counts as an arriving value: in the last row the
    // source's false wins while it is there, and once it is withdrawn the default true replaces
    // the stored false.
    const StepCase cases[] = {
        {"unconnected, no default",
         {{"type", "bool"}},
         {{{}, {{"value", false}, {"value:not", true}, {"value:int", 0}, {"value:hasValue", true}}}, {{}, {{"value", false}}}}},
        {"stored true",
         {{"type", "bool"}, {"value", true}},
         {{{}, {{"value", true}}}, {{}, {{"value", true}}}}},
        {"true, then nothing, then false",
         {{"type", "bool"}},
         {{{{"value", true}}, {{"value", true}}},
          {{{"value", nullptr}}, {{"value", true}}},
          {{{"value", false}}, {{"value", false}, {"value:int", 0}}},
          {{{"value", nullptr}}, {{"value", false}}}}},
        // The default arrives at the first step, whatever the stored value was.
        {"default beats the stored value",
         {{"type", "bool"}, {"value", false}, {"I:value", true}},
         {{{}, {{"value", true}}}}},
        {"a source beats the default",
         {{"type", "bool"}, {"I:value", true}},
         {{{{"value", false}}, {{"value", false}}}, {{{"value", nullptr}}, {{"value", true}}}}},
    };
    for (const auto& [label, entry, steps] : cases)
    {
        // A new harness for each row, so neither sources nor stored values carry over.
        StepHarness harness;
        const auto node = addFedNode<bool>(harness, entry, {"value"});
        harness.runTable(node, steps, label);
    }
}

TEST(BoolNodeTests, TheStoredValueIsWhatTheEntryWritesAfterSteps)
{
    StepHarness harness;
    const auto node = addFedNode<bool>(harness, {{"type", "bool"}, {"id", "flag"}}, {"value"});
    harness.set("value", true);
    // Setting the source alone does not change the node; the value is taken over when the step
    // runs.
    harness.step();
    // The entry had no stored value, so the true written here came from the source. The source
    // itself leaves nothing in the entry.
    EXPECT_EQ(nodeToJson(*node), Json::parse(R"({"type":"bool","id":"flag","value":true})"));
}

TEST(AndOrNodeTests, CombineEveryGatheredValueAndHaveNoneWhenNothingArrives)
{
    struct Case
    {
        const char* label;
        Json defaults;   // "I:input", or null for none
        Json sources;    // the values of two connected sources
        // Null means that the node has no result, which is not the same as false.
        Json andResult;
        Json orResult;
    };
    // Sources add to the defaults here instead of replacing them as they do for the bool node:
    // default true with a source of false gives false for "and" but true for "or". With nothing
    // gathered, neither kind falls back to a constant such as true for an empty "and"; both have
    // no result. A source without a value is skipped, so {null, false} counts as a single false.
    const Case cases[] = {
        {"nothing at all", nullptr, {nullptr, nullptr}, nullptr, nullptr},
        {"empty defaults", Json::array(), {nullptr, nullptr}, nullptr, nullptr},
        {"default true only", {true}, {nullptr, nullptr}, true, true},
        {"true and false", {true, false}, {nullptr, nullptr}, false, true},
        {"false twice", {false, false}, {nullptr, nullptr}, false, false},
        {"sources only", nullptr, {true, true}, true, true},
        {"one source set", nullptr, {nullptr, false}, false, false},
        {"defaults then sources", {true}, {false, nullptr}, false, true},
    };
    for (const auto& [label, defaults, sources, andResult, orResult] : cases)
    {
        // Both kinds run on the same inputs, so a row shows directly where they differ.
        for (const auto& [type, expected] : {std::pair{"and", andResult}, std::pair{"or", orResult}})
        {
            Json entry = {{"type", type}};
            // Leaving the member out and giving an empty array are separate cases, and both have a
            // row.
            if (!defaults.is_null())
                entry["I:input"] = defaults;
            StepHarness harness;
            harness.source<bool>("first");
            harness.source<bool>("second");
            const auto node = harness.add(nodeFromJson(entry));
            // Both sources feed the same input, which gathers the values of its connections.
            harness.connect("first", node, "input");
            harness.connect("second", node, "input");
            // The derived outputs follow the result. Without one, result:not and result:int have
            // no value either, and result:hasValue is false. A result of true gives not = false
            // and int = 1.
            const Json out = expected.is_null()
                                 ? Json{{"result", nullptr}, {"result:hasValue", false}, {"result:not", nullptr},
                                        {"result:int", nullptr}}
                                 : Json{{"result", expected}, {"result:hasValue", true},
                                        {"result:not", !expected.get<bool>()},
                                        {"result:int", expected.get<bool>() ? 1 : 0}};
            harness.runTable(node, {{{{"first", sources[0]}, {"second", sources[1]}}, out}},
                             std::string(label) + " (" + type + ")");
        }
    }
}

TEST(IntNodeTests, CountsWithinItsBoundsAndWraps)
{
    const Json incEveryStep = {{"inc", true}};
    // Builds one step per expected output, with inc true each time: {1, 2, 0} means three steps
    // that end in 1, 2 and 0.
    const auto counting = [&](std::vector<int> outputs) {
        Steps steps;
        for (int output : outputs)
            steps.push_back({incEveryStep, {{"value", output}, {"value:hasValue", true}}});
        return steps;
    };
    // A single step, for rows where just the first output matters.
    const auto once = [](Json in, int output) { return Steps{{std::move(in), {{"value", output}}}}; };
    // With bounds 0 and 2 the counter goes 1, 2 and then back to 0 if loop is set, or stays at 2
    // if not. Without a min the restart is at 0. Bounds hold without inc too: a stored 9 with max
    // 5 gives 5. If min is above max, as in 5 and 2, the result is 2 with or without inc, but 5
    // with inc and loop. At INT_MAX the next value must be INT_MIN, which plain signed addition
    // does not guarantee in C++.
    const StepCase cases[] = {
        {"loop 0..2", {{"type", "int"}, {"min", 0}, {"max", 2}, {"loop", true}}, counting({1, 2, 0, 1, 2, 0})},
        {"stop at 2", {{"type", "int"}, {"min", 0}, {"max", 2}}, counting({1, 2, 2, 2})},
        {"loop false stops", {{"type", "int"}, {"min", 0}, {"max", 2}, {"loop", false}}, counting({1, 2, 2})},
        {"loop without min restarts at 0", {{"type", "int"}, {"max", 2}, {"loop", true}, {"value", 2}}, counting({0, 1})},
        {"no bounds", {{"type", "int"}}, counting({1, 2, 3})},
        {"wraps past INT32_MAX", {{"type", "int"}, {"value", INT_MAX}}, counting({INT_MIN, INT_MIN + 1})},
        {"inc without value", {{"type", "int"}, {"value", 4}}, once({{"inc", nullptr}}, 4)},
        {"inc false", {{"type", "int"}, {"value", 4}}, once({{"inc", false}}, 4)},
        {"min lifts the counter", {{"type", "int"}, {"min", 1}}, once({}, 1)},
        {"max 5 at 9", {{"type", "int"}, {"max", 5}, {"value", 9}}, once({}, 5)},
        {"max 5 at 9, inc", {{"type", "int"}, {"max", 5}, {"value", 9}}, once(incEveryStep, 5)},
        {"max 5 at 9, inc, loop", {{"type", "int"}, {"max", 5}, {"value", 9}, {"loop", true}}, once(incEveryStep, 0)},
        {"min 3 max 3", {{"type", "int"}, {"min", 3}, {"max", 3}}, once({}, 3)},
        {"min 3 max 3, inc", {{"type", "int"}, {"min", 3}, {"max", 3}}, once(incEveryStep, 3)},
        {"min 3 max 3, inc, loop", {{"type", "int"}, {"min", 3}, {"max", 3}, {"loop", true}}, once(incEveryStep, 3)},
        {"min 5 max 2", {{"type", "int"}, {"min", 5}, {"max", 2}}, once({}, 2)},
        {"min 5 max 2, inc, loop", {{"type", "int"}, {"min", 5}, {"max", 2}, {"loop", true}}, once(incEveryStep, 5)},
        {"min 5 max 2, inc", {{"type", "int"}, {"min", 5}, {"max", 2}}, once(incEveryStep, 2)},
        // An arriving value replaces the counter at every step.
        {"input 7 from a source", {{"type", "int"}}, {{{{"inc", true}, {"in", 7}}, {{"value", 8}}}, {{}, {{"value", 8}}}}},
        {"input 7 from the default", {{"type", "int"}, {"I:value", 7}}, counting({8, 8})},
        {"counter stays after the source stops", {{"type", "int"}},
         {{{{"in", 7}}, {{"value", 7}}}, {{{"in", nullptr}, {"inc", true}}, {{"value", 8}}}}},
    };
    // The last rows show when an input replaces the counter. With 7 arriving and inc true, each
    // step starts again from 7, so the output is 8 twice and not 8, then 9. After the source is
    // withdrawn the counter still holds 7, and inc takes it to 8.
    for (const auto& [label, entry, steps] : cases)
    {
        StepHarness harness;
        const auto node = harness.add(nodeFromJson(entry));
        // The two inputs differ in type, so addFedNode cannot be used. The source "in" feeds the
        // input "value", which keeps its name apart from the output "value" in the tables.
        harness.source<bool>("inc");
        harness.source<int>("in");
        harness.connect("inc", node, "inc");
        harness.connect("in", node, "value");
        harness.runTable(node, steps, label);
    }
}

TEST(IntNodeTests, StoresTheCounterInItsEntryAndLeavesUnsetSettingsOut)
{
    StepHarness harness;
    // The counter starts at 0 and the step lifts it to min, so 1 is written although the entry
    // gave no value. Settings that were not given, max and loop, stay out instead of being written
    // as null or false.
    const auto node = harness.add(nodeFromJson({{"type", "int"}, {"min", 1}}));
    harness.step();
    EXPECT_EQ(nodeToJson(*node), Json::parse(R"({"type":"int","min":1,"value":1})"));

    // Made without an entry and stepped without a harness. Nothing arrives and no bound is set, so
    // the 5 given at construction is still there after the step.
    const auto direct = std::make_shared<IntNode>(5);
    direct->process();
    EXPECT_EQ(nodeToJson(*direct), Json::parse(R"({"type":"int","value":5})"));
}

TEST(IntNodeTests, ReadsItsSettingsThroughTheCheckedIntReader)
{
    // Fractions are cut towards zero, so -7.9 becomes -7 and not -8, and true is read as 1. No
    // step has run, so the bounds are not applied yet and -7 is written although it lies below
    // min.
    const auto node = nodeFromJson({{"type", "int"}, {"min", 2.9}, {"max", true}, {"value", -7.9}});
    EXPECT_EQ(nodeToJson(*node), Json::parse(R"({"type":"int","max":1,"min":2,"value":-7})"));

    // Null is an error and does not mean unset. The conversion goes one way: a number may be given
    // as true, but a boolean may not be given as 1. Defaults of inputs are checked on reading too,
    // not first at a step.
    const std::pair<Json, std::string> refused[] = {
        {{{"type", "int"}, {"min", nullptr}}, "[json.exception.type_error.302] type must be number, but is null"},
        {{{"type", "int"}, {"loop", 1}}, "[json.exception.type_error.302] type must be boolean, but is number"},
        {{{"type", "int"}, {"I:inc", "yes"}}, "[json.exception.type_error.302] type must be boolean, but is string"},
        {{{"type", "int"}, {"I:value", "7"}}, "[json.exception.type_error.302] type must be number, but is string"},
    };
    for (const auto& [entry, message] : refused)
    {
        try
        {
            nodeFromJson(entry);
            ADD_FAILURE() << entry.dump();
        }
        catch (const Json::type_error& error)
        {
            EXPECT_EQ(error.what(), message);
        }
    }
    // Outside the 32-bit range: refused, never cut.
    for (const Json& number : {Json(1e12), Json(2147483648LL), Json(-2147483649LL), Json(1e300)})
        EXPECT_THROW(nodeFromJson({{"type", "int"}, {"min", number}}), KinetraException) << number.dump();
}

TEST(EqualsNodeTests, ComparesTwoIntegersWhenBothHoldOne)
{
    // Builds the four expected outputs from one comparison; null stands for a comparison that did
    // not take place.
    const auto result = [](Json value) -> Json {
        if (value.is_null())
            return {{"result", nullptr}, {"result:hasValue", false}, {"result:not", nullptr}, {"result:int", nullptr}};
        return {{"result", value}, {"result:hasValue", true}, {"result:not", !value.get<bool>()},
                {"result:int", value.get<bool>() ? 1 : 0}};
    };
    StepHarness harness;
    const auto node = addFedNode<int>(harness, {{"type", "equals:int"}, {"I:right", 2}}, {"left", "right"});
    // left keeps 3 while right goes from 3 to 4 and is then withdrawn, so 3 is compared with the
    // default 2 and gives false. Setting left to 2 makes it equal to that default. left has no
    // default of its own, so withdrawing it leaves no result.
    harness.runTable(node, {
                               {{{"left", 3}, {"right", 3}}, result(true)},
                               {{{"right", 4}}, result(false)},
                               {{{"right", nullptr}}, result(false)}, // the default 2 shows through
                               {{{"left", 2}}, result(true)},
                               {{{"left", nullptr}}, result(nullptr)},
                           });

    StepHarness bare;
    // Without a default on right, the first step has one value and no result. The second compares
    // the kept 3 with -3.
    const auto plain = addFedNode<int>(bare, {{"type", "equals:int"}}, {"left", "right"});
    bare.runTable(plain, {{{{"left", 3}}, result(nullptr)}, {{{"right", -3}}, result(false)}});
}

TEST(LogicNodeFoldingTests, ConstantSourcesFoldIntoTheDefaultListsTheyFeed)
{
    StepHarness harness;
    const auto yes = harness.add(nodeFromJson({{"type", "bool"}, {"value", true}}));
    // Stored value false, so its "value:not" output is a constant true.
    const auto no = harness.add(nodeFromJson({{"type", "bool"}}));
    const auto silent = harness.add(nodeFromJson({{"type", "or"}})); // has no value to hand on
    const auto conjunction = harness.add(nodeFromJson({{"type", "and"}}));
    const auto disjunction = harness.add(nodeFromJson({{"type", "or"}, {"I:input", {false}}}));
    harness.connect(yes, "value", conjunction, "input");
    harness.connect(no, "value:not", conjunction, "input");
    harness.connect(no, "value", disjunction, "input");
    harness.connect(silent, "result", disjunction, "input");

    // Values are appended in the order of these calls. The "and" node gets true from the first and
    // true from the second node's "value:not". The "or" node already holds false and gets one more
    // false.
    EXPECT_TRUE(yes->resolve());
    EXPECT_TRUE(no->resolve());
    // Has no value to add, so the list of the "or" node does not grow, but its connection is still
    // removed.
    EXPECT_TRUE(silent->resolve());
    EXPECT_TRUE(conjunction->outgoingConnections().empty());
    EXPECT_EQ(conjunction->incomingNonBreakerConnectionsCount(), 0u);
    EXPECT_EQ(disjunction->incomingNonBreakerConnectionsCount(), 0u);
    EXPECT_EQ(nodeToJson(*conjunction), Json::parse(R"({"type":"and","I:input":[true,true]})"));
    EXPECT_EQ(nodeToJson(*disjunction), Json::parse(R"({"type":"or","I:input":[false,false]})"));
    // After folding, the node gives its result from the defaults alone, with no connection left.
    harness.runTable(conjunction, {{{}, {{"result", true}}}});
    EXPECT_EQ(harness.readOutput(disjunction, "result"), false);
}

TEST(LogicNodeFoldingTests, AConstantManipulationFoldsIntoTheTreeNode)
{
    StepHarness harness;
    // control is a constant 1, so the gate always passes on value_1, and its output is as constant
    // as that of a bool node.
    const auto gate = harness.add(nodeFromJson(
        {{"type", "mux:treeManipulation:int"}, {"valueInputSlotCount", 2}, {"I:control", 1},
         {"I:value_1", {{"manipulationType", 2}, {"element", 0}}}}));
    const auto tree = harness.add(nodeFromJson({{"type", "tree:int"}, {"value", {0, 1, 2}}}));
    harness.connect(gate, "result", tree, "manipulations");
    EXPECT_TRUE(gate->resolve());
    // The single manipulation becomes a list of one in the tree's entry. The stored value is still
    // [0,1,2], because folding does not run a step.
    EXPECT_EQ(nodeToJson(*tree),
              Json::parse(R"({"type":"tree:int","value":[0,1,2],"I:manipulations":[{"manipulationType":2,"element":0}]})"));
    // The manipulation is now a default and so is there at both steps; the second must leave the
    // list as the first made it.
    harness.runTable(tree, {{{}, {{"value", {1, 2, 0}}}}, {{}, {{"value", {1, 2, 0}}}}});
}

TEST(LogicNodeFoldingTests, NodesWithDependenciesAreNotFolded)
{
    StepHarness harness;
    // A constant source does not make the node it feeds foldable: the "and" node still has an
    // incoming connection, and that alone stops resolve.
    const auto flag = harness.add(nodeFromJson({{"type", "bool"}, {"value", true}}));
    const auto conjunction = harness.add(nodeFromJson({{"type", "and"}}));
    const auto disjunction = harness.add(nodeFromJson({{"type", "or"}}));
    const auto tree = harness.add(nodeFromJson({{"type", "tree:int"}}));
    const auto index = harness.add(nodeFromJson({{"type", "index:tree:int"}}));
    harness.connect(flag, "value", conjunction, "input");
    harness.connect(conjunction, "result", disjunction, "input");
    harness.connect(tree, "value", index, "container");
    harness.source<TreeManipulation<int>>("move");
    harness.connect("move", tree, "manipulations");
    // Two kinds of dependency: the "and" node hangs on another node, the tree on a source of the
    // harness.
    for (const auto& node : {conjunction, tree})
    {
        // The state is kept from before the call, because a refused resolve must change nothing:
        // neither the entry nor the connections on either side.
        const Json before = nodeToJson(*node);
        const auto outgoing = node->outgoingConnections();
        expectThrowWithWarning([&] { node->resolve(); }, "Dependent nodes cannot be resolved", "resolve");
        EXPECT_EQ(nodeToJson(*node), before);
        EXPECT_EQ(node->outgoingConnections(), outgoing);
        EXPECT_EQ(node->incomingNonBreakerConnectionsCount(), 1u);
    }
    // The nodes behind the refused ones must not have received defaults either, so their entries
    // hold just the type.
    EXPECT_EQ(nodeToJson(*disjunction), Json::parse(R"({"type":"or"})"));
    EXPECT_EQ(nodeToJson(*index), Json::parse(R"({"type":"index:tree:int"})"));
}
