/*
 * Checks how a table format picks, owns, copies and stores the cell formats it lists under integer
 * keys. A key is a set of bits, and an entry applies to a cell when all its bits are among the
 * cell's attributes; the matching formats form a stack in which earlier entries win. Constructing
 * a table format replaces colours inside the cell formats handed to it, so the tests read colours
 * back after construction. Many checks compare pointers, because which objects are shared matters
 * here as much as their values.
 */
#include "TableTestSupport.h"

#include <Tessel/table/CellAttribute.h>
#include <Tessel/table/CellFormat.h>
#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/RelativeColor.h>
#include <Tessel/table/TableXFormat.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::CellFormat;
using tableX::CellFormatStack;
using tableX::FrameFormat;
using tableX::ReferenceColor;
using tableX::RelativeColor;
using tableX::Side;
using tableX::TableXFormat;

// Plain pointers let the tests compare formats by identity, so two equal but separate formats do
// not pass for one another. They own nothing; the entries must keep the formats alive.
std::vector<const CellFormat*> stackOf(const CellFormatStack& stack)
{
    std::vector<const CellFormat*> formats;
    for (const auto& format : stack.formats())
        formats.push_back(format.get());
    return formats;
}

// A chess-like format: one cell format under the keys 34 and 68 with a reference background, and a
// key-0 format with a relative background, frames and paddings.
struct ChessFormat
{
    std::shared_ptr<ReferenceColor> black = std::make_shared<ReferenceColor>("Black field", Color(40, 40, 40, 255));
    std::shared_ptr<ReferenceColor> white = std::make_shared<ReferenceColor>("White field", Color(240, 240, 200, 255));
    // Refers to white, which therefore has to be declared before it: members are initialised in
    // the order of declaration.
    std::shared_ptr<RelativeColor> light = std::make_shared<RelativeColor>("Light", Color(250, 250, 230, 255), white);
    std::shared_ptr<CellFormat> field = std::make_shared<CellFormat>();
    std::shared_ptr<CellFormat> all = std::make_shared<CellFormat>();
    std::shared_ptr<TableXFormat> format;

    ChessFormat()
    {
        field->setBackgroundColor(black);
        all->setBackgroundColor(light);
        all->setPadding(0.2, 0.2, 0.2, 0.2);
        all->setFrame(tableX::frameThin(), tableX::frameThin(), tableX::frameThin(), tableX::frameThin());
        all->setHAlignment(tableX::HAlignment::Center);
        all->setVAlignment(tableX::VAlignment::Center);
        // Built last, once the cell formats are filled, because the constructor gives them copies
        // of their colours. From then on black, white and light are no longer the objects that
        // field and all use.
        format = std::make_shared<TableXFormat>("Chess", TableXFormat::Entries{{34, field}, {68, field}, {0, all}},
                                                0.6, 0.45);
    }
};

TEST(TableXFormatTest, FormatStackKeepsTheEntriesWithinTheAttributesInListOrder)
{
    std::vector<std::shared_ptr<CellFormat>> formats;
    TableXFormat::Entries entries;
    // One separate format per key, so a format found in the stack leads back to exactly one key.
    // Key 33 stands last to show that the order is that of the list and not of the numbers.
    for (const int key : {0, 1, 2, 16, 32, 34, 51, 3, 4, 8, 64, 68, 128, 33})
        entries.emplace_back(key, formats.emplace_back(std::make_shared<CellFormat>()));
    // Key 0 lies within any attributes, so this entry always matches, yet its null must not turn
    // up in a stack.
    entries.emplace_back(0, nullptr);
    const TableXFormat format("Keys", entries, 0.6, 0.45);

    // The top-left cell of a 2 x 2 table.
    using namespace tableX;
    // The value 51 is 1 + 2 + 16 + 32, and the numeric keys above rely on it. Key 34 = 2 + 32 lies
    // within it, while 4, 8, 64, 68 and 128 each need a bit it lacks.
    const int topLeft = FirstColumn | EvenColumn | FirstRow | EvenRow;
    ASSERT_EQ(topLeft, 51);
    std::vector<int> kept;
    for (const CellFormat* keptFormat : stackOf(format.formatStack(topLeft)))
        for (const auto& [key, entry] : entries)
            if (entry.get() == keptFormat)
                kept.push_back(key);
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 2, 16, 32, 34, 51, 3, 33}));
    // Without attributes only key 0 matches. Two entries have it, and the count of 1 shows that
    // the null one is left out.
    EXPECT_EQ(format.formatStack(0).formats().size(), 1u);

    // Earlier entries win.
    auto a = std::make_shared<CellFormat>();
    auto b = std::make_shared<CellFormat>();
    auto c = std::make_shared<CellFormat>();
    const auto red = std::make_shared<RelativeColor>(Color(255, 0, 0, 255));
    a->setBackgroundColor(red);
    b->setBackgroundColor(std::make_shared<RelativeColor>(Color(0, 255, 0, 255)));
    c->setPadding(Side::Top, 0.4);
    const TableXFormat ordered("Order", {{16, a}, {32, b}, {0, c}}, 0.6, 0.45);
    // Has no values of its own, so each one comes from the first format in the stack that sets it:
    // the background from a although b has one too, and the padding from c because neither a nor b
    // sets it.
    CellFormat cell;
    cell.setFallback(ordered.formatStack(FirstRow | EvenRow | FirstColumn | EvenColumn));
    EXPECT_EQ(stackOf(cell.fallback()), (std::vector<const CellFormat*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(*cell.backgroundColor(), a->backgroundColor().value());
    EXPECT_EQ(cell.padding(Side::Top), 0.4);
}

TEST(TableXFormatTest, SeededMasksGiveExactlyTheEntriesWithinThem)
{
    // A fixed seed repeats the same rounds on each run with the same library.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> flags(0, 255);
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        TableXFormat::Entries entries;
        const int count = length(random);
        // Combining two draws with & leaves each key bit set a quarter of the time, so about a
        // third of the keys fit a random mask; a single draw would fit only about a tenth. Keys
        // may repeat, and a count of 0 tests the empty list.
        for (int i = 0; i < count; ++i)
            entries.emplace_back(flags(random) & flags(random), std::make_shared<CellFormat>());
        const TableXFormat format("", entries, 0.6, 0.45);
        const int attributes = flags(random);
        std::vector<const CellFormat*> expected;
        for (const auto& [key, cellFormat] : entries)
            if ((key | attributes) == attributes)
                expected.push_back(cellFormat.get());
        EXPECT_EQ(stackOf(format.formatStack(attributes)), expected);
    }
}

TEST(TableXFormatTest, InitColorsGivesTheFormatColoursOfItsOwn)
{
    // Caller's formats get the format's copies; the relative colour follows the copied reference.
    const auto base = std::make_shared<ReferenceColor>("Base", Color(80, 80, 170, 255));
    // Reachable only through the relative colour, so it is listed only if the search follows
    // relative colours to their references.
    const auto onlyRelative = std::make_shared<ReferenceColor>("Front", Color(10, 10, 10, 255));
    const auto relative = std::make_shared<RelativeColor>("Line", Color(20, 20, 20, 255), onlyRelative);
    auto parent = std::make_shared<CellFormat>();
    parent->setBackgroundColor(base);
    auto inheriting = std::make_shared<CellFormat>();
    // Has no background of its own, only the one inherited from parent, which is itself not an
    // entry of the format.
    inheriting->setFallback(CellFormatStack({parent}));
    auto framed = std::make_shared<CellFormat>();
    FrameFormat frame({tableX::FrameLineFormat(relative, 0.1, 0.0), tableX::FrameLineFormat(base, 0.1, 0.0)});
    framed->setFrame(Side::Left, frame);

    // The repeated format and the null entry must neither add colours nor fail. Base is met in the
    // inherited background and in a frame line but listed once, which leaves two references, in
    // the order they are met.
    const TableXFormat format("Mixed", {{1, inheriting}, {2, framed}, {4, inheriting}, {8, nullptr}}, 0.6, 0.45);
    const auto references = format.referenceColors();
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0]->id(), "Base");
    EXPECT_EQ(references[1]->id(), "Front");
    EXPECT_NE(references[0], base);

    // The inherited background is now the cell format's own copy.
    ASSERT_TRUE(inheriting->baseBackgroundColor());
    EXPECT_EQ(*inheriting->baseBackgroundColor(), references[0]);
    // The parent serves only as a fallback, so it keeps the caller's colour object.
    EXPECT_EQ(*parent->baseBackgroundColor(), base);
    const auto& lines = framed->baseFrame(Side::Left)->origFormats();
    EXPECT_EQ(lines[1].color(), references[0]);
    const auto lineColour = std::dynamic_pointer_cast<RelativeColor>(lines[0].color());
    ASSERT_TRUE(lineColour);
    EXPECT_NE(lineColour, relative);
    EXPECT_EQ(lineColour->refColor(), references[1]);
    // The scaled lines must hold the same new colour object as the original ones, or a later
    // recolouring would not reach them.
    EXPECT_EQ(framed->baseFrame(Side::Left)->scaledLineFormats()[0].color(), lineColour);

    // Recolouring the format's reference colour moves its relative colour, not the caller's.
    const Color before = relative->color();
    references[1]->setColor(Color(200, 30, 30, 255));
    EXPECT_NE(lineColour->color(), before);
    EXPECT_EQ(relative->color(), before);
}

TEST(TableXFormatTest, CopiesAreIndependentOfTheirSource)
{
    const ChessFormat chess;
    const TableXFormat& source = *chess.format;
    // Snapshots taken before copying, which the source is held against after each round of
    // changes.
    const Json sourceJson = writeJsonShared(source);
    const Color sourceLight = chess.all->backgroundColor().value()->color();

    // Every entry gets a cell format of its own; the two chess fields still share their colour.
    TableXFormat copy(source);
    ASSERT_EQ(copy.formats().size(), 3u);
    // In the source, the first two entries are one cell format; the copy splits them into two.
    // Only the colour inside them stays shared, as the reference colours are copied once for the
    // whole format.
    EXPECT_NE(copy.formats()[0].second, copy.formats()[1].second);
    EXPECT_NE(copy.formats()[0].second, source.formats()[0].second);
    EXPECT_EQ(copy.formats()[0].second->baseBackgroundColor(), copy.formats()[1].second->baseBackgroundColor());
    // Its colours are its own, and backgrounds compare by identity.
    EXPECT_FALSE(sameValues(*copy.formats()[2].second, *source.formats()[2].second));
    Json expected = sourceJson;
    // The source writes its second entry as a reference to the whole first cell format. In the
    // copy the two are separate objects, so the second entry is written out and only its
    // background, the one value it has, refers back to the first.
    expected["formats"][1][1] = Json({{"backgroundColor", {{"$(ref)", "/formats/0/1/backgroundColor"}}}});
    EXPECT_EQ(writeJsonShared(copy), expected);
    EXPECT_EQ(copy.previewCellWidth(), 0.6);

    const auto copied = copy.referenceColors();
    ASSERT_EQ(copied.size(), 2u);
    for (std::size_t i = 0; i < copied.size(); ++i)
        EXPECT_NE(copied[i], source.referenceColors()[i]);
    // The second reference is the one behind the relative background of the key-0 entry, since the
    // first entries bring in the dark colour. Recolouring it must therefore show in the copy's
    // third entry and nowhere in the source.
    copied[1]->setColor(Color(255, 120, 0, 255));
    EXPECT_NE(copy.formats()[2].second->backgroundColor().value()->color(), sourceLight);
    EXPECT_EQ(chess.all->backgroundColor().value()->color(), sourceLight);
    EXPECT_EQ(source.referenceColors()[1]->usedColor(), std::nullopt);

    // Changing any copied value leaves the source and its JSON alone.
    copy.formats()[2].second->setPadding(Side::Top, 0.9);
    // Changes the frame in place instead of setting a new one, so a frame still shared with the
    // source would alter the source's JSON.
    copy.formats()[2].second->baseFrame(Side::Top)->setLineColor(nullptr, 0);
    copy.formats()[0].second->setFrame(Side::Bottom, tableX::frameDoubleBold());
    copy.formats()[0].second->resetBackgroundColor();
    EXPECT_EQ(writeJsonShared(source), sourceJson);

    // The same independence is required of the smaller types: a frame, a single line and a cell
    // format are each copied and changed, with the source's JSON as the witness.
    FrameFormat frameCopy(*chess.all->baseFrame(Side::Left));
    frameCopy.setLineColor(nullptr, 0);
    tableX::FrameLineFormat lineCopy(chess.all->baseFrame(Side::Left)->origFormats()[0]);
    lineCopy.setWidth(3.0);
    CellFormat cellCopy(*chess.all);
    cellCopy.setPadding(Side::Left, 1.0);
    cellCopy.resetFrame();
    EXPECT_EQ(writeJsonShared(source), sourceJson);
}

TEST(TableXFormatTest, FormatsMatchTheirGoldenFilesAndReadBackShared)
{
    const auto handler = loadModelLibraries();
    const auto manager = factoryManagerOf(*handler);

    const ChessFormat chess;
    const Json written = writeJsonShared(*chess.format);
    expectGolden(written, "TableXFormat.json");
    // The cell format under keys 34 and 68 is one object, written in full the first time and as a
    // reference after that.
    EXPECT_EQ(written["formats"][1][1], Json({{"$(ref)", "/formats/0/1"}}));

    const auto read = readObject<TableXFormat>(readGolden("TableXFormat.json"), manager);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id(), "Chess");
    ASSERT_EQ(read->formats().size(), 3u);
    // Reading resolves the reference to the same object again, unlike the copy constructor, which
    // gives every entry its own.
    EXPECT_EQ(read->formats()[0].second, read->formats()[1].second);
    EXPECT_EQ(read->referenceColors().size(), 2u);
    EXPECT_EQ(writeJsonShared(*read), written);
    // The shared cell format is one object for the property comparison too.
    EXPECT_FALSE(sameValues(*read, *chess.format));
    EXPECT_TRUE(sameValues(*read, *read));

    const TableXFormat empty("Empty", {}, 2.0, 3.0);
    expectGolden(writeJsonShared(empty), "TableXFormatEmpty.json");
    const auto readEmpty = readObject<TableXFormat>(readGolden("TableXFormatEmpty.json"), manager);
    ASSERT_TRUE(readEmpty);
    EXPECT_TRUE(sameValues(*readEmpty, empty));
    EXPECT_TRUE(readEmpty->formats().empty());
    // The object written had 2.0 and 3.0, yet these values come back and the comparison above
    // still holds: the preview size is neither stored nor compared.
    EXPECT_EQ(readEmpty->previewCellWidth(), 0.6);
    EXPECT_EQ(readEmpty->previewCellHeight(), 0.45);

    // A null entry is kept and written back as null, and skipped by the stack and the colours.
    const Json withNull = Json::parse(R"({"id": "Holes", "formats": [[0, null], [1, {"padding": [1, 1, 1, 1]}]]})");
    const auto holes = readObject<TableXFormat>(withNull, manager);
    ASSERT_TRUE(holes);
    EXPECT_EQ(holes->formats().size(), 2u);
    // Attributes 255 cover the keys 0 and 1, so both entries match and only the null is left out.
    EXPECT_EQ(holes->formatStack(255).formats().size(), 1u);
    EXPECT_EQ(writeJsonShared(*holes), withNull);

    // Without "formats" the list is empty.
    const auto bare = readObject<TableXFormat>(Json::parse(R"({"id": "Bare"})"), manager);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->formats().empty());
}

} // namespace
} // namespace JXV::worksheet::model::test
