// Frame applications and the frame stack: which application decides an edge, merging, following
// structural changes, validity, copies and JSON.

#include "TableFrameTestSupport.h"

#include <Tessel/table/TableXFrameStack.h>
#include <Tessel/table/TableXFrameStackElement.h>

#include <Serialization/JsonSerializer.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::EdgeFormat;
using tableX::FrameFormat;
using tableX::FrameLocation;
using tableX::ITableXCell;
using tableX::ITableXFrameStackElement;
using tableX::Rule;
using tableX::Side;
using tableX::TableXFrameStack;
using tableX::TableXFrameStackElement;

using CellPtr = std::shared_ptr<ITableXCell>;
using Cells = std::vector<CellPtr>;

// Exercises the frame applications of a table and the stack that orders them. An element couples a
// selection of cells, held by weak references, with rules that give a format to locations such as
// OuterTop. Asked about an edge, it answers with a format, with an empty format that hides the
// line, or not at all, and the stack takes the first answer from the top down. The helpers build
// selections on a small CellGrid, which must outlive the questions asked, and store cells together
// with an element or stack so that references to the cells resolve on reading.
constexpr FrameLocation kAllLocations[] = {FrameLocation::InnerHorizontal, FrameLocation::InnerVertical,
                                           FrameLocation::OuterTop,        FrameLocation::OuterRight,
                                           FrameLocation::OuterBottom,     FrameLocation::OuterLeft};
// The outline without the two inner locations: on a selection of two neighbours, a frame with
// these locations gives no answer for the edge between them.
const std::vector<FrameLocation> kOuter = {FrameLocation::OuterTop, FrameLocation::OuterRight,
                                           FrameLocation::OuterBottom, FrameLocation::OuterLeft};

// The order of the rules matters when two of them name the same location, while the order of the
// cells does not, as the element sorts them by address. A null cell is accepted and stands for a
// reference that does not resolve.
std::shared_ptr<TableXFrameStackElement> element(const Cells& cells, const std::vector<Rule>& rules)
{
    return std::make_shared<TableXFrameStackElement>(cells, rules);
}

// One rule covers all the locations; a null format makes it a rule that hides the lines there.
std::shared_ptr<TableXFrameStackElement> framed(const Cells& cells, const std::vector<FrameLocation>& locations,
                                                const std::shared_ptr<FrameFormat>& format)
{
    return element(cells, {Rule(locations, format)});
}

// One rule per location, each with a format of its own, so an answer names the location it came from.
struct LocationFormats
{
    LocationFormats()
    {
        // Widths run from 0.01 for InnerHorizontal to 0.06 for OuterLeft, in the order of
        // kAllLocations, so no two formats are equal by value.
        double width = 0.01;
        for (const FrameLocation location : kAllLocations) {
            byLocation[location] = lineFormat(width);
            // The rule shares its format pointer with the map, and locationOf relies on getting
            // that same pointer back in the answer.
            rules.emplace_back(std::vector<FrameLocation>{location}, byLocation[location]);
            width += 0.01;
        }
    }

    // No answer stays nullopt. An answer whose format is not in the map gives Undefined, so a
    // wrong or empty format fails the comparison instead of passing for no answer.
    std::optional<FrameLocation> locationOf(const std::optional<EdgeFormat>& answer) const
    {
        if (!answer)
            return std::nullopt;
        for (const auto& [location, format] : byLocation)
            if (format == answer->format)
                return location;
        return FrameLocation::Undefined;
    }

    std::map<FrameLocation, std::shared_ptr<FrameFormat>> byLocation;
    std::vector<Rule> rules;
};

// A document holding the cells under "cells" and one more object under key, as a table stores them.
Json documentOf(const Cells& cells, const std::string& key, const serialization::ISerializationObject& object)
{
    // One manager serves both writes: it learns the paths of the cells first, so that the object's
    // references to them can be written as paths such as /cells/0.
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json json = Json::object();
    json["cells"] = serialization::JsonSerializer::toJson(cells, JsonPointer("/cells"), objectManager);
    json[key] = object.toJson(JsonPointer("/" + key), objectManager);
    // References are filled in last, when both the cells and the object stand in the document.
    objectManager->fillInReferences(json);
    return json;
}

// An element's "cells" compare as a set: the selection is kept in address order.
Json withSortedCellReferences(Json json)
{
    // An element without live cells has no "cells" key and passes through unchanged. The argument
    // is a copy, so the caller's document keeps its stored order.
    if (json.contains("cells") && json["cells"].is_array())
        std::sort(json["cells"].begin(), json["cells"].end());
    return json;
}

// Reads the cells first, as the table holds them, then the object under key.
template <class I>
std::pair<Cells, std::shared_ptr<I>> readDocument(const Json& json, const std::string& key)
{
    // The same reader handles both parts; a second one would not know the cells that the object's
    // references point to.
    serialization::DeSerializer reader(std::make_shared<serialization::SerializationFactoryManager>(nullptr), json);
    Cells cells;
    serialization::JsonSerializer::fromJson(JsonPointer("/cells"), reader.root()["cells"], &reader, cells);
    // The cells are returned as well because the object refers to them weakly: if the caller
    // dropped them, its references would expire.
    return {cells, reader.deserializeObject<I>(JsonPointer("/" + key))};
}

// Lists the cells in the element's own order, with null for a reference that has expired. The raw
// pointers are good only while the grid or the cells read are alive.
std::vector<ITableXCell*> resolved(const TableXFrameStackElement& element)
{
    std::vector<ITableXCell*> cells;
    for (const auto& reference : element.cells())
        cells.push_back(reference.lock().get());
    return cells;
}

// A location is named from the selection's point of view, whichever of the two cells the question
// starts from: the top of c against a is the bottom of the selection, hence OuterBottom. The flag
// selectionAfterEdge tells whether the selection lies below or right of the edge; it is false
// between two selected cells.
TEST(TableFrameElement, ClassifiesEachCellSideAgainstTheSelection)
{
    const CellGrid grid(2, 2);
    const CellPtr& a = grid.at(0, 0);
    const CellPtr& b = grid.at(1, 0);
    const CellPtr& c = grid.at(0, 1);
    const LocationFormats formats;
    const auto selection = element({a, b}, formats.rules);
    // The cells need not be neighbours on the grid: c and b touch only at a corner, yet the left
    // side of c against b gives OuterRight. Membership and side alone decide.
    const struct
    {
        const char* name;
        CellPtr cell;
        Side side;
        CellPtr other;
        std::optional<FrameLocation> location;
        bool after;
    } cases[] = {
        {"between two selected", a, Side::Right, b, FrameLocation::InnerVertical, false},
        {"selected above unselected", a, Side::Bottom, c, FrameLocation::OuterBottom, false},
        {"unselected below selected", c, Side::Top, a, FrameLocation::OuterBottom, false},
        {"table border above", a, Side::Top, nullptr, FrameLocation::OuterTop, true},
        {"table border left", a, Side::Left, nullptr, FrameLocation::OuterLeft, true},
        {"only the other cell, right side", nullptr, Side::Right, a, FrameLocation::OuterLeft, true},
        {"only the other cell, left side", c, Side::Left, b, FrameLocation::OuterRight, false},
        {"neither selected", c, Side::Right, grid.at(1, 1), std::nullopt, false},
        {"no side", a, static_cast<Side>(7), nullptr, std::nullopt, false},
    };
    // Within the loop c is the case and hides the cell of that name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = selection->formatOfEdge(c.cell, c.side, c.other);
        EXPECT_EQ(formats.locationOf(answer), c.location);
        if (answer) {
            EXPECT_EQ(answer->selectionAfterEdge, c.after);
            // An element on its own reports index 0; the real position comes from the stack.
            EXPECT_EQ(answer->stackIndex, 0u);
        }
    }
}

// An empty format is still an answer and differs from no answer at all: the first hides the line,
// the second leaves the edge to elements further down the stack.
TEST(TableFrameElement, ARuleWithoutFormatDecidesWithAnEmptyFormat)
{
    const CellGrid grid(1, 1);
    // Both rules cover OuterTop, and the first in the list decides, so the line of the second
    // shows on the other three sides only.
    const auto hiding = element(grid.cells, {Rule({FrameLocation::OuterTop}, nullptr), Rule(kOuter, lineFormat(0.1))});
    const auto top = hiding->formatOfEdge(grid.cells[0], Side::Top, nullptr);
    ASSERT_TRUE(top);
    EXPECT_FALSE(top->format);
    // With a format, the table border above a selected cell gives true here; an answer without a
    // format leaves the flag false.
    EXPECT_FALSE(top->selectionAfterEdge);
    EXPECT_TRUE(hiding->formatOfEdge(grid.cells[0], Side::Bottom, nullptr)->format);

    // The top of a single cell is an outer edge, so a rule for inner lines does not cover it.
    const auto elsewhere = element(grid.cells, {Rule({FrameLocation::InnerHorizontal}, lineFormat(0.1))});
    EXPECT_FALSE(elsewhere->formatOfEdge(grid.cells[0], Side::Top, nullptr));
}

// Validity needs at least one cell entry and one rule, and each rule must name a real location and
// have either no format or one with a line. A single bad rule is enough to fail, as the last case
// shows with a good rule beside a lineless one.
TEST(TableFrameElement, IsValidOnlyWithCellsRulesLocationsAndLines)
{
    const CellGrid grid(1, 1);
    // A default-constructed format has no lines, which is not the same as a null format: null
    // means hide and is valid.
    const auto lineless = std::make_shared<FrameFormat>();
    const struct
    {
        const char* name;
        Cells cells;
        std::vector<Rule> rules;
        bool valid;
    } cases[] = {
        {"framed", grid.cells, {Rule(kOuter, lineFormat(0.1))}, true},
        {"rule without format", grid.cells, {Rule({FrameLocation::OuterTop}, nullptr)}, true},
        {"a cell that never resolved", {nullptr}, {Rule(kOuter, lineFormat(0.1))}, true},
        {"no cells", {}, {Rule(kOuter, lineFormat(0.1))}, false},
        {"no rules", grid.cells, {}, false},
        {"only Undefined", grid.cells, {Rule({FrameLocation::Undefined}, lineFormat(0.1))}, false},
        {"no locations", grid.cells, {Rule({}, nullptr)}, false},
        {"a format without a line", grid.cells, {Rule(kOuter, lineFormat(0.1)), Rule(kOuter, lineless)}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(element(c.cells, c.rules)->isValid(), c.valid) << c.name;
}

// A new cell joins when its source, the second argument, is in the selection. Cells are compared
// by pointer, so equal positions or contents count for nothing.
TEST(TableFrameElement, FollowsCellsAddedAndRemovedByIdentity)
{
    const CellGrid grid(2, 2);
    const CellPtr& a = grid.at(0, 0);
    const CellPtr& b = grid.at(1, 0);
    const CellPtr& d = grid.at(1, 1);

    auto selection = framed({a}, kOuter, lineFormat(0.1));
    // The source b is not selected, so d stays out.
    selection->addCellToSelection(d, b);
    EXPECT_EQ(selection->cells().size(), 1u);
    selection->addCellToSelection(d, a);
    const auto joined = resolved(*selection);
    EXPECT_EQ(joined.size(), 2u);
    // Insertion keeps address order; merge compares the lists position by position and would fail
    // for equal selections otherwise.
    EXPECT_TRUE(std::is_sorted(joined.begin(), joined.end()));

    // A null source stands for a reference that no longer resolves.
    selection->addCellToSelection(b, nullptr);
    EXPECT_EQ(selection->cells().size(), 2u);
    // Here the selection does hold an unresolved reference, so the null source matches it and b
    // joins: two entries become three.
    auto withGone = framed({a, nullptr}, kOuter, lineFormat(0.1));
    withGone->addCellToSelection(b, nullptr);
    EXPECT_EQ(withGone->cells().size(), 3u);

    // Duplicates are kept, and a removal takes out one entry: from a, a, b one a goes, leaving one
    // a and b.
    auto twice = framed({a, a, b}, kOuter, lineFormat(0.1));
    twice->removeCellFromSelection(a);
    const auto left = resolved(*twice);
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(std::count(left.begin(), left.end(), a.get()), 1);
    // Removing a cell that is not selected changes nothing.
    twice->removeCellFromSelection(d);
    EXPECT_EQ(twice->cells().size(), 2u);
}

// Merging joins the rules of two applications, which makes sense only for equal selections; a null
// or a selection that is merely a part is refused and reported with false.
TEST(TableFrameElement, MergesOnlyTheSameSelectionInTheSameOrder)
{
    const CellGrid grid(2, 1);
    const auto x = lineFormat(0.1);
    const auto own = framed(grid.cells, {FrameLocation::OuterTop}, x);
    EXPECT_FALSE(own->merge(nullptr));
    EXPECT_FALSE(own->merge(framed({grid.cells[0]}, {FrameLocation::OuterTop}, x)));

    // Stored in both orders; the one that is not the address order of the cells read fails to agree
    // with a fresh selection (which cell lies first in memory is the heap's choice, read by read).
    const auto stored = framed(grid.cells, {FrameLocation::OuterLeft}, x);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        // The references are overwritten by hand because a written element would give just one of
        // the two orders.
        Json document = documentOf(grid.cells, "element", *stored);
        const Json first = {{"$(ref)", reversed ? "/cells/1" : "/cells/0"}};
        const Json second = {{"$(ref)", reversed ? "/cells/0" : "/cells/1"}};
        document["element"]["cells"] = Json::array({first, second});
        const auto [cells, read] = readDocument<TableXFrameStackElement>(document, "element");
        // Reading keeps the stored order, while the fresh selection is sorted, so they agree just
        // when the first stored cell has the lower address. With reversed set, that means cells[1]
        // before cells[0]. std::less gives a total order even for pointers into separate
        // allocations.
        const bool addressOrder = std::less<const ITableXCell*>()(cells[reversed ? 1 : 0].get(), cells[reversed ? 0 : 1].get());
        auto fresh = framed(cells, {FrameLocation::OuterTop}, x);
        EXPECT_EQ(fresh->merge(read), addressOrder);
    }
}

// A merged rule goes to an own rule with the same format if there is one, and is otherwise
// appended. After the first merge the list is x for the top, y for the left and z for the bottom.
TEST(TableFrameElement, AppendsOneCopyOfARuleThatNoOwnRuleAbsorbs)
{
    const CellGrid grid(1, 1);
    const auto x = lineFormat(0.1);
    const auto y = lineFormat(0.2);
    const auto z = lineFormat(0.3);
    const auto own = element(grid.cells, {Rule({FrameLocation::OuterTop}, x), Rule({FrameLocation::OuterLeft}, y)});
    ASSERT_TRUE(own->merge(framed(grid.cells, {FrameLocation::OuterBottom}, z)));
    ASSERT_EQ(own->rules().size(), 3u);
    // The appended rule shares the format object rather than copying it.
    EXPECT_EQ(own->rules()[2].format(), z);

    // Absorbed by one rule: nothing is appended, and the other rule gives the location up.
    ASSERT_TRUE(own->merge(framed(grid.cells, {FrameLocation::OuterTop, FrameLocation::OuterLeft}, x)));
    // The count stays at three, although x now decides the left edge that was the only location of
    // y.
    EXPECT_EQ(own->rules().size(), 3u);
    EXPECT_EQ(own->formatOfEdge(grid.cells[0], Side::Left, nullptr)->format, x);
    EXPECT_EQ(own->formatOfEdge(grid.cells[0], Side::Bottom, nullptr)->format, z);
}

// A clone is a new element that refers to the same cells and shares the format objects; neither is
// copied. Comparison goes by value, and a different line width or a different selection makes two
// elements unequal.
TEST(TableFrameElement, ClonesAndComparesByValue)
{
    const CellGrid grid(2, 1);
    const auto original = framed(grid.cells, kOuter, lineFormat(0.1));
    const auto clone = std::dynamic_pointer_cast<TableXFrameStackElement>(original->clone());
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, original);
    EXPECT_EQ(resolved(*clone), resolved(*original));
    EXPECT_EQ(clone->rules()[0].format(), original->rules()[0].format());
    EXPECT_FALSE(*clone != *original);
    EXPECT_TRUE(*framed(grid.cells, kOuter, lineFormat(0.2)) != *original);
    EXPECT_TRUE(*framed({grid.cells[0]}, kOuter, lineFormat(0.1)) != *original);
}

TEST(TableFrameElement, WritesTheGoldenFileAndReadsBackToTheSameCells)
{
    const CellGrid grid(2, 1);
    const auto original = framed(grid.cells, kOuter, lineFormat(0.05));
    const Json written = documentOf(grid.cells, "element", *original);
    // The order of the references follows heap addresses and varies from run to run, so they are
    // sorted before the comparison with the file.
    expectGolden(withSortedCellReferences(written["element"]), "TableFrameStackElement.json");

    const auto [cells, read] = readDocument<TableXFrameStackElement>(written, "element");
    ASSERT_TRUE(read);
    std::vector<ITableXCell*> expected;
    for (const auto& reference : original->cells())
        expected.push_back(cells[reference.lock() == grid.cells[0] ? 0 : 1].get());
    EXPECT_EQ(resolved(*read), expected);
    EXPECT_EQ(read->rules(), original->rules());
    // Writing what was read must give the same document, including the order of the references.
    EXPECT_EQ(documentOf(cells, "element", *read), written);
}

// The element does not keep its cells alive. Once the grid is gone, its references expire, the
// "cells" key is left out, and reading gives an element with rules but no cells, which is invalid.
TEST(TableFrameElement, WithoutLiveCellsWritesNoCellsAndReadsBackInvalid)
{
    // Declared outside the block so that the element outlives the grid built inside it.
    auto lonely = std::make_shared<TableXFrameStackElement>();
    {
        const CellGrid grid(1, 1);
        lonely = framed(grid.cells, kOuter, lineFormat(0.1));
    }
    const Json written = writeJsonShared(*lonely);
    EXPECT_FALSE(written.contains("cells"));
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"$(type)", "rules"}));
    const auto read = readThroughFactory<ITableXFrameStackElement>(written);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->isValid());
}

// Live cells are written as references, and those need a manager to supply the paths; without one,
// writing throws and names the property.
TEST(TableFrameElement, WritingLiveCellsNeedsAnObjectManager)
{
    const CellGrid grid(1, 1);
    const auto selection = element(grid.cells, {Rule(kOuter, nullptr)});
    LogCapture capture;
    EXPECT_EQ(thrownMessage<BaseException>([&] { selection->toJson(JsonPointer(), nullptr); }),
              "toJson requires an object manager for reference-vector property 'cells'");
}

// The search runs from the top of the stack and stops at the first element that answers, even when
// the answer is an empty format. The index in the answer is the position of that element, with 0
// at the bottom.
TEST(TableFrameStack, TheTopmostApplicationCoveringAnEdgeDecides)
{
    const CellGrid grid(2, 2);
    const CellPtr& a = grid.at(0, 0);
    const CellPtr& b = grid.at(1, 0);
    const CellPtr& c = grid.at(0, 1);
    const auto first = lineFormat(0.1);
    const auto second = lineFormat(0.2);
    const auto third = lineFormat(0.3);

    TableXFrameStack stack;
    EXPECT_TRUE(stack.isTrivial());
    EXPECT_FALSE(stack.formatOfEdge(a, Side::Top, nullptr));

    // A second application to the same selection is absorbed by the top element.
    stack.addElement(framed({a, b}, kOuter, first));
    // The cells come in the other order, but both selections are sorted by address and therefore
    // merge.
    stack.addElement(framed({b, a}, {FrameLocation::OuterTop}, second));
    ASSERT_EQ(stack.elements().size(), 1u);
    EXPECT_EQ(stack.formatOfEdge(a, Side::Top, nullptr)->format, second);
    // The merge moved just OuterTop to the second format; the other sides keep the first.
    EXPECT_EQ(stack.formatOfEdge(b, Side::Right, nullptr)->format, first);

    // Another selection sharing the edge between a and c: the later one decides it.
    stack.addElement(framed({c}, kOuter, third));
    ASSERT_EQ(stack.elements().size(), 2u);
    // Both elements cover this edge, the lower one as its OuterBottom and the upper one as its
    // OuterTop.
    const auto shared = stack.formatOfEdge(a, Side::Bottom, c);
    EXPECT_EQ(shared->format, third);
    EXPECT_EQ(shared->stackIndex, 1u);
    // The element of c does not cover the left side of a, so the search falls through to the one
    // below.
    EXPECT_EQ(stack.formatOfEdge(a, Side::Left, nullptr)->stackIndex, 0u);

    // The first selection again, no longer on top: a new element; without format it hides the lines.
    stack.addElement(framed({a, b}, {FrameLocation::OuterBottom}, nullptr));
    // Only the top element is tried for a merge. Merging into the equal selection further down
    // would put the new frame below the one of c.
    ASSERT_EQ(stack.elements().size(), 3u);
    const auto hidden = stack.formatOfEdge(c, Side::Top, a);
    ASSERT_TRUE(hidden);
    // The empty format ends the search; neither the third nor the first format shows through.
    EXPECT_FALSE(hidden->format);
    EXPECT_EQ(hidden->stackIndex, 2u);

    // An application that means nothing is not added.
    stack.addElement(framed({c}, {FrameLocation::Undefined}, first));
    stack.addElement(nullptr);
    // Undefined alone makes an element invalid, and a null element is ignored, so the count is
    // unchanged.
    EXPECT_EQ(stack.elements().size(), 3u);
}

// The stack holds, from the bottom, the selections of c, of a and b, and of b alone. The last two
// differ, so they do not merge.
TEST(TableFrameStack, FollowsCellsThatComeAndGo)
{
    const CellGrid grid(2, 2);
    const CellPtr& a = grid.at(0, 0);
    const CellPtr& b = grid.at(1, 0);
    const CellPtr& c = grid.at(0, 1);
    const CellPtr& d = grid.at(1, 1);
    TableXFrameStack stack;
    stack.addElement(framed({c}, kOuter, lineFormat(0.1)));
    stack.addElement(framed({a, b}, kOuter, lineFormat(0.2)));
    stack.addElement(framed({b}, {FrameLocation::OuterTop}, lineFormat(0.3)));

    // The new cell joins exactly the selections of its source.
    const CellGrid more(1, 1);
    const CellPtr& added = more.cells[0];
    // The source b is in the elements 1 and 2, so those two gain the cell and element 0 does not.
    stack.addCellToExistingSelections(added, b);
    // Looks for the cell by pointer in the selection at the given index.
    const auto holds = [&](std::size_t index, const CellPtr& cell) {
        const auto* element = dynamic_cast<const TableXFrameStackElement*>(stack.elements()[index].get());
        const auto cells = resolved(*element);
        return std::find(cells.begin(), cells.end(), cell.get()) != cells.end();
    };
    EXPECT_FALSE(holds(0, added));
    EXPECT_TRUE(holds(1, added));
    EXPECT_TRUE(holds(2, added));

    // The only cell of the bottom selection leaves: that element goes, the others move down.
    const auto topFormat = stack.elements()[2];
    stack.removeCellFromExistingSelections(c);
    ASSERT_EQ(stack.elements().size(), 2u);
    EXPECT_EQ(stack.elements()[1], topFormat);
    // The index is the position at the time of the question: the element that was 2 now answers
    // with 1.
    EXPECT_EQ(stack.formatOfEdge(b, Side::Top, nullptr)->stackIndex, 1u);
    EXPECT_FALSE(stack.formatOfEdge(d, Side::Bottom, nullptr));
}

// Copying clones the elements, so the selections of two stacks can change apart, but the formats
// stay shared objects.
TEST(TableFrameStack, CopiesCloneTheElementsAndShareTheFormats)
{
    const CellGrid grid(1, 1);
    TableXFrameStack stack;
    stack.addElement(framed(grid.cells, kOuter, lineFormat(0.1)));
    TableXFrameStack copy(stack);
    TableXFrameStack assigned;
    assigned = stack;
    const TableXFrameStack& same = assigned;
    // Self-assignment must not lose the elements; the loop below checks the result.
    assigned = same;
    for (const TableXFrameStack* other : {&copy, &assigned}) {
        ASSERT_EQ(other->elements().size(), 1u);
        EXPECT_NE(other->elements()[0], stack.elements()[0]);
        EXPECT_TRUE(sameValues(*other, stack));
    }
    copy.updateMinRenderedLineWidth(0.04);
    copy.updateStandardLineWidth(0.02);
    // The widths were set through the copy and are read through the original: both reach the same
    // format, so such an update affects all stacks that share it.
    const auto format = stack.formatOfEdge(grid.cells[0], Side::Top, nullptr)->format;
    EXPECT_EQ(format->minRenderedLineWidth(), 0.04);
    EXPECT_EQ(format->standardLineWidth(), std::optional<double>(0.02));
}

TEST(TableFrameStack, WritesTheGoldenFileAndReadsBackEqual)
{
    TableXFrameStack empty;
    // An empty stack writes null for "elements", not an empty array, and reading accepts that
    // null.
    EXPECT_EQ(writeJson(empty).dump(), R"j({"$(type)":"TableXFrameStack","elements":null})j");
    const auto readEmpty = readThroughFactory<TableXFrameStack>(writeJson(empty));
    ASSERT_TRUE(readEmpty);
    EXPECT_TRUE(readEmpty->isTrivial());

    const CellGrid grid(2, 1);
    TableXFrameStack stack;
    stack.addElement(framed(grid.cells, kOuter, lineFormat(0.05)));
    const Json written = documentOf(grid.cells, "frameStack", stack);
    Json normalised = written["frameStack"];
    // Sorting is applied to a copy for the golden file; the document read back below keeps the
    // order as written.
    normalised["elements"][0] = withSortedCellReferences(normalised["elements"][0]);
    expectGolden(normalised, "TableFrameStack.json");

    const auto [cells, read] = readDocument<TableXFrameStack>(written, "frameStack");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->elements().size(), 1u);
    EXPECT_TRUE(sameValues(*read, stack));
    // The element is valid only because its references resolved to cells read from the same
    // document.
    EXPECT_TRUE(read->elements()[0]->isValid());
    EXPECT_EQ(documentOf(cells, "frameStack", *read), written);
}

// Unusable entries are skipped one by one instead of failing the whole read. Of the four entries,
// the null, the unknown type and the number are dropped.
TEST(TableFrameStack, ReadingDropsEntriesThatMakeNoElement)
{
    const Json golden = readGolden("TableFrameStack.json");
    Json element = golden["elements"][0];
    // This document holds no cells for the references to point to.
    element.erase("cells");
    Json stored = golden;
    stored["elements"] = Json::array({nullptr, element, {{"$(type)", "NoSuchElement"}}, 5});

    LogCapture capture;
    TableXFrameStack stack;
    readJsonShared(stack, stored);
    // The element without cells is kept although it is invalid: reading does not apply the check
    // that addElement makes.
    EXPECT_EQ(stack.elements().size(), 1u);
    const auto infos = capture.texts(LogStream::Level::Info);
    // One message at Info level is expected for each dropped entry.
    EXPECT_EQ(std::count_if(infos.begin(), infos.end(),
                            [](const std::string& text) {
                                return text.find("TableXFrameStack") != std::string::npos &&
                                       text.find("Dropped frame stack entry") != std::string::npos;
                            }),
              3);

    // A stack stored without "elements" is empty, whatever the stack held.
    readJsonShared(stack, Json{{"$(type)", "TableXFrameStack"}});
    EXPECT_TRUE(stack.isTrivial());
}

// A wrong value inside an element makes the read throw, and the message names the innermost key at
// fault, such as "width" rather than "rules". An unusable "elements" value is different: it gives
// an empty stack without an error.
TEST(TableFrameStack, HostileEntriesFailNamingTheirKey)
{
    Json element = readGolden("TableFrameStack.json")["elements"][0];
    element.erase("cells");
    // Changes one key of an otherwise good element and wraps it in a stack, so that the error can
    // come from that key alone.
    const auto withElement = [&](const std::string& key, const Json& value) {
        Json changed = element;
        changed[key] = value;
        return Json{{"$(type)", "TableXFrameStack"}, {"elements", Json::array({changed})}};
    };
    const struct
    {
        const char* name;
        Json stack;
        std::string key;
    } cases[] = {
        {"elements a number", Json{{"elements", "text"}}, ""},
        {"cells a number", withElement("cells", 5), "cells"},
        {"cells refer nowhere", withElement("cells", Json::array({{{"$(ref)", "/nowhere/0"}}})), "cells"},
        {"rules a number", withElement("rules", 5), "rules"},
        {"rule format a number", withElement("rules", Json::array({{{"locations", "OuterTop"}, {"format", 5}}})),
         "format"},
        {"rule format of another class",
         withElement("rules", Json::array({{{"locations", "OuterTop"}, {"format", {{"$(type)", "TableXFrameStack"}}}}})),
         "format"},
        {"line width a text",
         withElement("rules", Json::array({{{"format", {{"origFormats", Json::array({{{"width", "x"}}})}}}}})),
         "width"},
    };
    LogCapture capture;
    const ThreadCpuTimer cpu;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableXFrameStack stack;
        const std::string message = thrownMessage<BaseException>([&] { readJsonShared(stack, c.stack); });
        // An empty key marks a case that must read without an exception.
        if (c.key.empty()) {
            EXPECT_TRUE(message.empty()) << message;
            EXPECT_TRUE(stack.isTrivial());
        } else {
            // The quotes are part of the search, so the key must appear as a name and not just as
            // a word in the text.
            EXPECT_NE(message.find("'" + c.key + "'"), std::string::npos) << message;
        }
    }
    // The limit is one second of processor time for all the cases together.
    EXPECT_LT(cpu.milliseconds(), 1000.0);
}

} // namespace
} // namespace JXV::worksheet::model::test
