/*
 * Runs seven worksheet item kinds through one set of shared checks, then through tests of what
 * single kinds do differently. Small functions build rows of settings, each with a getter, a
 * setter and four values, and a static table joins these rows with the kind's factory, keys and
 * bad values. Many tests walk that table and pass its entries to helpers from the support headers.
 * Rows must stand in the order of the kind's own keys, because one test compares the two lists.
 * Other tests carry local case tables, and the last three hang child lines under an item and ask
 * for its solutions.
 */
#include "ItemKindTestSupport.h"
#include "ItemModelTestSupport.h"

#include <Tessel/IArithmeticTableItem.h>
#include <Tessel/IDecompositionExerciseItem.h>
#include <Tessel/IMathGridItem.h>
#include <Tessel/IPartialWrittenMethodsItem.h>
#include <Tessel/impl/ArithmeticTableItem.h>
#include <Tessel/impl/ArithmeticTableItemFactory.h>
#include <Tessel/impl/DecompositionExerciseItemFactory.h>
#include <Tessel/impl/ItemColorTheme.h>
#include <Tessel/impl/MathGridItem.h>
#include <Tessel/impl/MathGridItemFactory.h>
#include <Tessel/impl/PartialWrittenMethodsItemFactory.h>
#include <Tessel/impl/SinglePartialWrittenMethodItem.h>
#include <Tessel/impl/SinglePartialWrittenMethodItemFactory.h>
#include <Tessel/impl/SingleWrittenMethodItem.h>
#include <Tessel/impl/SingleWrittenMethodItemFactory.h>
#include <Tessel/impl/TextLineEditorEquationState.h>
#include <Tessel/impl/TextLineEditorTextState.h>
#include <Tessel/impl/TextLineItem.h>
#include <Tessel/impl/WrittenMethodsItem.h>
#include <Tessel/impl/WrittenMethodsItemFactory.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/NodeFactoryRegistry.h>
#include <Plinth/DefaultComponents.h>

#include <Serialization/ISerializationFactoryManager.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <QVariant>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <functional>
#include <optional>
#include <tuple>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;
using Operation = JXV::exercise::ArithmeticOperation;

namespace {

// Rows for the arithmetic table. In each row a value differs from the one before it, so every step
// is a real change. Two rows share the key colorTheme because the theme can be changed in two
// ways; they must stay next to each other, since the coverage check folds only neighbouring rows
// of one key into one.
std::vector<SettingRow> arithmeticTableRows()
{
    using I = IArithmeticTableItem;
    // The first and third colours differ in alpha alone, 0 against 1, with a colour that is unlike
    // both between them. Both theme rows use the same four values.
    const std::array<QColor, 4> colors = {QColor(0, 0, 0, 0), QColor(200, 40, 40), QColor(0, 0, 0, 1),
                                          QColor(10, 20, 30)};
    // The first value of a row agrees with the default that the lookup test expects where both
    // cover the setting, for example Addition and true here. Zero, negative and INT_MAX counts
    // stand beside ordinary ones as plain values.
    return {
        settingRow<I>("arithmeticOperation", &I::arithmeticOperation, &I::setArithmeticOperation,
                      std::array{Operation::Addition, Operation::Multiplication, Operation::Wildcard,
                                 Operation::Division}),
        settingRow<I>("xValueCount", &I::xValueCount, &I::setXValueCount, std::array{3, 5, 0, -1}),
        settingRow<I>("yValueCount", &I::yValueCount, &I::setYValueCount, std::array{3, 4, -1, INT_MAX}),
        settingRow<I>("showSolutionInManualMode", &I::showSolutionInManualMode, &I::setShowSolutionInManualMode,
                      std::array{true, false, true, false}),
        // A change made through the theme the item hands out is the item's change.
        settingRow<I, QColor>(
            "colorTheme", "colorTheme()->setBaseColor", [](const I& item) { return item.colorTheme()->baseColor(); },
            [](I& item, const QColor& color) { item.colorTheme()->setBaseColor(color); }, colors),
        // Another theme's values are copied into the item's own.
        settingRow<I, QColor>(
            "colorTheme", "setColorTheme", [](const I& item) { return item.colorTheme()->baseColor(); },
            [](I& item, const QColor& color) {
                // A new theme is made for each call and dropped afterwards. This works because the
                // item already has a theme of its own and takes over only the values.
                auto theme = std::make_shared<ItemColorTheme>();
                theme->setBaseColor(color);
                // setColorTheme copies both theme values. Taking this flag from the item's present
                // theme leaves the base colour as the only difference, so the row measures the
                // colour alone.
                theme->setForceWhiteResultBackground(item.colorTheme()->forceWhiteResultBackground());
                // The cast leads from the interface to the concrete class to call its
                // setColorTheme. As a reference cast it throws std::bad_cast if the item is of
                // another class.
                dynamic_cast<ArithmeticTableItem&>(item).setColorTheme(theme);
            },
            colors),
    };
}

// Both settings are plain flags that start as true, so the four values can only switch back and
// forth: true, false, true, false.
std::vector<SettingRow> decompositionRows()
{
    using I = IDecompositionExerciseItem;
    return {
        settingRow<I>("renderOperators", &I::renderOperators, &I::setRenderOperators,
                      std::array{true, false, true, false}),
        settingRow<I>("showSolutionInManualMode", &I::showSolutionInManualMode, &I::setShowSolutionInManualMode,
                      std::array{true, false, true, false}),
    };
}

// The sizes include 0 and -1 next to 500, so the rows treat them as values like any other. The
// line colours end with a step from opaque blue to the same blue with alpha 254, the smallest
// possible change of a colour.
std::vector<SettingRow> mathGridRows()
{
    using I = IMathGridItem;
    return {
        settingRow<I>("cellWidthLP", &I::cellWidthLP, &I::setCellWidthLP, std::array{500, 750, 0, -1}),
        settingRow<I>("cellHeightLP", &I::cellHeightLP, &I::setCellHeightLP, std::array{500, 250, -1, 0}),
        // Alpha alone is a change.
        settingRow<I>("lineColor", &I::lineColor, &I::setLineColor,
                      std::array{QColor(0, 0, 0), QColor(0, 0, 0, 128), QColor(0, 80, 160), QColor(0, 80, 160, 254)}),
        settingRow<I>("cellStyle", &I::cellStyle, &I::setCellStyle,
                      std::array{IMathGridItem::Box, IMathGridItem::DottedGrid, IMathGridItem::Octagon,
                                 IMathGridItem::IsometricGrid}),
    };
}

std::vector<SettingRow> partialWrittenMethodsRows()
{
    using I = IPartialWrittenMethodsItem;
    // INT_MIN as a column count and -500 as a cell width are set like normal values. The step from
    // (90, 90, 200) to the same colour with alpha 0 shows again that a comparison of red, green
    // and blue alone would miss a change.
    return {
        settingRow<I>("numRows", &I::numRows, &I::setNumRows, std::array{1, 3, 0, -2}),
        settingRow<I>("numColumns", &I::numColumns, &I::setNumColumns, std::array{1, 2, INT_MIN, 0}),
        settingRow<I>("placeLinesCentered", &I::placeLinesCentered, &I::setPlaceLinesCentered,
                      std::array{false, true, false, true}),
        settingRow<I>("showMathGrid", &I::showMathGrid, &I::setShowMathGrid, std::array{true, false, true, false}),
        settingRow<I>("mathGridLineColor", &I::mathGridLineColor, &I::setMathGridLineColor,
                      std::array{QColor(160, 160, 164), QColor(90, 90, 200), QColor(90, 90, 200, 0), QColor(0, 0, 0)}),
        settingRow<I>("showPlaceValueBoard", &I::showPlaceValueBoard, &I::setShowPlaceValueBoard,
                      std::array{false, true, false, true}),
        settingRow<I>("showAllArithmeticOperators", &I::showAllArithmeticOperators, &I::setShowAllArithmeticOperators,
                      std::array{true, false, true, false}),
        settingRow<I>("highlightSecondSummandBox", &I::highlightSecondSummandBox, &I::setHighlightSecondSummandBox,
                      std::array{false, true, false, true}),
        settingRow<I>("highlightSecondSummandBoxColor", &I::highlightSecondSummandBoxColor,
                      &I::setHighlightSecondSummandBoxColor,
                      std::array{QColor(230, 230, 230), QColor(230, 230, 230, 128), QColor(255, 240, 0),
                                 QColor(1, 2, 3)}),
        settingRow<I>("arithmeticOperation", &I::arithmeticOperation, &I::setArithmeticOperation,
                      std::array{Operation::Addition, Operation::Subtraction, Operation::AddSubMulDiv,
                                 Operation::Addition}),
        settingRow<I>("cellWidth", &I::cellWidth, &I::setCellWidth, std::array{500, 400, 0, -500}),
        settingRow<I>("cellHeight", &I::cellHeight, &I::setCellHeight, std::array{500, 600, -1, 0}),
    };
}

// In each of these rows the fourth value repeats the second, as in 2, 3, -1, 3. A value that was
// held before and has been replaced since must therefore count as new again.
std::vector<SettingRow> singleWrittenMethodRows()
{
    using I = SingleWrittenMethodItem;
    // The getters and setters are taken from the concrete item class here, not from an interface
    // as in the rows above. The same holds for the two functions that follow.
    return {
        settingRow<I>("numExerciseValues", &I::numExerciseValues, &I::setNumExerciseValues, std::array{2, 3, -1, 3}),
        settingRow<I>("placeLinesCentered", &I::placeLinesCentered, &I::setPlaceLinesCentered,
                      std::array{false, true, false, true}),
        settingRow<I>("showPlaceValueBoard", &I::showPlaceValueBoard, &I::setShowPlaceValueBoard,
                      std::array{false, true, false, true}),
        settingRow<I>("showAllArithmeticOperators", &I::showAllArithmeticOperators, &I::setShowAllArithmeticOperators,
                      std::array{true, false, true, false}),
        settingRow<I>("arithmeticOperation", &I::arithmeticOperation, &I::setArithmeticOperation,
                      std::array{Operation::Addition, Operation::Multiplication, Operation::Wildcard,
                                 Operation::Multiplication}),
        settingRow<I>("subtractionMethod", &I::subtractionMethod, &I::setSubtractionMethod,
                      std::array{SubtractionMethod::Austrian, SubtractionMethod::BavarianLPplus,
                                 SubtractionMethod::American, SubtractionMethod::BavarianLPplus}),
        settingRow<I>("cellSizeLP", &I::cellSizeLP, &I::setCellSizeLP,
                      std::array{QSize(500, 500), QSize(500, 400), QSize(-1, 0), QSize(500, 400)}),
    };
}

// Covers the single partial method, again with the second value coming back as the fourth. The
// size goes through QSize(0, 0), which is an empty size but not the same as a default-made QSize,
// whose sides are -1.
std::vector<SettingRow> singlePartialWrittenMethodRows()
{
    using I = SinglePartialWrittenMethodItem;
    return {
        settingRow<I>("arithmeticOperation", &I::arithmeticOperation, &I::setArithmeticOperation,
                      std::array{Operation::Addition, Operation::Division, Operation::AddSubMulDiv,
                                 Operation::Division}),
        settingRow<I>("cellSizeLP", &I::cellSizeLP, &I::setCellSizeLP,
                      std::array{QSize(500, 500), QSize(500, 400), QSize(0, 0), QSize(500, 400)}),
        settingRow<I>("placeLinesCentered", &I::placeLinesCentered, &I::setPlaceLinesCentered,
                      std::array{false, true, false, true}),
        settingRow<I>("showPlaceValueBoard", &I::showPlaceValueBoard, &I::setShowPlaceValueBoard,
                      std::array{false, true, false, true}),
        settingRow<I>("showAllArithmeticOperators", &I::showAllArithmeticOperators, &I::setShowAllArithmeticOperators,
                      std::array{true, false, true, false}),
        settingRow<I>("highlightSecondSummandBox", &I::highlightSecondSummandBox, &I::setHighlightSecondSummandBox,
                      std::array{false, true, false, true}),
        // Alpha alone is a change.
        settingRow<I>("highlightSecondSummandBoxColor", &I::highlightSecondSummandBoxColor,
                      &I::setHighlightSecondSummandBoxColor,
                      std::array{QColor(230, 230, 230), QColor(230, 230, 230, 128), QColor(0, 0, 0),
                                 QColor(230, 230, 230, 128)}),
    };
}

std::vector<SettingRow> writtenMethodsRows()
{
    using I = WrittenMethodsItem;
    // The cell sizes take extreme steps: the height goes from 500 to INT_MAX, then INT_MIN, then
    // INT_MAX again. Code that computed the difference of old and new height in an int would
    // overflow here, while a plain comparison does not.
    return {
        settingRow<I>("numInputValues", &I::numInputValues, &I::setNumInputValues, std::array{2, 6, 0, 6}),
        settingRow<I>("placeLinesCentered", &I::placeLinesCentered, &I::setPlaceLinesCentered,
                      std::array{false, true, false, true}),
        settingRow<I>("showMathGrid", &I::showMathGrid, &I::setShowMathGrid, std::array{true, false, true, false}),
        settingRow<I>("showPlaceValueBoard", &I::showPlaceValueBoard, &I::setShowPlaceValueBoard,
                      std::array{false, true, false, true}),
        settingRow<I>("showAllArithmeticOperators", &I::showAllArithmeticOperators, &I::setShowAllArithmeticOperators,
                      std::array{true, false, true, false}),
        // Alpha alone is a change.
        settingRow<I>("mathGridLineColor", &I::mathGridLineColor, &I::setMathGridLineColor,
                      std::array{QColor(160, 160, 164), QColor(160, 160, 164, 128), QColor(1, 2, 3),
                                 QColor(160, 160, 164, 128)}),
        settingRow<I>("arithmeticOperation", &I::arithmeticOperation, &I::setArithmeticOperation,
                      std::array{Operation::Addition, Operation::Subtraction, Operation::Division,
                                 Operation::Subtraction}),
        settingRow<I>("subtractionMethod", &I::subtractionMethod, &I::setSubtractionMethod,
                      std::array{SubtractionMethod::Austrian, SubtractionMethod::American,
                                 SubtractionMethod::BavarianLPplus, SubtractionMethod::American}),
        settingRow<I>("cellWidth", &I::cellWidth, &I::setCellWidth, std::array{500, -3, 0, -3}),
        settingRow<I>("cellHeight", &I::cellHeight, &I::setCellHeight, std::array{500, INT_MAX, INT_MIN, INT_MAX}),
    };
}

// A part of the error text, not the whole message. It serves integers too large for their type as
// well as arrays with too few elements, such as a colour with three numbers instead of four.
const std::string outOfRange = "out of range";

// Bad values the int and bool keys of the written method kinds share.
std::vector<BadValue> withIntAndBoolBadValues(const std::string& intKey, const std::string& boolKey,
                                              std::vector<BadValue> more)
{
    // The number 1e300 is a valid JSON number, so it passes the type check and has to be stopped
    // by the range check. The booleans take neither 1 nor the text "true": nothing is converted
    // from a related type.
    std::vector<BadValue> bad = {{intKey, "3", "type must be number, but is string"},
                                 {intKey, 1e300, outOfRange},
                                 {intKey, nullptr, "type must be number, but is null"},
                                 {intKey, Json::array({1}), "type must be number, but is array"},
                                 {boolKey, 1, "type must be boolean, but is number"},
                                 {boolKey, "true", "type must be boolean, but is string"}};
    // The parameter is taken by value, and its entries are copied behind the six shared ones, so a
    // kind's special cases run after the common cases.
    bad.insert(bad.end(), more.begin(), more.end());
    return bad;
}

// What the shared tests know of each item kind.
struct ItemKind : ItemKindCase
{
    // The own keys with a bad value each and a part of the cause the error must give ("": any cause).
    std::vector<BadValue> badValues;
    // Own keys read into a sub-object, which relays its own changes.
    std::vector<std::string> subObjectKeys;
    // Thread CPU time the kind's hostile documents may take: over ten times what the sanitizer build takes.
    double hostileCpuMilliseconds;
};

// Returns the one table that the tests share. It is built on the first call and lives until the
// program ends, so references to its entries stay valid between calls. A new kind needs an entry
// here, with its rows in the order of its keys.
const std::vector<ItemKind>& itemKinds()
{
    // A deeply nested array that stands in for a flag, a number and an object in the entries
    // below. The refusal must name the outer type, array, whatever lies inside. Each entry that
    // uses it holds its own copy.
    static const Json deep = nestedJsonArrays(1, 300);
    // The inner braces of an entry fill the base struct ItemKindCase, and what follows them fills
    // the members of ItemKind in order: bad values, sub-object keys, CPU limit. The last value of
    // the base part is either null or a function that edits a node. Since all of this is
    // positional, a member added or moved in either struct shifts the meaning of every entry.
    static const std::vector<ItemKind> table = {
        {{"ARITHMETICTABLE_ITEM", "ArithmeticTableItem", factoryOf<ArithmeticTableItemFactory>(),
         IItem::ManualModeAndResultGenerator,
         {"arithmeticOperation", "xValueCount", "yValueCount", "showSolutionInManualMode", "colorTheme"},
         arithmeticTableRows(), nullptr},
         {{"xValueCount", "3", "type must be number, but is string"},
          {"yValueCount", 1e300, outOfRange},
          {"showSolutionInManualMode", 1, "type must be boolean, but is number"},
          {"colorTheme", Json{{"$(type)", "ItemColorTheme"}, {"baseColor", Json::array({1, 2})}}, "baseColor"},
          {"colorTheme", Json{{"$(type)", "ItemShape"}}, "which is no"},
          {"colorTheme", deep, "is array, not an object"}},
         {"colorTheme"}, 400.0},
        {{"DECOMPOSITIONEXERCISE_ITEM", "DecompositionExerciseItem", factoryOf<DecompositionExerciseItemFactory>(),
         IItem::ManualModeAndResultGenerator, {"renderOperators", "showSolutionInManualMode"}, decompositionRows(),
         nullptr},
         {{"renderOperators", nullptr, "type must be boolean, but is null"},
          {"showSolutionInManualMode", deep, "type must be boolean, but is array"}},
         {}, 400.0},
        {{"MATHGRID_ITEM", "MathGridItem", factoryOf<MathGridItemFactory>(), IItem::NoGeneratorMode,
         {"cellWidthLP", "cellHeightLP", "lineColor", "cellStyle"}, mathGridRows(), nullptr},
         {{"cellWidthLP", 1e300, outOfRange},
          {"cellHeightLP", -1e300, outOfRange},
          {"lineColor", Json::array({0, 0, 0}), outOfRange},
          {"lineColor", "#000000", "string"},
          {"lineColor", Json::array({1e300, 0, 0, 0}), outOfRange}},
         {}, 400.0},
        {{"PARTIALWRITTENMETHODS_ITEM", "PartialWrittenMethodsItem", factoryOf<PartialWrittenMethodsItemFactory>(),
         IItem::ManualModeAndResultGenerator,
         {"numRows", "numColumns", "placeLinesCentered", "showMathGrid", "mathGridLineColor", "showPlaceValueBoard",
          "showAllArithmeticOperators", "highlightSecondSummandBox", "highlightSecondSummandBoxColor",
          "arithmeticOperation", "cellWidth", "cellHeight"},
         partialWrittenMethodsRows(), nullptr},
         {{"numRows", deep, "type must be number, but is array"},
          {"numColumns", Json::object(), "type must be number, but is object"},
          {"highlightSecondSummandBoxColor", Json::array(), outOfRange},
          {"cellWidth", 1e300, outOfRange}},
         {}, 400.0},
        {{"SINGLEWRITTENMETHOD_ITEM", "SingleWrittenMethodItem", factoryOf<SingleWrittenMethodItemFactory>(),
         IItem::NoGeneratorMode,
         {"numExerciseValues", "placeLinesCentered", "showPlaceValueBoard", "showAllArithmeticOperators",
          "arithmeticOperation", "subtractionMethod", "cellSizeLP"},
         singleWrittenMethodRows(),
         [](INode& node) {
             // Gives every own key a value other than the first one in its row, for instance 3 in
             // place of 2 and a size of 450 by 520 in place of 500 by 500. A key that was lost on
             // saving or loading would fall back to its default and show up as a difference.
             auto& item = dynamic_cast<SingleWrittenMethodItem&>(node);
             // This setting is not among the kind's own keys, so the edited item also carries a
             // change outside them.
             item.setDraggableInZapt(true);
             item.setNumExerciseValues(3);
             item.setPlaceLinesCentered(true);
             item.setShowPlaceValueBoard(true);
             item.setShowAllArithmeticOperators(false);
             item.setArithmeticOperation(Operation::Subtraction);
             item.setSubtractionMethod(SubtractionMethod::BavarianLPplus);
             item.setCellSizeLP(QSize(450, 520));
         }},
         withIntAndBoolBadValues("numExerciseValues", "showPlaceValueBoard",
                                 {{"cellSizeLP", Json::array({5}), outOfRange},
                                  {"cellSizeLP", "500x500", ""},
                                  {"cellSizeLP", Json::array({1e300, 5}), outOfRange}}),
         {}, 1000.0},
        {{"SINGLEPARTIALWRITTENMETHOD_ITEM", "SinglePartialWrittenMethodItem",
         factoryOf<SinglePartialWrittenMethodItemFactory>(), IItem::NoGeneratorMode,
         {"arithmeticOperation", "cellSizeLP", "placeLinesCentered", "showPlaceValueBoard",
          "showAllArithmeticOperators", "highlightSecondSummandBox", "highlightSecondSummandBoxColor"},
         singlePartialWrittenMethodRows(),
         [](INode& node) {
             // Every own key moves away from the first value of its row here as well, and the
             // highlight colour has alpha 128, so an alpha that gets lost is noticed. The first
             // call concerns a setting outside the own keys.
             auto& item = dynamic_cast<SinglePartialWrittenMethodItem&>(node);
             item.setInvisibleAtStartInZapt(true);
             item.setArithmeticOperation(Operation::Multiplication);
             item.setCellSizeLP(QSize(400, 600));
             item.setPlaceLinesCentered(true);
             item.setShowPlaceValueBoard(true);
             item.setShowAllArithmeticOperators(false);
             item.setHighlightSecondSummandBox(true);
             item.setHighlightSecondSummandBoxColor(QColor(255, 200, 0, 128));
         }},
         {{"cellSizeLP", Json::array({5}), outOfRange},
          {"cellSizeLP", Json::array({"5", 5}), "type must be number"},
          {"cellSizeLP", Json::array({5, 1e300}), outOfRange},
          {"placeLinesCentered", nullptr, "type must be boolean, but is null"},
          {"highlightSecondSummandBox", 0, "type must be boolean, but is number"},
          {"highlightSecondSummandBoxColor", Json::array({1, 2, 3}), outOfRange},
          {"highlightSecondSummandBoxColor", "#ff0000", ""},
          {"highlightSecondSummandBoxColor", Json::array({1, 2, 3, 1e300}), outOfRange}},
         {}, 1000.0},
        {{"WRITTENMETHODS_ITEM", "WrittenMethodsItem", factoryOf<WrittenMethodsItemFactory>(),
         IItem::ManualModeAndResultGenerator,
         {"numInputValues", "placeLinesCentered", "showMathGrid", "showPlaceValueBoard", "showAllArithmeticOperators",
          "mathGridLineColor", "arithmeticOperation", "subtractionMethod", "cellWidth", "cellHeight"},
         writtenMethodsRows(),
         [](INode& node) {
             // The first two calls change settings that are not own keys of the kind; the rest
             // cover each own key once. A key added to the list above needs a call here too, or
             // the edited item would leave it at its default.
             auto& item = dynamic_cast<WrittenMethodsItem&>(node);
             item.setVisibilityToggleInZapt(true);
             item.setAutoGenerateResults(true);
             item.setNumInputValues(4);
             item.setPlaceLinesCentered(true);
             item.setShowMathGrid(false);
             item.setShowPlaceValueBoard(true);
             item.setShowAllArithmeticOperators(false);
             item.setMathGridLineColor(QColor(0, 90, 180, 200));
             item.setArithmeticOperation(Operation::Division);
             item.setSubtractionMethod(SubtractionMethod::American);
             item.setCellWidth(420);
             // A negative height is part of the edited state on purpose of the value range: it has
             // to pass through like the width of 420.
             item.setCellHeight(-3);
         }},
         withIntAndBoolBadValues("cellWidth", "showMathGrid",
                                 {{"numInputValues", -1e300, outOfRange},
                                  {"mathGridLineColor", Json::array({1, 2}), outOfRange},
                                  {"mathGridLineColor", Json::object({{"r", 1}}), ""}}),
         {}, 1000.0},
    };
    // The reference stays good after the return because the table is static.
    return table;
}

// Tells keys that hold an object with its own signals from keys that hold a plain value. In this
// table only colorTheme of the arithmetic table is of the first sort. Tests need the difference
// because loading such a key may emit a change, and because it can be addressed as a sub-object.
bool isSubObjectKey(const ItemKind& kind, const std::string& key)
{
    return std::find(kind.subObjectKeys.begin(), kind.subObjectKeys.end(), key) != kind.subObjectKeys.end();
}

// Adds nothing to its base; it gives these tests a suite name of their own while the services come
// from ItemKindTest.
class CalculationItemsTest : public ItemKindTest
{
};

// A colour key of a kind, read and set through the kind's interface.
struct StoredColour
{
    // The type name passed to the node factory to make a fresh item.
    QString type;
    // The name under which the colour stands in the saved JSON.
    std::string key;
    // Takes the general node type, so that colours of unrelated interfaces fit into one list.
    std::function<QColor(const INode&)> get;
    std::function<void(INode&, const QColor&)> set;
};

template <class I, class Arg>
StoredColour storedColour(QString type, std::string key, QColor (I::*get)() const, void (I::*set)(Arg))
{
    return {std::move(type), std::move(key), [get](const INode& node) { return (dynamic_cast<const I&>(node).*get)(); },
            [set](INode& node, const QColor& colour) { (dynamic_cast<I&>(node).*set)(colour); }};
}


} // namespace

TEST_F(CalculationItemsTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackEqual)
{
    expectGoldenItemsOfTheLoadedModel(itemKinds());
}

TEST_F(CalculationItemsTest, FactoriesMakeOnlyTheirOwnKindWithDefaultComponents)
{
    for (const ItemKind& kind : itemKinds()) {
        // Each round makes a new factory from the shared registry. The foreign types are those of
        // the other entries plus the text line, which has no entry in the table and so must be
        // added by hand.
        expectFactoryMakesItsKind(kind, *kind.factory.make(services.registry),
                                  otherKindTypes(itemKinds(), kind, {"TEXTLINE_ITEM"}), *services.nodeFactory);
    }
}

TEST_F(CalculationItemsTest, OfTwoRegistryEntriesForOneTypeTheLaterServes)
{
    // The registry is shared with the test's other services, so this check works on the fixture's
    // own registry and not on a copy.
    for (const ItemKind& kind : itemKinds())
        expectLaterRegistryEntryServes(kind, services.registry);
}

// Takes one factory through four states of its registry: no theme factory, an object of the wrong
// type, a fitting theme factory, and no registry at all. The factory is made once and answers
// differently each time, which shows that it looks up what it needs on each createNode call and
// not in its constructor.
TEST_F(CalculationItemsTest, ArithmeticTableFactoryNeedsTheColorThemeFactory)
{
    LogCapture capture;
    // A registry of its own is needed because the test destroys it later, which would not be
    // possible with the one the fixture holds.
    auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    ArithmeticTableItemFactory factory(registry);
    // No theme factory has been added at this point, and this is the text the lookup gives for
    // that state.
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createNode("ARITHMETICTABLE_ITEM"); }),
              "Object 'ITEM_COLOR_THEME_FACTORY' is registered but empty");

    // A factory for visual frames is put under the ID of the theme factory. The object exists but
    // cannot be cast to the wanted interface, which has to give a different error from the one
    // before.
    registry->addRegisteredObject(IItemColorThemeFactory::ID, std::make_shared<VisualFrameFactory>(registry));
    // rfind with start position 0 can match only at the beginning, so the result is 0 when the
    // message starts with this text and npos otherwise. What follows the prefix in the message is
    // left open.
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createNode("ARITHMETICTABLE_ITEM"); })
                  .rfind("Object 'ITEM_COLOR_THEME_FACTORY' is registered but not of the requested type.", 0),
              0u);

    // The theme factory needs the application configuration for the pen thickness.
    registry->addRegisteredObject(IApplicationConfiguration::ID, services.configuration);
    // Adding an object under an ID that is already in use makes the new one count. The factory
    // made earlier finds it without being told.
    registry->addRegisteredObject(IItemColorThemeFactory::ID, std::make_shared<ItemColorThemeFactory>(registry));
    const auto table = std::dynamic_pointer_cast<IArithmeticTableItem>(factory.createNode("ARITHMETICTABLE_ITEM"));
    // The test has to stop here on null, since the next line reads through the pointer.
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->colorTheme(), nullptr);

    // Once the registry has gone nothing is made, and the error names the type.
    const std::weak_ptr<ObjectRegistry> gone = registry;
    // This drops the only owning pointer the test has.
    registry.reset();
    // Holds only if neither the item factory nor the factories stored in the registry own it; a
    // stored factory that did would keep the registry alive in a cycle. Without this the next
    // check could run against a living registry.
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createNode("ARITHMETICTABLE_ITEM"); }),
              "Object registry unavailable while creating item ARITHMETICTABLE_ITEM");
    // A type of another kind is turned down with null, not with the registry error, so the type is
    // compared before the registry is needed.
    EXPECT_EQ(factory.createNode("MATHGRID_ITEM"), nullptr);
    // The math grid needs nothing from the registry, and its factory therefore works with a null
    // one.
    EXPECT_NE(MathGridItemFactory(nullptr).createNode("MATHGRID_ITEM"), nullptr);
}

TEST_F(CalculationItemsTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    // This runs all rows first; the loop after it makes sure that no own key was left without a
    // row, which the rows alone could not reveal.
    expectEverySetterEmissions(itemKinds());
    for (const ItemKind& kind : itemKinds()) {
        // Every own key has its rows, in the order of the keys.
        std::vector<std::string> covered;
        // Collects the keys of the rows and folds neighbours with the same key. For the arithmetic
        // table the two colorTheme rows give one entry, so its six rows yield five keys. Rows of
        // one key that stood apart would give two entries and fail.
        for (const SettingRow& row : kind.rows)
            if (covered.empty() || covered.back() != row.key)
                covered.push_back(row.key);
        // Vectors are equal only with the same length and order, so a missing row, an extra row
        // and a swapped pair all fail.
        EXPECT_EQ(covered, kind.ownKeys) << kind.golden;
    }
}

TEST_F(CalculationItemsTest, EqualityFollowsEveryPropertyAndNeverCrossesKinds)
{
    expectEqualityOfEveryKind(itemKinds());

    // Items made by their constructors alone compare the same way.
    SingleWrittenMethodItem single;
    // These items come from their constructors, without a factory and the parts it adds.
    // Comparison must not depend on such parts being there.
    SingleWrittenMethodItem otherSingle;
    otherSingle.setSubtractionMethod(SubtractionMethod::American);
    // The cast makes the left side an INode, so the comparison is the one callers get when they
    // know nothing of the kind.
    EXPECT_FALSE(static_cast<const INode&>(single) == otherSingle);
    SinglePartialWrittenMethodItem partial;
    SinglePartialWrittenMethodItem otherPartial;
    // The expected default is (230, 230, 230) with alpha 255; only alpha differs here, by one
    // step.
    otherPartial.setHighlightSecondSummandBoxColor(QColor(230, 230, 230, 254));
    EXPECT_FALSE(static_cast<const INode&>(partial) == otherPartial);
    WrittenMethodsItem block;
    WrittenMethodsItem otherBlock;
    otherBlock.setSubtractionMethod(SubtractionMethod::BavarianLPplus);
    EXPECT_FALSE(static_cast<const INode&>(block) == otherBlock);
    // Going back to the first method must make both items equal again. Equality depends on the
    // present values alone and not on the fact that a setter was called.
    otherBlock.setSubtractionMethod(SubtractionMethod::Austrian);
    EXPECT_TRUE(static_cast<const INode&>(block) == otherBlock);
}

TEST_F(CalculationItemsTest, ReadingTheKindsOwnKeysStoresThemWithoutSignals)
{
    for (const ItemKind& kind : itemKinds()) {
        SCOPED_TRACE(kind.golden);
        // One item supplies the edited values and a second, untouched one receives them. The
        // document loaded is that of the untouched item with the plain own keys replaced, so
        // nothing else in it can cause a change. Sub-object keys are left out since loading them
        // relays a signal, as the theme test shows.
        const auto edited = create(kind);
        editEverySetting(kind, *edited);
        const Json source = save(*edited);
        const auto item = create(kind);
        Json json = save(*item);
        for (const std::string& key : kind.ownKeys)
            if (!isSubObjectKey(kind, key))
                json[key] = source.at(key);

        // The counter is attached after the item was made and right before loading, so only
        // signals from the load count.
        SignalCounter counter(item->changedSignal());
        load(*item, json, services);
        EXPECT_EQ(counter.count(), 0);
        // Saving gives back the whole document, which proves that the values were stored even
        // though no signal was sent.
        EXPECT_EQ(save(*item), json);

        expectMissingKeysKeepValues(dynamic_cast<BaseItem&>(*item));
    }
}

// The item made by the factory owns a theme object for life: later themes and documents only
// change its values. Views may hold on to that object, so its identity is checked after each step
// together with the number of signals.
TEST_F(CalculationItemsTest, ArithmeticTableKeepsItsFirstThemeAndRelaysItsChanges)
{
    const auto table = services.create<ArithmeticTableItem>("ARITHMETICTABLE_ITEM");
    const auto theme = table->colorTheme();
    ASSERT_NE(theme, nullptr);
    SignalCounter counter(table->changedSignal());

    auto other = std::make_shared<ItemColorTheme>();
    other->setBaseColor(QColor(200, 40, 40));
    other->setForceWhiteResultBackground(true);
    // Both the colour and the flag differ, yet the item emits once. Copying the values one by one
    // with a signal each would give 2.
    table->setColorTheme(other);
    EXPECT_EQ(table->colorTheme(), theme);
    EXPECT_EQ(theme->baseColor(), QColor(200, 40, 40));
    EXPECT_TRUE(theme->forceWhiteResultBackground());
    EXPECT_EQ(counter.count(), 1) << "both values copied, one change";
    // The other theme was only copied from, so changing it now must not reach the table.
    other->setBaseColor(QColor(1, 1, 1));
    // A null theme is ignored and does not remove the one in place. Handing the item its own
    // theme, as the next line does, is no change either. The count therefore stays at 1.
    table->setColorTheme(nullptr);
    table->setColorTheme(theme);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(theme->baseColor(), QColor(200, 40, 40));

    // A document without the key keeps the theme; one with it copies into the same object, which
    // relays the change.
    Json json = save(*table);
    // Without the key, loading must leave the theme alone and not put a default theme in its
    // place.
    json.erase("colorTheme");
    load(*table, json, services);
    EXPECT_EQ(table->colorTheme(), theme);
    EXPECT_EQ(counter.count(), 1);
    json = save(*table);
    // The array holds red, green, blue and alpha. The flag in the document is still the one just
    // saved, so only the colour changes and the counter goes from 1 to 2.
    json["colorTheme"]["baseColor"] = Json::array({0, 0, 255, 255});
    load(*table, json, services);
    EXPECT_EQ(table->colorTheme(), theme);
    EXPECT_EQ(theme->baseColor(), QColor(0, 0, 255));
    EXPECT_EQ(counter.count(), 2);

    // Made by its constructor alone the item has no theme and writes none, until it adopts one.
    ArithmeticTableItem bare;
    // No factory has run, so there is no theme to copy into. The item saves without the key and
    // does not equal a table that has a theme.
    EXPECT_EQ(bare.colorTheme(), nullptr);
    EXPECT_FALSE(save(bare).contains("colorTheme"));
    EXPECT_FALSE(static_cast<const INode&>(bare) == *table);
    SignalCounter bareCounter(bare.changedSignal());
    // With no theme of its own the item takes this very object and not a copy, and emits nothing
    // for it. From then on it relays the object's changes: setting (9, 9, 9) on it brings the
    // counter from 0 to 1.
    bare.setColorTheme(other);
    EXPECT_EQ(bare.colorTheme(), other);
    EXPECT_EQ(bareCounter.count(), 0);
    other->setBaseColor(QColor(9, 9, 9));
    EXPECT_EQ(bareCounter.count(), 1);

    // Themes are compared by value.
    const auto twin = services.create<ArithmeticTableItem>("ARITHMETICTABLE_ITEM");
    *twin->colorTheme() = *theme;
    // The values were assigned from one theme object to the other, so the tables hold two objects
    // with equal content and must compare equal. One step of blue, 254 against 255, is then enough
    // to make them differ.
    EXPECT_NE(twin->colorTheme(), theme);
    EXPECT_TRUE(static_cast<const INode&>(*twin) == *table);
    twin->colorTheme()->setBaseColor(QColor(0, 0, 254));
    EXPECT_FALSE(static_cast<const INode&>(*twin) == *table);

    // A document with a null theme reads without error and keeps every value.
    LogCapture capture;
    // The table is saved before the key is set to null, and the copy serves as the yardstick for
    // the state after loading.
    json = save(*table);
    const Json before = json;
    json["colorTheme"] = nullptr;
    // An empty message means that nothing was thrown. Null is thus accepted for the theme, unlike
    // an array, which the bad values of this kind expect to be refused.
    EXPECT_EQ(thrownMessage<BaseException>([&] { load(*table, json, services); }), "");
    EXPECT_EQ(save(*table), before);
}


TEST_F(CalculationItemsTest, OperationNamesReadUnknownValuesAsTheFirstAndWriteItsName)
{
    // The pairs give a stored number and the name expected for it: 3 becomes Multiplication, while
    // 7 and -1 have no name and become Addition. The number 2^32 + 3 has 3 in its low 32 bits but
    // must still give Addition, so it may not be cut to an int before the range is checked. The
    // setters pass values without a name to test the writing side.
    const std::vector<NameTable> tables = {
        {"ARITHMETICTABLE_ITEM", "arithmeticOperation", {"Multiplication"}, "Addition",
         {{3, "Multiplication"}, {999, "Wildcard"}, {7, "Addition"}, {-1, "Addition"}},
         [](INode& node) { dynamic_cast<IArithmeticTableItem&>(node).setArithmeticOperation(Operation{7}); },
         {}},
        {"PARTIALWRITTENMETHODS_ITEM", "arithmeticOperation", {"Division"}, "Addition",
         {{4, "Division"}, {(std::int64_t{1} << 32) + 3, "Addition"}, {std::uint64_t{1} << 63, "Addition"}},
         [](INode& node) { dynamic_cast<IPartialWrittenMethodsItem&>(node).setArithmeticOperation(Operation{-4}); },
         {}},
        {"SINGLEWRITTENMETHOD_ITEM", "arithmeticOperation", {"Division"}, "Addition", {},
         [](INode& node) { dynamic_cast<SingleWrittenMethodItem&>(node).setArithmeticOperation(Operation{42}); },
         {}},
        {"SINGLEPARTIALWRITTENMETHOD_ITEM", "arithmeticOperation", {"Division"}, "Addition", {{3, "Multiplication"}},
         nullptr, {}},
        {"WRITTENMETHODS_ITEM", "arithmeticOperation", {"Division"}, "Addition", {}, nullptr, {}},
    };
    for (const NameTable& table : tables)
        expectNameTable(table, services);
}

TEST_F(CalculationItemsTest, SubtractionMethodNamesReadUnknownValuesAsTheFirstAndWriteItsName)
{
    // Shared by both kinds below. The numbers 0 to 2 have names, and 7 and -1 fall back to the
    // first one. The last pair differs: the unknown text "x" is expected to come out as "x" and
    // not as Austrian.
    const std::vector<std::pair<Json, Json>> normalised = {{0, "Austrian"}, {1, "American"}, {2, "BavarianLPplus"},
                                                           {7, "Austrian"}, {-1, "Austrian"}, {"x", "x"}};
    expectNameTable(NameTable{"SINGLEWRITTENMETHOD_ITEM", "subtractionMethod", {"American", "BavarianLPplus"}, "Austrian",
                     normalised,
                     [](INode& node) {
                         // Brace initialisation makes an enum value that matches no enumerator.
                         // Nothing stops a caller from setting it, so writing needs a fallback
                         // name.
                         dynamic_cast<SingleWrittenMethodItem&>(node).setSubtractionMethod(SubtractionMethod{7});
                     },
                     {"Bavarian", 1}},
                    services);
    expectNameTable(NameTable{"WRITTENMETHODS_ITEM", "subtractionMethod", {"American", "BavarianLPplus"}, "Austrian",
                     normalised,
                     [](INode& node) {
                         // A negative value takes the place of the 7 used above, so that both ends
                         // of the range are covered between the two kinds.
                         dynamic_cast<WrittenMethodsItem&>(node).setSubtractionMethod(SubtractionMethod{-2});
                     },
                     {"Bavarian", 1}},
                    services);
}

TEST_F(CalculationItemsTest, CellStyleNamesReadUnknownValuesAsTheFirstAndWriteItsName)
{
    // As with the operations, a number above 32 bits must not be cut: 2^32 + 1 gives Box. The
    // value 7 has no name and is used for reading and for the setter alike.
    expectNameTable(NameTable{"MATHGRID_ITEM", "cellStyle", {"IsometricGrid"}, "Box",
                     {{3, "DottedGrid"}, {7, "Box"}, {(std::int64_t{1} << 32) + 1, "Box"}},
                     [](INode& node) { dynamic_cast<IMathGridItem&>(node).setCellStyle(IMathGridItem::CellStyle{7}); },
                     {}},
                    services);
}

// Looks up values by key without knowing the kind. Three outcomes must be kept apart: a value, no
// value for unknown keys and for types such as colours and sizes, and an exception when the key
// names a whole sub-object.
TEST_F(CalculationItemsTest, PropertyLookupsReachTheKindsValuesAndSubObjects)
{
    struct Lookup
    {
        QString type;
        // The way from the item to the object that has the key; empty means the item itself. A
        // path through a plain value, such as renderOperators, leads nowhere and gives no value.
        ComponentAddress path;
        std::string key;
        // std::nullopt here means that the lookup must find nothing, which is not the same as
        // finding false or 0.
        PropertyValue expected;
        // Stored under the key before the lookup.
        std::optional<Json> stored = std::nullopt;
    };
    // Stored integers beyond int keep their low 32 bits; arrays and colours give no value.
    const std::vector<Lookup> lookups = {
        {"ARITHMETICTABLE_ITEM", {}, "xValueCount", QVariant(1), (std::int64_t{1} << 32) + 1},
        {"ARITHMETICTABLE_ITEM", {}, "arithmeticOperation", QVariant(QStringLiteral("Addition"))},
        {"ARITHMETICTABLE_ITEM", {}, "showSolutionInManualMode", QVariant(true)},
        {"ARITHMETICTABLE_ITEM", {"colorTheme"}, "forceWhiteResultBackground", QVariant(false)},
        {"ARITHMETICTABLE_ITEM", {"colorTheme"}, "baseColor", std::nullopt},
        {"ARITHMETICTABLE_ITEM", {"shape"}, "width", QVariant(6300)},
        {"MATHGRID_ITEM", {}, "cellStyle", QVariant(QStringLiteral("Box"))},
        {"MATHGRID_ITEM", {}, "lineColor", std::nullopt},
        {"MATHGRID_ITEM", {}, "cellWidthLP", QVariant(INT_MIN), std::uint64_t{1} << 31},
        {"MATHGRID_ITEM", {"shape"}, "rotationAngle", QVariant(0.0)},
        {"DECOMPOSITIONEXERCISE_ITEM", {}, "renderOperators", QVariant(true)},
        {"DECOMPOSITIONEXERCISE_ITEM", {"renderOperators"}, "renderOperators", std::nullopt},
        {"PARTIALWRITTENMETHODS_ITEM", {}, "cellHeight", QVariant(-1), std::uint64_t{0xFFFFFFFFu}},
        {"PARTIALWRITTENMETHODS_ITEM", {}, "noSuchKey", std::nullopt},
        {"SINGLEWRITTENMETHOD_ITEM", {}, "arithmeticOperation", QVariant(QStringLiteral("Addition"))},
        {"SINGLEWRITTENMETHOD_ITEM", {}, "placeLinesCentered", QVariant(false)},
        {"SINGLEWRITTENMETHOD_ITEM", {}, "cellSizeLP", std::nullopt},
        {"SINGLEWRITTENMETHOD_ITEM", {}, "subtractionMethod", QVariant(QStringLiteral("Austrian"))},
        {"SINGLEWRITTENMETHOD_ITEM", {}, "numExerciseValues", QVariant(1), 4294967297ULL},
        {"SINGLEWRITTENMETHOD_ITEM", {}, "numExerciseValues", QVariant(INT_MIN), 2147483648ULL},
        {"SINGLEPARTIALWRITTENMETHOD_ITEM", {}, "arithmeticOperation", QVariant(QStringLiteral("Addition"))},
        {"SINGLEPARTIALWRITTENMETHOD_ITEM", {}, "placeLinesCentered", QVariant(false)},
        {"WRITTENMETHODS_ITEM", {}, "arithmeticOperation", QVariant(QStringLiteral("Addition"))},
        {"WRITTENMETHODS_ITEM", {}, "placeLinesCentered", QVariant(false)},
        {"WRITTENMETHODS_ITEM", {}, "mathGridLineColor", std::nullopt},
        {"WRITTENMETHODS_ITEM", {}, "cellWidth", QVariant(500)},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.type.toStdString() + " " + lookup.key);
        const auto item = services.nodeFactory->createNode(lookup.type);
        // The value goes in through a document because JSON can hold integers that do not fit an
        // int. Keeping the low 32 bits turns 2^32 + 1 into 1, 2^31 into INT_MIN and 0xFFFFFFFF
        // into -1. Enum names are read differently: there such numbers give the first name.
        if (lookup.stored) {
            Json json = save(*item);
            json[lookup.key] = *lookup.stored;
            load(*item, json, services);
        }
        EXPECT_EQ(item->findPropertyValue(lookup.path, lookup.key), lookup.expected);
        // For an empty path the form that takes just a key has to give the same answer.
        if (lookup.path.empty()) {
            EXPECT_EQ(item->findPropertyValue(lookup.key), lookup.expected);
        }
    }

    LogCapture capture;
    for (const ItemKind& kind : itemKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto item = create(kind);
        // The empty address stands for the item itself and is therefore always found.
        EXPECT_TRUE(item->hasSubObject({}));
        EXPECT_TRUE(item->hasSubObject({"shape"}));
        // The shape exists, but width is a number in it, so the address does not end at an object.
        EXPECT_FALSE(item->hasSubObject({"shape", "width"}));
        EXPECT_FALSE(item->hasSubObject({"nothing"}));
        for (const std::string& key : kind.ownKeys)
            EXPECT_EQ(item->hasSubObject({key}), isSubObjectKey(kind, key)) << key;
        // The shape is common to all kinds and so is missing from the list of own sub-object keys.
        // The list is copied before the shape is added, because the table is shared by the other
        // tests.
        std::vector<std::string> subObjects = kind.subObjectKeys;
        subObjects.push_back("shape");
        // Asking for a sub-object as if it were a value throws, and the message names the key. An
        // unknown key, tested next, quietly gives no value.
        for (const std::string& key : subObjects)
            EXPECT_EQ(thrownMessage<BaseException>([&] { item->findPropertyValue(key); }),
                      "toJson requires an object manager for sub-object property '" + key + "'");
        EXPECT_EQ(item->findPropertyValue("nothing"), std::nullopt);
        // The width is set on the living shape, with no saving or loading in between, and the
        // lookup right after must see it.
        dynamic_cast<BaseItem&>(*item).shape()->setWidth(640);
        EXPECT_EQ(item->findPropertyValue({"shape"}, "width"), QVariant(640));
        EXPECT_EQ(item->findPropertyValue({"shape"}, "rotationAngle"), QVariant(0.0));
    }
}

// Feeds each kind documents with wrong types, numbers out of range, missing keys and deep nesting,
// and limits the time all of that may take. Refusals must name the key, and items must keep what
// they had.
TEST_F(CalculationItemsTest, HostileDocumentsAreRefusedNamingTheKeyOrKeepTheValues)
{
    LogCapture capture;
    for (const ItemKind& kind : itemKinds()) {
        SCOPED_TRACE(kind.golden);
        // Starts anew for each kind, so that the limit covers this kind's documents alone. CPU
        // time of the thread is used because a busy machine lengthens wall time but hardly changes
        // this.
        const ThreadCpuTimer cpu;
        // Every bad value gets a fresh item, so one refusal cannot influence the next.
        for (const BadValue& bad : kind.badValues)
            expectBadValueRefused(*create(kind), bad, services);

        const auto item = create(kind);
        // The edited values differ from the defaults. Only then can a test tell values that were
        // kept from values that were reset.
        editEverySetting(kind, *item);
        expectOlderAndDeepDocumentsKeepValues(*item, kind.ownKeys, {kind.ownKeys.front()}, services);

        // Nesting the parser lets through is a wrong type of the key. (An operation name reads
        // anything, so the next key takes its place.)
        const std::string& key = kind.ownKeys.front() == "arithmeticOperation" ? kind.ownKeys[1] : kind.ownKeys[0];
        // The key is the first own key, or the second where the first is the operation:
        // xValueCount for the arithmetic table, cellSizeLP for the single partial method. The
        // empty cause accepts any reason, since the type a size or a number complains about is not
        // the same.
        expectBadValueRefused(*item, {key, nestedJsonArrays(5, 100), ""}, services);
        // Measured after all documents of the kind, so the limit applies to their sum.
        EXPECT_LT(cpu.milliseconds(), kind.hostileCpuMilliseconds);
    }
}

// A colour with a component outside 0 to 255 must survive loading and saving as it was, while
// callers get an invalid QColor. Clamping it on load would alter a user's document merely by
// opening and saving it.
TEST_F(CalculationItemsTest, StoredColoursOutOfRangeAreKeptWrittenBackUnchangedAndOfferedInvalid)
{
    using MathGrid = IMathGridItem;
    using Partial = IPartialWrittenMethodsItem;
    // Five colour keys of four kinds. The two keys of the partial written methods are listed apart
    // because each is stored on its own.
    const std::vector<StoredColour> colours = {
        storedColour<MathGrid>("MATHGRID_ITEM", "lineColor", &MathGrid::lineColor, &MathGrid::setLineColor),
        storedColour<Partial>("PARTIALWRITTENMETHODS_ITEM", "mathGridLineColor", &Partial::mathGridLineColor,
                              &Partial::setMathGridLineColor),
        storedColour<Partial>("PARTIALWRITTENMETHODS_ITEM", "highlightSecondSummandBoxColor",
                              &Partial::highlightSecondSummandBoxColor, &Partial::setHighlightSecondSummandBoxColor),
        storedColour<SinglePartialWrittenMethodItem>(
            "SINGLEPARTIALWRITTENMETHOD_ITEM", "highlightSecondSummandBoxColor",
            &SinglePartialWrittenMethodItem::highlightSecondSummandBoxColor,
            &SinglePartialWrittenMethodItem::setHighlightSecondSummandBoxColor),
        storedColour<IWrittenMethodsItem>("WRITTENMETHODS_ITEM", "mathGridLineColor",
                                          &IWrittenMethodsItem::mathGridLineColor,
                                          &IWrittenMethodsItem::setMathGridLineColor),
    };
    for (const StoredColour& colour : colours) {
        // One component is wrong in each of the first three arrays: red too high, green too low,
        // alpha too high by one. The fourth has two wrong components, so a version that remembered
        // only one of them would write back the wrong array.
        for (const Json& stored : {Json::array({300, 0, 0, 255}), Json::array({0, -1, 0, 255}),
                                   Json::array({0, 0, 0, 256}), Json::array({300, 0, -1, 255})}) {
            SCOPED_TRACE(colour.type.toStdString() + " " + colour.key + ": " + stored.dump());
            const auto item = services.nodeFactory->createNode(colour.type);
            Json json = save(*item);
            json[colour.key] = stored;
            load(*item, json, services);
            EXPECT_FALSE(colour.get(*item).isValid());
            // The comparison is with the stored JSON itself, so 300 must come back as 300 and not
            // as 255 or 0.
            EXPECT_EQ(save(*item).at(colour.key), stored);
            // Any valid colour differs from the stored one.
            SignalCounter changes(item->changedSignal());
            // Transparent black is a valid colour although all its components are 0. The setter
            // must treat it as different from the stored one and emit once; the counter was made
            // after loading and sees only this call.
            colour.set(*item, QColor(0, 0, 0, 0));
            EXPECT_EQ(changes.count(), 1);
        }
    }
}

// Which child holds the result depends on the operation. For addition and subtraction it is the
// child whose index equals the number of exercise values, so 2 values lead to index 2, the third
// child. Multiplication and mixed operations take index 2 whatever the number is.
TEST_F(CalculationItemsTest, SingleWrittenMethodReportsItsResultLine)
{
    struct Case
    {
        const char* name;
        Operation operation;
        // Passed to setNumExerciseValues; it need not match the number of children.
        int values;
        std::vector<LineChild> children;
        QList<QString> solutions;
    };
    // Addition with 3 values reads index 3 and gives "100", though "623" stands before it.
    // Multiplication with 3 values still reads index 2 and gives "36". The mixed case has 0 values
    // and also reads index 2. Pages count as children here: a page at the index gives an empty
    // list, as do an empty text, another item or a line without state. The search does not go on
    // to the "7" behind the empty line.
    const std::vector<Case> cases = {
        {"addition of two", Operation::Addition, 2, {shownTaskLine("345"), shownTaskLine("278"), shownTaskLine("623")}, {"623"}},
        {"addition of three",
         Operation::Addition,
         3,
         {shownTaskLine("345"), shownTaskLine("278"), shownTaskLine("623"), shownTaskLine("100")},
         {"100"}},
        {"subtraction", Operation::Subtraction, 2, {shownTaskLine("9"), shownTaskLine("4"), shownTaskLine("5")}, {"5"}},
        {"multiplication takes the third line",
         Operation::Multiplication,
         3,
         {shownTaskLine("12"), shownTaskLine("3"), shownTaskLine("36"), shownTaskLine("99")},
         {"36"}},
        {"mixed operations take the third line",
         Operation::AdditionAndSubtraction,
         0,
         {shownTaskLine("1"), shownTaskLine("2"), shownTaskLine("3")},
         {"3"}},
        {"a page at the index", Operation::Addition, 2, {shownTaskLine("1"), shownTaskLine("2"), {LineChild::Page, ""}}, {}},
        {"another item at the index",
         Operation::Addition,
         2,
         {shownTaskLine("1"), shownTaskLine("2"), {LineChild::OtherItem, ""}},
         {}},
        {"empty text", Operation::Addition, 2, {shownTaskLine("1"), shownTaskLine("2"), shownTaskLine(""), shownTaskLine("7")}, {}},
        {"equation", Operation::Addition, 1, {shownTaskLine("1"), {LineChild::Equation, "3+4"}}, {"3+4"}},
        {"no state", Operation::Addition, 2, {shownTaskLine("1"), shownTaskLine("2"), {LineChild::NoState, ""}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = services.create<SingleWrittenMethodItem>("SINGLEWRITTENMETHOD_ITEM");
        item->setArithmeticOperation(c.operation);
        item->setNumExerciseValues(c.values);
        // The order of the list becomes the order of the children, and that decides which of them
        // is at the index.
        appendLineChildren(*item, c.children, services);
        EXPECT_EQ(item->solutions(), c.solutions);
    }
}
// An index without a child is an error here, unlike a child that has no text, which gives an empty
// list. The exception has to come with one warning in the log, and the item must stay as it was.
TEST_F(CalculationItemsTest, SingleWrittenMethodWithoutItsResultLineFailsLogged)
{
    struct Case
    {
        const char* name;
        Operation operation;
        int values;
        int children;
    };
    // Three values with three children ask for index 3, while the last index is 2. Counts of -1
    // and INT_MIN have to be refused as well and must not wrap round to some existing child.
    // INT_MAX shows that the index is checked before use. Division looks for the third line, so it
    // fails without children too.
    const std::vector<Case> cases = {
        {"no children", Operation::Addition, 2, 0},
        {"no children for the third line", Operation::Division, 2, 0},
        {"one line short", Operation::Addition, 3, 3},
        {"negative count", Operation::Addition, -1, 3},
        {"most negative count", Operation::Subtraction, INT_MIN, 3},
        {"largest count", Operation::Addition, INT_MAX, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = services.create<SingleWrittenMethodItem>("SINGLEWRITTENMETHOD_ITEM");
        item->setArithmeticOperation(c.operation);
        item->setNumExerciseValues(c.values);
        // All lines have the same text, since only their number matters here.
        appendLineChildren(*item, std::vector<LineChild>(static_cast<std::size_t>(c.children), shownTaskLine("5")), services);
        const Json before = save(*item);

        // Capturing begins after the item is set up, so the single warning expected below can come
        // only from the call to solutions.
        LogCapture log;
        const std::string message = thrownMessage<BaseException>([&] { item->solutions(); });
        EXPECT_EQ(message, "Trying to access child by index that is out-of-range");
        // Ends the test if there is no warning, because front() on an empty list is undefined.
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings().front().find("Trying to access child by index that is out-of-range"),
                  std::string::npos);
        // Compares the whole saved state; the line after it makes sure that no child was added to
        // fill the gap.
        EXPECT_EQ(save(*item), before);
        EXPECT_EQ(item->hierarchy()->childCount(), static_cast<std::size_t>(c.children));
    }
    // An item made without its components has no children either.
    LogCapture log;
    EXPECT_THROW(SingleWrittenMethodItem().solutions(), BaseException);
}
// This kind counts differently from the one above: pages are skipped, and the third child that is
// an item holds the result. Too few items give an empty list and no exception.
TEST_F(CalculationItemsTest, SinglePartialWrittenMethodReportsItsThirdItemChild)
{
    const LineChild page{LineChild::Page, ""};
    // With a page between "47" and "12", the line "59" is the fourth child but the third item, so
    // it is the answer. Another kind of item does count: when it stands third the result is empty,
    // and the "59" after it is not used. An empty third text likewise does not pass the search on
    // to the fourth line.
    const std::vector<std::tuple<const char*, std::vector<LineChild>, QList<QString>>> cases = {
        {"three lines", {shownTaskLine("47"), shownTaskLine("12"), shownTaskLine("59")}, {"59"}},
        {"a page is not counted", {shownTaskLine("47"), page, shownTaskLine("12"), shownTaskLine("59")}, {"59"}},
        {"pages only", {page, page, page}, {}},
        {"two lines", {shownTaskLine("47"), page, shownTaskLine("12")}, {}},
        {"no children", {}, {}},
        {"empty third text and a fourth line", {shownTaskLine("47"), shownTaskLine("12"), shownTaskLine(""), shownTaskLine("59")}, {}},
        {"a fourth line is ignored", {shownTaskLine("47"), shownTaskLine("12"), shownTaskLine("59"), shownTaskLine("60")}, {"59"}},
        {"an equation", {shownTaskLine("47"), shownTaskLine("12"), {LineChild::Equation, "47+12"}}, {"47+12"}},
        {"another item third", {shownTaskLine("47"), shownTaskLine("12"), {LineChild::OtherItem, ""}, shownTaskLine("59")}, {}},
        {"no state third", {shownTaskLine("47"), shownTaskLine("12"), {LineChild::NoState, ""}}, {}},
    };
    for (const auto& [name, children, solutions] : cases) {
        SCOPED_TRACE(name);
        const auto item = services.create<INode>("SINGLEPARTIALWRITTENMETHOD_ITEM");
        appendLineChildren(*item, children, services);
        // The item was created as a plain INode, so this call goes through the IItem interface, as
        // it would for a caller that handles items of mixed kinds.
        EXPECT_EQ(dynamic_cast<const IItem&>(*item).solutions(), solutions);
    }
    // Without its components the item answers with an empty list, whereas SingleWrittenMethodItem
    // throws in the same state.
    EXPECT_TRUE(SinglePartialWrittenMethodItem().solutions().isEmpty());
}
