/*
 * Tests seven node kinds (vec2, rectangle, mat44, sum, difference, product and clamp) from
 * creation through calculation to export and folding. Most nodes are made from a JSON entry in
 * which "type" picks the kind and its value types, a key starting with "I:" sets the default of an
 * input slot, and "value" sets a stored property. Nodes are then run in one of two ways: by
 * calling process() directly on their defaults, or through a StepHarness whose named sources are
 * connected to the input slots and set step by step from a table. Results are read as optionals,
 * so an empty one means the node gave no value, which is different from zero. The folding tests
 * instead put nodes into a BehaviorGraph and call resolve(), which moves a constant into the
 * default of the node it feeds.
 */
#include "KinetraStepHarness.h"

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/ClampNodeFactory.h>
#include <Kinetra/nodes/DifferenceNodeFactory.h>
#include <Kinetra/nodes/Mat44NodeFactory.h>
#include <Kinetra/nodes/ProductNodeFactory.h>
#include <Kinetra/nodes/RectangleNodeFactory.h>
#include <Kinetra/nodes/SumNodeFactory.h>
#include <Kinetra/nodes/Vec2NodeFactory.h>

#include <Core/LibraryHandler.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// The rectangle of width 4 and height 2 centred on the origin.
const Rectangle kR(4, 2);

// Gives the JSON form used both to feed rectangles into tables and to compare them. The
// parentheses matter: braces could be read as a JSON list holding the rectangle.
Json rectangleJson(const Rectangle& rectangle)
{
    return Json(rectangle);
}

// Reads a typed output without running the node, so process() or a harness step must come first.
// The name becomes a path of one part, so it reaches a whole slot such as "result" and not a
// sub-slot such as "result:x".
template <class T>
std::optional<T> resultOf(const std::shared_ptr<INode>& node, const std::string& output = "result")
{
    return node->outputSlot<T>({output})->value();
}

// Compares with a tolerance because turning by 90 or 180 degrees goes through sine and cosine,
// whose results are not exact zeros.
void expectNear(const std::optional<Vec2>& actual, const Vec2& expected, const std::string& label)
{
    // A failed ASSERT leaves just this helper, not the calling test. It keeps the lines below from
    // reading an empty optional.
    ASSERT_TRUE(actual.has_value()) << label;
    EXPECT_NEAR(actual->x, expected.x, 1e-9) << label;
    EXPECT_NEAR(actual->y, expected.y, 1e-9) << label;
}

// The node made from entry, its two inputs fed by the sources "l" and "r".
template <class Left, class Right>
std::shared_ptr<INode> fedByTwoSources(StepHarness& harness, const Json& entry, const std::string& left,
                                       const std::string& right)
{
    // Tables written for nodes made here set the sources by these names, "l" and "r", and not by
    // the names of the input slots.
    harness.source<Left>("l");
    harness.source<Right>("r");
    const auto node = harness.add(nodeFromJson(entry));
    harness.connect("l", node, left);
    harness.connect("r", node, right);
    return node;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Factories

TEST(MathNodeFactoryTests, TypeTextsMakeTheirKindOrFailWithTheKindsMessage)
{
    // One type text and its outcome. The two last members select between three outcomes: a node is
    // made, a KinetraException with a known text is thrown, or std::out_of_range is thrown when
    // both are empty.
    struct Case
    {
        std::string type;
        std::string madeType; // empty when creation fails
        std::string message;  // the KinetraException's text; empty for std::out_of_range
    };
    // Kinds without value types ignore what follows the colon, so "vec2:x" and "mat44:vec2" give
    // plain nodes. Kinds with value types need a known suffix: "sum:" fails with a message naming
    // the empty text, while "sum" without the colon ends in std::out_of_range.
    const std::vector<Case> cases = {
        {"vec2", "vec2", ""},
        {"vec2:x", "vec2", ""},
        {"rectangle", "rectangle", ""},
        {"rectangle:x", "rectangle", ""},
        {"mat44", "mat44", ""},
        {"mat44:vec2", "mat44", ""},
        {"sum:double", "sum:double", ""},
        {"sum:vec2", "sum:vec2", ""},
        {"difference:double", "difference:double", ""},
        {"difference:vec2", "difference:vec2", ""},
        {"clamp:vec2:rectangle", "clamp:vec2:rectangle", ""},
        {"product:mat44:vec2", "product:mat44:vec2", ""},
        {"product:mat44:rectangle", "product:mat44:rectangle", ""},
        {"product:mat44:mat44", "product:mat44:mat44", ""},
        // Value-type suffixes are compared exactly, letter case included.
        {"sum:Vec2", "", "Value type 'Vec2' is not supported for sum node."},
        {"sum:", "", "Value type '' is not supported for sum node."},
        {"sum:vec2:x", "", "Value type 'vec2:x' is not supported for sum node."},
        {"difference:float", "", "Value type 'float' is not supported for difference node."},
        {"clamp:vec2:rect", "", "Value type 'vec2:rect' is not supported for clamp node."},
        {"clamp:Vec2:Rectangle", "", "Value type 'Vec2:Rectangle' is not supported for clamp node."},
        {"clamp:", "", "Value type '' is not supported for clamp node."},
        // The product reads its type in colon-separated parts, empty ones kept.
        {"product", "", "Node type 'product' is not valid for type 'product'."},
        {"product:mat44", "", "Node type 'product:mat44' is not valid for type 'product'."},
        {"product:mat44:vec2:", "", "Node type 'product:mat44:vec2:' is not valid for type 'product'."},
        {"product:vec2:vec2", "", "Left type 'vec2' of product node ist not supported."},
        {"product::vec2", "", "Left type '' of product node ist not supported."},
        {"product:Mat44:vec2", "", "Left type 'Mat44' of product node ist not supported."},
        {"product:mat44:Vec2", "", "Right type 'Vec2' of product node ist not supported."},
        {"product:mat44:", "", "Right type '' of product node ist not supported."},
        // A bare id of a kind with value types is shorter than its prefix.
        {"sum", "", ""},
        {"difference", "", ""},
        {"clamp", "", ""},
    };
    for (const auto& [type, madeType, message] : cases) {
        const Json entry = {{"type", type}};
        if (!madeType.empty()) {
            // The made type can be shorter than the requested one: "rectangle:x" reports
            // "rectangle".
            EXPECT_EQ(nodeFromJson(entry)->type(), madeType) << type;
        } else if (!message.empty()) {
            expectThrowWithWarning([&] { nodeFromJson(entry); }, message, "internalCreateNode");
        } else {
            EXPECT_THROW(nodeFromJson(entry), std::out_of_range) << type;
        }
    }
}

// Calls the factories directly, without nodeFromJson choosing one by type, so that a factory meets
// a type it does not serve.
TEST(MathNodeFactoryTests, AFactoryRefusesAnotherKindsEntry)
{
    const std::vector<std::pair<std::shared_ptr<INodeFactory>, std::string>> factories = {
        {std::make_shared<Vec2NodeFactory>(), "vec2"},
        {std::make_shared<RectangleNodeFactory>(), "rectangle"},
        {std::make_shared<Mat44NodeFactory>(), "mat44"},
        {std::make_shared<SumNodeFactory>(), "sum"},
        {std::make_shared<DifferenceNodeFactory>(), "difference"},
        {std::make_shared<ProductNodeFactory>(), "product"},
        {std::make_shared<ClampNodeFactory>(), "clamp"},
    };
    for (const auto& [kindFactory, kind] : factories) {
        // The foreign type is vec2, except for the vec2 factory itself, which gets rectangle, so
        // the two kinds differ in each round.
        const std::string other = kind == "vec2" ? "rectangle" : "vec2";
        // The suffix ":x" must not show up in the message: the sum factory given "vec2:x"
        // complains about 'vec2'. The lambda captures a structured binding, which standard C++
        // allows since C++20.
        expectThrowWithWarning([&] { kindFactory->createNode({{"type", other + ":x"}}); },
                               "Node type '" + other + "' is not of expected type '" + kind + "'.",
                               "internalCreateNode");
    }
}

// Nodes of the other kinds stay anonymous: the id in the entry is accepted without an error but
// dropped, and it is therefore missing from the export as well.
TEST(MathNodeFactoryTests, OnlyThePlacementKindsAndTheProductKeepTheEntrysId)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"vec2", true},
        {"rectangle", true},
        {"mat44", true},
        {"product:mat44:vec2", true},
        {"product:mat44:rectangle", true},
        {"product:mat44:mat44", true},
        {"sum:double", false},
        {"sum:vec2", false},
        {"difference:double", false},
        {"difference:vec2", false},
        {"clamp:vec2:rectangle", false},
    };
    for (const auto& [type, kept] : cases) {
        const auto node = nodeFromJson({{"type", type}, {"id", "x1"}});
        EXPECT_EQ(node->id().has_value(), kept) << type;
        if (kept) {
            EXPECT_EQ(*node->id(), UniString("x1")) << type;
        }
        // The export has to agree with the node, so a dropped id must not reappear as a member,
        // not even as null.
        EXPECT_EQ(nodeToJson(*node).contains("id"), kept) << type;
    }
}

TEST(MathNodeFactoryTests, MembersThatAreNoSlotOrPropertyOfTheKindAreRefused)
{
    // A key with "I:" is looked up among the input slots, one without it among the properties.
    // Being known elsewhere does not help: "value" is a property of vec2 but not of sum, "result"
    // is an output of the product, and "inv" exists as a sub-slot of the mat44 output. The message
    // names the node when the entry has a "name" and says anonymous otherwise.
    const std::vector<std::pair<Json, std::string>> cases = {
        {{{"type", "sum:double"}, {"value", 1}}, "Property 'value' not found in anonymous node"},
        {{{"type", "clamp:vec2:rectangle"}, {"I:x", 1}}, "Input slot 'x' not found in anonymous node"},
        {{{"type", "difference:vec2"}, {"I:input", Json::array()}}, "Input slot 'input' not found in anonymous node"},
        {{{"type", "vec2"}, {"name", "n"}, {"min", 0}}, "Property 'min' not found in node 'n'"},
        {{{"type", "product:mat44:vec2"}, {"I:result", {1, 2}}}, "Input slot 'result' not found in anonymous node"},
        {{{"type", "mat44"}, {"I:inv", Json::object()}}, "Input slot 'inv' not found in anonymous node"},
    };
    for (const auto& [entry, message] : cases)
        expectThrowWithWarning([&] { nodeFromJson(entry); }, message);
}

// Goes through the built shared library and the generic factory, where the other tests create
// their nodes directly or with nodeFromJson.
TEST(MathNodeFactoryTests, LoadedByTheLibraryHandlerTheGenericFactoryMakesEveryExample)
{
    LibraryHandler::Configuration configuration;
    // The directory comes from a macro that the build has to define as a string literal, since
    // QStringLiteral accepts nothing else.
    configuration.searchPaths << QStringLiteral(KINETRA_TEST_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    configuration.requests = {{"Kinetra", "UNSERVED_ID"}};
    LibraryHandler handler(std::move(configuration));
    handler.loadConfiguration({"Kinetra"});
    // Stops the test here unless exactly one library was loaded, because the registry checks below
    // are about what that library registers.
    ASSERT_EQ(handler.loadedLibraries().filter(QStringLiteral("libKinetra.so")).size(), 1);

    const auto entries = NodeFactoryRegistry::instance().entries();
    for (const std::string id : {"vec2", "rectangle", "mat44", "sum", "difference", "product", "clamp"}) {
        // Counts the entries whose id list is exactly this one id; an entry serving several ids
        // would not match.
        const auto count = std::count_if(entries.begin(), entries.end(), [&](const NodeFactoryRegistry::Entry& entry) {
            return entry.typeIds == std::vector<std::string>{id};
        });
        // Zero means the kind was not registered, two that it was registered twice, so the check
        // asks for exactly one and not for at least one.
        EXPECT_EQ(count, 1) << id;
    }

    // One entry per kind, several of them with inputs left open: the clamp has bounds but no
    // point, and the difference a right side but no left.
    const std::vector<Json> examples = {
        {{"type", "mat44"}, {"I:rot", 0.0}},
        {{"type", "vec2"}, {"value", {120, 80}}},
        {{"type", "rectangle"},
         {"I:value", {{"a", {0, 0}}, {"b", {0, 10}}, {"c", {20, 10}}, {"d", {20, 0}}, {"width", 20}, {"height", 10}}}},
        {{"type", "clamp:vec2:rectangle"},
         {"I:bounds",
          {{"a", {0, 0}}, {"b", {0, 100}}, {"c", {200, 100}}, {"d", {200, 0}}, {"width", 200}, {"height", 100}}}},
        {{"type", "sum:vec2"}, {"I:input", {{0, 0}}}},
        {{"type", "difference:double"}, {"I:right", 1}},
        {{"type", "product:mat44:vec2"}, {"I:left", {{"trans", {0, 0}}, {"rot", 90}}}},
    };
    GenericNodeFactory factory;
    // The factory is initialised before its first createNode; these examples need neither of the
    // two arguments.
    factory.init(nullptr, nullptr);
    for (const Json& example : examples) {
        const auto node = factory.createNode(example);
        EXPECT_EQ(node->type(), example["type"].get<std::string>());
        EXPECT_TRUE(node->isAtomic());
        EXPECT_FALSE(node->isSystemNode());
        // The results are not looked at. The point is that a step runs without throwing, also for
        // the entries whose inputs are incomplete.
        node->process();
    }
}

// Sub-slots are reached by colon-separated paths and can be chained, so "value:hasValue:not:int"
// goes three levels below the output slot.
TEST(MathNodeFactoryTests, OutputsCarryTheSubSlotsOfTheirValueType)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"vec2", {"value:x", "value:y", "value:hasValue:not:int"}},
        {"rectangle", {"value:a:x", "value:d:y", "value:width", "value:height", "value:hasValue"}},
        {"mat44", {"value:trans:x", "value:rot", "value:inv:trans:y", "value:inv:rot", "value:hasValue:int"}},
        {"sum:double", {"result:hasValue:not"}},
        {"sum:vec2", {"result:x", "result:hasValue"}},
        {"difference:vec2", {"result:y", "result:hasValue"}},
        {"product:mat44:vec2", {"result:x", "result:hasValue"}},
        {"product:mat44:rectangle", {"result:c:x", "result:height"}},
        {"product:mat44:mat44", {"result:inv:rot", "result:trans:y", "result:hasValue"}},
        {"clamp:vec2:rectangle", {"result:x", "result:y", "result:hasValue:int"}},
    };
    // The first path of a row is used twice: it must exist as written and must fail once
    // ":hasValue" is added. For vec2, "value:x" is found and "value:x:hasValue" throws.
    for (const auto& [type, paths] : cases) {
        const auto node = nodeFromJson({{"type", type}});
        for (const std::string& path : paths)
            EXPECT_NE(node->outputSlot(slotPath(path)), nullptr) << type << " " << path;
        // Sub-slots carry no "hasValue" of their own.
        EXPECT_THROW(node->outputSlot(slotPath(paths.front() + ":hasValue")), KinetraException) << type;
    }
}

// ---------------------------------------------------------------------------------------------------
// Vector, rectangle and placement nodes

TEST(PlacementNodeTests, AVectorNodeTakesAWholeVectorOrItsComponentsAndKeepsThem)
{
    StepHarness harness;
    harness.source<Vec2>("v");
    harness.source<double>("x");
    harness.source<double>("y");
    const auto node = harness.add(std::make_shared<Vec2Node>(std::nullopt, Vec2(3, 4)));
    harness.connect("v", node, "value");
    harness.connect("x", node, "x");
    harness.connect("y", node, "y");
    // Rows are successive steps, and a source keeps its value until a later row changes it.
    // Starting from (3, 4), y = 7 gives (3, 7). In the third row the whole vector (10, 20) beats x
    // = 1, but that x is still set in the fourth row, where v is gone, and turns the held (10, 20)
    // into (1, 20).
    harness.runTable(node, {
                               {{{"y", 7}}, {{"value", {3, 7}}, {"value:hasValue", true}}},
                               // Nothing arriving keeps what the node holds.
                               {{{"y", nullptr}}, {{"value", {3, 7}}}},
                               // A whole vector wins over a component.
                               {{{"v", {10, 20}}, {"x", 1}}, {{"value", {10, 20}}}},
                               {{{"v", nullptr}}, {{"value", {1, 20}}}},
                               {{{"x", nullptr}, {"y", -2.5}}, {{"value", {1, -2.5}}}},
                           });
    // The property follows what the inputs left behind; it no longer shows the (3, 4) the node was
    // made with.
    EXPECT_EQ(node->property("value")->toJson(), Json({1.0, -2.5}));
}

// A default on a component acts like a source that delivers in every step, so it also beats values
// written to the property later.
TEST(PlacementNodeTests, AVectorNodesDefaultOverwritesItsComponentInEveryStepWithoutASource)
{
    const auto node = nodeFromJson({{"type", "vec2"}, {"value", {120, 80}}, {"I:y", 5}});
    node->process();
    EXPECT_EQ(resultOf<Vec2>(node, "value"), Vec2(120, 5));
    // Writing the property replaces both components, but the next step puts y back to its default:
    // (1, 2) becomes (1, 5), while x, having no default, stays 1.
    node->property("value")->fromJson({1, 2});
    node->process();
    EXPECT_EQ(resultOf<Vec2>(node, "value"), Vec2(1, 5));
}

// The node acts as a memory: a source without a value does not clear it, and before the first
// rectangle arrives it gives the one it was made with.
TEST(PlacementNodeTests, ARectangleNodeKeepsTheLastRectangleItReceived)
{
    StepHarness harness;
    harness.source<Rectangle>("r");
    const auto node = harness.add(std::make_shared<RectangleNode>(Rectangle()));
    harness.connect("r", node, "value");
    harness.runTable(node, {
                               {{}, {{"value", rectangleJson(Rectangle())}}},
                               {{{"r", rectangleJson(kR)}}, {{"value", rectangleJson(kR)}}},
                               {{{"r", nullptr}}, {{"value", rectangleJson(kR)}}},
                           });
    EXPECT_EQ(node->property("value")->toJson(), rectangleJson(kR));
}

// The translation and the angle are held separately, so feeding one of them leaves the other as it
// was.
TEST(PlacementNodeTests, APlacementNodeTakesAWholePlacementOrItsTranslationAndAngle)
{
    StepHarness harness;
    // The two tests whose tables compare a Mat44 output add this reader; the product table, which
    // just feeds placements in, does without it.
    harness.addReader<Mat44>();
    harness.source<Mat44>("m");
    harness.source<Vec2>("t");
    harness.source<double>("r");
    const auto node = harness.add(std::make_shared<Mat44Node>(Mat44({1, 2}, 45)));
    harness.connect("m", node, "value");
    harness.connect("t", node, "trans");
    harness.connect("r", node, "rot");
    const Json placed = {{"trans", {5.0, 6.0}}, {"rot", 30.0}};
    // An angle of 90 arrives first and survives the third row, where its source is empty and the
    // translation changes to (3, 4). In the fourth row the whole placement beats both t and r = 0.
    // That 0 is still set in the last row and then takes effect, giving (5, 6) unturned. The
    // expected JSON there has no "rot" because a zero angle is left out.
    harness.runTable(node, {
                               {{}, {{"value", {{"trans", {1.0, 2.0}}, {"rot", 45.0}}}}},
                               {{{"r", 90}}, {{"value", {{"trans", {1.0, 2.0}}, {"rot", 90.0}}}}},
                               {{{"t", {3, 4}}, {"r", nullptr}}, {{"value", {{"trans", {3.0, 4.0}}, {"rot", 90.0}}}}},
                               // A whole placement wins, its angle included.
                               {{{"m", placed}, {"r", 0}}, {{"value", placed}}},
                               {{{"m", nullptr}, {"t", nullptr}}, {{"value", {{"trans", {5.0, 6.0}}}}}},
                           });
}

TEST(PlacementNodeTests, APlacementNodeWithAZeroAngleDefaultSitsUnturnedAtTheCornerItIsFed)
{
    StepHarness harness;
    harness.addReader<Mat44>();
    harness.source<Rectangle>("bounds");
    const auto node = harness.add(std::make_shared<Mat44Node>(Mat44({9, 9}, 33)));
    // Without this default the stored angle of 33 would stay, since nothing is connected to "rot".
    node->inputSlot("rot")->setDefaultValue(0.0);
    // Feeds the translation from the corner c of the source's rectangle. For kR, which reaches
    // from (-2, -1) to (2, 1), that corner is (2, 1).
    harness.connect("bounds", node, "trans", "c");
    harness.runTable(node, {
                               {{{"bounds", rectangleJson(kR)}}, {{"value", {{"trans", {2.0, 1.0}}}}}},
                               // Without a corner the translation stays; the angle is forced anyway.
                               {{{"bounds", nullptr}}, {{"value", {{"trans", {2.0, 1.0}}}}}},
                           });
}

TEST(PlacementNodeTests, AnUnconnectedPlacementNodeOutputsTheIdentity)
{
    const auto node = nodeFromJson({{"type", "mat44"}});
    // The second step shows that the node, which holds its value between steps, does not drift
    // away from the identity.
    for (int step = 0; step < 2; ++step) {
        node->process();
        EXPECT_EQ(resultOf<Mat44>(node, "value"), Mat44());
    }
    // The stored value is written even though it is the identity; the zero angle is omitted, the
    // zero translation is not.
    EXPECT_EQ(nodeToJson(*node).dump(), R"({"type":"mat44","value":{"trans":[0.0,0.0]}})");
}

// Equality compares stored numbers exactly: an angle of 1e-12 already makes a difference, while
// -0.0 equals the absent angle because the two zeros compare equal as doubles.
TEST(PlacementNodeTests, NodesDifferingOnlyInTheirStoredValueAreUnequal)
{
    const auto first = nodeFromJson({{"type", "mat44"}, {"value", {{"trans", {1, 2}}}}});
    const auto second = nodeFromJson({{"type", "mat44"}, {"value", {{"trans", {1, 2}}, {"rot", 1e-12}}}});
    const auto third = nodeFromJson({{"type", "mat44"}, {"value", {{"trans", {1, 2}}, {"rot", -0.0}}}});
    EXPECT_FALSE(first->equals(*second));
    EXPECT_TRUE(first->equals(*third));
    EXPECT_FALSE(nodeFromJson({{"type", "vec2"}})->equals(*nodeFromJson({{"type", "vec2"}, {"value", {0, 1}}})));
    // The kinds differ here, which is enough to make two nodes unequal although neither entry sets
    // a value.
    EXPECT_FALSE(nodeFromJson({{"type", "vec2"}})->equals(*nodeFromJson({{"type", "rectangle"}})));
}

// ---------------------------------------------------------------------------------------------------
// Sum and difference

TEST(SumNodeTests, ASumAddsItsDefaultsThenItsSourcesLeftToRight)
{
    // One sum: the entry with its defaults, the values of the connected sources, and the expected
    // result, where null stands for no value.
    struct Case
    {
        Json entry;
        std::vector<Json> sources; // one source per value, null for a source without one
        Json expected;
    };
    // Missing summands are skipped and not counted as zero, so a sum with nothing to add has no
    // value instead of 0. The 1e16 rows pin the order: doubles of that size are 2 apart, so 1 +
    // 1e16 stays 1e16 and the result is 0, whereas 1e16 - 1e16 + 1 gives 1.
    const std::vector<Case> cases = {
        {{{"type", "sum:double"}}, {}, nullptr},
        {{{"type", "sum:double"}, {"I:input", {1.5}}}, {}, 1.5},
        {{{"type", "sum:double"}}, {nullptr, nullptr}, nullptr},
        {{{"type", "sum:double"}, {"I:input", {2}}}, {nullptr}, 2.0},
        {{{"type", "sum:double"}, {"I:input", {1, 2}}}, {4}, 7.0},
        {{{"type", "sum:double"}}, {nullptr, 3, nullptr, 4}, 7.0},
        // Defaults come first: 1 is lost against 1e16 before -1e16 arrives.
        {{{"type", "sum:double"}, {"I:input", {1}}}, {1e16, -1e16}, 0.0},
        {{{"type", "sum:double"}, {"I:input", {1e16}}}, {-1e16, 1}, 1.0},
        {{{"type", "sum:vec2"}, {"I:input", {{1, 2}}}}, {{3, 4}}, {4.0, 6.0}},
        {{{"type", "sum:vec2"}}, {nullptr}, nullptr},
        {{{"type", "sum:vec2"}, {"I:input", {{1, 2}, {-1, 0.5}}}}, {}, {0.0, 2.5}},
    };
    for (const auto& [entry, sources, expected] : cases) {
        // A new harness per case keeps the sources of one case, named s0, s1 and so on, from
        // meeting those of the next.
        StepHarness harness;
        const auto node = harness.add(nodeFromJson(entry));
        const bool vectors = entry["type"] == "sum:vec2";
        for (std::size_t index = 0; index < sources.size(); ++index) {
            const std::string name = std::string("s").append(std::to_string(index));
            if (vectors)
                harness.source<Vec2>(name);
            else
                harness.source<double>(name);
            // Connecting in index order matters, because the sum adds its sources in connection
            // order and the 1e16 rows depend on it.
            harness.connect(name, node, "input");
            harness.set(name, sources[index]);
        }
        // The sources are already set, so the row has no inputs of its own. Checking hasValue as
        // well tells a missing sum from one that is zero.
        harness.runStep(node, {{}, {{"result", expected}, {"result:hasValue", !expected.is_null()}}}, entry.dump());
    }
}

TEST(SumNodeTests, ANotANumberSummandGivesANotANumberValue)
{
    const auto node = nodeFromJson({{"type", "sum:double"}, {"I:input", {1}}});
    StepHarness harness;
    harness.add(node);
    // Offers the number as a double, without the detour through JSON, whose text format has no
    // form for it.
    harness.source<double>("nan")->offer(std::optional<double>(std::numeric_limits<double>::quiet_NaN()));
    harness.connect("nan", node, "input");
    harness.step();
    const std::optional<double> result = resultOf<double>(node);
    // Not-a-number has to count as a value: the sum must not treat it like a missing summand. The
    // next check needs isnan because NaN compares unequal even to itself.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(std::isnan(*result));
}

// Compares the node with a plain loop over random defaults and sources, including rounds in which
// either list is empty.
TEST(SumNodeTests, ASumIsTheLeftFoldOfItsDefaultsThenItsConnectedValues)
{
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distributions may give other numbers with another one.
    std::mt19937 random(6011);
    std::uniform_real_distribution<double> number(-1e6, 1e6);
    std::uniform_int_distribution<int> count(0, 5);
    for (int round = 0; round < 200; ++round) {
        StepHarness harness;
        const auto node = harness.add(std::make_shared<SumNode<double>>());
        std::vector<double> gathered;
        Json defaults = Json::array();
        for (int index = count(random); index > 0; --index) {
            defaults.push_back(number(random));
            // Reads the number back from the JSON list, so the expected sum uses the very value
            // that the node receives.
            gathered.push_back(defaults.back().get<double>());
        }
        node->inputSlot("input")->setDefaultValue(defaults);
        for (int index = count(random); index > 0; --index) {
            const std::string name = std::string("s").append(std::to_string(index));
            harness.source<double>(name);
            harness.connect(name, node, "input");
            // Leaves about a third of the sources connected but without a value; the sum has to
            // skip them.
            if (random() % 3 == 0)
                continue;
            harness.set(name, number(random));
        }
        // Connected values follow the defaults in connection order.
        harness.step();
        // Takes the expected order from the slot's own connection list. The values are read after
        // the step, when the sources show them at their outputs.
        for (const auto& connection : node->inputSlot("input")->connections())
            if (auto value = connection->sourceNode()->outputSlot<double>({"value"})->value())
                gathered.push_back(*value);
        std::optional<double> expected;
        // Starts from the first value and not from zero, so an empty list leaves the expectation
        // without a value, just like the node's result.
        for (double value : gathered)
            expected = expected ? *expected + value : value;
        // Exact equality is possible because the loop adds in the same order as the node; another
        // order could differ in the last digits.
        EXPECT_EQ(resultOf<double>(node), expected) << "round " << round;
    }
}

// The two operands are treated differently: a missing left gives no result even if a right is
// there, while a missing right counts as nothing to subtract.
TEST(DifferenceNodeTests, ADifferenceNeedsALeftAndPassesItOnWithoutARight)
{
    struct Case
    {
        std::string type;
        Json left;
        Json right;
        Json expected;
    };
    // With both sides present the operation is left minus right, so 5 and 7 give -2, and (5, 5)
    // and (1, 2) give (4, 3) component by component.
    const std::vector<Case> cases = {
        {"difference:double", 5, 7, -2.0},
        {"difference:double", nullptr, 3, nullptr},
        {"difference:double", nullptr, nullptr, nullptr},
        {"difference:double", 4, nullptr, 4.0},
        {"difference:vec2", {5, 5}, {1, 2}, {4.0, 3.0}},
        {"difference:vec2", nullptr, {1, 2}, nullptr},
        {"difference:vec2", {5, 5}, nullptr, {5.0, 5.0}},
    };
    for (const auto& [type, left, right, expected] : cases) {
        StepHarness harness;
        const Json entry = {{"type", type}};
        const auto node = type == "difference:vec2" ? fedByTwoSources<Vec2, Vec2>(harness, entry, "left", "right")
                                                    : fedByTwoSources<double, double>(harness, entry, "left", "right");
        harness.runStep(node, {{{"l", left}, {"r", right}}, {{"result", expected}}},
                        type + " " + left.dump() + " - " + right.dump());
    }
    // A default stands in for a missing source.
    const auto withDefault = nodeFromJson({{"type", "difference:double"}, {"I:right", 1}, {"I:left", 3}});
    // The slots are told apart by name, so it makes no difference that "right" comes first in the
    // entry: 3 - 1 is 2.
    withDefault->process();
    EXPECT_EQ(resultOf<double>(withDefault), 2.0);
}

// ---------------------------------------------------------------------------------------------------
// Product

TEST(ProductNodeTests, APlacementAppliedToAPointARectangleOrAPlacement)
{
    // The placement turns first and moves afterwards: (1, 0) turned by 90 degrees is (0, 1), and
    // moving by (10, 0) gives (10, 1).
    const auto point = nodeFromJson({{"type", "product:mat44:vec2"},
                               {"I:left", {{"trans", {10, 0}}, {"rot", 90}}},
                               {"I:right", {1, 0}}});
    point->process();
    expectNear(resultOf<Vec2>(point), {10, 1}, "turned and moved point");

    for (const auto& [left, right, expected] : std::vector<std::tuple<Json, Json, Vec2>>{
             {{{"trans", {5, 5}}}, {1, 2}, {6, 7}},
             {{{"trans", {0, 0}}}, {1, 2}, {1, 2}},
             {{{"trans", {0, 0}}, {"rot", 180}}, {1, 2}, {-1, -2}},
         }) {
        const auto node = nodeFromJson({{"type", "product:mat44:vec2"}, {"I:left", left}, {"I:right", right}});
        node->process();
        expectNear(resultOf<Vec2>(node), expected, left.dump());
    }

    // Corners move; the stored size is copied, not measured.
    Rectangle lopsided = kR;
    // The corners of kR span 4 by 2, so the size 7 by 9 contradicts them on purpose: a product
    // that measured the corners would give 4 and 2.
    lopsided.setSize(7, 9);
    const auto rectangle = nodeFromJson({{"type", "product:mat44:rectangle"},
                                   {"I:left", {{"trans", {10, 20}}}},
                                   {"I:right", rectangleJson(lopsided)}});
    rectangle->process();
    const std::optional<Rectangle> moved = resultOf<Rectangle>(rectangle);
    ASSERT_TRUE(moved.has_value());
    // Without a turn and with whole numbers, exact comparison works: corner a at (-2, -1) moved by
    // (10, 20) is (8, 19).
    EXPECT_EQ(moved->a(), Vec2(8, 19));
    EXPECT_EQ(moved->b(), Vec2(8, 21));
    EXPECT_EQ(moved->c(), Vec2(12, 21));
    EXPECT_EQ(moved->d(), Vec2(12, 19));
    EXPECT_EQ(moved->width(), 7);
    EXPECT_EQ(moved->height(), 9);

    // Angles add up without being brought into a range.
    for (const auto& [leftRot, rightRot, rot] : std::vector<std::tuple<double, double, double>>{
             {30, 20, 50}, {300, 100, 400}, {-90, -300, -390}}) {
        const auto placement = nodeFromJson({{"type", "product:mat44:mat44"},
                                       {"I:left", {{"trans", {1, 0}}, {"rot", leftRot}}},
                                       {"I:right", {{"trans", {0, 0}}, {"rot", rightRot}}}});
        placement->process();
        const std::optional<Mat44> composed = resultOf<Mat44>(placement);
        ASSERT_TRUE(composed.has_value());
        EXPECT_EQ(composed->rot, rot);
        // The right placement does not move, so the composed translation is the left one for any
        // angle.
        expectNear(composed->trans, {1, 0}, "composed translation");
    }
    // The right placement applies first.
    const auto ordered = nodeFromJson({{"type", "product:mat44:mat44"},
                                 {"I:left", {{"trans", {1, 0}}, {"rot", 90}}},
                                 {"I:right", {{"trans", {1, 0}}}}});
    // The right placement moves the origin to (1, 0); the left one turns that to (0, 1) and adds
    // its own (1, 0), giving (1, 1). The opposite order would give (2, 0).
    ordered->process();
    expectNear(resultOf<Mat44>(ordered)->trans, {1, 1}, "right first");
}

// Unlike the placement nodes, the product holds nothing between steps: its result disappears in
// the step in which an operand does.
TEST(ProductNodeTests, AMissingOperandGivesNoValue)
{
    StepHarness harness;
    const auto node = fedByTwoSources<Mat44, Vec2>(harness, {{"type", "product:mat44:vec2"}}, "left", "right");
    // The point set in the second row is still there when the placement arrives, so (1, 2) moved
    // by (1, 1) gives (2, 3).
    harness.runTable(node, {
                               {{}, {{"result", nullptr}, {"result:hasValue", false}}},
                               {{{"r", {1, 2}}}, {{"result", nullptr}}},
                               {{{"l", {{"trans", {1, 1}}}}}, {{"result", {2.0, 3.0}}, {"result:hasValue", true}}},
                               {{{"r", nullptr}}, {{"result", nullptr}}},
                           });
}

// ---------------------------------------------------------------------------------------------------
// Clamp

TEST(ClampNodeTests, APointIsKeptInsideTurnedAndOddlySizedRectangles)
{
    // This is kR turned by 90 degrees: the edge from a to d now runs along y with length 4, the
    // edge from a to b along x with length 2. The width therefore limits y to ±2 and the height x
    // to ±1.
    Rectangle turned(Vec2(1, -2), Vec2(-1, -2), Vec2(-1, 2), Vec2(1, 2));
    turned.setSize(4, 2);
    // Width 2 allows x from -1 to 1 around the centre, although the corners reach to ±2, so (5,
    // 0.5) ends at (1, 0.5).
    Rectangle mismatched = kR;
    mismatched.setSize(2, 2);
    // With no extent at all, any point falls onto the centre.
    Rectangle sizeless = kR;
    sizeless.setSize(0, 0);
    // A width of -2 puts the lower bound at 1 and the upper one at -1, so x = 0.5 cannot satisfy
    // both and ends at 1.
    Rectangle crossed = kR;
    crossed.setSize(-2, 2);
    const std::vector<std::tuple<Vec2, Rectangle, Vec2>> cases = {
        {{5, 0.5}, kR, {2, 0.5}},
        {{-3, -3}, kR, {-2, -1}},
        {{1, 0.5}, kR, {1, 0.5}},
        {{2, 1}, kR, {2, 1}},
        {{0, 5}, turned, {0, 2}},
        {{3, 0}, turned, {1, 0}},
        // The stored size counts, not the corners.
        {{5, 0.5}, mismatched, {1, 0.5}},
        {{5, 7}, sizeless, {0, 0}},
        {{-5, -7}, sizeless, {0, 0}},
        // Crossed bounds: the lower one wins.
        {{0.5, 0}, crossed, {1, 0}},
    };
    for (const auto& [value, bounds, expected] : cases) {
        const auto node = nodeFromJson(
            {{"type", "clamp:vec2:rectangle"}, {"I:value", Json(value)}, {"I:bounds", rectangleJson(bounds)}});
        node->process();
        expectNear(resultOf<Vec2>(node), expected, Json(value).dump() + " in " + rectangleJson(bounds).dump());
    }
}

// The two inputs are not alike: the point is what passes through, the bounds are an optional limit
// on it.
TEST(ClampNodeTests, WithoutAPointThereIsNothingAndWithoutBoundsThePointPasses)
{
    StepHarness harness;
    const auto node =
        fedByTwoSources<Vec2, Rectangle>(harness, {{"type", "clamp:vec2:rectangle"}}, "value", "bounds");
    // The point (7, 7) set in the third row passes unchanged while the bounds are empty, and is
    // pulled to the corner (2, 1) once kR arrives in the fourth.
    harness.runTable(node, {
                               {{}, {{"result", nullptr}, {"result:hasValue", false}}},
                               {{{"r", rectangleJson(kR)}}, {{"result", nullptr}, {"result:hasValue", false}}},
                               {{{"l", {7, 7}}, {"r", nullptr}}, {{"result", {7.0, 7.0}}, {"result:hasValue", true}}},
                               {{{"r", rectangleJson(kR)}}, {{"result", {2.0, 1.0}}}},
                               {{{"l", nullptr}}, {{"result", nullptr}}},
                           });
}

// Tests two properties on random turned rectangles instead of fixed results: the output lies
// inside, and an input that was inside comes back unchanged.
TEST(ClampNodeTests, AClampedPointLiesInsideAndAPointInsideStays)
{
    std::mt19937 random(31121);
    // The lower limit above zero keeps both edges from vanishing, as the projections below divide
    // by their lengths.
    std::uniform_real_distribution<double> size(0.01, 300);
    std::uniform_real_distribution<double> angle(-720, 720);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    StepHarness harness;
    const auto value = harness.source<Vec2>("v");
    const auto bounds = harness.source<Rectangle>("b");
    const auto node = harness.add(nodeFromJson({{"type", "clamp:vec2:rectangle"}}));
    harness.connect("v", node, "value");
    harness.connect("b", node, "bounds");
    // Counts how often the second property was really tested, so that the test cannot pass without
    // inside points.
    int inside = 0;
    // Node and harness are built once and reused, so a value left over from the round before would
    // show up as a failure.
    for (int round = 0; round < 2000; ++round) {
        // Sizes that match the corners: a rectangle made from its size, then placed.
        const Mat44 placement({coordinate(random), coordinate(random)}, angle(random));
        const double width = size(random);
        const double height = size(random);
        const Rectangle rectangle = placement.apply(Rectangle(width, height));
        // Every other point is placed inside (up to rounding), the rest anywhere.
        const Vec2 point = round % 2 == 0 ? Vec2(coordinate(random), coordinate(random))
                                          : placement.apply(Vec2(std::uniform_real_distribution<double>(
                                                                     -width / 2, width / 2)(random),
                                                                 std::uniform_real_distribution<double>(
                                                                     -height / 2, height / 2)(random)));
        // Both sources get typed values directly, and both before the step, so that the node sees
        // a point and bounds of the same round.
        value->offer(std::optional<Vec2>(point));
        bounds->offer(std::optional<Rectangle>(rectangle));
        harness.step();
        const std::optional<Vec2> result = resultOf<Vec2>(node);
        ASSERT_TRUE(result.has_value());
        // Inside, measured along both edges from corner a, edges included.
        const Vec2 along = rectangle.d() - rectangle.a();
        const Vec2 across = rectangle.b() - rectangle.a();
        const Vec2 offset = *result - rectangle.a();
        const double alongLength = std::hypot(along.x, along.y);
        const double acrossLength = std::hypot(across.x, across.y);
        // The dot product with an edge divided by its length is the distance covered along that
        // edge, in the units of the rectangle. Inside means 0 to alongLength here and 0 to
        // acrossLength for v.
        const double u = (offset.x * along.x + offset.y * along.y) / alongLength;
        const double v = (offset.x * across.x + offset.y * across.y) / acrossLength;
        EXPECT_GE(u, -1e-9) << round;
        EXPECT_LE(u, alongLength + 1e-9) << round;
        EXPECT_GE(v, -1e-9) << round;
        EXPECT_LE(v, acrossLength + 1e-9) << round;
        // Asks the rectangle itself, since rounding can push a point made near an edge slightly
        // out. Such a point may be moved by the clamp and is then held to the range checks alone.
        if (rectangle.contains(point)) {
            ++inside;
            EXPECT_NEAR(result->x, point.x, 1e-9) << round;
            EXPECT_NEAR(result->y, point.y, 1e-9) << round;
        }
    }
    // Half of the 2000 rounds aim for the inside, so the limit of 500 leaves ample room for points
    // lost to rounding.
    EXPECT_GT(inside, 500);
}

// ---------------------------------------------------------------------------------------------------
// Export, folding and hostile entries

TEST(MathNodeExportTests, NodesExportTheirCurrentValueAndDefaultsAndReadBackEqual)
{
    // The data file pairs an entry with its expected export, so further cases need no code here.
    for (const Json& example : readTestDataJson("MathNodeExports.json")) {
        const auto node = nodeFromJson(example.at("entry"));
        node->process();
        // A second step must not alter anything: a node that changed its value again would no
        // longer match the export.
        node->process();
        const Json written = nodeToJson(*node);
        // Compares the texts and not the JSON values, so the order of members and the form of
        // numbers count too; as values, 1 and 1.0 would be equal.
        EXPECT_EQ(written.dump(), example.at("export").dump());
        const auto reread = nodeFromJson(written);
        // The exported text must carry the complete state of the node. Equality is asked in both
        // directions because it is a method of one of the two nodes.
        EXPECT_TRUE(reread->equals(*node)) << written.dump();
        EXPECT_TRUE(node->equals(*reread)) << written.dump();
    }
}

// The JSON library writes infinity as null, which would lose the value without notice; the export
// has to throw before that happens.
TEST(MathNodeExportTests, ANonFiniteValueIsRefusedOnExportInsteadOfWrittenAsNull)
{
    const auto node = std::make_shared<Vec2Node>(std::nullopt, Vec2(std::numeric_limits<double>::infinity(), 0));
    Json json;
    EXPECT_THROW(to_json(json, *node), KinetraException);
}

// Folding moves the value of a constant node into the default of an input it feeds and removes
// that connection, provided the input can take it.
TEST(MathNodeFoldingTests, FoldedSummandsBecomeDefaultsAndTheSumIsUnchanged)
{
    const auto graph = std::make_shared<BehaviorGraph>();
    const auto sum = nodeFromJson({{"type", "sum:vec2"}, {"I:input", {{10, 10}}}});
    const auto first = nodeFromJson({{"type", "vec2"}, {"value", {1, 2}}});
    const auto second = nodeFromJson({{"type", "vec2"}, {"value", {3, 4}}});
    const auto difference = nodeFromJson({{"type", "difference:vec2"}});
    for (const auto& node : {sum, first, second, difference})
        graph->addNode(node);
    graph->addConnection(first, {"value"}, sum, "input", false);
    graph->addConnection(second, {"value"}, sum, "input", false);
    graph->addConnection(first, {"value"}, difference, "left", false);
    graph->addConnection(second, {"value"}, difference, "left", false);
    graph->addConnection(sum, {"result"}, difference, "right", false);
    // Nothing schedules the nodes here, so they are run by hand with sources before the nodes that
    // read them.
    for (const auto& node : {first, second, sum, difference})
        node->process();
    // Default and sources add up to (10, 10) + (1, 2) + (3, 4) = (14, 16); the same result is
    // expected again after folding.
    ASSERT_EQ(resultOf<Vec2>(sum), Vec2(14, 16));

    // A node fed by others is not folded and stays as it was.
    const std::string sumBefore = nodeToJson(*sum).dump();
    expectThrowWithWarning([&] { sum->resolve(); }, "Dependent nodes cannot be resolved", "resolve");
    EXPECT_EQ(nodeToJson(*sum).dump(), sumBefore);
    EXPECT_EQ(sum->inputSlot("input")->connections().size(), 2u);

    // The difference's left has two sources, so it keeps both; the sum takes every summand.
    EXPECT_FALSE(first->resolve());
    EXPECT_FALSE(second->resolve());
    // Folded values are appended behind the existing default in the order of the resolve calls,
    // which keeps the order of addition.
    EXPECT_EQ(nodeToJson(*sum).dump(), R"({"type":"sum:vec2","I:input":[[10.0,10.0],[1.0,2.0],[3.0,4.0]]})");
    EXPECT_TRUE(sum->inputSlot("input")->connections().empty());
    EXPECT_EQ(difference->inputSlot("left")->connections().size(), 2u);
    EXPECT_EQ(nodeToJson(*difference).dump(), R"({"type":"difference:vec2"})");
    // The sum now runs on its defaults alone, without any source connected.
    sum->process();
    EXPECT_EQ(resultOf<Vec2>(sum), Vec2(14, 16));
}

TEST(MathNodeFoldingTests, AConstantOperandOfAProductBecomesItsDefault)
{
    const auto graph = std::make_shared<BehaviorGraph>();
    const auto placement = nodeFromJson({{"type", "mat44"}, {"value", {{"trans", {5, 0}}, {"rot", 90}}}});
    const auto product = nodeFromJson({{"type", "product:mat44:vec2"}, {"I:right", {1, 0}}});
    graph->addNode(placement);
    graph->addNode(product);
    graph->addConnection(placement, {"value"}, product, "left", false);
    // True because the placement's one connection could be folded, unlike in the test above, where
    // each constant kept one.
    EXPECT_TRUE(placement->resolve());
    // "I:left" is written before "I:right" although it was set later, so the order of the export
    // does not follow the order in which defaults are set.
    EXPECT_EQ(nodeToJson(*product).dump(),
              R"({"type":"product:mat44:vec2","I:left":{"trans":[5.0,0.0],"rot":90.0},"I:right":[1.0,0.0]})");
    product->process();
    // The right default (1, 0) turned by 90 degrees is (0, 1), and moved by (5, 0) it is (5, 1).
    expectNear(resultOf<Vec2>(product), {5, 1}, "folded product");
}

TEST(MathNodeHostileTests, MalformedEntriesFailWithTheJsonLibrarysErrors)
{
    for (const Json& example : readTestDataJson("HostileMathNodes.json")) {
        const std::string expected = example.at("error").get<std::string>();
        try {
            nodeFromJson(example.at("entry"));
            // Reached when the entry was accepted. This records a failure without throwing, so the
            // handler below does not see it and the remaining examples still run.
            ADD_FAILURE() << "created " << example.at("entry").dump();
        } catch (const std::exception& error) {
            // Looks for the expected text anywhere in the message, so the data file can hold just
            // the telling part of it.
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos)
                << example.at("entry").dump() << ": " << error.what();
        }
    }
}

TEST(MathNodeHostileTests, ARefusedDefaultListKeepsThePreviousOne)
{
    const auto sum = nodeFromJson({{"type", "sum:double"}, {"I:input", {1, 2}}});
    // The first element is a valid number and the second is not. The list is taken as a whole or
    // not at all, so the 3 must not remain in the slot.
    EXPECT_ANY_THROW(sum->inputSlot("input")->setDefaultValue({3, "4"}));
    EXPECT_ANY_THROW(sum->inputSlot("input")->setDefaultValue(nullptr));
    EXPECT_EQ(sum->inputSlot("input")->defaultValueToJson(), Json({1.0, 2.0}));
}

// Reading and adding must cope with a very long default list, not just with the few elements used
// elsewhere.
TEST(MathNodeHostileTests, AMillionSummandsAreReadAndAdded)
{
    Json entry = {{"type", "sum:vec2"}, {"I:input", Json::array()}};
    for (int index = 0; index < 1'000'000; ++index)
        entry["I:input"].push_back({1, 0.5});
    const auto sum = nodeFromJson(entry);
    sum->process();
    // Exact comparison works in spite of a million additions: the partial sums are multiples of
    // 0.5 far below the limit of a double's precision, so nothing is rounded.
    EXPECT_EQ(resultOf<Vec2>(sum), Vec2(1e6, 5e5));
}
