/*
 * Runs the word problem's two value objects, its configuration and its data, through setters,
 * change signals, assignment, comparison and JSON. Tables drive most checks: the rows pair one
 * setter with four values for the signal checks, and the NamedKey entries pair a key with its
 * names for the enumerations. The fill() overloads supply changed objects for the golden files and
 * for the tests that must tell kept values from defaults. What a setter stores, what the object
 * writes and what it reads back are checked separately, because an out-of-table number is stored
 * as given but written under a name.
 */
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/IWordProblemExerciseConfig.h>
#include <Tessel/IWordProblemExerciseData.h>
#include <Tessel/impl/WordProblemExerciseConfig.h>
#include <Tessel/impl/WordProblemExerciseData.h>
#include <Tessel/impl/WordProblemItem.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/SerializationFactoryManager.h>

#include <Core/LogCapture.h>
#include <Core/Signals/SignalBlocker.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// "Grüße" with its umlaut as one code point and as u + combining diaeresis: they collate equal.
const QString composedGreeting = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e");
// Here u is followed by U+0308 (bytes CC 88), so this text has six characters where
// composedGreeting has five, and QString's == tells them apart. The literal is split before the e
// because e is a hex digit and would otherwise be taken into the escape \x9F.
const QString decomposedGreeting = QString::fromUtf8("Gru\xCC\x88\xC3\x9F" "e");

// One setter of a value object with four values: the new object's, then three others, each
// differing from the one before it.
template <class C>
struct ValueRow
{
    // Serves as the trace label of a failing row; the setter is not looked up by it.
    std::string key;
    // The index runs from 0 to 3 and picks one of the row's own four values.
    std::function<void(C&, int)> set;
};

// Arg is deduced apart from V, so a setter taking a const reference can be fed from an array of
// plain values.
template <class C, class V, class Arg>
ValueRow<C> valueRow(std::string key, void (C::*set)(Arg), std::array<V, 4> values)
{
    // Setter pointer and values are captured by copy, so the row stays usable after this
    // function's arguments are gone. The index is not checked, so callers must stay within 0 to 3.
    return {std::move(key), [set, values](C& object, int i) { (object.*set)(values[i]); }};
}

// Several rows include numbers without an enumerator name, such as QuestionVisibility{7}, because
// the setters must store and report those like any other value.
std::vector<ValueRow<IWordProblemExerciseConfig>> configRows()
{
    using C = IWordProblemExerciseConfig;
    namespace W = WordProblem;
    // std::array deduces its type from the elements, so all four must share one type; that is why
    // bare numbers are wrapped in their enumeration. Only neighbours have to differ: language goes
    // German, English, Undefined and back to German, and each step is still a change.
    return {
        valueRow("numberSpace", &C::setNumberSpace, std::array{100, 20, -1, INT32_MIN}),
        valueRow("arithmeticOperation", &C::setArithmeticOperation,
                 std::array{ArithmeticOperation::Any, ArithmeticOperation{0}, ArithmeticOperation{-3},
                            ArithmeticOperation{5}}),
        valueRow("questionVisibility", &C::setQuestionVisibility,
                 std::array{W::QuestionVisibility::ShowAll, W::QuestionVisibility::HideSection,
                            W::QuestionVisibility{7}, W::QuestionVisibility::HideQuestionText}),
        valueRow("calculationVisibility", &C::setCalculationVisibility,
                 std::array{W::CalculationVisibility::HideSolutionValues, W::CalculationVisibility::HideCompleteText,
                            W::CalculationVisibility::ShowAll, W::CalculationVisibility::HideSection}),
        valueRow("answerVisibility", &C::setAnswerVisibility,
                 std::array{W::AnswerVisibility::HideSolutionValues, W::AnswerVisibility::ShowAll,
                            W::AnswerVisibility::HideSection, W::AnswerVisibility{-1}}),
        valueRow("language", &C::setLanguage,
                 std::array{W::Language::German, W::Language::English, W::Language::Undefined, W::Language::German}),
        valueRow("overrunStatus", &C::setOverrunStatus,
                 std::array{exercise::DecadicOverrunStatus::Random, exercise::DecadicOverrunStatus::OnlyWithOverrun,
                            exercise::DecadicOverrunStatus::OnlyWithoutOverrun, exercise::DecadicOverrunStatus{3}}),
        valueRow("mathCategory", &C::setMathCategory,
                 std::array{W::MathCategory::Simple, W::MathCategory::TimeCatchQuestion, W::MathCategory::MoneyCosts,
                            W::MathCategory{12}}),
        valueRow("numInputVariables", &C::setNumInputVariables,
                 std::array{W::NumInputVariables::OnlyTwo, W::NumInputVariables::MoreThanTwo,
                            W::NumInputVariables::OnlyTwo, W::NumInputVariables{2}}),
        valueRow("numberType", &C::setNumberType,
                 std::array{W::NumberType::Natural, W::NumberType::Real, W::NumberType::Undefined,
                            W::NumberType::Natural}),
    };
}

// The answer row ends with the two spellings of the greeting, which must count as a change because
// the answer is compared character by character. In the description, question or calculation row
// the same pair would emit nothing.
std::vector<ValueRow<IWordProblemExerciseData>> dataRows()
{
    using D = IWordProblemExerciseData;
    // The text rows spell out std::array<QString, 4>, since literals alone would not deduce
    // QString. The list rows change order, add an empty text or repeat an entry, so each of these
    // has to count as a difference.
    return {
        valueRow("description", &D::setDescription, std::array<QString, 4>{"", "Äpfel", "5 € sparen", "Äpfel"}),
        valueRow("question", &D::setQuestion, std::array<QString, 4>{"", "Wie viele?", "Wie viele €?", "Wie viele?"}),
        valueRow("calculation", &D::setCalculation, std::array<QString, 4>{"", "12 - 4 = 8", "8\n", "12 - 4 = 8"}),
        valueRow("answer", &D::setAnswer, std::array<QString, 4>{"", "8 Äpfel", composedGreeting, decomposedGreeting}),
        valueRow("allHiddenValues", &D::setAllHiddenValues,
                 std::array{QStringList{}, QStringList{"5", "7"}, QStringList{"7", "5"}, QStringList{"7", "5", ""}}),
        valueRow("finalSolutionValues", &D::setFinalSolutionValues,
                 std::array{QStringList{}, QStringList{"8 €"}, QStringList{"8"}, QStringList{"8", "8"}}),
        valueRow("isExerciseWithoutCalculation", &D::setIsExerciseWithoutCalculation, std::array{false, true, false, true}),
    };
}

// Equal none, new one, blocked none, delayed one, for every row on a new object.
template <class C, class I>
void expectRowEmissions(const std::vector<ValueRow<I>>& rows)
{
    // I, the interface the setters belong to, is deduced from the rows; C, the class to construct,
    // has to be given by the caller.
    for (const ValueRow<I>& row : rows) {
        SCOPED_TRACE(row.key);
        // A fresh object per row is what makes value 0 equal to the stored one; on a reused object
        // the "equal" step would depend on the row before.
        C object;
        // A step is a label, an action and the number of emissions expected from it. The steps
        // share one object, so each starts from the value the previous one left.
        auto steps = std::vector<EmissionStep>{{"equal", [&] { row.set(object, 0); }, 0},
                                               {"new", [&] { row.set(object, 1); }, 1}};
        // Value 2 goes to the blocked step and value 3 to the delayed one. The lambdas refer to
        // row and object, so the steps must be run within this turn of the loop.
        const auto hold =
            holdSteps(object.changedSignal(), [&] { row.set(object, 2); }, [&] { row.set(object, 3); });
        // The hold steps go last because value 2 differs from value 1, which the "new" step has
        // stored by then.
        steps.insert(steps.end(), hold.begin(), hold.end());
        expectEmissions(object.changedSignal(), steps);
    }
}

// Returns its argument, so that the call itself can stand where a filled object is expected.
WordProblemExerciseConfig& fill(WordProblemExerciseConfig& config)
{
    config.setNumberSpace(1000);
    config.setArithmeticOperation(ArithmeticOperation{3});
    config.setQuestionVisibility(WordProblem::QuestionVisibility::HideSection);
    config.setCalculationVisibility(WordProblem::CalculationVisibility::HideCompleteText);
    config.setAnswerVisibility(WordProblem::AnswerVisibility::ShowAll);
    config.setLanguage(WordProblem::Language::English);
    config.setOverrunStatus(exercise::DecadicOverrunStatus::OnlyWithOverrun);
    config.setMathCategory(WordProblem::MathCategory::TimeConversion);
    config.setNumInputVariables(WordProblem::NumInputVariables::MoreThanTwo);
    config.setNumberType(WordProblem::NumberType::Undefined);
    return config;
}

// The texts carry umlauts, the euro sign and a middle dot, so the golden file also covers
// characters outside ASCII.
WordProblemExerciseData& fill(WordProblemExerciseData& data)
{
    data.setDescription("Geld sparen");
    data.setQuestion("Jörg spart jede Woche 5 €. Wie viel hat er nach 3 Wochen?");
    data.setCalculation("3 · 5 € = 15 €");
    data.setAnswer("Jörg hat 15 € gespart.");
    data.setAllHiddenValues({"5 €", "15 €"});
    data.setFinalSolutionValues({"15 €"});
    data.setIsExerciseWithoutCalculation(true);
    return data;
}

// A key written by name, on any object that holds it: the whole table in order, and how to store a
// number without the table.
struct NamedKey
{
    // Yields the object by reference through a function, which lets one table mix keys of the
    // configuration with a key of WordProblemItem.
    std::function<serialization::AbstractSerializationPropContainer&()> object;
    std::string key;
    // The position in this list is the enumeration's number, and the name at 0 doubles as the
    // fallback. At least two names are needed, because the check also uses the one at 1.
    std::vector<std::string> names;
    // Goes through the object's typed setter, so numbers without a name can be stored as well.
    std::function<void(std::int32_t)> setNumber;
};

// Each name reads back as itself; anything else reads as the first value; a number outside the table
// is written with the first name; the normalisation turns numbers into names.
void expectNamedKey(const NamedKey& named)
{
    SCOPED_TRACE(named.key);
    auto& object = named.object();
    // Reads a document holding just this key and returns what the object then writes for it. The
    // result is therefore the name the stored value is written under, not the JSON that was passed
    // in.
    const auto read = [&](const Json& value) {
        readJson(object, Json{{named.key, value}});
        return writeJsonShared(object).at(named.key);
    };
    // The first name is the expected fallback; the second is a value that can be told apart from
    // it.
    const std::string& first = named.names.front();
    const std::string& other = named.names.at(1);
    for (const std::string& name : named.names) {
        // A different name is read first, so the next read has to change the value. For "german"
        // that is "undefined", and for "undefined" it is "german".
        EXPECT_EQ(read(name == first ? other : first), name == first ? other : first);
        EXPECT_EQ(read(name), name);
    }
    // Flipping the case of the first letter gives a near miss in both spellings in use:
    // "hideQuestionText" becomes "HideQuestionText", and "OnlyWithOverrun" becomes
    // "onlyWithOverrun". Neither may match.
    std::string otherCase = other;
    otherCase[0] = std::isupper(static_cast<unsigned char>(otherCase[0])) ? static_cast<char>(std::tolower(otherCase[0]))
                                                                          : static_cast<char>(std::toupper(otherCase[0]));
    // The number 1 belongs here although it is the position of the second name: reading an object
    // accepts names only. A null under the key also reads as the first value rather than keeping
    // the old one.
    const std::vector<Json> unknown = {otherCase, other + " ", "NoSuchName", "", 1, 2.0, -1, nullptr, true,
                                       Json::object({{other, other}}), Json::array({other})};
    for (const Json& value : unknown) {
        SCOPED_TRACE(value.dump());
        // Puts the second name back before each unknown value. Without it, an object that merely
        // kept its value would pass once it held the first name.
        EXPECT_EQ(read(other), other);
        EXPECT_EQ(read(value), first);
    }

    // The normalisation works on a JSON value alone and follows another rule than reading: it
    // turns 1 into the second name, where reading 1 gives the first.
    const auto* property = object.findProperty(named.key);
    ASSERT_NE(property, nullptr);
    for (std::size_t number = 0; number < named.names.size(); ++number) {
        // Ties the number to the name from the object's side: storing 2 through the setter must
        // write the name at position 2.
        named.setNumber(static_cast<std::int32_t>(number));
        EXPECT_EQ(writeJsonShared(object).at(named.key), named.names[number]);
        // A std::size_t becomes an unsigned JSON number and the std::int64_t below a signed one.
        // The library keeps these as separate kinds, so both have to be recognised.
        EXPECT_EQ(property->adjustJsonValue(Json(number)), named.names[number]) << "unsigned " << number;
        EXPECT_EQ(property->adjustJsonValue(Json(static_cast<std::int64_t>(number))), named.names[number]);
    }
    // 99 lies beyond every table used here, the longest of which has twelve names.
    named.setNumber(99);
    EXPECT_EQ(writeJsonShared(object).at(named.key), first);
    // 2^32 + 1 would become 1, and so the second name, if it were cut to 32 bits before the
    // lookup. It has to count as outside the table, as does the largest unsigned number.
    for (const Json& number : {Json(99), Json(-1), Json(std::numeric_limits<std::uint64_t>::max()),
                               Json((std::int64_t{1} << 32) + 1)})
        EXPECT_EQ(property->adjustJsonValue(number), first) << number.dump();
    // Only integers are converted. Even 1.0 stays a floating-point number, and an unknown text
    // such as "other" is not replaced by the first name at this stage.
    for (const Json& kept : {Json(other), Json("other"), Json(1.0), Json(true), Json(nullptr)})
        EXPECT_EQ(property->adjustJsonValue(kept), kept) << kept.dump();
}

std::string thrownReadMessage(serialization::ISerializationObject& object, const Json& json)
{
    return thrownMessage<BaseException>([&] { readJson(object, json); });
}

} // namespace

TEST(WordProblemValuesTest, DefaultsMatchTheirGoldenFilesAndReadBackThroughTheirFactories)
{
    const WordProblemExerciseConfig defaultConfig;
    WordProblemExerciseConfig filledConfig;
    // Default and filled object are separate, so filling one inside the argument list cannot
    // disturb the other.
    expectGoldenFile<IWordProblemExerciseConfig>("WordProblemExerciseConfig.json", defaultConfig, fill(filledConfig));
    const WordProblemExerciseData newData;
    WordProblemExerciseData filledData;
    expectGoldenFile<IWordProblemExerciseData>("WordProblemExerciseData.json", newData, fill(filledData));

    // Each factory accepts its type id and the class's run-time name, and nothing else.
    const serialization::SerializationFactoryManager manager(nullptr);
    struct Case
    {
        // A reference is enough, as type_info cannot be copied and lives until the program ends.
        const std::type_info& type;
        std::string id;
        std::string runTimeName;
        std::string otherId;
    };
    // The run-time name is taken from typeid because its spelling depends on the compiler and
    // cannot be written out here.
    for (const Case& c : {Case{typeid(IWordProblemExerciseConfig), "WordProblemExerciseConfig",
                               typeid(WordProblemExerciseConfig).name(), "WordProblemExerciseData"},
                          Case{typeid(IWordProblemExerciseData), "WordProblemExerciseData",
                               typeid(WordProblemExerciseData).name(), "WordProblemExerciseConfig"}}) {
        SCOPED_TRACE(c.id);
        // The lookup goes by the interface type together with the "$(type)" entry of the document.
        const auto factory = manager.getFactory(c.type, Json{{"$(type)", c.id}});
        ASSERT_NE(factory, nullptr);
        EXPECT_TRUE(factory->isTypeSupported(c.id));
        EXPECT_TRUE(factory->isTypeSupported(c.runTimeName));
        // The match must be exact: the sibling's id, a trailing space and a lower-case beginning
        // of the name are all refused.
        for (const std::string& other : {c.otherId, std::string(), c.id + " ", std::string("wordproblem")})
            EXPECT_FALSE(factory->isTypeSupported(other)) << other;
        // Both spellings must lead to the same factory object, not merely to one that behaves
        // alike.
        EXPECT_EQ(manager.getFactory(c.type, Json{{"$(type)", c.runTimeName}}), factory);
    }
    // The document names the class by its run-time name and holds just one other key, so the
    // factory has to create the object and leave the remaining texts at their defaults.
    const auto byName = readThroughFactory<IWordProblemExerciseData>(
        Json{{"$(type)", typeid(WordProblemExerciseData).name()}, {"answer", "15 €"}});
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->answer(), "15 €");
    EXPECT_EQ(byName->question(), "") << "made empty before its keys are read";
}

TEST(WordProblemValuesTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    // The interface is deduced from the rows, while the concrete class is named because
    // expectRowEmissions() creates the objects itself.
    expectRowEmissions<WordProblemExerciseConfig>(configRows());
    expectRowEmissions<WordProblemExerciseData>(dataRows());

    // Values outside the tables are stored as given.
    WordProblemExerciseConfig config;
    // The table has three names, so 7 has none. The getter returns 7, but the object writes
    // "showAll".
    config.setQuestionVisibility(WordProblem::QuestionVisibility{7});
    EXPECT_EQ(config.questionVisibility(), WordProblem::QuestionVisibility{7});
    EXPECT_EQ(writeJson(config).at("questionVisibility"), "showAll");
    // Writing and reading back therefore loses the number: 7 becomes "showAll", which reads as
    // ShowAll.
    readJson(config, writeJson(config));
    EXPECT_EQ(config.questionVisibility(), WordProblem::QuestionVisibility::ShowAll);
}

TEST(WordProblemValuesTest, AssignmentEmitsOnceAfterAllValuesAndReadingOrAssignFromNever)
{
    WordProblemExerciseConfig config;
    WordProblemExerciseConfig otherConfig;
    otherConfig.setNumberSpace(20);
    otherConfig.setLanguage(WordProblem::Language::English);
    otherConfig.setNumberType(WordProblem::NumberType::Real);
    WordProblemExerciseData data;
    WordProblemExerciseData otherData;
    otherData.setQuestion("Wie viele Äpfel?");
    otherData.setFinalSolutionValues({"8", "4"});

    // At the one emission every value is already in place.
    bool configComplete = false;
    // The comparison runs inside the slot, at the moment of emission. An assignment that emitted
    // after its first setter would find the other values still old and leave the flag false.
    const nod::scoped_connection configCheck = config.changedSignal().connect(
        [&] { configComplete = sameValues(config, otherConfig); });
    bool dataComplete = false;
    // The connections are declared after the objects and flags they refer to, so they are cut
    // before those are destroyed.
    const nod::scoped_connection dataCheck =
        data.changedSignal().connect([&] { dataComplete = sameValues(data, otherData); });

    // The second step assigns what is already there and must stay silent, so the flag still tells
    // of the first assignment.
    expectEmissions(config.changedSignal(), {{"another", [&] { config = otherConfig; }, 1},
                                             {"an equal one", [&] { config = otherConfig; }, 0}});
    EXPECT_TRUE(configComplete);
    expectEmissions(data.changedSignal(), {{"another", [&] { data = otherData; }, 1},
                                           {"an equal one", [&] { data = otherData; }, 0}});
    EXPECT_TRUE(dataComplete);

    WordProblemExerciseConfig filledConfig;
    WordProblemExerciseData filledData;
    fill(filledConfig);
    fill(filledData);
    // The steps build on each other: the blocked assignment stores the filled values, reading puts
    // the defaults back, and assignFrom() fills again. The comparison afterwards can thus hold
    // only if assignFrom() really copied.
    expectEmissions(config.changedSignal(),
                    {{"blocked",
                      [&] {
                          // The blocker ends with the lambda, inside the counted step, so an
                          // emission made up for on release would be counted too.
                          const auto blocker = Signals::SignalBlocker::create(config.changedSignal());
                          config = filledConfig;
                      },
                      0},
                     {"reading", [&] { readJson(config, writeJson(WordProblemExerciseConfig())); }, 0},
                     {"assignFrom", [&] { config.assignFrom(&filledConfig); }, 0}});
    EXPECT_TRUE(sameValues(config, filledConfig));
    // The same sequence for the data: filled under the block, back to a new object's values by
    // reading, then filled by assignFrom().
    expectEmissions(data.changedSignal(),
                    {{"blocked",
                      [&] {
                          const auto blocker = Signals::SignalBlocker::create(data.changedSignal());
                          data = filledData;
                      },
                      0},
                     {"reading", [&] { readJson(data, writeJson(WordProblemExerciseData())); }, 0},
                     {"assignFrom", [&] { data.assignFrom(&filledData); }, 0}});
    EXPECT_TRUE(sameValues(data, filledData));
    // A container of another class is ignored.
    data.assignFrom(&filledConfig);
    EXPECT_TRUE(sameValues(data, filledData));
}

TEST(WordProblemValuesTest, EqualityIsPropertyWise)
{
    // The right side is cast to the interface, so the comparison being tested is the one made
    // through that type.
    EXPECT_TRUE(WordProblemExerciseConfig() == static_cast<const IWordProblemExerciseConfig&>(WordProblemExerciseConfig()));
    WordProblemExerciseConfig config;
    // One differing value has to be enough. The one changed is the last in configRows(), so a
    // comparison stopping early would miss it.
    config.setNumberType(WordProblem::NumberType::Real);
    EXPECT_TRUE(WordProblemExerciseConfig() != static_cast<const IWordProblemExerciseConfig&>(config));

    EXPECT_TRUE(WordProblemExerciseData() == static_cast<const IWordProblemExerciseData&>(WordProblemExerciseData()));
    WordProblemExerciseData data;
    data.setIsExerciseWithoutCalculation(true);
    EXPECT_TRUE(WordProblemExerciseData() != static_cast<const IWordProblemExerciseData&>(data));
    // Objects of different classes are unequal even when both are new.
    EXPECT_FALSE(sameValues(WordProblemExerciseData(), WordProblemExerciseConfig()));
}

TEST(WordProblemValuesTest, NamesReadOtherValuesAsTheFirstAndNumbersNormaliseToNames)
{
    WordProblemExerciseConfig config;
    WordProblemItem item;
    // The return type is written out because a lambda would otherwise deduce a value and hand back
    // a copy, and the reads would never reach config.
    const auto onConfig = [&config]() -> serialization::AbstractSerializationPropContainer& { return config; };
    // The order of the names fixes the numbers: "hideSection" is 2 for the question but 4 for the
    // calculation. Reordering a list changes what its numbers mean. The lambdas refer to config
    // and item, which must outlive the table.
    const std::vector<NamedKey> keys = {
        {onConfig, "questionVisibility", {"showAll", "hideQuestionText", "hideSection"},
         [&](std::int32_t n) { config.setQuestionVisibility(WordProblem::QuestionVisibility{n}); }},
        {onConfig, "calculationVisibility",
         {"showAll", "hideSolutionValues", "hideAllValues", "hideCompleteText", "hideSection"},
         [&](std::int32_t n) { config.setCalculationVisibility(WordProblem::CalculationVisibility{n}); }},
        {onConfig, "answerVisibility", {"showAll", "hideSolutionValues", "hideAnswerText", "hideSection"},
         [&](std::int32_t n) { config.setAnswerVisibility(WordProblem::AnswerVisibility{n}); }},
        {onConfig, "language", {"undefined", "german", "english"},
         [&](std::int32_t n) { config.setLanguage(WordProblem::Language{n}); }},
        {onConfig, "overrunStatus", {"Random", "OnlyWithOverrun", "OnlyWithoutOverrun"},
         [&](std::int32_t n) { config.setOverrunStatus(exercise::DecadicOverrunStatus{n}); }},
        {onConfig, "mathCategory",
         {"undefined", "simple", "complex", "numberPuzzle", "moneySaving", "moneyPurchasing", "moneyConversion",
          "moneyCosts", "timeSpan", "timeConversion", "timeMoment", "timeCatchQuestion"},
         [&](std::int32_t n) { config.setMathCategory(WordProblem::MathCategory{n}); }},
        {onConfig, "numInputVariables", {"onlyTwo", "moreThanTwo"},
         [&](std::int32_t n) { config.setNumInputVariables(WordProblem::NumInputVariables{n}); }},
        {onConfig, "numberType", {"undefined", "natural", "real"},
         [&](std::int32_t n) { config.setNumberType(WordProblem::NumberType{n}); }},
        {[&item]() -> serialization::AbstractSerializationPropContainer& { return item; }, "labelLanguage",
         {"undefined", "german", "english"},
         [&](std::int32_t n) { item.setLabelLanguage(WordProblem::Language{n}); }},
    };
    for (const NamedKey& key : keys)
        expectNamedKey(key);

    // The adapters the enumerations carry for JSON values of their own.
    EXPECT_EQ(Json(WordProblem::MathCategory::TimeCatchQuestion), "timeCatchQuestion");
    // The names run from 0 to 11, so 12 is the first number past the end and is written as the
    // first name.
    EXPECT_EQ(Json(WordProblem::MathCategory{12}), "undefined");
    EXPECT_EQ(Json("timeCatchQuestion").get<WordProblem::MathCategory>(), WordProblem::MathCategory{11});
    // The name is "german" in lower case, so "German" is unknown and gives the first value.
    EXPECT_EQ(Json("German").get<WordProblem::Language>(), WordProblem::Language::Undefined);
    // 2 is the position of "hideSection", yet this conversion takes names only. The property's
    // adjustJsonValue() is what turns such numbers into names.
    EXPECT_EQ(Json(2).get<WordProblem::QuestionVisibility>(), WordProblem::QuestionVisibility::ShowAll);
}

TEST(WordProblemValuesTest, IntegerSettingsReadNumbersTo32BitsAndOnlyTheNumberSpaceBooleans)
{
    struct Case
    {
        std::string key;
        Json stored;
        std::int32_t read;
    };
    // Fractions are cut towards zero, so 3.9 gives 3 and -3.9 gives -3. Larger integers keep their
    // low 32 bits: 2^32 + 7 gives 7, and 4294967295, with all 32 bits set, gives -1.
    const std::vector<Case> cases = {
        {"numberSpace", 3.9, 3},
        {"numberSpace", -3.9, -3},
        {"numberSpace", true, 1},
        {"numberSpace", false, 0},
        {"numberSpace", (std::int64_t{1} << 32) + 7, 7},
        {"numberSpace", std::numeric_limits<std::uint32_t>::max(), -1},
        {"arithmeticOperation", 1000.7, 1000},
        {"arithmeticOperation", -5, -5},
        {"arithmeticOperation", std::numeric_limits<std::uint32_t>::max(), -1},
        {"arithmeticOperation", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.stored.dump());
        // A new object for each case keeps one result from passing for the next, as with the two
        // cases that expect -1.
        WordProblemExerciseConfig config;
        readJson(config, Json{{c.key, c.stored}});
        // Any key other than "numberSpace" is taken for the operation, so a case for a third key
        // needs its own branch here.
        const std::int32_t read = c.key == "numberSpace" ? config.numberSpace()
                                                         : static_cast<std::int32_t>(config.arithmeticOperation());
        EXPECT_EQ(read, c.read);
    }

    // The operation normalises integers to signed 32-bit ones; the number space keeps every value.
    WordProblemExerciseConfig config;
    const auto* operation = config.findProperty("arithmeticOperation");
    const auto* numberSpace = config.findProperty("numberSpace");
    ASSERT_TRUE(operation && numberSpace);
    // Each pair is a stored number and its normal form. For example, 2^32 + 999 loses the upper
    // bits and becomes 999.
    const std::vector<std::pair<Json, Json>> normalised = {
        {Json(std::uint64_t{7}), Json(std::int64_t{7})},
        {Json(std::numeric_limits<std::uint32_t>::max()), Json(std::int64_t{-1})},
        {Json((std::int64_t{1} << 32) + 999), Json(std::int64_t{999})},
        {Json(-5), Json(-5)},
    };
    for (const auto& [stored, normal] : normalised) {
        const Json adjusted = operation->adjustJsonValue(stored);
        EXPECT_EQ(adjusted, normal) << stored.dump();
        // The library finds an unsigned 7 equal to a signed 7, so the comparison above cannot show
        // the change of kind. It is asked for separately.
        EXPECT_TRUE(adjusted.is_number_integer() && !adjusted.is_number_unsigned()) << stored.dump();
        EXPECT_EQ(numberSpace->adjustJsonValue(stored), stored);
        // For the same reason the number space is checked for its kind too: an unsigned number has
        // to stay unsigned.
        EXPECT_EQ(numberSpace->adjustJsonValue(stored).is_number_unsigned(), stored.is_number_unsigned());
    }
    // Whatever is not an integer passes through both properties unchanged, including 2.5, which
    // reading would cut to 2.
    for (const Json& kept : {Json(2.5), Json("999"), Json(true), Json(nullptr), Json::array({1})}) {
        EXPECT_EQ(operation->adjustJsonValue(kept), kept) << kept.dump();
        EXPECT_EQ(numberSpace->adjustJsonValue(kept), kept) << kept.dump();
    }
}

TEST(WordProblemValuesTest, BadValuesFailNamingTheKeyAndKeepTheValue)
{
    const std::string outOfRange = "out of range";
    // Wraps an empty list 300 times, so that a value of the wrong type is also deeply nested. The
    // expected error still names just the outer type.
    Json deep = Json::array();
    for (int depth = 0; depth < 300; ++depth)
        deep = Json::array({std::move(deep)});
    // Each entry is a key, a bad value and the error text expected for it. 1e300 is a number and
    // passes the type check, so it has to fail on its range instead.
    expectBadValuesRefused<WordProblemExerciseConfig>({
        {"numberSpace", "100", "type must be number, but is string"},
        {"numberSpace", nullptr, "type must be number, but is null"},
        {"numberSpace", Json::array({100}), "type must be number, but is array"},
        {"numberSpace", Json::object(), "type must be number, but is object"},
        {"numberSpace", 1e300, outOfRange},
        {"numberSpace", deep, "type must be number, but is array"},
        {"arithmeticOperation", true, "type must be number, but is boolean"},
        {"arithmeticOperation", "999", "type must be number, but is string"},
        {"arithmeticOperation", nullptr, "type must be number, but is null"},
        {"arithmeticOperation", -1e300, outOfRange},
    });
    // For lists the error names the type of the offending element: ["5", 7] fails on a number. The
    // flag takes neither 1 nor "true", although the number space does read booleans.
    expectBadValuesRefused<WordProblemExerciseData>({
        {"description", 5, "type must be string, but is number"},
        {"question", nullptr, "type must be string, but is null"},
        {"calculation", Json::array({"a"}), "type must be string, but is array"},
        {"answer", Json::object(), "type must be string, but is object"},
        {"allHiddenValues", Json::array({"5", 7}), "type must be string, but is number"},
        {"finalSolutionValues", Json::array({Json::array({"8"})}), "type must be string, but is array"},
        {"finalSolutionValues", deep, "type must be string, but is array"},
        {"isExerciseWithoutCalculation", 1, "type must be boolean, but is number"},
        {"isExerciseWithoutCalculation", "true", "type must be boolean, but is string"},
    });

    // Whatever fails, the keys read before it keep what was read, and a list stays whole.
    LogCapture capture;
    WordProblemExerciseData data;
    // Starts with a list unlike the one in the document, so that a partial or emptied result would
    // show.
    data.setAllHiddenValues({"1", "2"});
    // The question is read first and kept. The hidden values then fail at their second element,
    // false, which ends the reading before the final solution values are reached.
    EXPECT_NE(thrownReadMessage(data, Json{{"question", "Wie viele?"}, {"allHiddenValues", Json::array({"3", false})},
                                           {"finalSolutionValues", Json::array({"nie gelesen"})}}),
              "");
    EXPECT_EQ(data.question(), "Wie viele?");
    // "3" was a good element, yet it does not appear: the list is replaced as a whole or not at
    // all.
    EXPECT_EQ(data.allHiddenValues(), (QStringList{"1", "2"}));
    EXPECT_TRUE(data.finalSolutionValues().isEmpty());
}

TEST(WordProblemValuesTest, NonObjectJsonGetsTheTypeErrorAndNullOrMissingKeysKeepTheValues)
{
    LogCapture capture;
    WordProblemExerciseConfig config;
    WordProblemExerciseData data;
    // Filled objects are needed here, since a reset to defaults could not be told from kept values
    // on a new one.
    fill(config);
    fill(data);
    const Json configBefore = writeJson(config);
    const Json dataBefore = writeJson(data);
    const std::vector<std::pair<Json, std::string>> cases = {
        {"text", "string"}, {Json::array({1}), "array"}, {5, "number"}, {true, "boolean"}};
    for (const auto& [json, typeName] : cases) {
        SCOPED_TRACE(json.dump());
        // This is the JSON library's own text for looking up a key in something that is not an
        // object; it has to survive inside the outer message.
        const std::string cause = "cannot use operator[] with a string argument with " + typeName;
        const std::string configMessage = thrownReadMessage(config, json);
        // rfind() with position 0 finds the text only at the very start, so this checks the
        // beginning of the message. The number space is named because it is the first key read.
        EXPECT_EQ(configMessage.rfind("Failed to deserialize Framework B property 'numberSpace' of "
                                      "'WordProblemExerciseConfig' at : ",
                                      0),
                  0u)
            << configMessage;
        EXPECT_NE(configMessage.find(cause), std::string::npos) << configMessage;
        const std::string dataMessage = thrownReadMessage(data, json);
        // The data fails at its first key as well, which is the description.
        EXPECT_NE(dataMessage.find("'description' of 'WordProblemExerciseData'"), std::string::npos) << dataMessage;
        EXPECT_NE(dataMessage.find(cause), std::string::npos) << dataMessage;
    }
    // A null document differs from the other non-objects: it raises no error and changes nothing.
    // A null under a single key does not enjoy this, as the bad values for "numberSpace" and
    // "question" show.
    readJson(config, nullptr);
    readJson(data, nullptr);
    EXPECT_EQ(writeJson(config), configBefore);
    EXPECT_EQ(writeJson(data), dataBefore);
    expectMissingKeysKeepValues(config);
    expectMissingKeysKeepValues(data);
}

TEST(WordProblemValuesTest, TextsKeepCollationEqualValuesButTheAnswerIsComparedExactly)
{
    // If the two spellings were equal character by character, the checks below could not show
    // which of them was kept.
    ASSERT_NE(composedGreeting, decomposedGreeting);
    using D = IWordProblemExerciseData;
    // Setter and getter are paired so that one loop covers the three texts compared by collation.
    const std::vector<std::pair<void (D::*)(const QString&), QString (D::*)() const>> texts = {
        {&D::setDescription, &D::description}, {&D::setQuestion, &D::question}, {&D::setCalculation, &D::calculation}};
    for (const auto& [set, get] : texts) {
        WordProblemExerciseData data;
        (data.*set)(composedGreeting);
        // No signal alone would not prove that the value stayed, so the getter is checked as well:
        // the first spelling must still be there.
        expectEmissions(data.changedSignal(), {{"collation-equal", [&] { (data.*set)(decomposedGreeting); }, 0}});
        EXPECT_EQ((data.*get)(), composedGreeting);
    }
    WordProblemExerciseData data;
    data.setAllHiddenValues({composedGreeting, "5"});
    data.setAnswer(composedGreeting);
    // List elements are compared by collation like the texts, so the list keeps its old spelling.
    // The answer takes the new one and emits, and repeating the call is silent because the
    // characters now match.
    expectEmissions(data.changedSignal(),
                    {{"list collation-equal", [&] { data.setAllHiddenValues({decomposedGreeting, "5"}); }, 0},
                     {"answer differing in its characters", [&] { data.setAnswer(decomposedGreeting); }, 1},
                     {"answer the same", [&] { data.setAnswer(decomposedGreeting); }, 0}});
    EXPECT_EQ(data.allHiddenValues(), (QStringList{composedGreeting, "5"}));
    EXPECT_EQ(data.answer(), decomposedGreeting);

    // Assignment goes through the same setters.
    WordProblemExerciseData other;
    other = data;
    other.setQuestion(composedGreeting);
    WordProblemExerciseData decomposed;
    decomposed = other;
    decomposed.setQuestion(decomposedGreeting);
    expectEmissions(other.changedSignal(), {{"assigned collation-equal", [&] { other = decomposed; }, 0}});
    EXPECT_EQ(other.question(), composedGreeting);
}

TEST(WordProblemValuesTest, UmlautsAndTheEuroSignSurviveSettersJsonAndReading)
{
    const QString text = QString::fromUtf8("Grüße an Jörg: Äpfel, Öl und Süßes für 5 € (ÄÖÜ äöü ß)");
    WordProblemExerciseData data;
    data.setDescription(text);
    data.setQuestion(text + "?");
    data.setCalculation(text + "\n= 5 €");
    data.setAnswer(text + "!");
    data.setAllHiddenValues({"5 €", text});
    data.setFinalSolutionValues({text, "€"});
    const Json json = writeJson(data);
    // The JSON holds UTF-8 and toStdString() gives UTF-8, so the two can be compared byte by byte.
    EXPECT_EQ(json.at("description"), text.toStdString());
    EXPECT_EQ(json.at("finalSolutionValues"), Json::array({text.toStdString(), "€"}));

    // Reading into a new object shows that the values come from the JSON and not from an earlier
    // setter call.
    WordProblemExerciseData read;
    readJson(read, json);
    EXPECT_EQ(read.description(), text);
    EXPECT_EQ(read.question(), text + "?");
    EXPECT_EQ(read.calculation(), text + "\n= 5 €");
    EXPECT_EQ(read.answer(), text + "!");
    EXPECT_EQ(read.allHiddenValues(), (QStringList{"5 €", text}));
    EXPECT_EQ(read.finalSolutionValues(), (QStringList{text, "€"}));
    EXPECT_TRUE(sameValues(read, data));
}

TEST(WordProblemValuesTest, ListsCountTheirOrderAndReadEveryListForm)
{
    WordProblemExerciseData data;
    data.setFinalSolutionValues({"5", "7"});
    // Each step starts from the list the previous one left, so the order, a single added empty
    // text and the clearing each count as one change.
    expectEmissions(data.changedSignal(),
                    {{"the same", [&] { data.setFinalSolutionValues({"5", "7"}); }, 0},
                     {"the other order", [&] { data.setFinalSolutionValues({"7", "5"}); }, 1},
                     {"an empty text added", [&] { data.setFinalSolutionValues({"7", "5", ""}); }, 1},
                     {"empty", [&] { data.setFinalSolutionValues({}); }, 1}});
    // An empty list is still written, as an empty array, so the key does not vanish from the
    // document.
    EXPECT_EQ(writeJson(data).at("finalSolutionValues"), Json::array());

    // A null gives an empty list, a single text a list of one, and an object its values in stored
    // order: b before a gives "2", "1". For lists, then, a null under the key empties rather than
    // fails.
    const std::vector<std::pair<Json, QStringList>> forms = {
        {Json::array({"1", "2"}), {"1", "2"}},
        {nullptr, {}},
        {"8 €", {"8 €"}},
        {Json{{"b", "2"}, {"a", "1"}}, {"2", "1"}},
    };
    for (const auto& [stored, read] : forms) {
        SCOPED_TRACE(stored.dump());
        // A list unlike any expected result is set first, so the empty one expected for null has
        // to come from reading.
        data.setAllHiddenValues({"x"});
        readJson(data, Json{{"allHiddenValues", stored}});
        EXPECT_EQ(data.allHiddenValues(), read);
    }
}

TEST(WordProblemValuesTest, CalculationLinesAreTheLineFeedsPlusOne)
{
    // The trailing line feed in "a\nb\n" opens a third, empty line. "\r\n" counts once through its
    // line feed, and a lone carriage return does not count, so "a\rb\rc" is one line.
    const std::vector<std::pair<QString, int>> cases = {
        {"", 1}, {"a", 1}, {"a\nb\nc", 3}, {"a\nb\n", 3}, {"\n", 2}, {"a\r\nb", 2}, {"a\rb\rc", 1}};
    for (const auto& [calculation, lines] : cases) {
        WordProblemExerciseData data;
        data.setCalculation(calculation);
        EXPECT_EQ(data.numCalculationLines(), lines) << calculation.toStdString();
    }
}
