/*
 * Runs the text box family of items through creation, golden files, factory lookup, change
 * signals, older JSON layouts and malformed documents. One table describes each kind by its names,
 * expected keys, factory, sample changes and migration, and the general tests loop over it. Items
 * are made through the shared node factory or read through the serialization face of the kind's
 * own factory. Tests for a single kind pick it by position in that table, so reordering the table
 * changes what they test.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/LegacyJsonMigration.h>
#include <Tessel/impl/FormattedText.h>
#include <Tessel/impl/HandwritingLineItemFactory.h>
#include <Tessel/impl/ItemShape.h>
#include <Tessel/impl/NumberingItemFactory.h>
#include <Tessel/impl/SpeechBubbleItemFactory.h>
#include <Tessel/impl/TextBoxEditorItemFactory.h>
#include <Tessel/impl/TextBoxItemFactory.h>
#include <Tessel/impl/TextItemFrame.h>
#include <Tessel/impl/TextItemLineNumbering.h>
#include <Tessel/impl/TextTableItemFactory.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cctype>
#include <cmath>
#include <functional>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// The order counts: the keys are compared as a list with those of a saved item, after "$(type)"
// and before the kind's own keys.
const std::vector<std::string> kBaseKeys = {"autoGenerateResults", "creationDocVersion", "editable", "selectable",
                                            "renderInForeground",  "baseFontProperties", "shape"};

// One kind of the text box family with its factory's two faces.
struct Kind
{
    QString nodeType;
    std::string typeId;
    std::string golden;
    std::vector<std::string> ownKeys;
    // Returned as a serialization factory; the tests reach the node factory side of the same
    // object by a cast.
    std::function<std::shared_ptr<serialization::ISerializationFactory>(std::shared_ptr<IObjectRegistry>)> factory;
    // Gives a new item values other than its defaults.
    std::function<void(INode&)> change;
    // What its factory's serialization face does to older JSON before reading it.
    void (*migrate)(Json&) = legacyJsonMigration::migrateTextBoxItemJson;
};

// Each instantiation has the same signature whatever the factory class, which lets the table store
// it in the factory field.
template <class Factory>
std::shared_ptr<serialization::ISerializationFactory> make(std::shared_ptr<IObjectRegistry> registry)
{
    return std::make_shared<Factory>(registry);
}

const std::vector<std::string> kTextBoxKeys = {"verticalAutoResize", "frame", "lineNumbers"};

// Puts the shared keys first because the items write them before their own; the result is compared
// in order.
std::vector<std::string> textBoxAnd(std::vector<std::string> more)
{
    std::vector<std::string> keys = kTextBoxKeys;
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// Edits the frame and line numbers through the objects the item holds, so the changes are made in
// place. The reference cast throws std::bad_cast for an item that is no text box, which is why the
// editor kind has its own change function. The empty step size covers an optional value without
// content.
void changeTextBox(INode& node)
{
    auto& box = dynamic_cast<AbstractTextBoxItem&>(node);
    box.setSelectable(false);
    box.setVerticalAutoResize(false);
    box.frame()->setLineWidth(30);
    box.frame()->setColor(Color(0, 0, 255, 255));
    box.lineNumbers()->setIsActive(true);
    box.lineNumbers()->setStepSize(std::nullopt);
}

// Built once on first use, and every caller gets the same list. The factory test relies on this,
// as it compares entries by address.
const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"TEXTBOX_ITEM", "TextBoxItem", "TextBoxItem.json", kTextBoxKeys, make<TextBoxItemFactory>, changeTextBox},
        {"NUMBERING_ITEM", "NumberingItem", "NumberingItem.json", kTextBoxKeys, make<NumberingItemFactory>,
         changeTextBox},
        {"SPEECHBUBBLE_ITEM", "SpeechBubbleItem", "SpeechBubbleItem.json",
         textBoxAnd({"showThoughtCloud", "fullSizeTextArea", "fillBackground", "targetHandleRelative"}),
         make<SpeechBubbleItemFactory>,
         [](INode& node) {
             changeTextBox(node);
             auto& bubble = dynamic_cast<SpeechBubbleItem&>(node);
             bubble.setShowThoughtCloud(true);
             bubble.setFillBackground(true);
             // The negative coordinate makes the sample cover a handle above the origin.
             bubble.targetHandleRelative()->apply(QRect(100, -200, 50, 60), 0.0f);
         }},
        {"HANDWRITINGLINE_ITEM", "HandwritingLineItem", "HandwritingLineItem.json",
         textBoxAnd({"lineRatioType", "drawBackground", "backgroundColor", "heightScale", "lineColor", "houseVis",
                     "houseColor", "highlightMainRow", "fillRowContent", "rowContentFillColor",
                     "mainRowBackgroundColor", "handwritingLineType", "verticalTextOffsetLP", "lastMatchedFontName",
                     "lastMatchedFontSizePt", "activeMatchedLineRatio", "lineSpacing"}),
         make<HandwritingLineItemFactory>,
         [](INode& node) {
             changeTextBox(node);
             auto& lines = dynamic_cast<HandwritingLineItem&>(node);
             lines.setLineRatioType(IHandwritingLineItem::twoThreeTwo);
             lines.setHouseVis(IHandwritingLineItem::rightSide);
             lines.setHandwritingLineType(IHandwritingLineItem::klasse3);
             lines.setMainRowBackgroundColor(QColor(1, 2, 3, 4));
             // The umlaut takes the name beyond ASCII, so the golden file also covers text
             // encoding.
             lines.setLastMatchedFontName(QStringLiteral("Schulschrift Ä"));
             // 0.5 and 1.25 are exact in binary, so float, JSON and back give identical values.
             lines.setActiveMatchedLineRatio(0.5f);
             lines.setLineSpacing(1.25f);
         }},
        {"TEXTBOXEDITOR_ITEM", "TextBoxEditorItem", "TextBoxEditorItem.json",
         {"editorData", "keepDefaultIndentWidth", "spellChecker"}, make<TextBoxEditorItemFactory>,
         [](INode& node) {
             auto& editor = dynamic_cast<TextBoxEditorItem&>(node);
             editor.setEditable(false);
             editor.editorData()->setText("<p>Rechne <b>aus</b>.</p>");
             editor.editorData()->setShowSyllableBows(true);
             editor.setKeepDefaultIndentWidth(true);
             editor.spellChecker()->addToIgnoreList(UniString("Rechenhaus"));
         }},
        {"TEXTTABLE_ITEM", "TextTableItem", "TextTableItem.json", kTextBoxKeys, make<TextTableItemFactory>,
         [](INode& node) {
             changeTextBox(node);
             dynamic_cast<BaseItem&>(node).setDraggableInZapt(true);
         },
         legacyJsonMigration::migrateItemSubObjectsJson},
    };
    return all;
}

class TextBoxItemsTest : public ::testing::Test
{
protected:
    std::shared_ptr<INode> create(const Kind& kind) const { return services.nodeFactory->createNode(kind.nodeType); }

    // Reads json as a document reader does, through the serialization face of the kind's factory.
    std::shared_ptr<INode> readThroughFace(const Kind& kind, const Json& json) const
    {
        // Calls the factory in the order it needs: createDefaultObject makes the item inside a
        // std::any, and deserialize takes it out again and fills it. The result is null if it is
        // no INode, so callers assert it before use.
        const auto factory = kind.factory(services.registry);
        serialization::DeSerializer deserializer(services.factoryManager, json);
        const std::any made = factory->createDefaultObject(typeid(INode), json);
        return std::dynamic_pointer_cast<INode>(
            factory->deserialize(typeid(INode), made, JsonPointer(), deserializer.root(), &deserializer));
    }

    ModelServices services;
};

} // namespace

TEST_F(TextBoxItemsTest, NewItemsWriteTheBaseKeysFirstAndTheirOwnDefaults)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.typeId);
        const auto item = create(kind);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->type(), kind.nodeType);
        const Json json = save(*item);
        // Builds the complete key list in writing order, so a missing, additional or moved key
        // fails the comparison.
        std::vector<std::string> expected = {"$(type)"};
        expected.insert(expected.end(), kBaseKeys.begin(), kBaseKeys.end());
        expected.insert(expected.end(), kind.ownKeys.begin(), kind.ownKeys.end());
        EXPECT_EQ(keysOf(json), expected);
        EXPECT_EQ(json["$(type)"], kind.typeId);
        // The first own key tells the kinds with frame and line numbers from the editor, whose
        // list starts with "editorData".
        if (kind.ownKeys.front() == "verticalAutoResize") {
            EXPECT_EQ(json["verticalAutoResize"], true);
            // Compared with a default-constructed component, so the test need not repeat that
            // component's own defaults.
            EXPECT_EQ(json["frame"], writeJson(TextItemFrame()));
            EXPECT_EQ(json["lineNumbers"], writeJson(TextItemLineNumbering()));
        }
    }

    const auto lines = save(*create(kinds()[3]));
    // A new item starts in automaticMode, which differs from the matchFont that an unknown stored
    // name gives.
    EXPECT_EQ(lines["lineRatioType"], "automaticMode");
    EXPECT_EQ(lines["backgroundColor"], Json::array({202, 202, 202, 255}));
    EXPECT_EQ(lines["mainRowBackgroundColor"], Json::array({230, 230, 230, 255}));
    EXPECT_EQ(lines["lastMatchedFontName"], "");
    EXPECT_EQ(lines["activeMatchedLineRatio"], 1.0);

    const auto editor = save(*create(kinds()[4]));
    EXPECT_EQ(editor["editorData"], writeJson(FormattedText()));
    EXPECT_EQ(editor["keepDefaultIndentWidth"], false);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(editor["spellChecker"], (Json{{"ignoreList", Json::array()}}));
}

TEST_F(TextBoxItemsTest, GoldenFilesReadBackEqualThroughTheFactories)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.typeId);
        const auto item = create(kind);
        // Without changed values a reader that ignored the document would pass as well, since it
        // would return a default item.
        kind.change(*item);
        const Json json = save(*item);
        expectGolden(json, kind.golden);

        const Json golden = readGolden(kind.golden);
        const auto read = readThroughFace(kind, golden);
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == *item);
        // Shows that equality notices the changes, which gives the comparison above its meaning.
        EXPECT_FALSE(*read == *create(kind));
        EXPECT_EQ(save(*read), json);

        // The same node through the generic factory and the item's own reading.
        const auto plain = create(kind);
        // The second route fills an existing item in place and must reach the same result as the
        // factory's face.
        load(*plain, golden, services);
        EXPECT_TRUE(*plain == *item);
    }
}

TEST_F(TextBoxItemsTest, FactoriesAnswerExactlyTheirOwnIds)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.typeId);
        const auto factory = kind.factory(services.registry);
        // Casting to a reference throws if the factory lacks the node factory side, so no null
        // check follows. The reference stays usable as long as the shared pointer above is held.
        const auto& nodeFactory = dynamic_cast<const INodeFactory&>(*factory);
        for (const Kind& other : kinds()) {
            // Tries every pairing of the six kinds: only the pair where both loops stand on the
            // same entry may succeed.
            EXPECT_EQ(nodeFactory.createNode(other.nodeType) != nullptr, &other == &kind) << other.typeId;
            EXPECT_EQ(factory->isTypeSupported(other.typeId), &other == &kind) << other.typeId;
        }
        std::string lower = kind.typeId;
        // Taking the character as unsigned char matters because std::tolower is undefined for
        // negative values other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // Near misses of the type id: the node type, the id in lower case or with a trailing
        // space, and the C++ runtime name. Matching is exact, without trimming or case folding.
        for (const std::string& rejected : {kind.nodeType.toStdString(), lower, kind.typeId + " ", std::string(),
                                            std::string(typeid(*create(kind)).name())})
            EXPECT_FALSE(factory->isTypeSupported(rejected)) << rejected;
        EXPECT_EQ(nodeFactory.createNode(kind.nodeType.toLower()), nullptr);

        // What the serialization face is given must hold the kind's item.
        const std::any wrong = std::make_shared<TextItemFrame>();
        // A frame is a serializable object too, but the std::any holds a different pointer type,
        // so taking out the item throws.
        EXPECT_THROW(factory->extractObject(typeid(INode), Json(), wrong), std::bad_any_cast);
        // The null deserializer is harmless only because the content of the std::any is expected
        // to be rejected before any reading starts.
        EXPECT_THROW(factory->deserialize(typeid(INode), wrong, JsonPointer(), Json::object(), nullptr),
                     std::bad_any_cast);
        const std::any made = factory->createDefaultObject(typeid(INode), Json());
        EXPECT_TRUE(factory->extractObject(typeid(INode), Json(), made));
    }

    // The kinds built on the text box are text boxes to callers that ask by interface.
    const auto lines = create(kinds()[3]);
    EXPECT_EQ(lines->type(), "HANDWRITINGLINE_ITEM");
    EXPECT_NE(std::dynamic_pointer_cast<ITextBoxItem>(lines), nullptr);
    // These two kinds have the same keys, so equality has to take the kind of item into account
    // and not only the values.
    EXPECT_FALSE(*create(kinds()[0]) == *create(kinds()[1])) << "a text box is no numbering item";
    EXPECT_FALSE(*create(kinds()[0]) == *create(kinds()[4]));
    EXPECT_FALSE(*create(kinds()[0]) == *create(kinds()[5])) << "a text box is no text table";
    // Tested in both directions because each side's own comparison decides, and one could accept
    // what the other refuses.
    EXPECT_FALSE(*create(kinds()[5]) == *create(kinds()[0]));
    EXPECT_TRUE(*create(kinds()[5]) == *create(kinds()[5]));
}

// A component's change reaches the item once, and not while the item's signal is blocked; held
// components keep their identity through setters and reading, except the frame, which reading
// replaces.
TEST_F(TextBoxItemsTest, ComponentChangesReachTheItemOnceAndHeldObjectsKeepTheirIdentity)
{
    // The component pointers are taken before any step, so later comparisons show whether the item
    // kept its objects or swapped them.
    const auto bubble = std::dynamic_pointer_cast<SpeechBubbleItem>(create(kinds()[2]));
    const auto frame = bubble->frame();
    const auto lineNumbers = bubble->lineNumbers();
    const auto handle = bubble->targetHandleRelative();
    auto otherNumbers = std::make_shared<TextItemLineNumbering>();
    // Differs from the default, so copying it in is a real change and must emit.
    otherNumbers->setStartValue(9);
    auto otherHandle = std::make_shared<ItemShape>();
    otherHandle->setX(77);

    // Setters for components copy values into the held object. That is why changing the given
    // handle afterwards emits nothing, and why null is ignored instead of clearing the component.
    auto steps = std::vector<EmissionStep>{
        {"frame line width", [&] { frame->setLineWidth(99); }, 1},
        {"line numbering", [&] { lineNumbers->setFontSizePt(11); }, 1},
        {"target handle", [&] { handle->setY(5); }, 1},
        {"line numbering copied in", [&] { bubble->setLineNumbers(otherNumbers); }, 1},
        {"the same line numbering", [&] { bubble->setLineNumbers(bubble->lineNumbers()); }, 0},
        {"no line numbering", [&] { bubble->setLineNumbers(nullptr); }, 0},
        {"target handle copied in", [&] { bubble->setTargetHandleRelative(otherHandle); }, 1},
        {"the given handle changes later", [&] { otherHandle->setX(1); }, 0},
        {"no handle", [&] { bubble->setTargetHandleRelative(nullptr); }, 0},
        {"flag", [&] { bubble->setFillBackground(true); }, 1},
        {"same flag", [&] { bubble->setFillBackground(true); }, 0},
    };
    // Both callbacks add 1 to the present value, so each run is a real change whatever the earlier
    // steps left behind.
    const auto hold = holdSteps(
        bubble->changedSignal(), [&] { frame->setLineWidth(frame->lineWidth() + 1); },
        [&] { handle->setX(handle->x() + 1); });
    steps.insert(steps.end(), hold.begin(), hold.end());
    expectEmissions(bubble->changedSignal(), steps);
    EXPECT_EQ(bubble->lineNumbers(), lineNumbers);
    EXPECT_EQ(lineNumbers->startValue(), 9);
    EXPECT_EQ(bubble->targetHandleRelative(), handle);
    // The copied handle brought 77 and the hold step added 1. The later setX(1) on the given
    // handle did not arrive.
    EXPECT_EQ(handle->x(), 77 + 1) << "the later change of the given handle stays there";

    // Reading adopts the frame read; the replaced frame no longer reaches the item.
    Json json = save(*bubble);
    // Changing one value in the saved document makes it visible that the frame was really read and
    // not merely kept.
    json["frame"]["lineWidth"] = 3;
    load(*bubble, json, services);
    EXPECT_NE(bubble->frame(), frame);
    EXPECT_EQ(bubble->frame()->lineWidth(), 3);
    EXPECT_EQ(bubble->lineNumbers(), lineNumbers);
    EXPECT_EQ(bubble->targetHandleRelative(), handle);
    // The item has let go of the old frame's signal and follows the new one. The second step
    // leaves the width at 4, which the copy is checked against below.
    expectEmissions(bubble->changedSignal(), {{"old frame", [&] { frame->setLineWidth(1); }, 0},
                                              {"new frame", [&] { bubble->frame()->setLineWidth(4); }, 1}});

    // A frame that reads as null keeps the held one.
    const auto held = bubble->frame();
    // An unknown type name gives no object, so it is treated like an explicit null and not as an
    // error.
    for (const Json& frameJson : {Json(nullptr), Json{{"$(type)", "NoSuchFrame"}}}) {
        json["frame"] = frameJson;
        load(*bubble, json, services);
        EXPECT_EQ(bubble->frame(), held) << frameJson.dump();
    }

    // An item assigned from another gets a frame of its own with the other's values.
    const auto copy = std::dynamic_pointer_cast<SpeechBubbleItem>(create(kinds()[2]));
    copy->assignFrom(bubble.get());
    EXPECT_NE(copy->frame(), bubble->frame());
    EXPECT_EQ(copy->frame()->lineWidth(), 4);
    // The cast lets the comparison run against the general node interface, as it would for callers
    // that do not know the kind.
    EXPECT_TRUE(*copy == static_cast<const INode&>(*bubble));
    expectEmissions(copy->changedSignal(), {{"own frame", [&] { copy->frame()->setLineWidth(8); }, 1},
                                            {"the other's frame", [&] { bubble->frame()->setLineWidth(9); }, 0}});
}

TEST_F(TextBoxItemsTest, EditorItemKeepsItsTextAndSpellCheckerApartFromItsSignal)
{
    const auto editor = std::dynamic_pointer_cast<TextBoxEditorItem>(create(kinds()[4]));
    const auto text = editor->editorData();
    const auto checker = editor->spellChecker();
    auto replacement = std::make_shared<FormattedText>();
    // Every step makes a change or tries to, and none emits. This sets the editor apart from the
    // text boxes, whose component changes are passed on.
    expectEmissions(editor->changedSignal(),
                    {{"flag", [&] { editor->setKeepDefaultIndentWidth(true); }, 0},
                     {"text replaced", [&] { editor->setEditorData(replacement); }, 0},
                     {"no text", [&] { editor->setEditorData(nullptr); }, 0},
                     {"text changed", [&] { replacement->setText("x"); }, 0},
                     {"word ignored", [&] { checker->addToIgnoreList(UniString("Wort")); }, 0}});
    // The editor holds the given text object itself, unlike setLineNumbers, which copies values.
    // The null step after it left this object in place.
    EXPECT_EQ(editor->editorData(), replacement);

    // Null sub-objects in a document keep the held ones, so neither is ever empty.
    Json json = save(*editor);
    // Both ways of getting no object are tried for the text, an explicit null and an unknown type;
    // the spell checker is null in both rounds.
    for (const Json& value : {Json(nullptr), Json{{"$(type)", "NoSuchText"}}}) {
        json["editorData"] = value;
        json["spellChecker"] = nullptr;
        load(*editor, json, services);
        EXPECT_EQ(editor->editorData(), replacement) << value.dump();
        EXPECT_EQ(editor->spellChecker(), checker);
    }

    // Items differing only in the flag are unequal; an assigned item holds copies.
    const auto other = std::dynamic_pointer_cast<TextBoxEditorItem>(create(kinds()[4]));
    other->assignFrom(editor.get());
    EXPECT_TRUE(*other == static_cast<const INode&>(*editor));
    EXPECT_NE(other->editorData(), editor->editorData());
    EXPECT_NE(other->spellChecker(), editor->spellChecker());
    // The flag was set to true in the first step above and copied by assignFrom, so clearing it
    // here is the sole difference.
    other->setKeepDefaultIndentWidth(false);
    EXPECT_FALSE(*other == static_cast<const INode&>(*editor));
}

// Older documents kept line numbers and shapes as components: reading them gives the item that
// reading their migrated form gives, and the caller's JSON stays as it was.
TEST_F(TextBoxItemsTest, OlderLayoutsReadEqualToTheirMigratedForms)
{
    const Json legacy = readGolden("LegacyTextBoxItems.json");
    for (const Kind& kind : kinds()) {
        // The sample document need not cover every kind; those without an entry are passed over.
        if (!legacy.contains(kind.typeId))
            continue;
        SCOPED_TRACE(kind.typeId);
        const Json old = legacy.at(kind.typeId);
        Json migrated = old;
        kind.migrate(migrated);
        // If migration changed nothing, both readings would start from the same JSON and their
        // comparison would prove nothing.
        ASSERT_NE(migrated, old);

        const Json copy = old;
        const auto fromOld = readThroughFace(kind, old);
        EXPECT_EQ(old, copy) << "the caller's JSON is unchanged";
        // The migrated form goes through the same face, which migrates before reading. Migrating
        // twice must therefore give the same item as migrating once.
        const auto fromMigrated = readThroughFace(kind, migrated);
        ASSERT_TRUE(fromOld && fromMigrated);
        EXPECT_TRUE(*fromOld == *fromMigrated);
        // Rules out that both readings merely dropped the old values and ended up as equal default
        // items.
        EXPECT_FALSE(*fromOld == *create(kind)) << "the old values arrived";
    }
    const auto numbering = std::dynamic_pointer_cast<ITextBoxItem>(readThroughFace(kinds()[1], legacy.at("NumberingItem")));
    ASSERT_TRUE(numbering);
    // Fixed values are checked as well, because the comparison above would miss an error that
    // affects both readings alike.
    EXPECT_EQ(numbering->lineNumbers()->stepSize(), std::nullopt);
    EXPECT_EQ(numbering->lineNumbers()->fontFamilyMode(), ITextItemLineNumbering::ActiveFont);
    EXPECT_EQ(numbering->lineNumbers()->textColor(), QColor(255, 128, 0, 128));
    EXPECT_EQ(numbering->lineNumbers()->placement(), ITextItemLineNumbering::LeftSide);
    const auto bubble = std::dynamic_pointer_cast<SpeechBubbleItem>(readThroughFace(kinds()[2], legacy.at("SpeechBubbleItem")));
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->targetHandleRelative()->rectangle(), QRect(-150, 40, 300, 200));

    // A text table takes its shape and font from the components, but no line numbering.
    const auto table = std::dynamic_pointer_cast<AbstractTextBoxItem>(readThroughFace(kinds()[5], legacy.at("TextTableItem")));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->shape()->rectangle(), QRect(300, 400, 5000, 900));
    EXPECT_EQ(table->baseFontProperties()->faceName(), "Verdana");
    EXPECT_FALSE(table->lineNumbers()->isActive());
}

TEST_F(TextBoxItemsTest, HandwritingLineSettingsFollowTheirTablesAndChangeRules)
{
    const auto lines = std::dynamic_pointer_cast<HandwritingLineItem>(create(kinds()[3]));
    // Names are matched with their exact case, so "OneTwoOne" fails like an unknown name. Such
    // names and the number 5 all read as matchFont without an exception.
    const std::vector<std::pair<Json, IHandwritingLineItem::LineRatioType>> ratios = {
        {"oneTwoOne", IHandwritingLineItem::oneTwoOne}, {"noSuchRatio", IHandwritingLineItem::matchFont},
        {"OneTwoOne", IHandwritingLineItem::matchFont}, {5, IHandwritingLineItem::matchFont}};
    Json json = save(*lines);
    for (const auto& [value, expected] : ratios) {
        json["lineRatioType"] = value;
        load(*lines, json, services);
        EXPECT_EQ(lines->lineRatioType(), expected) << value.dump();
    }
    json["houseVis"] = 2;
    load(*lines, json, services);
    EXPECT_EQ(lines->houseVis(), IHandwritingLineItem::none);
    json["houseVis"] = "rightSide";
    load(*lines, json, services);
    EXPECT_EQ(lines->houseVis(), IHandwritingLineItem::rightSide);
    // Here a number is answered with a name: 3 gives "bothSides" and 9 gives "klasse1".
    EXPECT_EQ(lines->findProperty("houseVis")->adjustJsonValue(3), "bothSides");
    EXPECT_EQ(lines->findProperty("handwritingLineType")->adjustJsonValue(9), "klasse1");

    // NaN is unequal to itself, so setting it twice counts as two changes and emits twice. Font
    // names are compared with case, and a colour differing only in alpha counts as changed.
    expectEmissions(lines->changedSignal(),
                    {{"same colour", [&] { lines->setLineColor(QColor(0, 0, 0, 255)); }, 0},
                     {"alpha only", [&] { lines->setLineColor(QColor(0, 0, 0, 254)); }, 1},
                     {"NaN spacing", [&] { lines->setLineSpacing(std::nanf("")); }, 1},
                     {"NaN spacing again", [&] { lines->setLineSpacing(std::nanf("")); }, 1},
                     {"font name", [&] { lines->setLastMatchedFontName("Arial"); }, 1},
                     {"font name in other case", [&] { lines->setLastMatchedFontName("arial"); }, 1},
                     {"same font name", [&] { lines->setLastMatchedFontName("arial"); }, 0}});
}

// Hostile documents: missing keys keep values, wrong types name the key, short arrays and
// non-finite or huge numbers are refused, and nothing crashes or hangs.
TEST_F(TextBoxItemsTest, HostileDocumentsAreRefusedByKey)
{
    // The kind is a position in the table from kinds(): 0 is the plain text box, 5 the text table.
    struct Bad
    {
        std::size_t kind;
        std::string key;
        Json value;
    };
    // Covers values of the wrong type, colour arrays with too few components and numbers too large
    // for their target, such as 1e300, which lies far above the largest float. Some faults sit
    // inside a sub-object, and there the outer key must be named: a bad lineWidth is reported for
    // "frame".
    const std::vector<Bad> cases = {
        {0, "verticalAutoResize", 1},
        {0, "frame", Json::array()},
        {0, "frame", Json{{"$(type)", "TextItemFrame"}, {"lineWidth", "wide"}}},
        {0, "lineNumbers", Json{{"$(type)", "TextItemLineNumbering"}, {"textColor", Json::array({1, 2, 3})}}},
        {1, "lineNumbers", Json{{"$(type)", "ItemShape"}}},
        {2, "showThoughtCloud", "yes"},
        {2, "targetHandleRelative", Json{{"$(type)", "ItemShape"}, {"x", 1e30}}},
        {2, "targetHandleRelative", 5},
        {3, "heightScale", 4294967296.5},
        {3, "lineColor", Json::array({1, 2})},
        {3, "lineSpacing", nullptr},
        {3, "activeMatchedLineRatio", 1e300},
        {3, "lastMatchedFontName", Json::array()},
        {4, "keepDefaultIndentWidth", "true"},
        {4, "editorData", Json{{"$(type)", "FormattedText"}, {"lineSpacing", "1"}}},
        {4, "spellChecker", Json{{"ignoreList", Json{{"a", 1}}}}},
        {5, "verticalAutoResize", nullptr},
        {5, "frame", Json{{"$(type)", "TextItemFrame"}, {"lineWidth", 1e300}}},
        {5, "baseFontProperties", Json{{"$(type)", "FontProperties"}, {"height", Json::array()}}},
    };
    LogCapture capture;
    const ThreadCpuTimer cpu;
    for (const Bad& c : cases) {
        const Kind& kind = kinds()[c.kind];
        SCOPED_TRACE(kind.typeId + " " + c.key + ": " + c.value.dump());
        const auto item = create(kind);
        const Json before = save(*item);
        // Starting from the item's own complete document leaves the replaced key as the only
        // possible cause of the exception.
        Json json = before;
        json[c.key] = c.value;
        const std::string message = thrownMessage<BaseException>([&] { readThroughFace(kind, json); });
        // The key is searched together with the word property and its quotes, so a message that
        // merely happens to contain the key's letters does not pass.
        EXPECT_NE(message.find("property '" + c.key + "'"), std::string::npos) << message;
    }

    // Missing keys keep every value, for every kind.
    for (const Kind& kind : kinds()) {
        const auto item = create(kind);
        // Changed values are needed here, since a reader that reset absent keys to their defaults
        // would go unnoticed on a new item.
        kind.change(*item);
        const Json before = save(*item);
        // The base item reads an absent "behavior" as none: that key stays.
        Json onlyBehavior = Json::object();
        if (before.contains("behavior"))
            onlyBehavior["behavior"] = before.at("behavior");
        load(*item, onlyBehavior, services);
        EXPECT_EQ(save(*item), before) << kind.typeId;
    }
    // The limit covers both loops together, the refused documents and the nearly empty ones.
    EXPECT_LT(cpu.milliseconds(), 1500.0);
}
