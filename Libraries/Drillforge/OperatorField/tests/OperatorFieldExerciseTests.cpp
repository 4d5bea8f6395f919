/*
 * Checks the ring exercise and its configuration as data: how cells are laid out, read, written,
 * copied, compared and stored. Two sample fields recur, one in the operand layout with a centre
 * and one in the sign layout, where each operand takes a sign cell and a value cell. The tests
 * compare the samples with stored documents, then ask the accessors for things the field lacks,
 * and finally read documents whose cells don't fit. The layout follows from the configuration, so
 * a configuration changed after the cells were made is a case of its own.
 */
#include "OperatorFieldTestSupport.h"

#include <Exercise/Element.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::thrownMessage;
using serialization::Json;

// Compared with the thrown text for full equality, so a change of wording in the exercise has to
// be repeated here.
constexpr const char* kUnsupported = "OperatorFieldExercise: unsupported item visibility";
constexpr const char* kNoCenter = "OperatorFieldExercise configured without center operand";

// 3, 8, 5, 10 with the centre (+2); N0 and operand 1 given, the rest to be found.
std::shared_ptr<OperatorFieldExercise> centerField()
{
    // Starts with 6 as the last number and moves it to 10, which is why both operands next to it
    // are written again: 5 + 5 = 10 and 10 - 7 = 3. The centre +2 then fits 3 to 5 as well as 8 to
    // 10.
    auto field = makeField({3, 8, 5, 6}, makeConfig(20, Operation::AdditionAndSubtraction, true));
    field->setNumberValue(3, 10);
    field->setOperandValue(2, op(5));
    field->setOperandValue(3, op(-7));
    field->setCenterOperandValue(op(2));
    for (std::size_t i = 1; i < 4; ++i)
        field->setNumberVisibility(i, kHidden);
    for (const std::size_t i : {0, 2, 3})
        field->setOperandVisibility(i, kHidden);
    field->setCenterOperandVisibility(kHidden);
    return field;
}

// 2 (*3) 6 (+4) 10 (:2) 5 (-3) laid out with sign cells; N3 and operand 2 to be found.
std::shared_ptr<OperatorFieldExercise> signLayoutField()
{
    auto field = std::make_shared<OperatorFieldExercise>(makeConfig(50, Operation::AddSubMulDiv));
    // Creates the cells the setters below write into; until then the field has only its
    // configuration.
    field->initializeZeros();
    const std::array<int, 4> numbers{2, 6, 10, 5};
    const std::array<OperandValue, 4> operands{OperandValue(3, OperandSign::Multiply), OperandValue(4, OperandSign::Add),
                                               OperandValue(2, OperandSign::Divide),
                                               OperandValue(3, OperandSign::Subtract)};
    for (std::size_t i = 0; i < 4; ++i) {
        field->setNumberValue(i, numbers[i]);
        field->setOperandValue(i, operands[i]);
    }
    field->setNumberVisibility(3, kHidden);
    // For an operand in this layout the value means that the sign stays visible and the amount is
    // to be found. The operand layout refuses it.
    field->setOperandVisibility(2, ItemVisibility::OpSignAlways);
    return field;
}

// Tests both directions: the object built in code must save to exactly the stored text, and the
// stored text must read back to an equal object that saves the same again. A change to a property
// name or a default therefore shows up here.
TEST(OperatorFieldExerciseTests, GoldenDocumentsReadBackThroughTheFactories)
{
    struct Case
    {
        const char* file;
        std::function<std::shared_ptr<serialization::ISerializationObject>()> make;
        bool isConfig;
    };
    const std::vector<Case> cases = {
        {"default-config.json", [] { return std::make_shared<Config>(); }, true},
        {"stored-config.json",
         [] {
             auto config = makeConfig(5, Operation::Multiplication, true);
             // The casts 7 and 9 stand for numbers without a matching enumerator; they have to
             // pass through saving and reading as they are.
             config->setVisibilityScheme(static_cast<Config::VisibilityScheme>(7));
             config->setAllowedValuesInNS1000(static_cast<Config::AllowedValueInNS1000>(9));
             config->setVariantCountForZapt(4);
             return config;
         },
         true},
        {"center-field.json", [] { return centerField(); }, false},
        {"sign-layout-field.json", [] { return signLayoutField(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto object = c.make();
        const Json golden = readGolden(c.file);
        EXPECT_EQ(savedJson(*object).dump(), golden.dump());
        std::shared_ptr<serialization::ISerializationObject> read;
        if (c.isConfig)
            read = readThroughFactory<Config>(golden);
        else
            read = readThroughFactory<OperatorFieldExercise>(golden);
        ASSERT_NE(read, nullptr);
        // The cast to the common base gives one comparison for configurations and exercises alike.
        EXPECT_TRUE(*std::dynamic_pointer_cast<serialization::AbstractSerializationPropContainer>(read) == *object);
        EXPECT_EQ(savedJson(*read).dump(), golden.dump());
    }
}

// Reading must not repair anything. Multiplication with a centre in number space 5 is nothing the
// generator would accept, yet it has to arrive unchanged; making it valid is the generator's task.
TEST(OperatorFieldExerciseTests, StoredValuesAreKeptAsRead)
{
    const auto config = readThroughFactory<Config>(readGolden("stored-config.json"));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->numberSpace(), 5);
    EXPECT_EQ(config->arithmeticOperation(), Operation::Multiplication);
    EXPECT_EQ(static_cast<int>(config->visibilityScheme()), 7);
    EXPECT_EQ(static_cast<int>(config->allowedValuesInNS1000()), 9);
    EXPECT_TRUE(config->centerOperandEnabled());
}

TEST(OperatorFieldExerciseTests, FactoriesAnswerToTheirTypeTextsAndClassNames)
{
    const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    // Each class answers to two keys, its short type text and the name typeid gives it. The second
    // depends on the compiler, so it is asked for at run time and not written out.
    const std::vector<std::pair<const std::type_info*, std::string>> keys = {
        {&typeid(Config), "OperatorFieldExerciseConfig"},
        {&typeid(Config), typeid(Config).name()},
        {&typeid(OperatorFieldExercise), "OperatorFieldExercise"},
        {&typeid(OperatorFieldExercise), typeid(OperatorFieldExercise).name()},
    };
    for (const auto& [type, key] : keys)
        EXPECT_NE(manager->getFactory(*type, Json{{"$(type)", key}}), nullptr) << key;
}

// Every row sets one property to something other than its default. If a default were changed to
// the value used here, the row would fail because the copy would still be equal.
TEST(OperatorFieldExerciseTests, CopiesCompareEqualUntilAnyValueChanges)
{
    const std::vector<std::pair<const char*, std::function<void(Config&)>>> changes = {
        {"numberSpace", [](Config& c) { c.setNumberSpace(21); }},
        {"operation", [](Config& c) { c.setArithmeticOperation(Operation::AddSubMulDiv); }},
        {"scheme", [](Config& c) { c.setVisibilityScheme(Config::VisibilityScheme::Mixed); }},
        {"centre", [](Config& c) { c.setCenterOperandEnabled(true); }},
        {"ns1000", [](Config& c) { c.setAllowedValuesInNS1000(Config::AllowedValueInNS1000::AnyValues); }},
        {"ns1000000", [](Config& c) { c.setAllowedValuesInNS1000000(Config::AllowedValueInNS1000000::AnyValues); }},
        {"variant count", [](Config& c) { c.setVariantCountForZapt(3); }},
    };
    const Config source;
    for (const auto& [name, change] : changes) {
        // A fresh copy for every row, so that a difference comes from this one change and not from
        // an earlier one.
        Config copy(source);
        EXPECT_TRUE(copy == source) << name;
        change(copy);
        EXPECT_FALSE(copy == source) << name;
    }
}

TEST(OperatorFieldExerciseTests, InitializeZerosLaysOutTheCellsOfTheOperation)
{
    struct Case
    {
        Operation operation;
        bool center;
        std::vector<std::string> tags;
    };
    const std::string n = "Element_int", o = "Element_OperandValue", s = "Element_OperandSign";
    // The cells come in a fixed order: numbers first, then operands, then the centre. The sign
    // layout has pairs instead, so operand i sits at 4 + 2 * i and 5 + 2 * i, which makes 12 cells
    // in total.
    const std::vector<Case> cases = {
        {Operation::AdditionAndSubtraction, false, {n, n, n, n, o, o, o, o}},
        {Operation::MultiplicationAndDivision, true, {n, n, n, n, o, o, o, o, o}},
        {Operation::AddSubMulDiv, false, {n, n, n, n, s, n, s, n, s, n, s, n}},
    };
    for (const Case& c : cases) {
        OperatorFieldExercise field(makeConfig(100, c.operation, c.center));
        field.initializeZeros();
        ASSERT_EQ(field.getElementCount(), c.tags.size());
        for (std::size_t i = 0; i < c.tags.size(); ++i) {
            EXPECT_EQ(field.element(i)->objectTypeID(), c.tags[i]) << i;
            EXPECT_FALSE(field.element(i)->isSolution()) << i;
        }
        // Both layouts must read back alike, as an amount of 0 with the sign Add, although one
        // joins it from two cells.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(field.operand(i).value, OperandValue(0, OperandSign::Add));
    }
}

TEST(OperatorFieldExerciseTests, AccessorsRefuseWhatTheFieldDoesNotHave)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<OperatorFieldExercise> field;
        std::function<void(OperatorFieldExercise&)> call;
        std::string message;
    };
    const auto plain = [] { return makeField({1, 2, 3, 4}); };
    const auto nineCells = [] {
        // A ninth cell without the centre flag stays out of reach.
        auto field = makeField({1, 2, 3, 4}, makeConfig(20, Operation::AdditionAndSubtraction, true));
        // Switched off only after the nine cells exist. The flag decides, not the number of cells,
        // so the centre can't be read any more.
        field->actualConfig()->setCenterOperandEnabled(false);
        return field;
    };
    const auto signsWithCenter = [] {
        auto field = signLayoutField();
        // Set afterwards, because laying out cells for this combination throws, as the row for
        // initializeZeros() shows.
        field->actualConfig()->setCenterOperandEnabled(true);
        return field;
    };
    const std::vector<Case> cases = {
        {"number 4", plain(), [](auto& f) { f.number(4); }, "Number index out of range"},
        {"set number 4", plain(), [](auto& f) { f.setNumberValue(4, 1); }, "Number index out of range"},
        {"operand 4", plain(), [](auto& f) { f.operand(4); }, "Operand index out of range"},
        {"set operand 7", plain(), [](auto& f) { f.setOperandVisibility(7, kGiven); }, "Operand index out of range"},
        {"centre without flag", nineCells(), [](auto& f) { f.centerOperand(); }, kNoCenter},
        {"set centre without flag", plain(), [](auto& f) { f.setCenterOperandValue(op(2)); }, kNoCenter},
        {"centre in the sign layout", signsWithCenter(), [](auto& f) { f.centerOperand(); },
         "OperatorFieldExercise: no center operand with separate sign cells"},
        {"zeros for the sign layout with a centre", signsWithCenter(), [](auto& f) { f.initializeZeros(); },
         "OperatorFieldExercise: no center operand with separate sign cells"},
        {"clone of the sign layout with a centre", signsWithCenter(), [](auto& f) { f.clone(); },
         "OperatorFieldExercise: no center operand with separate sign cells"},
        {"visibility 2 in the operand layout", plain(),
         [](auto& f) { f.setOperandVisibility(0, ItemVisibility::OpSignAlways); }, kUnsupported},
        {"visibility 3 for a number", plain(), [](auto& f) { f.setNumberVisibility(0, ItemVisibility::Never); },
         kUnsupported},
    };
    // A refused call must leave no trace, so the saved text is compared before and after. That
    // holds for these rows; the next test shows a setter that writes a value before it refuses the
    // visibility.
    for (const Case& c : cases) {
        const Json before = savedJson(*c.field);
        EXPECT_EQ(thrownMessage<BaseException>([&] { c.call(*c.field); }), c.message) << c.name;
        EXPECT_EQ(savedJson(*c.field), before) << c.name;
    }
}

// setNumber() and setOperand() write the value first and the visibility second. When the
// visibility is refused, the new value stays and the old visibility remains, so a caller who
// catches the error can't assume an unchanged field.
TEST(OperatorFieldExerciseTests, ARefusedVisibilityLeavesTheWrittenValue)
{
    auto field = makeField({1, 2, 3, 4});
    field->setNumber(1, {7, kHidden});
    EXPECT_EQ(field->number(1).value, 7);
    EXPECT_EQ(field->number(1).visibility, kHidden);
    // Writing only the value keeps the cell hidden: it still counts as a solution, now with 9.
    field->setNumberValue(1, 9);
    EXPECT_EQ(std::dynamic_pointer_cast<Element<int>>(field->element(1))->isSolution(), true);
    EXPECT_EQ(field->number(1).value, 9);

    EXPECT_EQ(thrownMessage<BaseException>([&] { field->setNumber(1, {7, ItemVisibility::Never}); }), kUnsupported);
    // The 9 has already been replaced by 7, although the call threw.
    EXPECT_EQ(field->number(1).value, 7);
    EXPECT_EQ(field->number(1).visibility, kHidden);

    OpValueVisPair pair;
    pair.value = op(3);
    pair.visibility = ItemVisibility::OpSignAlways;
    EXPECT_EQ(thrownMessage<BaseException>([&] { field->setOperand(0, pair); }), kUnsupported);
    EXPECT_EQ(field->operand(0).value, op(3));
    EXPECT_EQ(field->operand(0).visibility, kGiven);
}

TEST(OperatorFieldExerciseTests, SignLayoutKeepsTheSignGivenAndReportsAHiddenOperandAsTwo)
{
    // Both values hide the amount only. ResultOnly can't be told apart after writing and reads
    // back as OpSignAlways.
    for (const ItemVisibility hidden : {ItemVisibility::ResultOnly, ItemVisibility::OpSignAlways}) {
        auto field = signLayoutField();
        OpValueVisPair pair;
        pair.value = OperandValue(5, OperandSign::Subtract);
        pair.visibility = hidden;
        field->setOperand(2, pair);
        // Operand 2 has its sign in cell 4 + 2 * 2 = 8 and its amount in cell 9.
        const auto sign = std::dynamic_pointer_cast<Element<OperandSign>>(field->element(8));
        const auto value = std::dynamic_pointer_cast<Element<int>>(field->element(9));
        EXPECT_TRUE(sign->isFixedValue());
        EXPECT_EQ(sign->value(), OperandSign::Subtract);
        EXPECT_TRUE(value->isSolution());
        EXPECT_EQ(value->value(), 5);
        EXPECT_EQ(field->operand(2).value, OperandValue(5, OperandSign::Subtract));
        EXPECT_EQ(field->operand(2).visibility, ItemVisibility::OpSignAlways);
    }
}

TEST(OperatorFieldExerciseTests, CloneIsEqualAndIndependent)
{
    for (const auto& source : {centerField(), signLayoutField()}) {
        const auto clone = std::dynamic_pointer_cast<OperatorFieldExercise>(source->clone());
        ASSERT_NE(clone, nullptr);
        const int first = source->number(0).value;
        EXPECT_EQ(clone->getElementCount(), source->getElementCount());
        EXPECT_TRUE(*clone == *source);
        // Changes a cell and the configuration of the clone. If the clone shared either with its
        // source, the source would show 11 or 99 below.
        clone->setNumberValue(0, 11);
        clone->actualConfig()->setNumberSpace(99);
        EXPECT_EQ(source->number(0).value, first);
        EXPECT_NE(source->actualConfig()->numberSpace(), 99);
    }
    // Equal cells, different number spaces: not equal.
    const auto a = makeField({1, 2, 3, 4});
    // The configuration takes part in the comparison, so 20 against 21 is enough to make the
    // fields differ.
    const auto b = makeField({1, 2, 3, 4}, makeConfig(21));
    EXPECT_FALSE(*a == *b);
}

// Reading accepts these documents, and the trouble shows only on use: a cell of the wrong type is
// noticed when an accessor or clone() needs it.
TEST(OperatorFieldExerciseTests, ForeignCellsAndAMissingConfigurationFailCleanly)
{
    struct Case
    {
        const char* name;
        std::string json;
    };
    const std::string conf = R"("conf": {"numberSpace": 20})";
    const auto cell = [](const std::string& tag, const std::string& value) {
        return "{\"$(type)\": \"" + tag + "\", \"defaultValue\": " + value + "}";
    };
    const std::string one = cell("Element_int", "1");
    const std::vector<Case> cases = {
        {"text cell as a number",
         "{\"elements\": [" + cell("Element_string", "\"x\"") + "," + one + "," + one + "," + one + "], " + conf + "}"},
        {"int cell as an operand",
         "{\"elements\": [" + one + "," + one + "," + one + "," + one + "," + one + "], " + conf + "}"},
        {"no configuration", "{\"elements\": [" + one + "]}"},
    };
    for (const Case& c : cases) {
        const auto field = readThroughFactory<OperatorFieldExercise>(serialization::parseJson(c.json));
        ASSERT_NE(field, nullptr) << c.name;
        // Accepts the library's own exception or std::out_of_range as a refusal. Returning
        // normally gives false, and another kind of exception leaves the lambda and fails the
        // test.
        const auto fails = [&](const std::function<void()>& call) {
            try {
                call();
            } catch (const BaseException&) {
                return true;
            } catch (const std::out_of_range&) {
                return true;
            }
            return false;
        };
        // One of the two calls has to throw. In the second row number 0 is a proper int cell, so
        // it is the operand, stored as a plain int, that must be refused.
        EXPECT_TRUE(fails([&] {
            field->number(0);
            field->operand(0);
        })) << c.name;
        EXPECT_TRUE(fails([&] { field->clone(); })) << c.name;
    }
}

} // namespace
} // namespace JXV::exercise::test
