/*
 * Checks how a polygon cell is saved, read back, compared and refused when its JSON is malformed.
 * Cells are written with toJson and mostly read through the process's factories, so the type tag
 * in the JSON decides which class is built. Expected JSON is given as exact text or as a golden
 * file.
 */
#include "TestSupport.h"

#include <Drillforge/PolygonElement.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/SerializationFactoryManager.h>

#include <gmock/gmock.h>


namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::thrownMessage;
using serialization::Json;
using serialization::JsonPointer;
using Polygon = std::vector<Point>;

// Asks for the interface only, so tests that need the polygon cast the result down and check it
// for null first.
std::shared_ptr<IElement> readCell(const Json& json)
{
    return generator::test::readThroughFactory<IElement>(json);
}

TEST(PolygonElementTests, WritesOnlyWhatItHolds)
{
    PolygonElement triangle(Polygon{{0, 0}, {2, 0}, {1, 1}});
    EXPECT_EQ(triangle.toJson(JsonPointer(), nullptr).dump(),
              R"json({"$(type)":"Element_Polygon","defaultValue":[[0,0],[2,0],[1,1]]})json");

    // An empty correct polygon is written as null, which is not the same as leaving the key out:
    // after reading, the cell must still be a solution, only one without points. The default value
    // was never set, so it has no key.
    PolygonElement emptySolution;
    emptySolution.setCorrectValue({});
    const Json json = emptySolution.toJson(JsonPointer(), nullptr);
    EXPECT_EQ(json.dump(), R"json({"$(type)":"Element_Polygon","correctValue":null})json");
    const auto read = std::dynamic_pointer_cast<PolygonElement>(readCell(json));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isSolution());
    EXPECT_TRUE(read->value().empty());
}

TEST(PolygonElementTests, ReadsBackEqualThroughItsFactory)
{
    const Json golden = readGolden("polygon-cell.json");
    const auto cell = std::dynamic_pointer_cast<PolygonElement>(readCell(golden));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value(), (Polygon{{0, 0}, {4, 0}, {4, 3}}));
    EXPECT_FALSE(cell->isSolution());
    // The empty incorrect polygon comes back as null, in place.
    EXPECT_EQ(cell->toJson(JsonPointer(), nullptr), golden);

    // The comparison goes through the interface, so it covers values and not the identity of the
    // two objects.
    const auto clone = cell->cloneElement();
    EXPECT_TRUE(*clone == *cell);
}

TEST(PolygonElementTests, ComparesPointsInOrder)
{
    // b holds the points of a in reverse, and longer starts with all of a, so neither a match by
    // content nor by prefix is enough. A cell of another value type is simply unequal.
    const PolygonElement a(Polygon{{0, 0}, {1, 1}});
    const PolygonElement b(Polygon{{1, 1}, {0, 0}});
    const PolygonElement c(Polygon{{0, 0}, {1, 1}});
    const PolygonElement longer(Polygon{{0, 0}, {1, 1}, {2, 2}});
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a.equalsValue(b));
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(a == longer);
    EXPECT_FALSE(a == Element<int>(1));
}

TEST(PolygonElementTests, RefusesOtherTagsAndBadPoints)
{
    LogCapture log;
    const Json intCell = Json::parse(R"json({"$(type)": "Element_int", "defaultValue": 1})json");
    // The factory is called directly with an int cell, so it has to reject the foreign tag itself.
    ElementSerializationFactory<std::vector<Point>> factory("Element_Polygon");
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createDefaultObject(typeid(IElement), intCell); }),
              "Unsupported json for object of type element");

    // The rows break a point in three ways: a number where a pair belongs, a pair with no second
    // coordinate, and text as a coordinate. The last sits one array deeper, since incorrectValues
    // is a list of polygons.
    const struct
    {
        const char* json;
        const char* message;
    } cases[] = {
        {R"json({"$(type)": "Element_Polygon", "defaultValue": [1, 2]})json",
         "cannot use operator[] with a numeric argument with number"},
        {R"json({"$(type)": "Element_Polygon", "defaultValue": [[1]]})json", "array index 1 is out of range"},
        {R"json({"$(type)": "Element_Polygon", "incorrectValues": [[[1, "a"]]]})json", "type must be number, but is string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string message = thrownMessage<BaseException>([&] { readCell(Json::parse(c.json)); });
        // The message must hold both the outer text that introduces the failing property and the
        // JSON library's own reason.
        EXPECT_THAT(message, ::testing::HasSubstr("Failed to deserialize Framework B property '"));
        EXPECT_THAT(message, ::testing::HasSubstr(c.message));
    }
}

} // namespace
} // namespace JXV::exercise::test
