// Table cells: corners, sizes, anchor bounds, content layout and turning, JSON and hostile input.

#include "TableCellTestSupport.h"

#include <Tessel/IFontManagerProvider.h>
#include <Tessel/table/CellFormat.h>
#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXTextSerializationFactory.h>

#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::CellFormat;
using tableX::ITableXCell;
using tableX::Side;
using tableX::TableXCell;
using tableX::TableXTextContent;
using tableX::TableXTextSerializationFactory;

// The family name differs from the one a plain Font carries, so a test can tell whether a text got
// its font through the registry.
class FixedFontProvider : public IFontManagerProvider, public AbstractRegisteredObject
{
public:
    Font defaultFont() const override { return Font("Cell Font"); }
};

// A registry with the fake calculator and a font, and the text factory that uses it.
struct CellServices
{
    // Members are initialised in the order they are declared, and the factory is built from the
    // registry, so the registry has to stay above it.
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<FakeTextSizeCalculator> calculator = std::make_shared<FakeTextSizeCalculator>();
    std::shared_ptr<const TableXTextSerializationFactory> factory =
        std::make_shared<TableXTextSerializationFactory>("TableXTextContent", registry);

    CellServices()
    {
        // The factory already holds the registry here. That works because it looks the services up
        // only when it makes a text content, so they need to be present before the first cell is
        // created and not before the factory.
        registry->addRegisteredObject(tableX::ITableXTextSizeCalculator::ID, calculator);
        registry->addRegisteredObject(IFontManagerProvider::ID, std::make_shared<FixedFontProvider>());
    }

    // The corners are handed over out of order on purpose: create sorts them, so every test that
    // uses this helper relies on the sorting too.
    std::shared_ptr<ITableXCell> cell(const GridBox& box) const
    {
        return TableXCell::create(factory, box.bottomRight, box.topLeft, box.bottomLeft, box.topRight);
    }
};

// The order is clockwise from the top: top, right, bottom, left. All four go out as one change of
// the format.
void setPadding(ITableXCell& cell, double top, double right, double bottom, double left)
{
    cell.format().setPadding(top, right, bottom, left);
}

// The result refers to one static shape that the next call overwrites. Use it within the same
// expression or copy it; two kept results would both show the latest cell.
const tableX::Rectangle& contentBox(const ITableXCell& cell)
{
    static tableX::Shape shape;
    shape = cell.content()->shape();
    return shape.rectangle;
}

TEST(TableCell, CornersAreSortedByRowThenColumn)
{
    const CellServices services;
    const GridBox box(10.0, 1.0, 30.0, 3.0);
    // Neither order starts with the top left corner, so a cell that kept its arguments as given
    // would fail. The lines are at x 10 and 30 and y 1 and 3, which makes the shape 20 wide and 2
    // high.
    const std::vector<std::vector<std::shared_ptr<tableX::TableXVertex>>> orders = {
        {box.bottomRight, box.bottomLeft, box.topRight, box.topLeft},
        {box.topRight, box.bottomLeft, box.topLeft, box.bottomRight},
    };
    for (const auto& order : orders) {
        const auto cell = TableXCell::create(services.factory, order[0], order[1], order[2], order[3]);
        EXPECT_EQ(cell->topLeft(), box.topLeft);
        EXPECT_EQ(cell->topRight(), box.topRight);
        EXPECT_EQ(cell->bottomLeft(), box.bottomLeft);
        EXPECT_EQ(cell->bottomRight(), box.bottomRight);
        EXPECT_TRUE(sameValues(cell->shape(), tableX::Rectangle({10.0, 1.0}, 20.0, 2.0)));
        EXPECT_EQ(cell->content()->contentType(), "TEXT");
        const auto text = std::dynamic_pointer_cast<TableXTextContent>(cell->content());
        ASSERT_TRUE(text);
        // The default content is made by the factory passed to create, so its text carries the
        // registry's font.
        EXPECT_EQ(text->formattedText()->defaultFont().family(), "Cell Font");
    }
}

TEST(TableCell, CornerSettersAndReplacement)
{
    const CellServices services;
    const GridBox box(0.0, 0.0, 4.0, 2.0);
    const auto cell = services.cell(box);
    const auto far = vertexAt(std::make_shared<tableX::XAnchor>(9.0), std::make_shared<tableX::YAnchor>(9.0));

    // Null corners are ignored, and the cell keeps those it has.
    cell->setVertices(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(cell->bottomRight(), box.bottomRight);
    cell->setTopRight(far);
    cell->setBottomLeft(far);
    // Two corners now sit at 9,9 and the width is still 4, so the size does not follow the top
    // right and bottom left corners.
    EXPECT_EQ(cell->shape().width(), 4.0);

    cell->replaceVertex(vertexAt(box.leftLine, box.topLine), box.topLeft);
    EXPECT_EQ(cell->topLeft(), box.topLeft);
    // far is both top-right and bottom-left now: only the first of them is replaced.
    cell->replaceVertex(far, box.topRight);
    EXPECT_EQ(cell->topRight(), box.topRight);
    EXPECT_EQ(cell->bottomLeft(), far);

    // Moving the bottom right corner does change the size: from 0,0 to 9,9 is 9 by 9.
    cell->replaceVertex(box.bottomRight, far);
    EXPECT_EQ(cell->shape().width(), 9.0);
    EXPECT_EQ(cell->shape().height(), 9.0);
}

TEST(TableCell, MovingAGridLineMovesTheShapeAndTheContent)
{
    const CellServices services;
    const GridBox box(0.0, 0.0, 4.0, 2.0);
    const auto cell = services.cell(box);
    SignalCounter shapeCounter(cell->shape().changedSignal());
    // The cell holds the line itself and not a copy of its position, so moving the line is enough.
    // Width and shape follow without any call to the cell, and the shape signals once.
    box.rightLine->setPosition(6.0);
    EXPECT_EQ(shapeCounter.count(), 1);
    EXPECT_EQ(cell->width(), 6.0);
    EXPECT_EQ(cell->shape().width(), 6.0);
    // A side without a padding of its own gets 0.2, so the content is 6 - 2 * 0.2 = 5.6 wide.
    EXPECT_DOUBLE_EQ(contentBox(*cell).width(), 5.6);

    cell->setTableOrigin({1.0, 1.0});
    EXPECT_EQ(shapeCounter.count(), 2);
    // A shift of 5e-9 counts as no move and must not signal, or rounding noise in the origin would
    // set off new layouts.
    cell->setTableOrigin({1.0 + 5e-9, 1.0});
    EXPECT_EQ(shapeCounter.count(), 2);
    EXPECT_TRUE(sameValues(cell->shape(), tableX::Rectangle({1.0, 1.0}, 6.0, 2.0)));
    // The origin is added to the content box as well: 1 + 0.2 = 1.2 on both axes, and a height of
    // 2 - 0.4 = 1.6.
    EXPECT_TRUE(sameValues(contentBox(*cell), tableX::Rectangle({1.2, 1.2}, 5.6, 1.6)));
}

TEST(TableCell, WidthBoundsFollowTheMinimumWidth)
{
    CellServices services;
    services.calculator->minWidth = 5.0;
    const GridBox box(10.0, 0.0, 30.0, 2.0);
    const auto cell = services.cell(box);
    // The text's 5.0 plus the padding of 0.2 on each side.
    EXPECT_DOUBLE_EQ(cell->minWidth(), 5.4);
    EXPECT_EQ(cell->width(), 20.0);

    std::optional<double> lower;
    std::optional<double> upper;
    // The left line may move right until only the minimum width is left: 30 - 5.4 = 24.6. The cell
    // sets no limit to the left, so lower stays empty.
    cell->validAnchorInterval(box.leftLine, lower, upper);
    EXPECT_FALSE(lower);
    ASSERT_TRUE(upper);
    EXPECT_DOUBLE_EQ(*upper, 24.6);

    lower.reset();
    upper.reset();
    // The mirror case: the right line may come as close as 10 + 5.4 = 15.4 and has no upper limit.
    cell->validAnchorInterval(box.rightLine, lower, upper);
    ASSERT_TRUE(lower);
    EXPECT_DOUBLE_EQ(*lower, 15.4);
    EXPECT_FALSE(upper);

    lower.reset();
    // This line has the same position as the cell's left one but is another object. Lines are
    // matched by identity, so neither it nor null sets a bound.
    cell->validAnchorInterval(std::make_shared<tableX::XAnchor>(10.0), lower, upper);
    cell->validAnchorInterval(nullptr, lower, upper);
    EXPECT_FALSE(lower || upper);
}

TEST(TableCell, ATextThatNeedsMoreHeightAsksWithFalse)
{
    CellServices services;
    services.calculator->height = 3.0;
    services.calculator->minWidth = 1.0;
    const GridBox box(0.0, 5.0, 4.0, 7.0);
    const auto cell = services.cell(box);
    // The text's height of 3.0 plus 0.4 of padding, which is more than the 2.0 the box has.
    EXPECT_DOUBLE_EQ(cell->minHeight(), 3.4);
    // The text is measured at the inner width.
    EXPECT_DOUBLE_EQ(services.calculator->widths.back(), 3.6);

    std::optional<double> lower;
    std::optional<double> upper;
    cell->validAnchorInterval(box.topLine, lower, upper);
    ASSERT_TRUE(upper);
    // The minimum height alone would put the bound at 7 - 3.4 = 3.6, above where the line is now.
    // The bound stops at the current position, so a cell that is already too low does not make its
    // own line's place invalid. The bottom line is treated the same way: 7.0 and not 8.4.
    EXPECT_EQ(*upper, 5.0);
    cell->validAnchorInterval(box.bottomLine, lower, upper);
    ASSERT_TRUE(lower);
    EXPECT_EQ(*lower, 7.0);

    std::vector<bool> heights;
    std::vector<bool> widths;
    const nod::scoped_connection h =
        cell->heightUpdateRequestedSignal().connect([&heights](bool grown) { heights.push_back(grown); });
    const nod::scoped_connection w =
        cell->widthUpdateRequestedSignal().connect([&widths](bool grown) { widths.push_back(grown); });
    // The method is not part of the interface that services.cell returns, hence the cast. It asks
    // once for height and not for width, since 1.0 + 0.4 fits into 4.
    dynamic_cast<TableXCell&>(*cell).ensureContentFits();
    EXPECT_EQ(heights, std::vector<bool>{false});
    EXPECT_TRUE(widths.empty());

    // The content outgrowing its box asks with true.
    services.calculator->minWidth = 10.0;
    // Changing the text makes the content measure itself again. Now 10.0 exceeds the inner width
    // of 3.6 and 3.0 the inner height of 1.6, so both signals go out.
    std::dynamic_pointer_cast<TableXTextContent>(cell->content())->formattedText()->setText("long");
    EXPECT_EQ(widths, std::vector<bool>{true});
    EXPECT_EQ(heights, (std::vector<bool>{false, true}));
}

TEST(TableCell, TurnsSnapToQuarterTurns)
{
    const CellServices services;
    const GridBox box(0.0, 0.0, 4.0, 2.0);
    const auto cell = services.cell(box);
    struct Turn
    {
        double angle;
        double expected;
    };
    // Angles round to the nearest multiple of 90 and halves round up: 45 becomes 90, and 315
    // becomes 360, which wraps to 0. A negative turn wraps as well, -90 to 270.
    for (const auto& [angle, expected] : std::vector<Turn>{{90, 90}, {30, 0}, {50, 90}, {-90, 270}, {45, 90}, {315, 0}}) {
        SCOPED_TRACE(angle);
        // Turns add up, so each case has to start from 0. The reset comes before the counter is
        // connected, which keeps its own signals out of the count.
        cell->resetContentRotation();
        EXPECT_EQ(cell->content()->shape().rotation, 0.0);
        SignalCounter changed(cell->changedSignal());
        cell->rotateContent(angle);
        EXPECT_EQ(cell->content()->shape().rotation, expected);
        EXPECT_GE(changed.count(), 1);
    }
    cell->rotateContent(90);
    // An angle this close to a quarter turn is added as it is and not rounded, so small remainders
    // stay in the stored rotation. Code that tests for a quarter turn needs a tolerance.
    cell->rotateContent(90.00000005);
    EXPECT_DOUBLE_EQ(cell->content()->shape().rotation, 180.00000005);
}

TEST(TableCell, ATurnedContentGetsTheTurnedRectangle)
{
    const CellServices services;
    const GridBox box(0.0, 0.0, 40.0, 10.0);
    const auto cell = services.cell(box);
    // Without padding the content box equals the cell box, which keeps the numbers below simple.
    setPadding(*cell, 0, 0, 0, 0);
    // The second turn adds to the first, so the rotations are 90 and 270. In both cases width and
    // height swap around the cell's centre at 20,5: the 10 by 40 box starts at 20 - 5 = 15 and 5 -
    // 20 = -15.
    for (const double angle : {90.0, 180.0}) {
        cell->rotateContent(angle);
        EXPECT_TRUE(sameValues(contentBox(*cell), tableX::Rectangle({15.0, -15.0}, 10.0, 40.0)));
    }
    // 270 + 90 is a full turn, so the box is upright again.
    cell->rotateContent(90.0);
    EXPECT_TRUE(sameValues(contentBox(*cell), tableX::Rectangle({0.0, 0.0}, 40.0, 10.0)));
}

TEST(TableCell, OverPaddingIsPassedOn)
{
    const CellServices services;
    const GridBox box(0.0, 0.0, 5.0, 2.0);
    const auto cell = services.cell(box);
    SignalCounter changed(cell->changedSignal());
    setPadding(*cell, 0.0, 4.0, 0.0, 3.0);
    // 5 - 3 - 4 = -2. The width is not cut off at zero, so whoever reads the content shape must
    // cope with a negative size.
    EXPECT_EQ(contentBox(*cell).width(), -2.0);
    EXPECT_EQ(contentBox(*cell).origin().x, 3.0);
    EXPECT_GE(changed.count(), 1);
}

// The cell hears its own format's changes as the format's signals go out: four sides set at once
// once, an assigned format still, a copy of it never. A padding that moves the content is reported
// twice, once for the content's move and once for the format.
TEST(TableCell, FormatChangesReachTheCellOnceEach)
{
    const CellServices services;
    const GridBox box(0.0, 0.0, 5.0, 2.0);
    const auto cell = services.cell(box);
    // Taken before any change. The last step alters it to show that a copy does not carry the
    // cell's connections along.
    CellFormat copy = cell->format();
    // The steps share one cell and run in order. Setting the same four values is silent only
    // because the step before has set them, and the reset has the left padding of 0.5 to take
    // back.
    expectEmissions(cell->changedSignal(),
                    {
                        {"four new sides", [&] { setPadding(*cell, 0.1, 0.2, 0.3, 0.4); }, 2},
                        {"the same four", [&] { setPadding(*cell, 0.1, 0.2, 0.3, 0.4); }, 0},
                        {"one side", [&] { cell->format().setPadding(Side::Left, 0.5); }, 2},
                        {"a new alignment", [&] { cell->format().setHAlignment(tableX::HAlignment::Left); }, 1},
                        {"a reset alignment is silent", [&] { cell->format().resetHAlignment(); }, 0},
                        {"the format reset, then changed", [&] {
                             // The alignment set after the reset must still reach the cell, so
                             // resetting may not cut the connection between the two.
                             cell->resetFormat();
                             cell->format().setVAlignment(tableX::VAlignment::Top);
                         },
                         2},
                        {"a copy of the format changed", [&] {
                             copy.setPadding(1.0, 1.0, 1.0, 1.0);
                             copy.setVAlignment(tableX::VAlignment::Bottom);
                         },
                         0},
                    });
    // The reset has brought back the default of 0.2, and the 1.0 set on the copy has not got
    // through.
    EXPECT_EQ(contentBox(*cell).origin().x, 0.2);
}

// A content tells the cell that holds it, also when two cells share it; a cell that let go of it or
// is gone hears nothing more, while the content's own listeners still do.
TEST(TableCell, ContentAndCellLetGoOfEachOther)
{
    CellServices services;
    const GridBox box(0.0, 0.0, 4.0, 2.0);
    // Any text is too wide for the cells.
    services.calculator->minWidth = 10.0;
    auto first = services.cell(box);
    auto second = services.cell(box);
    const auto shared = std::dynamic_pointer_cast<TableXTextContent>(first->content());
    ASSERT_TRUE(shared);
    // The second cell gives up its own content and listens to the first cell's, so one content now
    // serves two cells.
    second->setContent(shared);
    std::vector<std::string> asked;
    const nod::scoped_connection firstAsks =
        first->widthUpdateRequestedSignal().connect([&asked](bool) { asked.push_back("first"); });
    const nod::scoped_connection secondAsks =
        second->widthUpdateRequestedSignal().connect([&asked](bool) { asked.push_back("second"); });
    SignalCounter contentAsks(shared->minWidthExceededSignal());

    shared->formattedText()->setText("a");
    // The cells hear it in the order in which they took the content.
    EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));

    // The first cell gets a new content of its own and must stop listening to the shared one.
    // Otherwise "first" would turn up again after the next text.
    first->resetContent();
    asked.clear();
    shared->formattedText()->setText("b");
    EXPECT_EQ(asked, std::vector<std::string>{"second"});

    // The test still holds the shared content, so it outlives both cells. A connection left behind
    // would call into a destroyed cell on the next text change.
    second.reset();
    first.reset();
    shared->formattedText()->setText("c");
    EXPECT_EQ(asked, std::vector<std::string>{"second"});
    // One for each of the texts a, b and c. The content's own listener does not depend on any
    // cell.
    EXPECT_EQ(contentAsks.count(), 3);
}

TEST(TableCell, AcceptTakesContentOrFormat)
{
    CellServices services;
    const GridBox box(0.0, 0.0, 4.0, 2.0);
    const auto cell = services.cell(box);
    const auto other = services.cell(GridBox(0.0, 0.0, 4.0, 2.0));
    setPadding(*other, 1.0, 1.0, 1.0, 1.0);
    std::dynamic_pointer_cast<TableXTextContent>(other->content())->formattedText()->setText("other");

    SignalCounter changed(cell->changedSignal());
    // Only the format is taken over; the text is left for the second call. A padding of 1 on every
    // side turns 4 by 2 into a box of 2 by 0 that starts at 1,1.
    cell->accept(other, ITableXCell::AcceptFormat);
    EXPECT_EQ(changed.count(), 1) << "the content's new layout only";
    EXPECT_EQ(cell->format().padding(Side::Left), 1.0);
    EXPECT_TRUE(sameValues(contentBox(*cell), tableX::Rectangle({1.0, 1.0}, 2.0, 0.0)));

    cell->accept(other, ITableXCell::AcceptContent);
    const auto text = std::dynamic_pointer_cast<TableXTextContent>(cell->content());
    ASSERT_TRUE(text);
    // The content is copied, not shared, so editing one cell's text later leaves the other alone.
    EXPECT_NE(cell->content(), other->content());
    EXPECT_EQ(text->formattedText()->text(), "other");

    // A cell without content has nothing to give, so the receiver keeps the very same content
    // object. A null source is ignored even when both flags are set.
    const auto empty = std::make_shared<TableXCell>();
    const auto before = cell->content();
    cell->accept(empty, ITableXCell::AcceptContent);
    cell->accept(nullptr, ITableXCell::AcceptContent | ITableXCell::AcceptFormat);
    EXPECT_EQ(cell->content(), before);
}

TEST(TableCell, ACellWithoutContentIsSafe)
{
    // The height of 0.2 is below the minimum of 0.5 that a cell has even without content, so the
    // bound for the top line is put to the test below.
    const GridBox box(0.0, 0.0, 4.0, 0.2);
    const auto cell = std::make_shared<TableXCell>();
    cell->init(nullptr, box.topLeft, box.topRight, box.bottomLeft, box.bottomRight);
    EXPECT_EQ(cell->minWidth(), 0.0);
    EXPECT_EQ(cell->idealWidth(), 0.0);
    EXPECT_EQ(cell->idealHeight(), 0.0);
    EXPECT_EQ(cell->minHeight(), 0.5);
    std::vector<bool> requests;
    const nod::scoped_connection h =
        cell->heightUpdateRequestedSignal().connect([&requests](bool grown) { requests.push_back(grown); });
    // Both calls would go to the content. Without one they do nothing, and no height is asked for
    // although the cell is too low.
    cell->ensureContentFits();
    cell->rotateContent(90);
    EXPECT_TRUE(requests.empty());

    std::optional<double> lower;
    std::optional<double> upper;
    cell->validAnchorInterval(box.topLine, lower, upper);
    // 0.2 - 0.5 = -0.3 lies above the line's present place, so the bound stays at 0.0. Comparing
    // the optional itself also proves that a bound was set, as an empty one equals no number.
    EXPECT_EQ(upper, 0.0);

    // Without a text factory: a bare text content, which asks for its minimum height.
    cell->resetContent();
    const auto text = std::dynamic_pointer_cast<TableXTextContent>(cell->content());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->formattedText()->defaultFont().family(), Font().family());
}

TEST(TableCell, TextContentsNeedTheRegistryOnlyWhileItLives)
{
    const GridBox box(0.0, 0.0, 4.0, 2.0);
    auto registry = std::make_shared<ObjectRegistry>();
    const auto factory = std::make_shared<TableXTextSerializationFactory>("TableXTextContent", registry);
    LogCapture capture;
    // While the registry lives, a calculator missing from it is an error that names the service,
    // and no unmeasured text is made.
    EXPECT_NE(thrownMessage<BaseException>([&] { factory->createTextContent(); })
                  .find("Object 'TABLE_TEXT_SIZE_CALCULATOR' is registered but empty"),
              std::string::npos);

    // Drops the test's only reference. The factory does not keep the registry alive, and once it
    // is gone texts are made without a calculator, with 0.5 as their minimum width.
    registry.reset();
    const auto cell = TableXCell::create(factory, box.topLeft, box.topRight, box.bottomLeft, box.bottomRight);
    EXPECT_EQ(cell->content()->contentType(), "TEXT");
    EXPECT_EQ(cell->content()->minWidth(), 0.5);
}

TEST(TableCell, TemplateCellGivesItsFormatOnly)
{
    const CellServices services;
    const GridBox box(0.0, 0.0, 4.0, 2.0);
    const auto model = services.cell(box);
    model->format().setPadding(Side::Left, 1.5);
    model->setContentLocked(true);
    // The model goes in as the last argument. Its padding is taken over, while its lock and its
    // content stay behind.
    const auto cell = TableXCell::create(services.factory, box.topLeft, box.topRight, box.bottomLeft,
                                         box.bottomRight, *model);
    EXPECT_EQ(cell->format().padding(Side::Left), 1.5);
    EXPECT_FALSE(cell->isContentLocked());
    EXPECT_NE(cell->content(), model->content());

    // After the reset the cell does not fall back to the model's 1.5; the template matters only at
    // creation.
    cell->resetFormat();
    EXPECT_FALSE(cell->format().padding(Side::Left));
}

// The values here have to match the golden file, so a change to one needs the same change to the
// other. The cell has no corners, as it is only written and compared.
std::shared_ptr<TableXCell> goldenCell()
{
    auto cell = std::make_shared<TableXCell>();
    auto text = std::make_shared<TableXTextContent>();
    text->formattedText()->setText("Cell text");
    cell->setContent(text);
    cell->format().setPadding(Side::Left, 0.3);
    cell->setContentLocked(true);
    return cell;
}

TEST(TableCell, GoldenFileReadsBackThroughTheRealRegistry)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto expected = goldenCell();
    const Json golden = readGolden("TableXCellWithText.json");
    // Checks the writing side first. The rest of the test reads the same file, so both directions
    // hold to one stored form.
    expectGolden(writeJsonShared(*expected), "TableXCellWithText.json");

    const auto manager =
        registry->getObject<serialization::ISerializationFactoryManager>(serialization::ISerializationFactoryManager::ID);
    // The reader is given the concrete manager, while the registry hands out its interface.
    serialization::DeSerializer reader(std::dynamic_pointer_cast<serialization::SerializationFactoryManager>(manager),
                                       golden);
    // An empty pointer stands for the root of the document.
    const auto read = reader.deserializeObject<ITableXCell>(JsonPointer());
    ASSERT_TRUE(read);
    // The read was asked for by interface, so the concrete type has to be checked separately.
    EXPECT_EQ(typeid(*read), typeid(TableXCell));
    EXPECT_TRUE(sameValues(*read, *expected));
    const auto text = std::dynamic_pointer_cast<TableXTextContent>(read->content());
    ASSERT_TRUE(text);
    EXPECT_TRUE(sameValues(*text, *expected->content()));
    // Writing the read cell again must give the file's content, which also catches a value that
    // the comparison above might not look at.
    EXPECT_EQ(save(*read), golden);
    // Read through the registry's text factory: measured by the host's calculator.
    text->setShape(tableX::Shape{tableX::Rectangle({0.0, 0.0}, 0.01, 1.0), 0.0}, tableX::HAlignment::Center,
                   tableX::VAlignment::Center);
    // A box of 0.01 is narrower than the text, so a larger minimum width has to come from
    // measuring it.
    EXPECT_GT(text->minWidth(), 0.01);

    // Without content: no key, and none after reading.
    const auto bare = std::make_shared<TableXCell>();
    const Json bareJson = writeJsonShared(*bare);
    // A missing content is left out altogether and not written as null. The empty format and the
    // lock are written even when they hold nothing but defaults.
    EXPECT_FALSE(bareJson.contains("content"));
    EXPECT_EQ(bareJson.dump(), R"json({"$(type)":"TableXCell","format":{},"contentLocked":false})json");
}

// A stored text replaces the default one, so reading makes none for it; without the key the content
// keeps the registry's default font. Shared texts stay shared, and the read text is listened to.
TEST(TableCell, ATextContentReadsItsStoredTextOrKeepsTheDefault)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto manager = std::dynamic_pointer_cast<serialization::SerializationFactoryManager>(
        registry->getObject<serialization::ISerializationFactoryManager>(serialization::ISerializationFactoryManager::ID));
    const std::string registryFamily =
        registry->getObject<IFontManagerProvider>(IFontManagerProvider::ID)->defaultFont().family();
    // The cases below are told apart by this name alone. If both families were equal, they would
    // pass whichever font was used.
    ASSERT_NE(registryFamily, Font().family());
    const Json stored = {{"$(type)", "FormattedText"}, {"text", "Stored"}};
    // A missing key and a null differ: without the key the text made with the registry's font
    // stays, while null replaces it with an empty text in the plain font. A stored text without a
    // font also has the plain one.
    const std::vector<std::tuple<Json, std::string, std::string>> cases = {
        {Json{{"$(type)", "TableXTextContent"}}, "", registryFamily},
        {Json{{"$(type)", "TableXTextContent"}, {"formattedText", nullptr}}, "", Font().family()},
        {Json{{"$(type)", "TableXTextContent"}, {"formattedText", stored}}, "Stored", Font().family()},
    };
    for (const auto& [json, text, family] : cases) {
        SCOPED_TRACE(json.dump());
        serialization::DeSerializer reader(manager, json);
        const auto read = std::dynamic_pointer_cast<TableXTextContent>(reader.deserializeObject<tableX::ITableXContent>(JsonPointer()));
        ASSERT_TRUE(read);
        ASSERT_TRUE(read->formattedText());
        EXPECT_EQ(read->formattedText()->text(), text);
        EXPECT_EQ(read->formattedText()->defaultFont().family(), family);
        // Too narrow for any text but 100 high, so only the width can be exceeded. The shape is
        // set before the listener is connected, which keeps its effects out of the count.
        read->setShape(tableX::Shape{tableX::Rectangle({0.0, 0.0}, 0.01, 100.0), 0.0}, tableX::HAlignment::Center,
                       tableX::VAlignment::Center);
        int tooNarrow = 0;
        const nod::scoped_connection heard = read->minWidthExceededSignal().connect([&tooNarrow] { ++tooNarrow; });
        read->formattedText()->setText("A longer text");
        // Exactly one: none would mean that the content does not listen to the text it has read,
        // and two that it listens twice.
        EXPECT_EQ(tooNarrow, 1);
    }

    // The second content holds no text of its own but a reference, written as a path from the root
    // of the document to the first one's text.
    const Json pair = Json::array({{{"$(type)", "TableXTextContent"}, {"formattedText", stored}},
                                   {{"$(type)", "TableXTextContent"}, {"formattedText", {{"$(ref)", "/0/formattedText"}}}}});
    // Both contents go through one reader. It has to be the same one for the reference to lead to
    // the object already made, and the last check compares the pointers, not the text.
    serialization::DeSerializer reader(manager, pair);
    const auto first = std::dynamic_pointer_cast<TableXTextContent>(reader.deserializeObject<tableX::ITableXContent>(JsonPointer("/0")));
    const auto second = std::dynamic_pointer_cast<TableXTextContent>(reader.deserializeObject<tableX::ITableXContent>(JsonPointer("/1")));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->formattedText(), second->formattedText());
}

// The host's measure: characters half the font size wide, lines 1.2 times its size high, in cm.
TEST(TableCell, TheHostMeasuresTextsByCharactersAndLines)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto calculator = registry->getObject<tableX::ITableXTextSizeCalculator>(tableX::ITableXTextSizeCalculator::ID);
    EXPECT_EQ(registry->getObject<IFontManagerProvider>(IFontManagerProvider::ID)->defaultFont().family(),
              "DejaVu Sans");
    const auto content = std::make_shared<TableXTextContent>();
    // Two lines of five and six characters, the space included. The longest line and the longest
    // word are both "efghij", so ideal and minimum width come out the same.
    content->formattedText()->setText("ab cd\nefghij");
    // Points become centimetres by 2.54 / 72. At size 14 a character is about 0.247 wide and a
    // line about 0.593 high.
    const double character = 0.5 * 14 * 2.54 / 72;
    const double line = 1.2 * 14 * 2.54 / 72;
    // The width of 1.0 passed in is less than six characters need, about 1.48, and yet does not
    // limit the ideal width.
    EXPECT_DOUBLE_EQ(calculator->calculateIdealWidth(content, 1.0), 6 * character);
    EXPECT_DOUBLE_EQ(calculator->calculateMinWidth(content), 6 * character);
    EXPECT_DOUBLE_EQ(calculator->calculateHeight(content, 100.0), 2 * line);
    // Two characters a row: three rows for each line.
    EXPECT_DOUBLE_EQ(calculator->calculateHeight(content, 2.5 * character), 6 * line);
    // A width that is zero, negative or not a number still puts one character in each row, 5 + 6 =
    // 11 rows. Dividing by it or rounding it unchecked would give no usable row count.
    for (const double width : {0.0, -2.0, std::nan("")})
        EXPECT_DOUBLE_EQ(calculator->calculateHeight(content, width), 11 * line);
}

// Each hostile cell reads without a crash: into a cell without content, or into the framework's
// error naming the key.
TEST(TableCell, HostileJsonIsRefusedByKeyOrRead)
{
    const Json cases = readGolden("TableXCellHostile.json");
    LogCapture capture;
    // Counts the processor time of this thread and not the time on the clock, so a busy machine
    // does not fail the limit below.
    const ThreadCpuTimer cpu;
    for (const Json& c : cases) {
        SCOPED_TRACE(c.dump());
        const Json& input = c.at("json");
        // An empty key marks input that must read without an error. Any other key is the property
        // that the error message has to name.
        const std::string key = c.at("key").get<std::string>();
        std::shared_ptr<ITableXCell> read;
        // The message stays empty if nothing is thrown, so one call covers both kinds of case.
        const std::string message = thrownMessage<BaseException>([&] { read = readThroughFactory<ITableXCell>(input); });
        if (key.empty()) {
            EXPECT_EQ(message, "");
            ASSERT_TRUE(read);
            EXPECT_FALSE(read->content());
            // Whatever the input held, the cell must still answer with the usual minimum height.
            EXPECT_EQ(read->minHeight(), 0.5);
        } else {
            EXPECT_NE(message.find("Failed to deserialize Framework B property '" + key + "'"), std::string::npos)
                << message;
        }
    }
    EXPECT_LT(cpu.milliseconds(), 2000.0);

    EXPECT_NE(thrownMessage<BaseException>([] {
                  // 1e400 is beyond the largest double, about 1.8e308. The parser refuses it, so
                  // no infinite padding can reach a cell.
                  serialization::parseJson(R"json({"$(type)": "TableXCell", "format": {"padding": [1e400, 0, 0, 0]}})json");
              }).find("number overflow"),
              std::string::npos);

    // The brackets match, so the text is well formed and only its depth is extreme. Recursion
    // without a limit could use up the stack here, which would end the whole test run and not just
    // this test.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    // Any message will do, as it does not matter which step refuses the input, only that it ends
    // in an ordinary exception.
    EXPECT_NE(thrownMessage<BaseException>([&] {
                  readThroughFactory<ITableXCell>(
                      serialization::parseJson(R"json({"$(type)":"TableXCell","format":)json" + deep + "}"));
              }),
              "");
}

} // namespace
} // namespace JXV::worksheet::model::test
