/*
 * Checks what nodes do by themselves: finding properties by key or address, comparing, copying
 * values by property name and keeping JSON they do not understand. UndefinedNode keeps all it has
 * read, whereas KeepsUnknownKeys lets the wrapped node write the keys it knows and fills in the
 * rest from the kept JSON. Those tests compare dump() texts, so the order of keys counts as much
 * as their values.
 */
#include "TestSupport.h"

#include <Plinth/KeepsUnknownKeys.h>
#include <Plinth/UndefinedNode.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;
using serialization::Json;
using serialization::JsonPointer;

TEST(UndefinedNode, AnswersNothingButItself)
{
    UndefinedNode node;
    EXPECT_EQ(node.type(), QStringLiteral("UNDEFINED"));
    // Compares addresses: type() returns a reference to one static string and not to a temporary.
    EXPECT_EQ(&node.type(), &node.type());
    EXPECT_EQ(&node.type(), &UndefinedNode::NODE_TYPE_ID);

    EXPECT_FALSE(node.findPropertyValue("any"));
    EXPECT_FALSE(node.findPropertyValue(ComponentAddress{}, "any"));
    EXPECT_FALSE(node.findPropertyValue(ComponentAddress{"a"}, "any"));
    // The empty address means the node itself, so even a node without sub-objects answers yes.
    EXPECT_TRUE(node.hasSubObject({}));
    EXPECT_FALSE(node.hasSubObject({"a"}));

    // Constructed directly: no hierarchy, no collector.
    EXPECT_EQ(node.hierarchy(), nullptr);
    EXPECT_EQ(node.contentRefProvider(), nullptr);
    EXPECT_EQ(node.contentRefCollector(), nullptr);
    // The missing object manager is accepted, and a node that has read nothing writes an empty
    // object, not null.
    EXPECT_EQ(node.toJson(JsonPointer(), nullptr), Json::object());
}

TEST(Comparable, SameClassAndEqualPropertiesOnly)
{
    UndefinedNode undefinedA;
    UndefinedNode undefinedB;
    TestNode testA;
    TestNode testB;
    OtherNode other;
    // Base references make the comparisons below use INode's operators, which have to find out the
    // actual class themselves.
    const INode& a = undefinedA;
    const INode& b = undefinedB;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(undefinedA == undefinedB);
    EXPECT_FALSE(a == static_cast<const INode&>(testA));
    EXPECT_TRUE(static_cast<const INode&>(testA) != a);

    const INode& test = testA;
    // Both nodes still have x 0 and an empty name. Setting x to 3 in one of them is enough to make
    // them differ.
    EXPECT_TRUE(test == static_cast<const INode&>(testB));
    testB.x = 3;
    EXPECT_FALSE(test == static_cast<const INode&>(testB));
    EXPECT_TRUE(test != static_cast<const INode&>(testB));
    // Both have x 0, so it is the class that makes them unequal.
    EXPECT_FALSE(test == static_cast<const INode&>(other));
}

TEST(AbstractNode, AdjustToCopiesSameNamedProperties)
{
    TestNode source;
    source.x = 5;
    source.name = "from source";
    OtherNode target;
    target.y = 9;
    // Only "x" exists on both sides and goes from 0 to 5. "name" has no counterpart in the target,
    // and "y" has none in the source, so it stays 9.
    target.adjustTo(source);
    EXPECT_EQ(target.x, 5);
    EXPECT_EQ(target.y, 9);

    // A node without properties changes nothing either way.
    UndefinedNode undefined;
    target.adjustTo(undefined);
    undefined.adjustTo(source);
    EXPECT_EQ(target.x, 5);
}

TEST(AbstractNode, ViewLinkIsOnlyStored)
{
    TestNode node;
    // The view is never dereferenced here; the cast only supplies a non-null address to store and
    // read back. Calling anything through it would be undefined.
    auto* viewNode = reinterpret_cast<worksheet::view::INode*>(&node);
    node.registerView(viewNode);
    EXPECT_EQ(node.viewNode(), viewNode);
    node.registerView(nullptr);
    EXPECT_EQ(node.viewNode(), nullptr);
}

TEST(AbstractNode, PropertiesAreFoundThroughDerivedLookups)
{
    auto node = makeNode();
    node->x = 2;
    node->margins = std::make_shared<Margins>();
    node->margins->left = 7;
    const INode& seen = *node;
    EXPECT_EQ(seen.findPropertyValue("x"), QVariant(2));
    // The address leads to the sub-object first, then the key is looked up in it: "margins", then
    // "left", gives 7.
    EXPECT_EQ(seen.findPropertyValue(ComponentAddress{"margins"}, "left"), QVariant(7));
    // An address that leads nowhere gives an empty result and does not throw.
    EXPECT_FALSE(seen.findPropertyValue(ComponentAddress{"missing"}, "left"));
    EXPECT_TRUE(seen.hasSubObject({"margins"}));
    ASSERT_NE(node->contentRefCollector(), nullptr);
    // The two accessors return different pointer types, so the collector is cast to the provider's
    // type to show that both are the same object.
    EXPECT_EQ(node->contentRefProvider(), std::static_pointer_cast<content::IContentRefProvider>(node->contentRefCollector()));
}

namespace {

// An item-like node of an unknown kind: known properties come from the node, the rest is kept.
class KeepingTestNode : public KeepsUnknownKeys<TestNode>
{
public:
    using KeepsUnknownKeys<TestNode>::KeepsUnknownKeys;
};

// Puts the known keys "x" and "name" between unknown ones, so a node that wrote its own keys first
// or last would change the order. The nested null, the mixed array and the reference cover values
// that are easily lost or rewritten.
const Json kNewerDocumentNode = Json::parse(R"json({
    "$(type)": "FutureThing",
    "extra": [1, {"nested": null, "deep": [true, 2.5]}],
    "x": 3,
    "name": "kept",
    "settings": {"$(ref)": "/pages/0/settings"},
    "tail": "z"
})json");

} // namespace

TEST(UndefinedNode, UnknownJsonSurvivesARoundTrip)
{
    UndefinedNode node;
    // Without a deserializer nothing can resolve "$(ref)", so the reference is kept as the plain
    // object it is.
    node.fromJson(JsonPointer("/pages/1"), kNewerDocumentNode, nullptr);
    const Json written = node.toJson(JsonPointer("/pages/1"), nullptr);
    EXPECT_EQ(written.dump(), kNewerDocumentNode.dump());

    // A copy made through assignment keeps it too.
    UndefinedNode copy;
    copy.assignFrom(&node);
    EXPECT_EQ(copy.toJson(JsonPointer(), nullptr).dump(), kNewerDocumentNode.dump());

    // Null reads nothing and keeps what was read before.
    node.fromJson(JsonPointer(), Json(), nullptr);
    EXPECT_EQ(node.toJson(JsonPointer(), nullptr).dump(), kNewerDocumentNode.dump());
}

TEST(UndefinedNode, KeepsCopiesOfWhatItsReferencesNamed)
{
    // Once the tree changes, "/pages/0/settings" may name something else or nothing: the kept
    // JSON must not depend on it.
    Json document = Json::object();
    document["pages"] = Json::array({Json::parse(R"json({"settings": {"$(type)": "S", "level": [1, 2]}})json"),
                                     kNewerDocumentNode});
    // Holds the whole document, so the reference in page 1 can be followed to the settings of page
    // 0.
    serialization::DeSerializer deserializer(nullptr, document);
    UndefinedNode node;
    node.fromJson(JsonPointer("/pages/1"), deserializer.root().at(JsonPointer("/pages/1")), &deserializer);

    Json expected = kNewerDocumentNode;
    // The reference is replaced by a copy of its target, {"$(type)": "S", "level": [1, 2]}, at the
    // same place among the keys.
    expected["settings"] = document["pages"][0]["settings"];
    EXPECT_EQ(node.toJson(JsonPointer("/pages/0"), nullptr).dump(), expected.dump());
}

TEST(KeepsUnknownKeys, KnownKeysComeFromTheNodeInTheirOriginalPlace)
{
    KeepingTestNode node;
    node.fromJson(JsonPointer(), kNewerDocumentNode, nullptr);
    EXPECT_EQ(node.x, 3);
    EXPECT_EQ(node.name, "kept");
    // Differs from the 3 in the document, so the output shows whether "x" came from the node or
    // from the kept JSON.
    node.x = 4;

    Json expected = kNewerDocumentNode;
    expected["x"] = 4;
    EXPECT_EQ(node.toJson(JsonPointer(), nullptr).dump(), expected.dump());

    // Keys the node writes that the document lacked follow the kept ones.
    KeepingTestNode older;
    older.fromJson(JsonPointer(), Json::parse(R"({"legacy": 1, "x": 8})"), nullptr);
    // "legacy" and "x" keep the document's order and "name" is appended with its empty default.
    // The unset margins add no key.
    EXPECT_EQ(older.toJson(JsonPointer(), nullptr).dump(), R"({"legacy":1,"x":8,"name":""})");

    // A node that read nothing writes exactly its own properties.
    EXPECT_EQ(KeepingTestNode().toJson(JsonPointer(), nullptr).dump(), R"({"x":0,"name":""})");
}

TEST(KeepsUnknownKeys, MergeLeavesNonObjectsAlone)
{
    // The first argument is what the node writes, the second what was kept. Unless both are
    // objects, the first comes back unchanged.
    EXPECT_EQ(mergeRetainedKeys(Json::object({{"a", 1}}), Json()).dump(), R"({"a":1})");
    EXPECT_EQ(mergeRetainedKeys(Json::object({{"a", 1}}), Json::array({1})).dump(), R"({"a":1})");
    EXPECT_EQ(mergeRetainedKeys(Json::array({2}), Json::object({{"a", 1}})).dump(), "[2]");
}
