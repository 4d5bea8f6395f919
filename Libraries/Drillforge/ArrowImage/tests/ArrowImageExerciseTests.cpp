/*
 * Exercises arrow images and their configurations: cell layout, operand access, cloning,
 * comparison and JSON storage. The cells form one flat list, with the numbers first, then the
 * upper operands, then the lower ones when both directions are on. An accessor turns its index
 * into a position with the number count held in the configuration, so configuration and list have
 * to agree. The layout and operand tests act through the exercise and then look at the raw cell by
 * position. The storage tests compare against golden documents, and the last test damages one such
 * document step by step and hands the result to the generator.
 */
#include "ArrowTestSupport.h"
#include "HostileDocuments.h"

#include <Serialization/SerializationFactoryManager.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::thrownMessage;
using generator::test::checkHostileDocuments;
using generator::test::HostileDocument;
using OperandCell = Element<OperandValue>;

// The cast gives null for a position that holds a number cell, and the tests dereference the
// result directly, so the position has to lie in the operand part of the list.
std::shared_ptr<OperandCell> operandCell(ArrowImageExercise& exercise, std::size_t position)
{
    return std::dynamic_pointer_cast<OperandCell>(exercise.element(position));
}

TEST(ArrowImageExerciseTests, TheLayoutFollowsTheConfiguration)
{
    struct Case
    {
        int numValues;
        bool both;
        std::size_t cells;
    };
    // n numbers have n - 1 steps between them, and each step has one operand cell, or two with
    // both directions: 5 + 4 = 9 cells, or 5 + 4 + 4 = 13. A count of zero or below gives an empty
    // list instead of a negative size.
    for (const auto& [numValues, both, cells] :
         {Case{1, false, 1}, Case{2, false, 3}, Case{5, false, 9}, Case{5, true, 13}, Case{0, false, 0},
          Case{-3, true, 0}}) {
        SCOPED_TRACE(numValues);
        const auto exercise = laidOut(numValues, both);
        EXPECT_EQ(exercise->getElementCount(), cells);
    }

    const auto single = laidOut(5, false);
    // Index 3 is the last of the four operands that five numbers have. A fresh layout holds plus
    // zero there, shown to the pupil.
    EXPECT_EQ(single->upperOperand(3).value, add(0));
    EXPECT_EQ(single->upperOperand(3).visibility, ItemVisibility::Always);
    EXPECT_EQ(thrownMessage<BaseException>([&] { single->upperOperand(4); }), "Operand index out of range");
    EXPECT_EQ(thrownMessage<BaseException>([&] { single->lowerOperand(0); }),
              "ArrowImageExercise configured without lower operands (bothDirections = false)");
    // The index is checked before the direction: 4 is refused as out of range even though this
    // exercise has no lower operands at all, while the valid index 0 above gets the message about
    // the configuration.
    EXPECT_EQ(thrownMessage<BaseException>([&] { single->lowerOperand(4); }), "Operand index out of range");
    EXPECT_EQ(thrownMessage<BaseException>([&] { single->numberElement(5); }), "Number index out of range");

    const auto both = laidOut(5, true);
    // Lower operands start after 5 numbers and 4 upper operands, so index 0 is cell 9 and index 3
    // is cell 12, the last of 13. Testing both ends catches an offset that is wrong by one.
    both->setLowerOperandValue(0, OperandValue(3, OperandSign::Subtract));
    both->setLowerOperandValue(3, OperandValue(4, OperandSign::Subtract));
    EXPECT_EQ(operandCell(*both, 9)->value(), OperandValue(3, OperandSign::Subtract));
    EXPECT_EQ(operandCell(*both, 12)->value(), OperandValue(4, OperandSign::Subtract));

    const auto lone = laidOut(1, false);
    // A single number has no step, so even index 0 is out of range. Cloning must still cope with
    // the lone cell.
    EXPECT_EQ(thrownMessage<BaseException>([&] { lone->upperOperand(0); }), "Operand index out of range");
    EXPECT_EQ(lone->clone()->getElementCount(), 1u);
}

// The cell states of setting an operand's value and visibility, from each starting state.
TEST(ArrowImageExerciseTests, SettingOperandsMovesCellsBetweenGivenAndSolution)
{
    enum class State
    {
        Given,
        Solution,
        Empty,
        Both
    };
    // Every case reuses the same cell, so it is reset first to keep the state of one case out of
    // the next. The starting value w differs from the new value v, which shows afterwards whether
    // a call wrote a value or only moved the old one.
    const auto prepare = [](OperandCell& cell, State state) {
        cell.reset();
        const OperandValue w(4, OperandSign::Add);
        if (state == State::Given || state == State::Both)
            cell.setValue(w);
        if (state == State::Solution || state == State::Both)
            cell.setCorrectValue(w);
    };
    const OperandValue v(9, OperandSign::Subtract);
    const OperandValue w(4, OperandSign::Add);
    struct Case
    {
        State before;
        // Only its presence is looked at, to choose between the two setters. The visibility that
        // is passed on comes from the next field.
        std::optional<ItemVisibility> setValueWith; // set value and visibility; none: visibility only
        ItemVisibility visibility;
        bool fails;
        bool solution;
        // This is v where the call sets a value and w where it changes the visibility alone. Rows
        // that fail are not compared with it.
        OperandValue number;
    };
    // A given value sits in the fixed slot and a hidden one in the solution slot, so changing the
    // visibility moves the value across. With both slots filled, setting a new value as ResultOnly
    // is the one combination expected to throw, while a change of visibility alone settles the
    // cell in either direction.
    const std::vector<Case> cases{
        {State::Given, ItemVisibility::ResultOnly, ItemVisibility::ResultOnly, false, true, v},
        {State::Given, ItemVisibility::Always, ItemVisibility::Always, false, false, v},
        {State::Given, std::nullopt, ItemVisibility::ResultOnly, false, true, w},
        {State::Given, std::nullopt, ItemVisibility::Always, false, false, w},
        {State::Solution, ItemVisibility::ResultOnly, ItemVisibility::ResultOnly, false, true, v},
        {State::Solution, ItemVisibility::Always, ItemVisibility::Always, false, false, v},
        {State::Solution, std::nullopt, ItemVisibility::ResultOnly, false, true, w},
        {State::Solution, std::nullopt, ItemVisibility::Always, false, false, w},
        {State::Empty, ItemVisibility::ResultOnly, ItemVisibility::ResultOnly, false, true, v},
        {State::Empty, ItemVisibility::Always, ItemVisibility::Always, false, false, v},
        {State::Both, ItemVisibility::ResultOnly, ItemVisibility::ResultOnly, true, true, w},
        {State::Both, std::nullopt, ItemVisibility::ResultOnly, false, true, w},
        {State::Both, std::nullopt, ItemVisibility::Always, false, false, w},
    };
    const auto exercise = laidOut(3, false);
    for (const Case& c : cases) {
        // The tens digit is the starting state and the rest the visibility, so a failure can be
        // matched to its rows in the table.
        SCOPED_TRACE(static_cast<int>(c.before) * 10 + static_cast<int>(c.visibility));
        // With three numbers in cells 0 to 2, cell 3 is upper operand 0, the one the setters below
        // address.
        auto cell = operandCell(*exercise, 3);
        prepare(*cell, c.before);
        const OpValueVisPair pair = pairOf(v, c.visibility);
        const std::string failure = thrownMessage<BaseException>([&] {
            if (c.setValueWith)
                exercise->setUpperOperand(0, pair);
            else
                exercise->setUpperOperandVisibility(0, c.visibility);
        });
        EXPECT_EQ(!failure.empty(), c.fails) << failure;
        // After a refused call only the fixed state is checked, because the values in the row
        // describe a completed change.
        if (c.fails) {
            EXPECT_TRUE(cell->isFixedValue() == false);
            continue;
        }
        EXPECT_EQ(cell->isSolution(), c.solution);
        EXPECT_EQ(cell->isFixedValue(), !c.solution);
        EXPECT_EQ(cell->value(), c.number);
        // The visibility is read back from the slot that holds the value, so it has to match the
        // cell state checked just above.
        EXPECT_EQ(exercise->upperOperand(0).visibility, c.solution ? ItemVisibility::ResultOnly : ItemVisibility::Always);
    }

    // An empty cell cannot be read; an unsupported visibility keeps the value it came with.
    auto cell = operandCell(*exercise, 4);
    // Cell 4 is upper operand 1, that is 3 numbers plus index 1.
    cell->reset();
    EXPECT_EQ(thrownMessage<BaseException>([&] { exercise->upperOperand(1); }),
              "No value or solution assigned to this element");
    // The value is written before the visibility is refused, so the call throws and still leaves v
    // in the cell. A caller that catches the error must not expect the former content.
    OpValueVisPair odd;
    odd.value = v;
    odd.visibility = ItemVisibility::OpSignAlways;
    EXPECT_EQ(thrownMessage<BaseException>([&] { exercise->setUpperOperand(1, odd); }),
              "ArrowImageExercise: unsupported item visibility");
    EXPECT_EQ(cell->value(), v);
}

TEST(ArrowImageExerciseTests, AStaleLayoutIsReadWhereTheConfigurationPoints)
{
    // Four numbers give seven cells: numbers in 0 to 3, operands in 4 to 6. Changing the count
    // afterwards moves the computed positions but not the cells. With a count of 5, number 4 lands
    // on an operand cell and gives null, operand 0 lands on cell 5, which is still an operand, and
    // operand 2 lands on cell 7, past the end.
    const auto exercise = laidOut(4, false);
    exercise->actualConfig()->setNumValues(5);
    EXPECT_EQ(exercise->numberElement(4), nullptr);
    EXPECT_EQ(exercise->upperOperand(0).value, add(0));
    EXPECT_THROW(exercise->upperOperand(2), std::out_of_range);
    // A number cell where an operand belongs is reported by its position, never cast blindly.
    EXPECT_EQ(thrownMessage<BaseException>([&] { exercise->actualConfig()->setNumValues(3), exercise->upperOperand(0); }),
              "ArrowImageExercise: cell 3 is no operand cell");

    const ArrowImageExercise bare;
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.numberElement(0); }), "ArrowImageExercise has no configuration");
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.clone(); }), "ArrowImageExercise has no configuration");
    // A configuration without cells gets past the configuration check, and the failure then comes
    // from the list access, hence the different exception type.
    const ArrowImageExercise unfilled(std::make_shared<Config>());
    EXPECT_THROW(unfilled.clone(), std::out_of_range);
}

TEST(ArrowImageExerciseTests, ACloneIsIndependentAndCopiesTheLayoutOnly)
{
    const auto source = laidOut(3, true);
    source->setUpperOperand(1, {});
    // The cells are collected again with one more at the end, giving 8 where three numbers in both
    // directions need 3 + 2 + 2 = 7. The clone must have 7, so the surplus cell is left behind.
    source->setElements([&] {
        auto cells = std::vector<std::shared_ptr<IElement>>();
        for (std::size_t i = 0; i < source->getElementCount(); ++i)
            cells.push_back(source->element(i));
        cells.push_back(std::make_shared<Element<int>>(99));
        return cells;
    }());
    const auto copy = std::dynamic_pointer_cast<ArrowImageExercise>(source->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getElementCount(), 7u);
    // The configurations must be equal but separate objects. Sharing one would let the change of
    // number space below reach the source.
    EXPECT_NE(copy->actualConfig(), source->actualConfig());
    EXPECT_TRUE(*copy->actualConfig() == *source->actualConfig());
    copy->numberElement(0)->setValue(5);
    copy->actualConfig()->setNumberSpace(99);
    EXPECT_EQ(source->numberElement(0)->value(), 0);
    EXPECT_EQ(source->actualConfig()->numberSpace(), 20);
}

TEST(ArrowImageExerciseTests, ConfigurationsCopyCompareAndKeepUnknownNumbers)
{
    Config config;
    // Comparing the dumped text is stricter than comparing values, since it pins the stored form
    // itself.
    EXPECT_EQ(save(config).dump(), readGolden("config-default.json").dump());
    const auto readDefault = readThroughFactory<Config>(readGolden("config-default.json"));
    ASSERT_NE(readDefault, nullptr);
    EXPECT_TRUE(*readDefault == config);
    Config copy(config);
    EXPECT_TRUE(copy == config);
    // Each entry changes one setting to a value other than the default, so a setting left out of
    // the comparison or of the copy constructor shows up under its index. A new setting needs an
    // entry here.
    const std::vector<std::function<void(Config&)>> changes{
        [](Config& c) { c.setNumberSpace(21); },
        [](Config& c) { c.setArithmeticOperation(ArithmeticOperation::Division); },
        [](Config& c) { c.setVisibilityScheme(Scheme::Mixed); },
        [](Config& c) { c.setBothDirections(true); },
        [](Config& c) { c.setRandomNumValues(false); },
        [](Config& c) { c.setNumValues(0); },
        [](Config& c) { c.setAllowedValuesInNS1000(Config::AllowedValueInNS1000::AnyValues); },
        [](Config& c) { c.setAllowedValuesInNS1000000(Config::AllowedValueInNS1000000::AnyValues); },
        [](Config& c) { c.setVariantCountForZapt(4); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        Config changed(config);
        changes[i](changed);
        EXPECT_FALSE(changed == config);
        EXPECT_TRUE(Config(changed) == changed);
    }

    serialization::Json json = save(config);
    // Numbers that the application does not use must survive reading and saving unchanged, rather
    // than being replaced by a default. The same holds for a count of zero.
    json["visibilityScheme"] = 7;
    json["allowedValuesInNS1000"] = -4;
    json["numValues"] = 0;
    const auto read = readThroughFactory<Config>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<int>(read->visibilityScheme()), 7);
    EXPECT_EQ(read->numValues(), 0);
    EXPECT_EQ(save(*read), json);
}

TEST(ArrowImageExerciseTests, TheFactoriesKnowBothTypeIds)
{
    const serialization::SerializationFactoryManager manager(nullptr);
    // The lookup goes by the type key in the JSON alone, so the two ids have to stay as they are
    // for stored documents to be readable.
    for (const char* id : {"ArrowImageExercise", "ArrowImageExerciseConfig"})
        EXPECT_NE(manager.getFactory(typeid(serialization::ISerializationObject), serialization::Json{{"$(type)", id}}),
                  nullptr)
            << id;
}

TEST(ArrowImageExerciseTests, AnImageWithBothDirectionsRoundTripsThroughTheFactories)
{
    auto config = std::make_shared<Config>();
    config->setNumValues(3);
    config->setBothDirections(true);
    config->setRandomNumValues(false);
    config->setVisibilityScheme(Scheme::StartNumberGiven);
    config->setVariantCountForZapt(3);
    ArrowImageExercise exercise(config);
    exercise.initializeZeros();
    // The values form a real chain, 4 + 3 = 7 and 7 + 2 = 9, and the lower operands lead back with
    // 9 - 2 = 7 and 7 - 3 = 4. Only the 4 is given, while the other numbers are marked as
    // solutions.
    exercise.numberElement(0)->setValue(4);
    exercise.numberElement(1)->setValue(7);
    exercise.numberElement(1)->markAsSolution();
    exercise.numberElement(2)->setValue(9);
    exercise.numberElement(2)->markAsSolution();
    OpValueVisPair plus3;
    plus3.value = add(3);
    exercise.setUpperOperand(0, plus3);
    plus3.value = add(2);
    exercise.setUpperOperand(1, plus3);
    exercise.setLowerOperand(0, pairOf(OperandValue(3, OperandSign::Subtract), ItemVisibility::Always));
    // This operand is hidden although its upper partner is not, so the check at the end shows that
    // each direction stores its own visibility.
    exercise.setLowerOperand(1, pairOf(OperandValue(2, OperandSign::Subtract), ItemVisibility::ResultOnly));

    const serialization::Json json = save(exercise);
    EXPECT_EQ(json, readGolden("exercise-both-directions.json"));
    EXPECT_EQ(json.dump(), readGolden("exercise-both-directions.json").dump());
    const auto read = readThroughFactory<ArrowImageExercise>(json);
    ASSERT_NE(read, nullptr);
    // The casts select the comparison declared for the interface, and isEqual covers the other way
    // to compare.
    EXPECT_TRUE(static_cast<const IArrowImageExercise&>(*read) == static_cast<const IArrowImageExercise&>(exercise));
    EXPECT_TRUE(read->isEqual(exercise));
    EXPECT_EQ(read->lowerOperand(1).visibility, ItemVisibility::ResultOnly);
}

// Documents from outside: errors name the key, generator work on odd content fails cleanly, nothing
// is sized by a stored count.
TEST(ArrowImageExerciseTests, HostileDocumentsFailCleanly)
{
    using serialization::Json;
    const Json good = readGolden("exercise-both-directions.json");
    const generator::ArrowImageDrillforge generator;
    // The undamaged document has to validate first. Otherwise the rejections expected below could
    // stem from something other than the damage.
    ASSERT_TRUE(generator.validate(*readThroughFactory<ArrowImageExercise>(good)));
    // The first four rows put a wrong type or an oversized number under a key and expect that key
    // in the error. The others leave the text empty, since their damage lies in how the parts fit
    // together. In the document, cells 0 to 2 are numbers, 3 and 4 upper operands, 5 and 6 lower
    // ones.
    const std::vector<HostileDocument> cases{
        {"a text flag", [](Json& j) { j["conf"]["bothDirections"] = "yes"; }, "bothDirections"},
        {"a huge count", [](Json& j) { j["conf"]["numValues"] = 1e300; }, "numValues"},
        {"a text scheme", [](Json& j) { j["conf"]["visibilityScheme"] = "Mixed"; }, "visibilityScheme"},
        {"a text operand", [](Json& j) { j["elements"][3]["defaultValue"] = "+3"; }, "defaultValue"},
        {"a billion numbers", [](Json& j) { j["conf"]["numValues"] = 1000000000; }, ""},
        {"minus three numbers", [](Json& j) { j["conf"]["numValues"] = -3; }, ""},
        {"a short list", [](Json& j) { j["elements"].erase(std::size_t(6)), j["elements"].erase(std::size_t(5)); }, ""},
        {"a number cell for an operand", [](Json& j) { j["elements"][4] = Json{{"$(type)", "Element_int"}, {"defaultValue", 4}}; }, ""},
        {"an operand cell for a number", [](Json& j) { j["elements"][0] = j["elements"][3]; }, ""},
        {"an empty cell", [](Json& j) { j["elements"][1] = Json{{"$(type)", "Element_int"}}; }, ""},
        {"all cells empty",
         [](Json& j) {
             // Each cell keeps its type but loses its value, so the layout still fits and only the
             // content is gone.
             for (Json& cell : j["elements"])
                 cell = Json{{"$(type)", cell["$(type)"]}};
         },
         ""},
        {"no configuration", [](Json& j) { j.erase("conf"); }, ""},
        {"no cells", [](Json& j) { j["elements"] = nullptr; }, ""},
    };
    checkHostileDocuments<ArrowImageExercise>(good, cases, 100.0, [&](const HostileDocument&, ArrowImageExercise& read) {
        EXPECT_FALSE(generator.validate(read));
        Config wanted;
        wanted.setNumberSpace(50);
        // The generator may return nothing or an exercise without cells, but whatever has cells
        // must validate.
        const auto adjusted = generator.generateAdjustedExercise(wanted, read);
        if (adjusted) {
            EXPECT_TRUE(adjusted->getElementCount() == 0 || generator.validate(*adjusted));
        }
        // One case removes the configuration, and there is then nothing to regenerate from.
        if (read.actualConfig()) {
            const auto regenerated = generator.regenerate(*read.actualConfig(), read);
            EXPECT_TRUE(regenerated->getElementCount() == 0 || generator.validate(*regenerated));
        }
    });
    // Values are not examined: numbers the operands contradict still pass, as long as the shown parts
    // determine the hidden ones.
    Json contradicting = good;
    // The last number is a hidden cell, so its value is stored as the correct one. The operands
    // lead to 4 + 3 + 2 = 9, which the 10 contradicts.
    contradicting["elements"][2]["correctValue"] = 10;
    EXPECT_TRUE(generator.validate(*readThroughFactory<ArrowImageExercise>(contradicting)));
}

} // namespace
} // namespace JXV::exercise::test
