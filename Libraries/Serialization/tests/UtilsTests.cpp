/*
 * Checks property lookups by key and by path, and the JSON form of lists that belong to no
 * property. A lookup gives a scalar as a QVariant and answers nullopt where there is none; a path
 * steps from container to sub-object before the last key is looked up. Shared objects are written
 * with one object manager, which turns a repeated object into a reference, and read through a
 * deserializer whose document must hold the list at the path it was written for.
 */
#include "TestSupport.h"

#include <Serialization/SerializationPropertyUtils.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <climits>

namespace JXV::serialization::test {
namespace {

using worksheet::model::SerializationPropertyUtils;

// A serializable object that is no property container.
class Foreign : public ISerializationObject
{
public:
    // The result is a reference, so it needs a string that outlives the call, as this static one
    // does.
    const std::string& objectTypeID() const override { return AbstractSerializationPropContainer::s_dummyObjectTypeID; }
    Json toJson(const JsonPointer&, std::shared_ptr<ISerializationObjectManager>) const override { return {}; }
    void fromJson(const JsonPointer&, const Json&, DeSerializer*) override {}
    void assignFrom(const ISerializationObject*) override {}
};

// The root of the tested paths: a path can pass through node, but can only end at foreign, which
// has no properties to look up.
class Holder : public AbstractSerializationPropContainer
{
public:
    std::shared_ptr<ISerializationObject> foreign = std::make_shared<Foreign>();
    std::shared_ptr<Node> node = std::make_shared<Node>();

private:
    SerializationProperty<std::shared_ptr<ISerializationObject>> m_foreignProperty{this, "foreign", getter(&foreign),
                                                                                   setter(&foreign)};
    SerializationProperty<std::shared_ptr<Node>> m_nodeProperty{this, "node", getter(&node), setter(&node)};
};

TEST(SerializationPropertyUtils, ReadsScalarsFromTheirJsonForm)
{
    Node node;
    node.count = 2;
    node.visible = false;
    node.kind = Kind::Tablet;
    node.name = "Ärger";
    node.scale = 0.5;
    // Captures node by reference, so each call sees the values set just before it.
    const auto find = [&](const std::string& key) {
        return SerializationPropertyUtils::findSerializedScalarPropertyValue(node, key);
    };
    EXPECT_EQ(find("count"), QVariant(2));
    EXPECT_EQ(find("visible"), QVariant(false));
    // An enum is found as the text of its JSON form, not as its number.
    EXPECT_EQ(find("kind"), QVariant(QStringLiteral("tablet")));
    EXPECT_EQ(find("name"), QVariant(QString::fromUtf8("Ärger")));
    EXPECT_EQ(find("scale"), QVariant(0.5));
    EXPECT_EQ(find("pair"), std::nullopt) << "arrays have no scalar form";
    EXPECT_EQ(find("tags"), std::nullopt) << "an empty list is null";
    EXPECT_EQ(find("limit"), std::nullopt) << "an empty optional writes nothing";
    EXPECT_EQ(find("nothing"), std::nullopt);
    EXPECT_EQ(find("style"), std::nullopt) << "an empty sub-object writes nothing";

    // The 64-bit value arrives as an int made of its low 32 bits: 2^32 + 1 gives 1, and 2^31 gives
    // INT_MIN.
    node.big = 4294967297ull;
    EXPECT_EQ(find("big"), QVariant(1));
    node.big = 2147483648ull;
    EXPECT_EQ(find("big"), QVariant(INT_MIN));

    // Once set, the sub-object would have to be written, which takes an object manager. The lookup
    // passes none, so it throws instead of answering nullopt.
    node.style = std::make_shared<Style>();
    LogCapture log;
    try {
        (void)find("style");
        FAIL();
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(), "toJson requires an object manager for sub-object property 'style'");
    }
}

TEST(SerializationPropertyUtils, FollowsAddressesThroughSubObjects)
{
    Holder holder;
    holder.node->count = 5;
    auto style = std::make_shared<Style>();
    style->m_weight = 650;
    holder.node->style = style;

    using Path = SerializationPropertyUtils::Path;
    EXPECT_EQ(SerializationPropertyUtils::findAddressedPropertyValue(holder, Path{"node"}, "count"), QVariant(5));
    EXPECT_EQ(SerializationPropertyUtils::findAddressedPropertyValue(&holder, Path{"node", "style"}, "weight"),
              QVariant(650));
    // An empty path stays at the object given: holder has no count of its own, while its node
    // answers 5.
    EXPECT_EQ(SerializationPropertyUtils::findAddressedPropertyValue(holder, Path{}, "count"), std::nullopt);
    EXPECT_EQ(SerializationPropertyUtils::findAddressedPropertyValue(*holder.node, Path{}, "count"), QVariant(5));
    // The dead ends in turn: an unknown key, an object without properties, a sub-object this test
    // never sets, a scalar at the end and a scalar on the way. The path node, style would have
    // given 650 for the same key.
    for (const Path& path : {Path{"missing"}, Path{"foreign"}, Path{"node", "accent"}, Path{"node", "count"},
                             Path{"node", "count", "more"}})
        EXPECT_EQ(SerializationPropertyUtils::findAddressedPropertyValue(holder, path, "weight"), std::nullopt);

    const Foreign foreign;
    // An empty path means the object itself, so it holds for a non-container too; a single step
    // already needs properties.
    EXPECT_TRUE(SerializationPropertyUtils::hasAddressedSubObject(foreign, Path{}));
    EXPECT_FALSE(SerializationPropertyUtils::hasAddressedSubObject(foreign, Path{"node"}));
    EXPECT_TRUE(SerializationPropertyUtils::hasAddressedSubObject(holder, Path{"node", "style"}));
    EXPECT_TRUE(SerializationPropertyUtils::hasAddressedSubObject(holder, Path{"foreign"}))
        << "the last sub-object need not be a container";
    EXPECT_FALSE(SerializationPropertyUtils::hasAddressedSubObject(holder, Path{"foreign", "x"}));
    EXPECT_FALSE(SerializationPropertyUtils::hasAddressedSubObject(holder, Path{"node", "count"}));
    EXPECT_FALSE(SerializationPropertyUtils::hasAddressedSubObject(holder, Path{"node", "accent"}));
}

TEST(JsonSerializer, WritesAndReadsListsOutsideProperties)
{
    EXPECT_TRUE(JsonSerializer::toJson(std::vector<int>{}).is_null());
    EXPECT_EQ(JsonSerializer::toJson(std::vector<std::uint32_t>{1, 2}), Json::parse("[1,2]"));
    std::vector<int> values{9};
    // A lone value is read as a list of one and replaces the 9 held before.
    JsonSerializer::fromJson(Json(5), values);
    EXPECT_EQ(values, std::vector<int>{5});
    // A default Json is null, the form an empty list is written in, so it empties the vector.
    JsonSerializer::fromJson(Json(), values);
    EXPECT_TRUE(values.empty());
    EXPECT_THROW(JsonSerializer::fromJson(Json::parse(R"J([1, "2"])J"), values), Json::type_error);

    const auto style = std::make_shared<Style>();
    // One object stands at both ends, with a null between them that must keep its place for the
    // indexes to stay right.
    const std::vector<std::shared_ptr<IStyle>> styles{style, nullptr, style};
    const auto objectManager = std::make_shared<SerializationObjectManager>();
    // The path given becomes the prefix of each element's path, so the second style refers to
    // /list/0.
    const Json list = JsonSerializer::toJson(styles, JsonPointer("/list"), objectManager);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(list[2], Json::parse(R"J({"$(ref)": "/list/0"})J"));
    EXPECT_EQ(JsonSerializer::toJson(std::shared_ptr<IStyle>(), JsonPointer("/x"), nullptr), nullptr);

    // References are absolute paths, so the list has to sit under the key list again to be
    // resolved.
    DeSerializer deserializer(factoryManager(), Json{{"list", list}});
    std::vector<std::shared_ptr<IStyle>> read;
    JsonSerializer::fromJson(JsonPointer("/list"), deserializer.root()["list"], &deserializer, read);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1], nullptr);
    // Compares pointers: the reference yields the same object, not an equal copy.
    EXPECT_EQ(read[0], read[2]);
    // Asking by path follows the reference as well and returns the object already made for
    // /list/0.
    EXPECT_EQ(JsonSerializer::fromJson<IStyle>(&deserializer, JsonPointer("/list/2")), read[0]);
    EXPECT_EQ(JsonSerializer::referencedPath(&deserializer, JsonPointer("/list/2")), JsonPointer("/list/0"));
    // A path that holds no reference is its own answer.
    EXPECT_EQ(JsonSerializer::referencedPath(&deserializer, JsonPointer("/list/0")), JsonPointer("/list/0"));
    // The objects read are not the one written, so this equality goes by content.
    EXPECT_TRUE(JsonSerializer::equal(read, std::vector<std::shared_ptr<IStyle>>{style, nullptr, style}));
}

} // namespace
} // namespace JXV::serialization::test
