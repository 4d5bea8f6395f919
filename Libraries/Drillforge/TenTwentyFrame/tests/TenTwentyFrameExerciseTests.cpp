/*
 * Pins down the stored form and the editing rules of ten-twenty-frame exercises, from a single
 * point to the whole frame. Objects are built in memory or read from golden JSON, changed, and
 * compared through the support helpers. The frame tests rest on one layout: cell 0 holds the first
 * value, 1 the sign, 2 the operand, 3 the result, and the points follow from 4. A frame needs a
 * configuration first and its cells second, through initialize or setExerciseResult, before a task
 * can be read. Failures are checked by message and by what they leave behind.
 */
#include "FrameTestSupport.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::savedJson;
using generator::test::thrownMessage;
using serialization::Json;
using serialization::JsonPointer;

// Writes an object from the JSON root without a serializer. That is enough for a point, which can
// write itself unaided; cells, configurations and frames go through savedJson instead.
Json written(const serialization::ISerializationObject& object)
{
    return object.toJson(JsonPointer(), nullptr);
}

TEST(TenTwentyFramePointTests, DefaultPointAndCellMatchTheGoldenFilesAndReadBack)
{
    const PointData point;
    // Comparing the dumped text is stricter than comparing Json values: 1 and 1.0 are equal as
    // values but print differently.
    EXPECT_EQ(written(point).dump(), readGolden("point-default.json").dump());
    PointData read;
    // Two fields are spoiled before the read, so the equality below holds only if fromJson really
    // overwrites them.
    read.colorName = "#00000000";
    read.crossedOut = true;
    read.fromJson(JsonPointer(), readGolden("point-default.json"), nullptr);
    EXPECT_TRUE(read == point);

    const PointDataElement cell{PointData()};
    EXPECT_EQ(savedJson(cell).dump(), readGolden("point-cell-default.json").dump());
    // The cell is requested as a plain IElement, so the type tag in the JSON has to select the
    // concrete class; the cast below proves that it did.
    const auto readCell = readThroughFactory<IElement>(readGolden("point-cell-default.json"));
    ASSERT_NE(readCell, nullptr);
    EXPECT_NE(dynamic_cast<const PointDataElement*>(readCell.get()), nullptr);
    EXPECT_TRUE(*readCell == cell);
}

TEST(TenTwentyFramePointTests, VisibilitiesAreWrittenAndReadByNameOnly)
{
    // Numbers outside the enumeration, here 7 and -1, are written as "Always" instead of failing.
    const std::vector<std::pair<int, const char*>> writes{
        {0, "Always"}, {1, "ResultOnly"}, {2, "OpSignAlways"}, {3, "Never"}, {4, "ResultOnlyWithUnderscore"},
        {7, "Always"}, {-1, "Always"}};
    for (const auto& [value, name] : writes) {
        PointData point;
        point.crossVisibility = static_cast<ItemVisibility>(value);
        // The key crossVisibiliy is part of the stored form and has to match letter for letter,
        // here as in the JSON literals further down.
        EXPECT_EQ(written(point)["crossVisibiliy"], name) << value;
    }

    // Names are case-sensitive, and anything that is not a known name reads as Always. Even 3
    // does, although the enumeration value 3 is written as "Never".
    const std::vector<std::pair<Json, ItemVisibility>> reads{
        {"Never", ItemVisibility::Never},
        {"ResultOnlyWithUnderscore", ItemVisibility::ResultOnlyWithUnderscore},
        {"never", ItemVisibility::Always},
        {"Unknown", ItemVisibility::Always},
        {3, ItemVisibility::Always},
        {nullptr, ItemVisibility::Always},
        {true, ItemVisibility::Always},
        {Json::array({"Never"}), ItemVisibility::Always}};
    for (const auto& [json, expected] : reads) {
        PointData point;
        // Starting from OpSignAlways separates a real fallback to Always from a field that was
        // simply left untouched.
        point.crossVisibility = ItemVisibility::OpSignAlways;
        point.fromJson(JsonPointer(), Json{{"crossVisibiliy", json}}, nullptr);
        EXPECT_EQ(point.crossVisibility, expected) << json.dump();
    }

    // The property hook turns a stored number into its name.
    PointData point;
    const auto* property = point.findProperty("colorVisibility");
    ASSERT_NE(property, nullptr);
    // Unlike fromJson, the hook understands numbers: 4 becomes its name, 9 falls back to "Always",
    // and a value that is already a name passes through unchanged.
    const auto hooked = [&](const Json& value) { return property->adjustJsonValue(value); };
    EXPECT_EQ(hooked(4), "ResultOnlyWithUnderscore");
    EXPECT_EQ(hooked(9), "Always");
    EXPECT_EQ(hooked("Never"), "Never");
}

TEST(TenTwentyFramePointTests, EqualityIsExactAndCellsKeepTheirParts)
{
    PointData upper;
    upper.colorName = "#FF72A0C6";
    PointData lower = upper;
    // Only the case of the hex digits differs. Colours are compared as text, so the same colour in
    // another spelling makes two points unequal.
    lower.colorName = "#ff72a0c6";
    EXPECT_FALSE(upper == lower);
    lower.colorName = upper.colorName;
    EXPECT_TRUE(upper == lower);
    lower.crossVisibility = ItemVisibility::Never;
    EXPECT_FALSE(upper == lower);

    // A cell without value and solution reads as empty.
    PointDataElement cell{PointData()};
    // The cell held a point before this read. JSON with nothing but the type tag clears it, so
    // value() has to throw afterwards instead of returning the old point.
    cell.fromJson(JsonPointer(), Json{{"$(type)", "Element_PointData"}}, nullptr);
    EXPECT_FALSE(cell.isSolution());
    EXPECT_EQ(thrownMessage<BaseException>([&] { cell.value(); }), "No value or solution assigned to this element");

    // Every part round-trips, the incorrect points as an array.
    PointDataElement full;
    full.setCorrectValue(upper);
    const Json withIncorrect = Json::parse(R"J({"$(type)": "Element_PointData", "correctValue": {"colorName": "#FF72A0C6",
        "crossedOut": false, "colorVisibility": "Always", "crossVisibiliy": "Always"}, "incorrectValues": [
        {"colorName": "#FFE43C3C", "crossedOut": true, "colorVisibility": "Never", "crossVisibiliy": "ResultOnly"}]})J");
    // The JSON has a correct value but no default value, which is what makes the cell a solution
    // after the read.
    full.fromJson(JsonPointer(), withIncorrect, nullptr);
    EXPECT_EQ(savedJson(full), withIncorrect);
    EXPECT_TRUE(full.isSolution());
    // This point repeats the stored incorrect one in all four fields. Since equality is exact, a
    // difference in one of them would make it a different point and the refusal below would not be
    // triggered.
    PointData wrong;
    wrong.colorName = "#FFE43C3C";
    wrong.crossedOut = true;
    wrong.colorVisibility = ItemVisibility::Never;
    wrong.crossVisibility = ItemVisibility::ResultOnly;
    EXPECT_EQ(thrownMessage<BaseException>([&] { full.setCorrectValue(wrong); }),
              "Cannot define correct value that is already defined as incorrect");
}

TEST(TenTwentyFramePointTests, TheCellFactoryTakesOnlyItsOwnTag)
{
    ElementSerializationFactory<PointData> factory(PointDataElement::s_objectTypeID);
    EXPECT_TRUE(factory.isTypeSupported("Element_PointData"));
    EXPECT_FALSE(factory.isTypeSupported("Element_int"));
    // Four ways to miss the tag: another element's tag, no tag, JSON that is not an object, and a
    // tag that is not a string. Both factory calls must answer them with the same message rather
    // than a JSON library error.
    const std::vector<Json> refused{Json{{"$(type)", "Element_int"}, {"defaultValue", 3}}, Json::object(),
                                    Json::array(), Json{{"$(type)", 5}}};
    for (const Json& json : refused) {
        SCOPED_TRACE(json.dump());
        EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createDefaultObject(typeid(PointDataElement), json); }),
                  "Unsupported json for object of type element");
        EXPECT_EQ(thrownMessage<BaseException>([&] { factory.extractObject(typeid(PointDataElement), json, {}); }),
                  "Unsupported json for object of type element");
    }
    const Json own{{"$(type)", "Element_PointData"}};
    // The any_cast throws unless the factory returns exactly a shared_ptr to PointDataElement, so
    // this checks the stored pointer type as well as that it is not null.
    EXPECT_NE(std::any_cast<std::shared_ptr<PointDataElement>>(factory.createDefaultObject(typeid(PointDataElement), own)),
              nullptr);
}

TEST(TenTwentyFrameConfigTests, DefaultsCopiesAndStoredForm)
{
    const Config config;
    EXPECT_EQ(savedJson(config).dump(), readGolden("config-default.json").dump());
    const auto read = readThroughFactory<Config>(readGolden("config-default.json"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == config);
    // A stored type id is accepted as well as none.
    Json typed = readGolden("config-default.json");
    typed["$(type)"] = "TenTwentyFrameExerciseConfig";
    EXPECT_NE(readThroughFactory<Config>(typed), nullptr);

    // Each entry moves one setting away from its default, so equality, copying and storage are
    // tested for that setting alone. A new setting needs its own entry, and an entry stops working
    // if its value becomes the default.
    const std::vector<std::pair<const char*, std::function<void(Config&)>>> changes{
        {"points", [](Config& c) { c.setNumberOfPoints(20); }},
        {"space", [](Config& c) { c.setNumberSpace(20); }},
        {"operation", [](Config& c) { c.setArithmeticOperation(ArithmeticOperation::Subtraction); }},
        {"overrun", [](Config& c) { c.setDecadidOverrunAllowed(false); }},
        {"scheme", [](Config& c) { c.setVisibilityScheme(Scheme::FindOperandAndItsPoints); }},
        {"style", [](Config& c) { c.setPointColorStyle(Style::BlueRed); }},
        {"first colour", [](Config& c) { c.setFirstCustomColorName("#FF000000"); }},
        {"second colour", [](Config& c) { c.setSecondCustomColorName("#FF000000"); }},
        {"variants", [](Config& c) { c.setVariantCountForZapt(3); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Config copy(config);
        EXPECT_TRUE(copy == config);
        change(copy);
        EXPECT_FALSE(copy == config);
        // The original must still print as the golden text after the copy was changed, which shows
        // that the two share no state.
        EXPECT_EQ(savedJson(config).dump(), readGolden("config-default.json").dump());
        const auto back = readThroughFactory<Config>(savedJson(copy));
        EXPECT_TRUE(*back == copy);
    }

    // Unknown numbers and unsupported operations are kept as stored.
    Json odd = readGolden("config-default.json");
    odd["pointColorStyle"] = 5;
    odd["visibilityScheme"] = 99;
    // The operation is stored by name, whereas the style and the scheme are stored as numbers.
    odd["arithmeticOperation"] = "Multiplication";
    const auto kept = readThroughFactory<Config>(odd);
    EXPECT_EQ(static_cast<int>(kept->pointColorStyle()), 5);
    EXPECT_EQ(savedJson(*kept), odd);
}

TEST(TenTwentyFrameConfigTests, EnumerationsReadNumbersOnlyAndAFailureKeepsEarlierKeys)
{
    Json fractional = readGolden("config-default.json");
    // Fractions are cut towards zero: 1.9 becomes 1, which is FindNumbers, and -0.7 becomes 0.
    // Rounding would give 2 and -1.
    fractional["visibilityScheme"] = 1.9;
    fractional["pointColorStyle"] = -0.7;
    const auto read = readThroughFactory<Config>(fractional);
    EXPECT_EQ(read->visibilityScheme(), Scheme::FindNumbers);
    EXPECT_EQ(static_cast<int>(read->pointColorStyle()), 0);

    Json text = readGolden("config-default.json");
    text["numberOfPoints"] = 20;
    // The text "1" is not converted to a number; the read throws at this key.
    text["visibilityScheme"] = "1";
    text["pointColorStyle"] = 0;
    Config config;
    serialization::DeSerializer deserializer(std::make_shared<serialization::SerializationFactoryManager>(nullptr), text);
    const std::string error =
        thrownMessage<BaseException>([&] { config.fromJson(JsonPointer(), text, &deserializer); });
    EXPECT_NE(error.find("Failed to deserialize Framework B property 'visibilityScheme'"), std::string::npos) << error;
    EXPECT_NE(error.find("type must be number, but is string"), std::string::npos) << error;
    // A failed read is not rolled back. The 20 was read before the bad key and stays in the
    // object; it cannot be the default, as the "points" change in the previous test shows. A
    // caller that catches the error holds a partly read configuration.
    EXPECT_EQ(config.numberOfPoints(), 20);
    EXPECT_EQ(config.pointColorStyle(), Style::Grays);
}

TEST(TenTwentyFrameExerciseTests, InitializeLaysOutTheTaskAndTheFrame)
{
    struct Case
    {
        int points;
        std::size_t cells; // 0 when initialize throws
    };
    // The cell count is four task cells plus the points, so 10 gives 14. Negative counts behave
    // like zero, even INT_MIN, and 1000 is the largest count accepted. Since a successful call
    // yields at least 4 cells, 0 is free to mean failure.
    const std::vector<Case> cases{{10, 14}, {1, 5}, {0, 4}, {-4, 4}, {-100, 4}, {INT_MIN, 4}, {1000, 1004},
                                  {1001, 0}, {INT_MAX, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        auto frame = frameOf(c.points);
        EXPECT_EQ(frame->getElementCount(), 0u);
        // thrownMessage returns an empty string when nothing is thrown, which lets accepted and
        // refused counts share this line.
        const std::string error = thrownMessage<BaseException>([&] { frame->initialize(); });
        if (c.cells == 0) {
            EXPECT_NE(error.find("\"numberOfPoints\""), std::string::npos) << error;
            // The count is refused before any cell is added, so the frame stays as empty as it
            // was.
            EXPECT_EQ(frame->getElementCount(), 0u);
            continue;
        }
        ASSERT_EQ(error, "");
        ASSERT_EQ(frame->getElementCount(), c.cells);
        const Task task = frame->exerciseResult();
        EXPECT_EQ(task.firstValue.value, 0);
        EXPECT_EQ(task.operand.value, OperandValue(0, OperandSign::Add));
        EXPECT_EQ(task.result.value, 0);
        EXPECT_EQ(task.firstValue.visibility, kShown);
        EXPECT_EQ(task.operand.visibility, kShown);
        EXPECT_EQ(task.result.visibility, kShown);
        for (const PointData& point : pointsOf(*frame))
            EXPECT_TRUE(point == PointData());
        // Runs for the frames without points too: with four cells there is nothing to mark, and
        // the call must not throw.
        frame->setPointDataVisibility(ItemVisibility::Never);
    }

    auto fresh = frameOf(10);
    EXPECT_EQ(thrownMessage<BaseException>([&] { fresh->exerciseResult(); }), "TenTwentyFrameExercise not initialized");
    // Writing a task needs no earlier initialize. The call creates the 14 cells itself, whereas
    // reading from the same fresh frame has just failed.
    fresh->setExerciseResult(taskOf(3, OperandSign::Add, 4, 7));
    EXPECT_EQ(fresh->getElementCount(), 14u);
    EXPECT_EQ(fresh->exerciseResult().result.value, 7);
}

TEST(TenTwentyFrameExerciseTests, TaskVisibilitiesMarkCellsAsGivenOrToBeFound)
{
    auto frame = frameOf(10);
    // The task is 6 - 2 = 4 with the operand to be found. One operand visibility covers two cells,
    // so sign and operand must both become solutions.
    frame->setExerciseResult(taskOf(6, OperandSign::Subtract, 2, 4, kShown, kToFind, kShown));
    Task read = frame->exerciseResult();
    EXPECT_EQ(read.firstValue.value, 6);
    EXPECT_EQ(read.operand.value, OperandValue(2, OperandSign::Subtract));
    EXPECT_EQ(read.result.value, 4);
    EXPECT_EQ(read.firstValue.visibility, kShown);
    EXPECT_EQ(read.operand.visibility, kToFind);
    EXPECT_EQ(read.result.visibility, kShown);
    EXPECT_TRUE(frame->element(1)->isSolution());
    EXPECT_TRUE(frame->element(2)->isSolution());

    // Back to given: the new value is the cell's value, no solution remains.
    frame->setExerciseResult(taskOf(6, OperandSign::Subtract, 3, 3));
    const auto operand = std::dynamic_pointer_cast<Element<int>>(frame->element(2));
    EXPECT_TRUE(operand->isFixedValue());
    EXPECT_EQ(operand->value(), 3);
    // The exact JSON shows that no correct value from the earlier solution is left beside the new
    // default value.
    EXPECT_EQ(savedJson(*operand), (Json{{"$(type)", "Element_int"}, {"defaultValue", 3}}));

    // An unsupported visibility stops the write where it fails.
    LogCapture log;
    const std::string error = thrownMessage<BaseException>([&] {
        // The operand's visibility is the unsupported one. The parts are written in the order
        // first value, operand, result, so 9 and +1 are already in place when the call throws,
        // while the result keeps the 3 of the previous task.
        frame->setExerciseResult(taskOf(9, OperandSign::Add, 1, 10, kShown, ItemVisibility::ResultOnly, kShown));
    });
    EXPECT_EQ(error, "TenTwentyFrameExercise: unsupported item visibility");
    ASSERT_FALSE(log.warnings().empty());
    // Calling rfind with position 0 is a prefix test: the warning has to begin with this text. The
    // part inside the parentheses is left unchecked.
    EXPECT_EQ(log.warnings().back().rfind("TenTwentyFrame/impl/TenTwentyFrameExercise(", 0), 0u) << log.warnings().back();
    EXPECT_NE(log.warnings().back().find("): [setExerciseResult] Exception thrown! " + error), std::string::npos);
    read = frame->exerciseResult();
    EXPECT_EQ(read.firstValue.value, 9);
    EXPECT_EQ(read.operand.value, OperandValue(1, OperandSign::Add));
    EXPECT_EQ(read.result.value, 3);
}

// exerciseResult derives a visibility from the state of the cells: a fixed value is given, a
// solution is to be found. A cell with both parts has no such reading, and neither has a sign
// whose state differs from that of its operand.
TEST(TenTwentyFrameExerciseTests, ReadingAMixedTaskFails)
{
    const std::string neither = "TenTwentyFrameExercise: element is neither fixed value nor solution";
    const std::vector<std::pair<const char*, std::function<void(TenTwentyFrameExercise&)>>> cases{
        {"first value with both parts",
         [](TenTwentyFrameExercise& f) { std::dynamic_pointer_cast<Element<int>>(f.element(0))->setCorrectValue(3); }},
        {"sign given, operand to be found",
         [](TenTwentyFrameExercise& f) { std::dynamic_pointer_cast<Element<int>>(f.element(2))->markAsSolution(); }},
        {"sign to be found, operand given",
         [](TenTwentyFrameExercise& f) {
             std::dynamic_pointer_cast<Element<OperandSign>>(f.element(1))->markAsSolution();
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        auto frame = frameOf(2);
        frame->initialize();
        change(*frame);
        LogCapture log;
        EXPECT_EQ(thrownMessage<BaseException>([&] { frame->exerciseResult(); }), neither);
        ASSERT_FALSE(log.warnings().empty());
        EXPECT_NE(log.warnings().back().find("): [exerciseResult] Exception thrown! "), std::string::npos);
    }
    auto empty = frameOf(2);
    empty->initialize();
    // An emptied cell fails with the element's own message, not with the one for mixed cells.
    empty->element(3)->reset();
    EXPECT_EQ(thrownMessage<BaseException>([&] { empty->exerciseResult(); }),
              "No value or solution assigned to this element");
}

TEST(TenTwentyFrameExerciseTests, PointsAreReachedAndMarkedTogether)
{
    auto frame = frameOf(3);
    frame->initialize();
    // Point indexes start after the four task cells, so point 0 is cell 4. In this frame of three
    // points, index 3 is already past the end and throws.
    EXPECT_EQ(frame->pointDataElement(0), frame->element(4).get());
    EXPECT_THROW(frame->pointDataElement(3), std::out_of_range);
    frame->pointDataElement(1)->elementAccess().colorName = "#FF72A0C6";
    frame->pointDataElement(2)->elementAccess().crossedOut = true;
    frame->pointDataElement(2)->markAsSolution();
    // Marking replaces both visibilities of a point and nothing else. The colour, the cross and
    // the solution state set above must survive it, and a point held as a solution is marked like
    // a given one.
    frame->setPointDataVisibility(kToFind);
    const std::vector<PointData> points = pointsOf(*frame);
    for (const PointData& point : points) {
        EXPECT_EQ(point.colorVisibility, kToFind);
        EXPECT_EQ(point.crossVisibility, kToFind);
    }
    EXPECT_EQ(points[1].colorName, "#FF72A0C6");
    EXPECT_TRUE(points[2].crossedOut);
    EXPECT_TRUE(frame->pointDataElement(2)->isSolution());

    // Points before an empty cell keep their new visibilities.
    frame->pointDataElement(1)->reset();
    EXPECT_EQ(thrownMessage<BaseException>([&] { frame->setPointDataVisibility(ItemVisibility::Never); }),
              "No value or solution assigned to this element");
    EXPECT_EQ(frame->pointDataElement(0)->value().colorVisibility, ItemVisibility::Never);

    auto shortList = frameOf(3);
    // A single cell replaces the list although the configuration asks for three points. Point 0
    // would be cell 4, past the end, so the call throws instead of quietly marking nothing.
    shortList->setElements({std::make_shared<Element<int>>(1)});
    EXPECT_THROW(shortList->setPointDataVisibility(kShown), std::out_of_range);
}

TEST(TenTwentyFrameExerciseTests, GoldenExercisesReadBackEqual)
{
    auto onePoint = frameOf(1);
    // The scheme is part of the golden file and has to be set before the frame is saved.
    onePoint->actualConfig()->setVisibilityScheme(Scheme::FindNumbers);
    onePoint->initialize();
    const Json json = savedJson(*onePoint);
    EXPECT_EQ(json.dump(), readGolden("exercise-one-point.json").dump());
    const auto read = readThroughFactory<TenTwentyFrameExercise>(json);
    ASSERT_NE(read, nullptr);
    // The casts make both sides compare as the exercise interface rather than as the concrete
    // class.
    EXPECT_TRUE(static_cast<const ITenTwentyFrameExercise&>(*read) == static_cast<const ITenTwentyFrameExercise&>(*onePoint));

    const generator::TenTwentyFrameDrillforge generator;
    const auto painted = paintedFrame(generator, taskOf(6, OperandSign::Subtract, 2, 4), ArithmeticOperation::Subtraction,
                                      Scheme::FindOperandAndItsPoints);
    const Json paintedJson = savedJson(*painted);
    EXPECT_EQ(paintedJson.dump(), readGolden("exercise-6-minus-2-scheme-3.json").dump());
    // Reads the golden file rather than the JSON just saved, so that validate is also shown to
    // accept a frame that comes from storage.
    const auto readPainted = readThroughFactory<TenTwentyFrameExercise>(readGolden("exercise-6-minus-2-scheme-3.json"));
    ASSERT_NE(readPainted, nullptr);
    EXPECT_TRUE(static_cast<const ITenTwentyFrameExercise&>(*readPainted) == static_cast<const ITenTwentyFrameExercise&>(*painted));
    EXPECT_TRUE(generator.validate(*readPainted));
}

TEST(TenTwentyFrameExerciseTests, ClonesAreDeepAndNeedAConfiguration)
{
    const generator::TenTwentyFrameDrillforge generator;
    const auto frame = paintedFrame(generator, taskOf(4, OperandSign::Add, 3, 7), ArithmeticOperation::Addition,
                                    Scheme::FindNumbers);
    const auto clone = frame->clone();
    EXPECT_TRUE(static_cast<const ITenTwentyFrameExercise&>(*clone) == static_cast<const ITenTwentyFrameExercise&>(*frame));
    // The pointers must differ: a clone sharing its configuration would pass the equality check
    // above, yet pass its number space change on to the original.
    EXPECT_NE(clone->actualConfig(), frame->actualConfig());
    clone->pointDataElement(0)->elementAccess().crossedOut = true;
    clone->actualConfig()->setNumberSpace(20);
    EXPECT_FALSE(frame->pointDataElement(0)->value().crossedOut);
    EXPECT_EQ(frame->actualConfig()->numberSpace(), 10);

    // Built without a configuration. Both clone and initialize depend on one and report its
    // absence instead of dereferencing null.
    TenTwentyFrameExercise bare;
    EXPECT_NE(thrownMessage<BaseException>([&] { bare.clone(); }).find("has no configuration"), std::string::npos);
    EXPECT_NE(thrownMessage<BaseException>([&] { bare.initialize(); }).find("has no configuration"), std::string::npos);
}

// A cell of another kind in the layout is refused by every typed operation, naming its index.
TEST(TenTwentyFrameExerciseTests, CellsOfAnotherKindAreRefused)
{
    struct Case
    {
        std::size_t index;
        std::shared_ptr<IElement> cell;
        bool taskCell;
    };
    // Each case puts one wrong cell where the layout expects another type: an int at 0 and 3, a
    // sign at 1, a point at 5. The null at 2 must be refused in the same way.
    const std::vector<Case> cases{
        {0, std::make_shared<Element<float>>(1.0f), true},
        {1, std::make_shared<Element<int>>(1), true},
        {3, std::make_shared<Element<OperandSign>>(OperandSign::Add), true},
        {2, nullptr, true},
        {5, std::make_shared<Element<int>>(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto frame = frameOf(2);
        frame->initialize();
        // The frame's cells are collected, one slot is swapped and the list is set again, so the
        // other cells remain valid and the refusal can only come from the swapped index.
        auto cells = std::vector<std::shared_ptr<IElement>>();
        for (std::size_t i = 0; i < frame->getElementCount(); ++i)
            cells.push_back(frame->element(i));
        cells[c.index] = c.cell;
        frame->setElements(cells);
        // The trailing space keeps "cell 1" from matching a longer index such as 10.
        const std::string named = "cell " + std::to_string(c.index) + " ";
        const auto expectRefused = [&](const std::function<void()>& call) {
            const std::string error = thrownMessage<BaseException>(call);
            EXPECT_NE(error.find(named), std::string::npos) << error;
        };
        expectRefused([&] { frame->clone(); });
        if (c.taskCell) {
            expectRefused([&] { frame->exerciseResult(); });
            expectRefused([&] { frame->setExerciseResult(taskOf(1, OperandSign::Add, 1, 2)); });
        } else {
            // A cell of the wrong type comes back as null here, whereas an index past the end
            // throws, so callers have to check the pointer. Cell 5 is point 1.
            EXPECT_EQ(frame->pointDataElement(c.index - 4), nullptr);
            expectRefused([&] { frame->setPointDataVisibility(kShown); });
        }
    }
}

} // namespace
} // namespace JXV::exercise::test
