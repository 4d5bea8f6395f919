/*
 * Checks the two item models TextLineItem and TextGridItem: key order and golden files, change
 * signals, and how documents are read into existing objects. Items hold shared sub-objects (state,
 * font, content), and much of the file settles whether a setter swaps such an object or copies
 * into it. A line's state is swapped, while fonts and the grid's content keep their identity.
 * Reading starts from whatever the item already holds, so missing keys leave values alone and a
 * bad value must be reported with its property name.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/TextGridItem.h>
#include <Tessel/impl/TextLineEditorEquationState.h>
#include <Tessel/impl/TextLineEditorTextState.h>
#include <Tessel/impl/TextLineItem.h>
#include <Tessel/impl/UserDataString.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <climits>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Makes a new object on each call, so pointer comparisons in the tests can tell a swapped state
// from a kept one.
std::shared_ptr<TextLineEditorTextState> textState(const QString& text)
{
    auto state = std::make_shared<TextLineEditorTextState>();
    state->setText(text);
    return state;
}

class TextLineAndGridTest : public ::testing::Test
{
protected:
    // The grid picks up its font from services.memory, so a test that wants a certain font writes
    // it there before calling this.
    std::shared_ptr<TextGridItem> newGrid() const { return services.create<TextGridItem>("TEXTGRID_ITEM"); }

    // gtest builds the fixture anew for each test, so each one starts with its own services.
    ModelServices services;
};

} // namespace

TEST_F(TextLineAndGridTest, TextLineWritesItsKeysInOrderAndReadsBackEqual)
{
    TextLineItem line;
    EXPECT_EQ(line.type(), "TEXTLINE_ITEM");
    const Json json = save(line);
    const std::vector<std::string> keys = keysOf(json);
    // Only the last twelve keys are compared, because the keys before them do not belong to this
    // list. The order is part of the format and is checked too.
    EXPECT_EQ(std::vector<std::string>(keys.end() - 12, keys.end()),
              (std::vector<std::string>{"spellChecker", "state", "fontProperties", "visibility",
                                        "outlineRenderingMode", "useIconMarkup", "centerVertically",
                                        "horizontalAlignment", "maxCharCount", "cellMode", "cellSize",
                                        "stateLocked"}));
    EXPECT_EQ(json["$(type)"], "TextLineItem");
    EXPECT_EQ(json["state"]["$(type)"], "TextLineEditorTextState");
    EXPECT_EQ(json["cellSize"], Json::array({-1, -1}));
    EXPECT_EQ(json["horizontalAlignment"], "Center");
    EXPECT_EQ(json["maxCharCount"], -1);

    TextLineItem expected;
    expected.setState(textState("12"));
    expected.setVisibility(ItemVisibility::ResultOnly);
    expected.setOutlineRenderingMode(ITextLineItem::SolidCircleIfEmpty);
    expected.setHorizontalAlignment(HorizontalAlignment::Right);
    expected.setCellMode(true);
    expected.setCellSize(QSize(400, 500));
    expected.setMaxCharCount(3);
    expected.spellChecker()->addToIgnoreList(UniString("Zwölf"));
    // GoldenFilesReadBackThroughTheLoadedModel reads the same golden file and expects the solution
    // "12", so a change to the text or the visibility here affects that test as well.
    expectGolden(save(expected), "TextLineItem.json");

    TextLineItem read;
    load(read, readGolden("TextLineItem.json"), services);
    // The cast selects the comparison through INode, the one used when the concrete type is not
    // known.
    EXPECT_TRUE(read == static_cast<const INode&>(expected));
    // The solution is not set anywhere: it follows from the text "12" together with the ResultOnly
    // visibility read from the file.
    EXPECT_EQ(read.solutions(), QList<QString>{"12"});
}

TEST_F(TextLineAndGridTest, TextLineReportsItsContentAsASolutionByVisibility)
{
    struct Case
    {
        ItemVisibility visibility;
        QString text;
        bool solution;
    };
    // The three visibilities that mark a result or an operator sign turn the text into a solution,
    // while Always and Never do not. Empty text is no solution even under ResultOnly.
    for (const Case& c : std::vector<Case>{{ItemVisibility::ResultOnly, "12", true},
                                           {ItemVisibility::OpSignAlways, "12", true},
                                           {ItemVisibility::ResultOnlyWithUnderscore, "12", true},
                                           {ItemVisibility::Always, "12", false},
                                           {ItemVisibility::Never, "12", false},
                                           {ItemVisibility::ResultOnly, "", false}}) {
        TextLineItem line;
        line.setVisibility(c.visibility);
        line.setState(textState(c.text));
        EXPECT_EQ(line.hasSolutions(), c.solution);
        EXPECT_EQ(line.solutions(), c.solution ? QList<QString>{c.text} : QList<QString>{});
    }
    TextLineItem equation;
    auto state = std::make_shared<TextLineEditorEquationState>();
    state->setEquation(QStringLiteral("3+4"));
    equation.setState(state);
    equation.setVisibility(ItemVisibility::ResultOnly);
    // The equation's source text is reported as it was entered; it is not evaluated to 7.
    EXPECT_EQ(equation.solutions(), QList<QString>{"3+4"});
}

TEST_F(TextLineAndGridTest, TextLineStateChangesSignalTheStateFirstAndKeepTheFontRecord)
{
    TextLineItem line;
    std::vector<std::string> order;
    // The connections are declared after the line and the vector, so they are destroyed first and
    // no callback can reach a vector that is gone.
    const nod::scoped_connection stateConnection = line.stateChangedSignal()->connect(
        [&](const std::shared_ptr<ITextLineEditorState>& state) { order.push_back("state " + state->contentText().toStdString()); });
    const nod::scoped_connection itemConnection = line.changedSignal().connect([&] { order.push_back("item"); });

    // The first state is kept alive here so that it can still be changed after the line has let go
    // of it.
    const auto old = std::dynamic_pointer_cast<TextLineEditorTextState>(line.state());
    const auto next = textState("7");
    line.setState(next);
    // Listeners for the state run before those for the item, and the new text is already in place
    // when they are called.
    EXPECT_EQ(order, (std::vector<std::string>{"state 7", "item"}));
    order.clear();
    // Setting the held state again and setting null are both ignored, and null does not clear the
    // state.
    line.setState(next);
    line.setState(nullptr);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(line.state(), next);
    old->setText("gone");
    EXPECT_TRUE(order.empty()) << "the old state no longer reaches the item";
    next->setText("8");
    // An edit inside the held state reaches only the item's signal. The state signal is for
    // swapping the object.
    EXPECT_EQ(order, std::vector<std::string>{"item"});

    const auto font = line.fontProperties();
    auto other = std::make_shared<FontProperties>();
    other->setFaceName(QStringLiteral("Verdana"));
    order.clear();
    line.setFontProperties(other);
    // The setter copies the values into the held font, so pointers handed out earlier stay valid
    // and see Verdana. The item signals once for the whole copy.
    EXPECT_EQ(line.fontProperties(), font);
    EXPECT_EQ(font->faceName(), "Verdana");
    EXPECT_EQ(order, std::vector<std::string>{"item"});

    // A null state in a document keeps the held one.
    Json json = save(line);
    json["state"] = nullptr;
    load(line, json, services);
    EXPECT_EQ(line.state(), next);

    // An unknown alignment falls back to Left, which is not the default: a new line is saved with
    // Center. The number 2.0 is not turned into a name either.
    const std::vector<std::pair<Json, HorizontalAlignment>> alignments = {
        {"Right", HorizontalAlignment::Right}, {"right", HorizontalAlignment::Left}, {2.0, HorizontalAlignment::Left}};
    for (const auto& [value, expected] : alignments) {
        json = save(line);
        json["horizontalAlignment"] = value;
        load(line, json, services);
        EXPECT_EQ(line.horizontalAlignment(), expected) << value.dump();
    }
    // Loading a plain 3 gives None, although adjustJsonValue maps 3 to a real name. The mapping is
    // a separate step that this load does not run.
    json["outlineRenderingMode"] = 3;
    load(line, json, services);
    EXPECT_EQ(line.outlineRenderingMode(), ITextLineItem::None);
    EXPECT_EQ(line.findProperty("outlineRenderingMode")->adjustJsonValue(3), "SolidEllipseIfEmpty");
}

TEST_F(TextLineAndGridTest, TextGridWritesNoTypeAndReadsBackEqual)
{
    // Written before newGrid, so that the new grid's font starts with Courier.
    services.memory->writeString("App.TextFormat.FontName", "Courier");
    const auto grid = newGrid();
    // The services' factory knows text boxes, so the null on the next line comes from the grid
    // factory refusing a foreign id.
    EXPECT_EQ(services.nodeFactory->createNode("TEXTBOX_ITEM")->type(), "TEXTBOX_ITEM");
    EXPECT_EQ(TextGridItemFactory(services.registry).createNode("TEXTBOX_ITEM"), nullptr);
    const Json json = save(*grid);
    // Unlike the text line, the grid writes no type key, so a reader cannot pick the class from
    // the JSON alone.
    EXPECT_FALSE(json.contains("$(type)"));
    const std::vector<std::string> keys = keysOf(json);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 6, keys.end()),
              (std::vector<std::string>{"fontProperties", "content", "charSizeLP", "posInText",
                                        "currentAutoFontSizePt", "fontSizeAdjustMode"}));
    EXPECT_EQ(json["fontProperties"]["faceName"], "Courier");
    EXPECT_EQ(json["content"]["size"], Json::array({-1, -1}));
    EXPECT_EQ(json["charSizeLP"], Json::array({500, 500}));
    EXPECT_EQ(json["fontSizeAdjustMode"], "AutoAdjustFontSize");

    grid->setCharSizeLP(QSize(600, 700));
    grid->setPosInText(4);
    grid->setFontSizeAdjustMode(ITextGridItem::NoAutomaticAdjustment);
    // Two columns by two rows hold exactly the four characters set on the next line.
    grid->content()->setSize(QSize(2, 2));
    grid->content()->setTextBuffer({QChar('A'), QChar('B'), QChar('C'), QChar('D')});
    expectGolden(save(*grid), "TextGridItem.json");

    const auto read = newGrid();
    load(*read, readGolden("TextGridItem.json"), services);
    EXPECT_TRUE(*read == static_cast<const INode&>(*grid));
    read->setPosInText(5);
    EXPECT_FALSE(*read == static_cast<const INode&>(*grid));

    // The first row moves the mode away from the fallback, so the misspelt name in the second row
    // has to bring it back to AutoAdjustFontSize.
    const std::vector<std::pair<Json, ITextGridItem::FontSizeAdjustmentMode>> modes = {
        {"AutoAdjustGridSize", ITextGridItem::AutoAdjustGridSize}, {"autoAdjustGridSize", ITextGridItem::AutoAdjustFontSize},
        {1, ITextGridItem::AutoAdjustFontSize}, {nullptr, ITextGridItem::AutoAdjustFontSize}};
    for (const auto& [value, expected] : modes) {
        Json changed = save(*read);
        changed["fontSizeAdjustMode"] = value;
        load(*read, changed, services);
        EXPECT_EQ(read->fontSizeAdjustMode(), expected) << value.dump();
    }
    // A value outside the enum is saved under the fallback name, so the file never carries an
    // unnamed mode from this cast.
    read->setFontSizeAdjustMode(static_cast<ITextGridItem::FontSizeAdjustmentMode>(7));
    EXPECT_EQ(save(*read)["fontSizeAdjustMode"], "AutoAdjustFontSize");
}

TEST_F(TextLineAndGridTest, TextGridContentAndFontKeepTheirIdentity)
{
    const auto grid = newGrid();
    const auto content = grid->content();
    const auto font = grid->fontProperties();
    // The copies are equal in value but are objects of their own, which separates comparing by
    // value from comparing by pointer.
    auto equalString = std::make_shared<UserDataString>();
    *equalString = *content;
    auto equalFont = std::make_shared<FontProperties>();
    *equalFont = *font;
    // Content and font differ here: an equal but separate string emits once, while an equal font
    // emits nothing. The character step edits the string held from the start, which shows that the
    // grid still listens to it after setContent.
    expectEmissions(grid->changedSignal(),
                    {{"an equal string", [&] { grid->setContent(equalString); }, 1},
                     {"the held string", [&] { grid->setContent(content); }, 0},
                     {"no string", [&] { grid->setContent(nullptr); }, 0},
                     {"an equal font", [&] { grid->setFontProperties(equalFont); }, 0},
                     {"a character", [&] { content->setTextBuffer({QChar('x')}); }, 1},
                     {"same cell size", [&] { grid->setCharSizeLP(QSize(500, 500)); }, 0},
                     {"cell size", [&] { grid->setCharSizeLP(QSize(500, 501)); }, 1}});
    EXPECT_EQ(grid->content(), content);
    EXPECT_EQ(grid->fontProperties(), font);

    // Reading copies into the held objects.
    Json json = save(*grid);
    json["content"]["size"] = Json::array({9, 9});
    load(*grid, json, services);
    EXPECT_EQ(grid->content(), content);
    // The pointer fetched before loading sees the new size, so callers may keep it across a load.
    EXPECT_EQ(content->size(), QSize(9, 9));
}

TEST_F(TextLineAndGridTest, HostileTextLineAndGridDocumentsAreRefusedByKey)
{
    struct Bad
    {
        bool grid;
        std::string key;
        Json value;
    };
    // The rows cover arrays that are too short, numbers beyond the int range, wrong JSON types and
    // an object of a foreign type as the state.
    const std::vector<Bad> cases = {
        {false, "cellSize", Json::array({1})},
        {false, "cellSize", Json::array({1e12, 1})},
        {false, "maxCharCount", "3"},
        {false, "state", Json{{"$(type)", "ItemShape"}}},
        {false, "fontProperties", 4},
        {true, "charSizeLP", Json::array({5})},
        {true, "posInText", 1e40},
        {true, "content", Json{{"$(type)", "UserDataString"}, {"size", Json::array({1})}}},
        {true, "currentAutoFontSizePt", nullptr},
    };
    LogCapture capture;
    // Started before the loop, so the limit at the end covers the processor time of the whole run
    // of refused documents.
    const ThreadCpuTimer cpu;
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.key + ": " + c.value.dump());
        std::shared_ptr<INode> item = c.grid ? std::static_pointer_cast<INode>(newGrid())
                                             : std::static_pointer_cast<INode>(std::make_shared<TextLineItem>());
        // Starts from a valid saved document and replaces one key, so an error can only come from
        // that key.
        Json json = save(*item);
        json[c.key] = c.value;
        const std::string message = thrownMessage<BaseException>([&] { load(*item, json, services); });
        // The message has to name the top-level key even when the fault lies deeper, as with the
        // size inside content.
        EXPECT_NE(message.find("property '" + c.key + "'"), std::string::npos) << message;
    }
    const auto grid = newGrid();
    // The largest int serves as a value that a reset to a default could not produce by chance.
    // Loading an empty object must leave it and the rest as they were.
    grid->setPosInText(INT_MAX);
    const Json before = save(*grid);
    load(*grid, Json::object(), services);
    EXPECT_EQ(save(*grid), before);
    EXPECT_LT(cpu.milliseconds(), 500.0);
}
