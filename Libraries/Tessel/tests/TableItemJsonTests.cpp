/*
 * Writes tables to JSON, reads them back and compares the two, down to key order, logged repairs
 * and object identity. Most tests save a small table, edit the JSON and read it into a new table,
 * so each case differs from a valid table in a few known places. Repairs show up as info lines
 * that repairLines strips of their source location, refusals as a BaseException with a known
 * message. The second half adds a frame application to a table, compares it with a golden file and
 * follows how the line settings of a page reach its frames. Cells are 4 wide and 1.5 high unless a
 * test sets its own axes.
 */
#include "TableItemTestSupport.h"

#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/TableXFormat.h>
#include <Tessel/table/TableXFrameStackElement.h>
#include <Tessel/IDocumentPage.h>

#include <Core/LogCapture.h>

#include <QRect>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::ITableXItem;
using tableX::TableXItem;

// Ends at the opening parenthesis, so what the log puts between the parentheses is not compared.
constexpr const char* kPrefix = "Libraries/Tessel/table/impl/TableXItem(";

// The info lines of the table reader, without their location prefix (checked here too).
std::vector<std::string> repairLines(const LogCapture& capture)
{
    // Lines come back in the order they were logged, and the tests compare that order too.
    std::vector<std::string> lines;
    for (const std::string& text : capture.texts(LogStream::Level::Info)) {
        const std::size_t prefixEnd = text.find("): [fromJson] ");
        // A search from the end limited to index 0 can match only at the start, so this is a
        // starts-with test.
        EXPECT_EQ(text.rfind(kPrefix, 0), 0u) << text;
        EXPECT_NE(prefixEnd, std::string::npos) << text;
        // 14 is the length of "): [fromJson] "; what remains is the bare message, such as "Fixed
        // defect TableXItem".
        lines.push_back(text.substr(prefixEnd + 14));
    }
    return lines;
}

// Fixture for the tests that edit JSON. GoogleTest constructs it anew for each test, so each has
// its own services.
class TableJsonTest : public ::testing::Test
{
protected:
    // Makes a new table on each call. A refused read leaves as an exception, which the tests catch
    // with thrownMessage.
    std::shared_ptr<TableXItem> read(const Json& json) const { return readTable(json, services.factoryManager); }

    // A 2 x 2 table's JSON whose first row is one cell spanning both columns.
    Json mergedFirstRow() const
    {
        Json json = saveTable(*services.table(2, 2));
        // Both edits belong together: index 1 is the right cell of the first row, and without it
        // the first cell must reach from 0 to 8, or the row would have a gap. Positions are stored
        // as top, right, bottom, left.
        json["cells"].erase(1);
        json["cells"][0]["position"] = Json::array({0.0, 8.0, 1.5, 0.0});
        return json;
    }

    TableServices services;
};

// Fixes the written form: key order, the rectangle under "shape", the axes and the position of
// each cell. The axes start at 0 although the origin is (1, 2), since they are measured from the
// table's origin.
TEST_F(TableJsonTest, WritesTheRectangleAtTheBaseItemsShapeAndEachCellsPosition)
{
    const auto table = services.table();
    table->setOrigin({1.0, 2.0});
    table->setGrid(2, 1);
    const Json json = saveTable(*table);

    const auto keys = keysOf(json);
    EXPECT_EQ(keys.front(), "$(type)");
    EXPECT_EQ(json["$(type)"], "TableXItem");
    const auto shape = std::find(keys.begin(), keys.end(), "shape");
    ASSERT_NE(shape, keys.end());
    // The assertion above must come first: shape is dereferenced through its neighbour, which
    // needs a key that was found and is not the first.
    EXPECT_EQ(*(shape - 1), "baseFontProperties");
    // Compares everything from "shape" to the end, so a key added after it, or a changed order,
    // fails here.
    EXPECT_EQ(std::vector<std::string>(shape, keys.end()),
              (std::vector<std::string>{"shape", "xAxis", "yAxis", "frameStack", "spellChecker", "cells"}));
    EXPECT_EQ(json["shape"], Json::parse(R"({"origin": [1.0, 2.0], "width": 8.0, "height": 1.5})"));
    EXPECT_EQ(json["xAxis"], Json::parse("[0.0, 4.0, 8.0]"));
    EXPECT_EQ(json["yAxis"], Json::parse("[0.0, 1.5]"));
    ASSERT_EQ(json["cells"].size(), 2u);
    EXPECT_EQ(json["cells"][0]["$(type)"], "TableXCell");
    // Top, right, bottom, left: the first cell spans 0 to 4 across and 0 to 1.5 down, the second
    // starts where it ends, at 4.
    EXPECT_EQ(json["cells"][0]["position"], Json::parse("[0.0, 4.0, 1.5, 0.0]"));
    EXPECT_EQ(json["cells"][1]["position"], Json::parse("[0.0, 8.0, 1.5, 4.0]"));
    EXPECT_EQ(keysOf(json["cells"][1]).back(), "position");

    // Without cells and anchors: null axes and no "cells".
    const Json empty = saveTable(*services.table());
    // An axis without anchors is written as null, not as an empty array, whereas "cells" is left
    // out altogether.
    EXPECT_TRUE(empty["xAxis"].is_null());
    EXPECT_TRUE(empty["yAxis"].is_null());
    EXPECT_FALSE(empty.contains("cells"));
}

// Reads a table with a spanning cell and checks that cells refer to the table's own anchor
// objects, not merely to equal positions.
TEST_F(TableJsonTest, ReadsBackNewAnchorsVerticesAndCellsInTheirOrderAndSpans)
{
    const Json json = mergedFirstRow();
    const auto table = read(json);
    ASSERT_TRUE(table);
    expectGridInvariants(*table);
    const auto cells = table->cells();
    ASSERT_EQ(cells.size(), 3u);
    // Compares pointers: the merged cell skips the middle line and ends at the third anchor.
    EXPECT_EQ(cells[0]->right(), table->xAnchors()[2]);
    EXPECT_EQ(cells[1]->left(), table->xAnchors()[0]);
    EXPECT_EQ(cells[2]->top(), table->yAnchors()[1]);
    // A 2 x 2 grid has 9 crossings. The one at the top of the middle line is no corner of any cell
    // once the first row is merged, which leaves 8.
    EXPECT_EQ(table->vertices().size(), 8u);
    EXPECT_EQ(table->shape().width(), 8.0);
    EXPECT_EQ(saveTable(*table), json);

    // A second reading makes other objects.
    const auto again = read(json);
    EXPECT_NE(again->xAnchors()[0], table->xAnchors()[0]);
    EXPECT_NE(again->cells()[0], cells[0]);
    EXPECT_NE(again->vertices()[0], table->vertices()[0]);

    // A table without cells reads its axes and no cell.
    Json withoutCells = json;
    withoutCells.erase("cells");
    const auto bare = read(withoutCells);
    EXPECT_EQ(positionsOf(bare->xAnchors()), (std::vector<double>{0, 4, 8}));
    EXPECT_TRUE(bare->cells().empty());
}

// A table has two shapes, the one of its base item and the rectangle of its grid. The JSON's
// "shape" key holds the latter, so reading must leave the former alone.
TEST_F(TableJsonTest, ReadingKeepsTheBaseItemsShapeAndTablesCompareByBaseData)
{
    const auto table = services.table(2, 1);
    // The qualified call reaches the base item's shape; a plain shape() gives the table's own
    // rectangle.
    table->BaseItem::shape()->apply(QRect(100, 200, 3000, 4000), 0.0f);
    Json json = saveTable(*services.table(3, 3));
    load(*table, json, services);
    EXPECT_EQ(table->BaseItem::shape()->x(), 100);
    EXPECT_EQ(table->BaseItem::shape()->width(), 3000);
    // Three columns of 4 from the JSON replace the two the table had.
    EXPECT_EQ(table->shape().width(), 12.0);

    const auto other = services.table(1, 1);
    // Unequal because the base shapes differ. Once they match, the 3 x 3 and the 1 x 1 table
    // compare equal, so equality says nothing about the grid.
    EXPECT_FALSE(*table == static_cast<const INode&>(*other));
    other->BaseItem::shape()->apply(QRect(100, 200, 3000, 4000), 0.0f);
    EXPECT_TRUE(*table == static_cast<const INode&>(*other));
    const auto page = services.nodeFactory->createNode(QStringLiteral("DOCUMENTPAGE"));
    ASSERT_TRUE(page);
    EXPECT_FALSE(*table == *page);
    EXPECT_TRUE(*table != *page);
}

// A table with either axis null or absent is replaced by a single 1 x 1 cell with a grey
// background, and the info lines name the axis that was missing.
TEST_F(TableJsonTest, TablesWithoutAxesAreRepairedToOneGreyCell)
{
    struct Case
    {
        const char* name;
        Json xAxis;
        Json yAxis;
        std::vector<std::string> lines;
    };
    // A marker, not an axis: a case that carries it has its "xAxis" key erased, which must be
    // reported as null just like a stored null.
    const Json missing = "missing";
    const std::vector<Case> cases = {
        {"both null", nullptr, nullptr,
         {"Fixed defect TableXItem", "Original X-axis: null", "Original Y-axis: null"}},
        {"y null", Json::parse("[0.0, 4.0]"), nullptr, {"Fixed defect TableXItem", "Original Y-axis: null"}},
        {"x missing", missing, Json::parse("[0.0, 1.5]"), {"Fixed defect TableXItem", "Original X-axis: null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = saveTable(*services.table(2, 1));
        // Set against the default, so that the check for editable below shows whether the reader
        // went on to the other properties after the repair.
        json["editable"] = false;
        json["xAxis"] = c.xAxis;
        json["yAxis"] = c.yAxis;
        if (c.xAxis == missing)
            json.erase("xAxis");
        LogCapture capture;
        const auto table = read(json);
        EXPECT_EQ(repairLines(capture), c.lines);
        EXPECT_TRUE(capture.warnings().empty());
        ASSERT_EQ(table->cells().size(), 1u);
        EXPECT_EQ(table->cells()[0]->width(), 1.0);
        EXPECT_EQ(table->cells()[0]->height(), 1.0);
        const auto background = table->cells()[0]->format().baseBackgroundColor();
        // Two layers to test: whether a background is set at all, and whether the color it holds
        // is non-null.
        ASSERT_TRUE(background && *background);
        EXPECT_NE(std::dynamic_pointer_cast<tableX::ReferenceColor>(*background), nullptr);
        EXPECT_EQ((*background)->color(), Color(174, 173, 172, 255));
        // Nothing else was read.
        EXPECT_TRUE(table->editable());
        expectGridInvariants(*table);
    }
}

// With a negative first line and three lines, the first moves to 0 and the second halfway to the
// third: [-1, 1, 3] becomes [0, 1.5, 3]. Stored cell positions still use the old lines, which
// decides whether the read succeeds.
TEST_F(TableJsonTest, AFirstRowAboveZeroEndsHalfwayToTheThirdLine)
{
    Json json = saveTable(*services.table(1, 2));
    json["xAxis"] = Json::parse("[0.0, 4.0]");
    json["yAxis"] = Json::parse("[-1.0, 1.0, 3.0]");
    json["cells"][0]["position"] = Json::parse("[-1.0, 4.0, 1.0, 0.0]");
    json["cells"][1]["position"] = Json::parse("[1.0, 4.0, 3.0, 0.0]");
    // The axis is logged as it was stored, before the lines move.
    const std::vector<std::string> lines = {"Fixed defect TableXItem", "Original Y-axis: [-1.0,1.0,3.0]"};

    // The second cell keeps its top at 1.0, where no line is any more.
    {
        // The block gives the refused read its own capture, so its lines do not mix with those of
        // the second read.
        LogCapture capture;
        EXPECT_EQ(thrownMessage<BaseException>([&] { read(json); }), "Invalid Table Item");
        // The repair is logged although the read fails, since the axes are repaired before the
        // cells look for their lines.
        EXPECT_EQ(repairLines(capture), lines);
        ASSERT_EQ(capture.warnings().size(), 1u);
        EXPECT_NE(capture.warnings()[0].find("[fromJson] Exception thrown! Invalid Table Item"), std::string::npos);
    }

    // A cell from the first line down: its top moves to the new second line, as the repair always did.
    json["cells"].erase(1);
    // Top -1 and bottom 3, so the cell covers both rows. The bottom line did not move and is still
    // found at 3.
    json["cells"][0]["position"] = Json::parse("[-1.0, 4.0, 3.0, 0.0]");
    LogCapture capture;
    const auto table = read(json);
    EXPECT_EQ(repairLines(capture), lines);
    EXPECT_EQ(positionsOf(table->yAnchors()), (std::vector<double>{0.0, 1.5, 3.0}));
    ASSERT_EQ(table->cells().size(), 1u);
    EXPECT_EQ(table->cells()[0]->top(), table->yAnchors()[1]);
    EXPECT_EQ(saveTable(*table)["cells"][0]["position"], Json::parse("[1.5, 4.0, 3.0, 0.0]"));
}

// Three axes just outside the repair: one has only two lines, one starts at 0, and one starts at
// -0.0, which compares equal to zero and so is not below it.
TEST_F(TableJsonTest, OnlyAFirstRowStrictlyAboveZeroWithThreeLinesIsRepaired)
{
    for (const char* yAxis : {"[-1.0, 2.0]", "[0.0, 1.0, 3.0]", "[-0.0, 1.0, 3.0]"}) {
        SCOPED_TRACE(yAxis);
        const Json axis = Json::parse(yAxis);
        Json json = saveTable(*services.table(1, 1));
        json["yAxis"] = axis;
        // The cell covers the first row only. On the axes with three lines the second row has no
        // cell, and the reader accepts that.
        json["cells"][0]["position"] = Json::array({axis[0], 4.0, axis[1], 0.0});
        LogCapture capture;
        const auto table = read(json);
        EXPECT_TRUE(capture.texts(LogStream::Level::Info).empty());
        // Zero and minus zero compare equal, so this does not check the sign of the third axis.
        EXPECT_EQ(table->yAnchors().front()->position(), axis[0].get<double>());
        EXPECT_EQ(table->cells().size(), 1u);
    }
}

// A stored position may miss its line by 5e-9 on either side, but a distance of 1e-8 is already
// refused.
TEST_F(TableJsonTest, StoredPositionsFindAnchorsWithinTheTolerance)
{
    struct Case
    {
        double offset;
        bool found;
    };
    for (const Case c : {Case{5e-9, true}, Case{-5e-9, true}, Case{1e-8, false}, Case{-2e-8, false}}) {
        SCOPED_TRACE(c.offset);
        Json json = saveTable(*services.table(2, 1));
        // Index 1 is the right edge, here of the second cell, whose line lies at 8.
        json["cells"][1]["position"][1] = 8.0 + c.offset;
        LogCapture capture;
        if (!c.found) {
            EXPECT_EQ(thrownMessage<BaseException>([&] { read(json); }), "Invalid Table Item");
            continue;
        }
        const auto table = read(json);
        EXPECT_EQ(table->cells()[1]->right(), table->xAnchors()[2]);
    }
}

// The format's second use is written as a reference to the path of the first, and reading turns
// both into one new object.
TEST_F(TableJsonTest, ATableFormatSharedByTwoTablesIsWrittenOnceAndReadShared)
{
    const auto format = std::make_shared<tableX::TableXFormat>();
    std::vector<std::shared_ptr<TableXItem>> tables = {services.table(1, 1), services.table(2, 1)};
    for (const auto& table : tables)
        table->setFormat(format);
    const Json json = writeListShared(tables);
    EXPECT_EQ(json[1]["format"], Json::parse(R"j({"$(ref)": "/0/format"})j"));

    const auto read = readListShared<TableXItem>(json, services.factoryManager);
    ASSERT_EQ(read.size(), 2u);
    // Without this check, two tables read without a format would pass the next comparison as null
    // equals null.
    ASSERT_TRUE(read[0]->format());
    EXPECT_EQ(read[0]->format(), read[1]->format());
    EXPECT_NE(read[0]->format(), format);
}

TEST_F(TableJsonTest, WritingNeedsAnObjectManager)
{
    const auto table = services.table(1, 1);
    LogCapture capture;
    const std::string message = thrownMessage<BaseException>([&] { table->toJson(JsonPointer(), nullptr); });
    // The message goes on with the property's name, so only its beginning is compared.
    EXPECT_EQ(message.rfind("toJson requires an object manager for sub-object property '", 0), 0u) << message;
}

} // namespace
} // namespace JXV::worksheet::model::test

namespace JXV::worksheet::model::test {
namespace {

// An element's cells are written in the order of their addresses: compare them as a set.
Json withSortedSelections(Json json)
{
    // Works on its own copy, so the caller's JSON keeps its order. The test for "frameStack" comes
    // first because indexing a missing key would add it. The order by text has no meaning beyond
    // being the same on each run.
    if (json.contains("frameStack") && json["frameStack"]["elements"].is_array())
        for (Json& element : json["frameStack"]["elements"])
            if (element.contains("cells"))
                std::sort(element["cells"].begin(), element["cells"].end(),
                          [](const Json& a, const Json& b) { return a.dump() < b.dump(); });
    return json;
}

// A table of two cells with one frame application over both, as a document stores it.
std::shared_ptr<TableXItem> framedTable(const TableServices& services)
{
    const auto table = services.table();
    table->setOrigin({1.0, 2.0});
    table->setGrid(2, 1);
    Json json = saveTable(*table);
    // The frame stack refers to two cells, which the 2 x 1 grid saved in the same JSON provides. A
    // smaller grid would leave a reference without its cell.
    json["frameStack"] = readGolden("TableFrameStack.json");
    load(*table, json, services);
    return table;
}

// Returns the format the table itself uses, not a copy, so a test can hold it and watch page
// settings arrive. Needs a table with a frame application that has at least one rule, as
// framedTable makes.
std::shared_ptr<tableX::FrameFormat> firstRuleFormat(const TableXItem& table)
{
    const auto element = std::dynamic_pointer_cast<tableX::TableXFrameStackElement>(table.frameStack().elements().at(0));
    return element->rules().at(0).format();
}

// The golden comparison needs sorted selections, since cell addresses differ from run to run.
TEST(TableGoldenTest, MatchesTheGoldenFileAndReadsBackThroughTheFactories)
{
    const TableServices services;
    const auto table = framedTable(services);
    const Json json = saveTable(*table);
    expectGolden(withSortedSelections(json), "TableXItem.json");

    const auto read = readTable(json, services.factoryManager);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == static_cast<const INode&>(*table));
    // This carries the check of the grid, as the comparison by operator above looks at base data
    // only.
    EXPECT_EQ(withSortedSelections(saveTable(*read)), withSortedSelections(json));
    EXPECT_NE(read->cells()[0], table->cells()[0]);
    EXPECT_NE(read->xAnchors()[0], table->xAnchors()[0]);
    expectGridInvariants(*read);
}

// Follows one frame format while its table joins a page, leaves it and joins another. Thickness
// counts in hundredths, so 2 arrives as 0.02, and without a page there is no standard width.
TEST(TablePageTest, FramesFollowTheLineSettingsOfThePageTheTableLiesOn)
{
    const TableServices services;
    const auto table = framedTable(services);
    const auto format = firstRuleFormat(*table);
    const auto page = std::dynamic_pointer_cast<IDocumentPage>(services.nodeFactory->createNode("DOCUMENTPAGE"));
    const auto other = std::dynamic_pointer_cast<IDocumentPage>(services.nodeFactory->createNode("DOCUMENTPAGE"));
    ASSERT_TRUE(page && other);

    // The same hierarchy again changes nothing.
    table->setHierarchy(table->hierarchy());
    EXPECT_EQ(format->standardLineWidth(), std::nullopt);

    // Set before the table joins, so the first value must be taken over on joining; the changes
    // further down must arrive while it lies there.
    page->setLineThickness(2);
    page->hierarchy()->appendChild(table);
    EXPECT_EQ(format->standardLineWidth(), 0.02);
    EXPECT_EQ(format->minRenderedLineWidth(), 0.0);
    page->setIsHandDrawnRendering(true);
    EXPECT_EQ(format->minRenderedLineWidth(), 0.04);
    page->setLineThickness(5);
    EXPECT_EQ(format->standardLineWidth(), 0.05);

    // On another page, the first one no longer reaches the frames.
    page->hierarchy()->removeChild(table);
    EXPECT_EQ(format->standardLineWidth(), std::nullopt);
    EXPECT_EQ(format->minRenderedLineWidth(), 0.0);
    other->setLineThickness(3);
    other->hierarchy()->appendChild(table);
    EXPECT_EQ(format->standardLineWidth(), 0.03);
    // The table now lies on the other page. If the first were still connected, this would give
    // 0.07 instead of 0.03.
    page->setLineThickness(7);
    page->setIsHandDrawnRendering(false);
    EXPECT_EQ(format->standardLineWidth(), 0.03);
}

} // namespace
} // namespace JXV::worksheet::model::test
