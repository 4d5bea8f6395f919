/*
 * Checks a node that keeps a tree of elements and reorders it by manipulations, and a node that
 * finds an element's position in such a tree. The tree node starts from its "value" setting,
 * applies the default manipulations and then those of its connections at each step, emits the
 * result and carries it into the next step. The index node reads a tree and an element and emits
 * the pre-order position, or no value if there is none. Trees are written as JSON, where a plain
 * number is a leaf and an object with "v" and "c" is a branch with children.
 */
#include "KinetraStepHarness.h"

#include <Kinetra/nodes/IndexNodeFactory.h>
#include <Kinetra/nodes/TreeNodeFactory.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

Tree<int> treeFrom(const Json& json) { return json.get<Tree<int>>(); }

Json manipulation(int type, int element) { return {{"manipulationType", type}, {"element", element}}; }

// Walks the whole tree and descends only into children that are branches. A multiset is filled so
// that an element that appears twice is counted twice.
void collectValues(const TreeParentElementBase<int>& parent, std::multiset<int>& values)
{
    for (const auto& child : parent.children)
    {
        values.insert(child->value);
        if (const auto* branch = dynamic_cast<const TreeBranch<int>*>(child.get()))
            collectValues(*branch, values);
    }
}

} // namespace

TEST(TreeNodeTests, AppliesTheStepsManipulationsInGatheredOrderAndKeepsTheResult)
{
    struct Case
    {
        const char* label;
        Json entry;
        std::vector<Json> sourceValues; // one step each: the values of the two connected sources
        std::vector<Json> trees;        // the output after each step
    };
    const Json base = {0, 1, 2};
    // The expected trees show the effect of the types: 2 puts an element last among its siblings,
    // -2 puts it first, and 1 moves it one place towards the end. So 2 and then -2 on element 0
    // restores the list, while the reverse order gives 1, 2, 0.
    const Case cases[] = {
        {"nothing connected", {{"type", "tree:int"}, {"value", base}}, {{nullptr, nullptr}, {nullptr, nullptr}},
         {base, base}},
        {"empty tree still has a value", {{"type", "tree:int"}}, {{nullptr, nullptr}}, {nullptr}},
        {"top then bottom", {{"type", "tree:int"}, {"value", base}}, {{manipulation(2, 0), manipulation(-2, 0)}},
         {{0, 1, 2}}},
        {"bottom then top", {{"type", "tree:int"}, {"value", base}}, {{manipulation(-2, 0), manipulation(2, 0)}},
         {{1, 2, 0}}},
        // The default list is applied again at every step.
        {"default up every step",
         {{"type", "tree:int"}, {"value", base}, {"I:manipulations", {manipulation(1, 0)}}},
         {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
         {{1, 0, 2}, {1, 2, 0}, {1, 2, 0}}},
        {"defaults before connections",
         {{"type", "tree:int"}, {"value", base}, {"I:manipulations", {manipulation(2, 0)}}},
         {{manipulation(-2, 2), nullptr}},
         {{2, 1, 0}}},
        {"manipulations accumulate, unknown elements change nothing",
         {{"type", "tree:int"}, {"value", Json::parse(R"([0, {"v": 1, "c": [2, 3]}, 4])")}},
         {{manipulation(2, 2), manipulation(2, 7)}, {manipulation(1, 1), nullptr}},
         {Json::parse(R"([0, {"v": 1, "c": [3, 2]}, 4])"), Json::parse(R"([0, 4, {"v": 1, "c": [3, 2]}])")}},
    };
    for (const auto& [label, entry, sourceValues, trees] : cases)
    {
        StepHarness harness;
        harness.source<TreeManipulation<int>>("first");
        harness.source<TreeManipulation<int>>("second");
        const auto node = harness.add(nodeFromJson(entry));
        // The first source is connected before the second, so its manipulation is applied first,
        // and several rows depend on that order.
        harness.connect("first", node, "manipulations");
        harness.connect("second", node, "manipulations");
        // The number of expected trees sets the number of steps, so a row needs at least as many
        // pairs of source values. An empty tree reads as null, which is why "hasValue" is checked
        // as well.
        for (std::size_t step = 0; step < trees.size(); ++step)
            harness.runStep(node,
                            {{{"first", sourceValues[step][0]}, {"second", sourceValues[step][1]}},
                             {{"value", trees[step]}, {"value:hasValue", true}}},
                            std::string(label) + " step " + std::to_string(step));
        // The entry written after the steps carries the current tree.
        EXPECT_EQ(nodeToJson(*node).value("value", Json()), trees.back()) << label;
    }
}

TEST(TreeNodeTests, ManipulatesItsOwnCopyOfTheTreeItWasGiven)
{
    const Tree<int> pageTree = treeFrom(Json::parse(R"([0, {"v": 1, "c": [2, 3]}, 4])"));
    const Tree<int> unchanged = pageTree;
    StepHarness harness;
    const auto node = harness.add(std::make_shared<TreeNode<int>>(pageTree));
    // Element 2 goes behind its sibling 3 within the branch, then element 0 goes to the end of the
    // top level. That turns 0, 1 with 2 and 3, 4 into 1 with 3 and 2, 4, 0.
    node->inputSlot("manipulations")->setDefaultValue(Json::array({manipulation(2, 2), manipulation(2, 0)}));
    harness.step();
    EXPECT_EQ(pageTree, unchanged);
    // The emitted tree is a copy too: changing it leaves the node's state alone.
    auto emitted = node->outputSlot<Tree<int>>({"value"})->value();
    ASSERT_TRUE(emitted);
    // Element 4 is moved in the emitted tree only. The output and the written entry must both
    // still show 4 before 0.
    emitted->applyTreeManipulation({TreeManipulationType::MoveToBottom, 4});
    EXPECT_EQ(harness.readOutput(node, "value"), Json::parse(R"([{"v": 1, "c": [3, 2]}, 4, 0])"));
    EXPECT_EQ(nodeToJson(*node)["value"], Json::parse(R"([{"v": 1, "c": [3, 2]}, 4, 0])"));
}

// Steps without manipulations hand the kept tree on; whatever changed the setting or the output from
// outside since the last step shows in the next one.
TEST(TreeNodeTests, QuietStepsHandOnTheTreeAsChangedFromOutside)
{
    StepHarness harness;
    const auto node = harness.add(std::make_shared<TreeNode<int>>(treeFrom(Json::parse("[0, 1]"))));
    const auto output = node->outputSlot<Tree<int>>({"value"});
    const auto setting = std::dynamic_pointer_cast<Property<Tree<int>>>(node->property("value"));
    ASSERT_TRUE(setting);
    const Json nested = Json::parse(R"([1, {"v": 2, "c": [3]}])");
    // The rows share one node and build on each other, so their order matters. A changed setting
    // becomes the node's new tree, while a cleared or overwritten output is simply written again
    // from the tree the node keeps: the 7 never comes back.
    const struct
    {
        const char* what;
        std::function<void()> change;
        Json expected;
    } cases[] = {
        {"first step", [] {}, Json::parse("[0, 1]")},
        {"nothing changed", [] {}, Json::parse("[0, 1]")},
        {"setting read from JSON", [&] { node->property("value")->fromJson(nested); }, nested},
        {"output cleared", [&] { output->reset(); }, nested},
        {"output overwritten", [&] { output->setValue(treeFrom(Json::parse("[7]"))); }, nested},
        {"setting replaced", [&] { setting->setValue(treeFrom(Json::parse("[5]"))); }, Json::parse("[5]")},
        {"nothing changed again", [] {}, Json::parse("[5]")},
    };
    for (const auto& [what, change, expected] : cases)
    {
        change();
        harness.step();
        EXPECT_EQ(harness.readOutput(node, "value"), expected) << what;
    }
}

TEST(TreeNodeTests, RandomManipulationsNeverChangeTheSetOfElements)
{
    // The fixed seed makes the rounds repeatable, so a failing one can be run again.
    std::mt19937 random(60);
    for (int round = 0; round < 50; ++round)
    {
        // A random forest of up to 30 elements numbered in pre-order, branches up to 3 levels deep.
        int next = 0;
        // A std::function is used because the lambda calls itself. The counter is shared by all
        // levels and stops the growth at 30 elements, so every number is used once.
        const std::function<Json(int)> level = [&](int depth) {
            Json list = Json::array();
            const int count = static_cast<int>(random() % 4);
            for (int index = 0; index < count && next < 30; ++index)
            {
                // The number is taken before the children are made, which gives the pre-order
                // numbering. A branch may also end up without children.
                const int value = next++;
                if (depth < 3 && random() % 2)
                    list.push_back({{"v", value}, {"c", level(depth + 1)}});
                else
                    list.push_back(value);
            }
            return list;
        };
        Json treeJson = level(0);
        // The top level may draw a count of 0. A single element is put in then, so that every
        // round has something to move.
        if (treeJson.empty())
            treeJson = Json::array({0});
        const Tree<int> initial = treeFrom(treeJson);
        std::multiset<int> before;
        collectValues(initial, before);

        const auto node = std::make_shared<TreeNode<int>>(initial);
        const int types[] = {-3, -2, -1, 0, 1, 2, 3};
        for (int step = 0; step < 20; ++step)
        {
            Json manipulations = Json::array();
            // Up to three manipulations are drawn for each step. Elements run from 0 to 33 but the
            // tree has none above 29, so unknown elements come up as well and must change nothing.
            for (unsigned count = random() % 4; count > 0; --count)
                manipulations.push_back(manipulation(types[random() % 7], static_cast<int>(random() % 34)));
            node->inputSlot("manipulations")->setDefaultValue(manipulations);
            // The node is run directly, without a harness. Each step goes on from the tree the
            // previous one left, so damage done early would still be seen later.
            node->process();
            const auto tree = node->outputSlot<Tree<int>>({"value"})->value();
            ASSERT_TRUE(tree);
            std::multiset<int> after;
            collectValues(*tree, after);
            // Comparing the values finds lost, doubled or altered elements, but says nothing about
            // their order or their parent.
            ASSERT_EQ(after, before) << "round " << round << " step " << step << " from " << treeJson.dump();
        }
    }
}

TEST(IndexNodeTests, GivesThePreOrderPositionOfTheElement)
{
    const Json tree = Json::parse(R"([{"v": 5, "c": [6, 7]}, 8])");
    StepHarness harness;
    harness.source<Tree<int>>("container");
    harness.source<int>("value");
    const auto node = harness.add(nodeFromJson({{"type", "index:tree:int"}}));
    harness.connect("container", node, "container");
    harness.connect("value", node, "value");
    // Ties the two outputs together: "hasValue" is true exactly when a position is expected.
    // Position 0 therefore counts as a result and is not mixed up with "not found".
    const auto result = [](Json value) { return Json{{"result", value}, {"result:hasValue", !value.is_null()}}; };
    // In pre-order the tree reads 5, 6, 7, 8, so 7 is at position 2 and 8 at 3. Inputs left out of
    // a row keep their last value. The row that clears the container sets the value back to 8, so
    // that only the missing tree can be the cause of the empty result.
    harness.runTable(node, {
                               {{{"container", tree}, {"value", 5}}, result(0)},
                               {{{"value", 7}}, result(2)},
                               {{{"value", 8}}, result(3)},
                               {{{"value", 9}}, result(nullptr)},
                               {{{"value", nullptr}}, result(nullptr)},
                               {{{"value", 8}, {"container", nullptr}}, result(nullptr)},
                               {{{"container", Json::array()}}, result(nullptr)},
                           });
}

TEST(IndexNodeTests, FollowsTheTreeNodeInTheSameStep)
{
    StepHarness harness;
    harness.source<TreeManipulation<int>>("move");
    const auto tree = harness.add(
        nodeFromJson({{"type", "tree:int"}, {"value", Json::parse(R"([0, {"v": 1, "c": [2, 3]}, 4])")}}));
    // The index node is added after the tree node, so it runs later in the step and sees the tree
    // as just changed. Its element is fixed at 0 by the default.
    const auto index = harness.add(nodeFromJson({{"type", "index:tree:int"}, {"I:value", 0}}));
    harness.connect("move", tree, "manipulations");
    harness.connect(tree, "value", index, "container");
    // Moving 0 to the end gives the pre-order 1, 2, 3, 4, 0, hence position 4. It stays there once
    // the source is cleared, because the tree node keeps its result.
    harness.runTable(index, {
                                {{}, {{"result", 0}}},
                                {{{"move", manipulation(2, 0)}}, {{"result", 4}}},
                                {{{"move", nullptr}}, {{"result", 4}}},
                            });
}
