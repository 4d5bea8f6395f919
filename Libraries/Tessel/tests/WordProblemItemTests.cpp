/*
 * Checks the word problem item from its factory and signals to its stored form, mostly by handing
 * a description of the kind to shared rule checkers. wordProblemRows() supplies setters with
 * values to try, fillWordProblem() supplies a fully set item, and wordProblemKind() bundles both
 * with the factory and the property keys. ownedWordProblemRows() does the same for the two objects
 * an item holds, its problem and its settings. The tests after that either pass these descriptions
 * on or spell out what is peculiar to this kind: where solutions come from, how the section map is
 * stored, and what a failed load leaves behind.
 */
#include "ItemKindTestSupport.h"
#include "ItemModelTestSupport.h"
#include "OwnedObjectTestSupport.h"

#include <Tessel/IWordProblemExerciseConfig.h>
#include <Tessel/IWordProblemExerciseData.h>
#include <Tessel/IWordProblemItem.h>
#include <Tessel/impl/WordProblemExerciseConfig.h>
#include <Tessel/impl/WordProblemExerciseData.h>
#include <Tessel/impl/WordProblemItem.h>
#include <Tessel/impl/WordProblemItemFactory.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using Section = IWordProblemItem::Section;
using SectionMap = std::map<Section, bool>;

// Each row names a stored key, a getter, a setter and four values. Neighbouring values differ, so
// going through them in order is a change at each step, as with 500, 120, -3, 120. For the layout
// properties the first value is the one a new item has. The two owned objects get two rows each:
// one changes the object in place, the other hands the item a different object.
std::vector<SettingRow> wordProblemRows()
{
    using I = IWordProblemItem;
    // The values are not limited to sensible ones: negative sizes, INT_MIN, INT_MAX and enum
    // values made from bare numbers are included, so a setter that clamped or rejected them would
    // not give back what was set.
    return {
        settingRow<I, QString>(
            "generatedData", "generatedData()->setQuestion",
            [](const I& item) { return item.generatedData()->question(); },
            [](I& item, const QString& question) { item.generatedData()->setQuestion(question); },
            std::array<QString, 4>{"", "Wie viele Äpfel hat Lena?", "Was kostet ein Brot in €?", "Wer?"}),
        settingRow<I, QStringList>(
            "generatedData", "setGeneratedData", [](const I& item) { return item.generatedData()->finalSolutionValues(); },
            [](I& item, const QStringList& values) {
                // The new object starts as a copy of the item's current problem, so the final
                // solution values are the only difference the setter sees. Without the copy the
                // other fields would fall back to a new object's values as well.
                auto data = std::make_shared<WordProblemExerciseData>();
                *data = *item.generatedData();
                data->setFinalSolutionValues(values);
                // Casting to a reference throws std::bad_cast for an item of another class, so a
                // wrong item cannot slip through as null.
                dynamic_cast<WordProblemItem&>(item).setGeneratedData(data);
            },
            std::array<QStringList, 4>{QStringList{}, QStringList{"8"}, QStringList{"8", "4"}, QStringList{"4", "8"}}),
        settingRow<I>("sectionVisibilityState", &I::sectionVisibilityState, &I::setSectionVisibilityState,
                      std::array{SectionMap{}, SectionMap{{Section::Answer, false}}, SectionMap{{Section::Answer, true}},
                                 SectionMap{{Section::Question, true}, {Section::Answer, true}}}),
        settingRow<I>("imagePlaceholderVisible", &I::imagePlaceholderVisible, &I::setImagePlaceholderVisible,
                      std::array{false, true, false, true}),
        settingRow<I>("imagePlaceholderHeight", &I::imagePlaceholderHeight, &I::setImagePlaceholderHeight,
                      std::array{2000, -5, 0, INT_MIN}),
        settingRow<I>("labelLanguage", &I::labelLanguage, &I::setLabelLanguage,
                      std::array{WordProblem::Language::German, WordProblem::Language::English,
                                 WordProblem::Language::Undefined, WordProblem::Language{7}}),
        settingRow<I>("numCalculationLines", &I::numCalculationLines, &I::setNumCalculationLines,
                      std::array{0, 3, -1, INT_MAX}),
        settingRow<I>("showImagePlaceholderFrame", &I::showImagePlaceholderFrame, &I::setShowImagePlaceholderFrame,
                      std::array{true, false, true, false}),
        settingRow<I>("manualGridSizeMode", &I::manualGridSizeMode, &I::setManualGridSizeMode,
                      std::array{false, true, false, true}),
        settingRow<I>("manualCalculationCellWidth", &I::manualCalculationCellWidth, &I::setManualCalculationCellWidth,
                      std::array{500, 120, -3, 120}),
        settingRow<I>("manualCalculationCellHeight", &I::manualCalculationCellHeight,
                      &I::setManualCalculationCellHeight, std::array{500, 80, 0, INT_MAX}),
        settingRow<I, WordProblem::NumberType>(
            "exerciseConfig", "exerciseConfig()->setNumberType",
            [](const I& item) { return item.exerciseConfig()->numberType(); },
            [](I& item, const WordProblem::NumberType& type) { item.exerciseConfig()->setNumberType(type); },
            std::array{WordProblem::NumberType::Natural, WordProblem::NumberType::Real,
                       WordProblem::NumberType::Undefined, WordProblem::NumberType{9}}),
        settingRow<I, int>(
            "exerciseConfig", "setExerciseConfig", [](const I& item) { return item.exerciseConfig()->numberSpace(); },
            [](I& item, const int& numberSpace) {
                // Built like the problem above: copy the item's settings first, then change the
                // number space alone.
                auto config = std::make_shared<WordProblemExerciseConfig>();
                *config = *item.exerciseConfig();
                config->setNumberSpace(numberSpace);
                dynamic_cast<WordProblemItem&>(item).setExerciseConfig(config);
            },
            std::array{100, 1000, 20, -7}),
    };
}

// A word problem as the host fills it: the problem, the settings it was chosen by and its layout.
void fillWordProblem(INode& node)
{
    // The function takes the general INode so that it can be stored in ItemKindCase; a node of
    // another class ends in std::bad_cast here.
    auto& item = dynamic_cast<WordProblemItem&>(node);
    item.setAutoGenerateResults(true);
    item.setDraggableInZapt(true);

    // The texts hang together (12 - 4 = 8, then 8 · 1 € = 8 €) and carry umlauts, a euro sign, a
    // middle dot and a line break, so a loss of characters in saving or loading would show.
    auto data = std::make_shared<WordProblemExerciseData>();
    data->setDescription("Äpfel teilen");
    data->setQuestion("Lena hat 12 Äpfel und gibt Jörg 4 davon. Wie viele Äpfel bleiben ihr?");
    data->setCalculation("12 - 4 = 8\n8 · 1 € = 8 €");
    data->setAnswer("Lena bleiben 8 Äpfel.");
    // The hidden values and the final solutions are deliberately unequal lists: "4" is only
    // hidden. Mixing up the two would therefore be noticed.
    data->setAllHiddenValues({"4", "8", "8 €"});
    data->setFinalSolutionValues({"8", "8 €"});
    item.setGeneratedData(data);

    auto config = std::make_shared<WordProblemExerciseConfig>();
    // AStoredProblemIsTakenAsAWholeIntoTheItemsOwnObjects expects this 20 to survive a load that
    // has no "exerciseConfig", so change both together.
    config->setNumberSpace(20);
    config->setArithmeticOperation(ArithmeticOperation{1});
    config->setQuestionVisibility(WordProblem::QuestionVisibility::HideQuestionText);
    config->setCalculationVisibility(WordProblem::CalculationVisibility::HideAllValues);
    config->setAnswerVisibility(WordProblem::AnswerVisibility::HideAnswerText);
    config->setLanguage(WordProblem::Language::English);
    config->setOverrunStatus(exercise::DecadicOverrunStatus::OnlyWithoutOverrun);
    config->setMathCategory(WordProblem::MathCategory::MoneyPurchasing);
    config->setNumInputVariables(WordProblem::NumInputVariables::MoreThanTwo);
    config->setNumberType(WordProblem::NumberType::Real);
    item.setExerciseConfig(config);

    // The order of the entries here has no effect, because std::map sorts them by section.
    item.setSectionVisibilityState({{Section::Answer, true}, {Section::Question, true}, {Section::Calculation, false}});
    item.setImagePlaceholderVisible(true);
    // The layout values from here on differ from those of a new item, for example 1500 against
    // 2000 and 450 by 520 against 500 by 500. A property dropped in saving would come back with
    // its default and fail the comparison. Width and height also differ from each other, which
    // would reveal a swap.
    item.setImagePlaceholderHeight(1500);
    item.setLabelLanguage(WordProblem::Language::English);
    item.setNumCalculationLines(2);
    item.setShowImagePlaceholderFrame(false);
    item.setManualGridSizeMode(true);
    item.setManualCalculationCellWidth(450);
    item.setManualCalculationCellHeight(520);
}

// The description is built on the first call and kept until the program ends, so the reference
// handed out stays valid. Tests that pass it on in a vector pass a copy.
const ItemKindCase& wordProblemKind()
{
    // Each key listed here has at least one row in wordProblemRows(); a new property needs an
    // entry in both and a value in fillWordProblem(). The keys stand in the order that
    // ADamagedSectionMapEndsTheReadingAndKeepsTheOldMap relies on: generatedData, then
    // sectionVisibilityState, then imagePlaceholderHeight.
    static const ItemKindCase kind = {
        "WORDPROBLEM_ITEM",
        "WordProblemItem",
        factoryOf<WordProblemItemFactory>(),
        IItem::ManualModeAndResultGenerator,
        {"generatedData", "sectionVisibilityState", "imagePlaceholderVisible", "imagePlaceholderHeight", "labelLanguage",
         "numCalculationLines", "showImagePlaceholderFrame", "manualGridSizeMode", "manualCalculationCellWidth",
         "manualCalculationCellHeight", "exerciseConfig"},
        wordProblemRows(),
        fillWordProblem,
    };
    return kind;
}

// The item's problem under "generatedData" and its settings under "exerciseConfig", as rows of the
// owned-object rules.
std::vector<OwnedObjectRow> ownedWordProblemRows()
{
    using serialization::ISerializationObject;
    // The rows below work on the general serialization object, so these two helpers cast it to the
    // interface with the fields. The rows capture them by value, since they are called after this
    // function has returned.
    const auto data = [](ISerializationObject& object) -> IWordProblemExerciseData& {
        return dynamic_cast<IWordProblemExerciseData&>(object);
    };
    const auto config = [](ISerializationObject& object) -> IWordProblemExerciseConfig& {
        return dynamic_cast<IWordProblemExerciseConfig&>(object);
    };
    // A row holds the kind, the key, and four functions: fetch the owned object, give the item
    // another one, make a different object from a given one, and change an object in place.
    return {
        {"WORDPROBLEM_ITEM", "generatedData",
         [](INode& node) -> std::shared_ptr<ISerializationObject> {
             // The result shares ownership with the item, so changes made through it are changes
             // to the item's own problem.
             return dynamic_cast<IWordProblemItem&>(node).generatedData();
         },
         [](INode& node, const std::shared_ptr<ISerializationObject>& object) {
             // The pointer cast gives null for a null object or one of another class, so such an
             // object reaches the setter as null instead of throwing.
             dynamic_cast<WordProblemItem&>(node).setGeneratedData(
                 std::dynamic_pointer_cast<IWordProblemExerciseData>(object));
         },
         [](const ISerializationObject& owned) -> std::shared_ptr<ISerializationObject> {
             // An independent object is copied from the owned one before it is changed, so the
             // owned one stays as it was.
             auto other = std::make_shared<WordProblemExerciseData>();
             *other = dynamic_cast<const IWordProblemExerciseData&>(owned);
             // Appending makes the answer differ whatever it was before: an empty answer becomes
             // "Ü", and "Ü" would become "ÜÜ".
             other->setAnswer(other->answer() + "Ü");
             other->setAllHiddenValues({"3", "€"});
             return other;
         },
         [data](ISerializationObject& object, int step) {
             // The text grows with each call, so even the same step twice is a change twice: from
             // an empty calculation, steps 1 and 2 give "1" and then "12".
             data(object).setCalculation(data(object).calculation() + QString::number(step));
         }},
        {"WORDPROBLEM_ITEM", "exerciseConfig",
         [](INode& node) -> std::shared_ptr<ISerializationObject> {
             return dynamic_cast<IWordProblemItem&>(node).exerciseConfig();
         },
         [](INode& node, const std::shared_ptr<ISerializationObject>& object) {
             dynamic_cast<WordProblemItem&>(node).setExerciseConfig(
                 std::dynamic_pointer_cast<IWordProblemExerciseConfig>(object));
         },
         [](const ISerializationObject& owned) -> std::shared_ptr<ISerializationObject> {
             auto other = std::make_shared<WordProblemExerciseConfig>();
             *other = dynamic_cast<const IWordProblemExerciseConfig&>(owned);
             // Adding to the present value guarantees a difference, for example 20 becomes 920,
             // whereas the category and language set below could already have been the same.
             other->setNumberSpace(other->numberSpace() + 900);
             other->setMathCategory(WordProblem::MathCategory::TimeSpan);
             other->setLanguage(WordProblem::Language::English);
             return other;
         },
         [config](ISerializationObject& object, int step) {
             // Unlike the appended text above, this changes something only for a step other than
             // 0: a number space of 20 with step 3 becomes 23.
             config(object).setNumberSpace(config(object).numberSpace() + step);
         }},
    };
}

// Gives the tests items of the concrete class, because setters such as setGeneratedData() and
// connectSignals() are called on it.
class WordProblemItemTest : public ItemKindTest
{
protected:
    // The result is null if the created node is not a WordProblemItem.
    // ANewItemHasTheDefaultLayoutAndNewProblemAndSettings asserts that it is not; the other tests
    // dereference it directly.
    std::shared_ptr<WordProblemItem> createItem() const
    {
        return std::dynamic_pointer_cast<WordProblemItem>(create(wordProblemKind()));
    }
};

} // namespace

// The filled item comes from fillWordProblem(), so changing a value there also changes what the
// golden file has to contain.
TEST_F(WordProblemItemTest, NewAndFilledItemsMatchTheirGoldenFilesAndReadBackEqualThroughTheLoadedModel)
{
    expectGoldenItemsOfTheLoadedModel(std::vector<ItemKindCase>{wordProblemKind()});
}

TEST_F(WordProblemItemTest, FactoryMakesOnlyItsKindAndTheLaterRegistryEntryServes)
{
    const ItemKindCase& kind = wordProblemKind();
    // The two other names stand for kinds that this factory must not make.
    expectFactoryMakesItsKind(kind, *kind.factory.make(services.registry), {"TEXTLINE_ITEM", "WORDSEARCHPUZZLE_ITEM"},
                              *services.nodeFactory);
    expectLaterRegistryEntryServes(kind, services.registry);
    // It fetches nothing, so it works without a registry too.
    EXPECT_NE(WordProblemItemFactory(nullptr).createNode("WORDPROBLEM_ITEM"), nullptr);
}

TEST_F(WordProblemItemTest, ANewItemHasTheDefaultLayoutAndNewProblemAndSettings)
{
    const auto item = createItem();
    // ASSERT_NE ends the test here on null, where an EXPECT_NE would go on to dereference the
    // pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->sectionVisibilityState().empty());
    EXPECT_FALSE(item->imagePlaceholderVisible());
    EXPECT_EQ(item->imagePlaceholderHeight(), 2000);
    EXPECT_TRUE(item->showImagePlaceholderFrame());
    EXPECT_EQ(item->labelLanguage(), WordProblem::Language::German);
    EXPECT_EQ(item->numCalculationLines(), 0);
    EXPECT_FALSE(item->manualGridSizeMode());
    EXPECT_EQ(item->manualCalculationCellWidth(), 500);
    EXPECT_EQ(item->manualCalculationCellHeight(), 500);
    // The owned objects are compared with freshly constructed ones, so their defaults are not
    // repeated here and may change without touching this test.
    EXPECT_TRUE(*item->generatedData() == WordProblemExerciseData());
    EXPECT_TRUE(*item->exerciseConfig() == WordProblemExerciseConfig());
    // An empty map is stored as an empty array, neither as null nor as an object. Reading demands
    // an array, so either of the others would fail to load.
    EXPECT_EQ(save(*item).at("sectionVisibilityState"), Json::array());
}

TEST_F(WordProblemItemTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    // Setters are driven through wordProblemRows(), so a setter without a row there is not covered
    // by this check.
    expectEverySetterEmissions(std::vector<ItemKindCase>{wordProblemKind()});
}

TEST_F(WordProblemItemTest, EqualityIsPropertyWiseAndNeverCrossesKinds)
{
    expectEqualityOfEveryKind(std::vector<ItemKindCase>{wordProblemKind()});

    // Items made by their constructors alone compare the same way; the answer text counts.
    WordProblemItem a;
    WordProblemItem b;
    // The cast makes the comparison go through INode, so it must find the concrete kind by itself.
    EXPECT_TRUE(static_cast<const INode&>(a) == b);
    // Changes the problem in place, without telling the item: equality has to look into the owned
    // object and not just compare pointers or layout.
    b.generatedData()->setAnswer("8");
    EXPECT_FALSE(static_cast<const INode&>(a) == b);
    EXPECT_TRUE(static_cast<const INode&>(a) != b);
    // A node of another kind must compare as unequal rather than fail in a cast.
    EXPECT_FALSE(static_cast<const INode&>(a) == *services.nodeFactory->createNode("MATHGRID_ITEM"));
}

TEST_F(WordProblemItemTest, OwnedProblemAndSettingsAreCopiedIntoAndRelayedAsTheItemsChanges)
{
    for (const OwnedObjectRow& row : ownedWordProblemRows())
        expectOwnedObjectRules(row, services);

    // Connecting again replaces the connections held: one change is still one emission.
    const auto item = createItem();
    // If connections were added instead of replaced, the two changes below would be relayed more
    // than once each and the count would exceed 2.
    item->connectSignals();
    item->connectSignals();
    SignalCounter counter(item->changedSignal());
    item->generatedData()->setQuestion("Wie alt?");
    item->exerciseConfig()->setNumberType(WordProblem::NumberType::Real);
    // One emission comes from the problem and one from the settings, which shows that both objects
    // are still connected.
    EXPECT_EQ(counter.count(), 2);

    // The objects handed out outlive the item, which no longer listens to them.
    auto owner = createItem();
    // These shared pointers keep the two objects alive after the item is gone.
    const auto data = owner->generatedData();
    const auto config = owner->exerciseConfig();
    // Destroys the item, as owner is its last holder. A connection left behind would make the
    // setters below call into the destroyed item, so the point is that they run through quietly.
    owner.reset();
    data->setQuestion("Wie alt?");
    config->setNumberSpace(3);
    EXPECT_EQ(data->question(), "Wie alt?");
}

TEST_F(WordProblemItemTest, SolutionsComeFromTheProblemOnlyWhileTheResultGeneratorIsActive)
{
    // Serves both as the empty input and as the expected result while the generator is off.
    const QStringList none;
    const QStringList hidden = {"4", "8"};
    // The order is neither sorted nor that of the hidden values, and "3" is not hidden, so
    // solutions() can match only by returning this list as it stands.
    const QStringList finals = {"8", "8 €", "3"};
    // The three loops give 2 · 2 · 2 = 8 combinations, each with a new item so that nothing
    // carries over.
    for (const bool active : {false, true}) {
        for (const QStringList& hiddenValues : {none, hidden}) {
            for (const QStringList& finalValues : {none, finals}) {
                SCOPED_TRACE(std::to_string(active) + " " + hiddenValues.join(",").toStdString() + " / " +
                             finalValues.join(",").toStdString());
                const auto item = createItem();
                // A child with solutions of its own is never asked.
                auto child = services.create<IItem>("WORDPROBLEM_ITEM");
                // The child has its generator on and both lists filled. If the item asked its
                // children, "1" would turn up in solutions(), and hasSolutions() would be true
                // where false is expected.
                child->setAutoGenerateResults(true);
                std::dynamic_pointer_cast<IWordProblemItem>(child)->generatedData()->setAllHiddenValues({"1"});
                std::dynamic_pointer_cast<IWordProblemItem>(child)->generatedData()->setFinalSolutionValues({"1"});
                item->hierarchy()->appendChild(child);

                item->setAutoGenerateResults(active);
                item->generatedData()->setAllHiddenValues(hiddenValues);
                item->generatedData()->setFinalSolutionValues(finalValues);
                // The two answers rest on different lists. With the generator on, hidden values
                // {"4", "8"} and no final values give true and an empty list; no hidden values and
                // three final ones give false and three solutions.
                EXPECT_EQ(item->hasSolutions(), active && !hiddenValues.isEmpty());
                EXPECT_EQ(item->solutions(), active ? finalValues : none);
            }
        }
    }
}

TEST_F(WordProblemItemTest, SectionMapIsWrittenInSectionOrderAndReadFirstEntryFirst)
{
    const auto item = createItem();
    // The map sorts these to question, answer and then section 7, which is the order of the stored
    // entries expected below.
    item->setSectionVisibilityState({{Section::Answer, false}, {Section::Question, true}, {Section{7}, false}});
    // An unknown section is written under the first name; reading it back gives that section.
    EXPECT_EQ(save(*item).at("sectionVisibilityState"),
              Json::parse(R"([["question", true], ["answer", false], ["question", false]])"));

    // One stored array and the map that loading it must give.
    struct Case
    {
        const char* name;
        Json stored;
        SectionMap read;
    };
    // Two rules explain most of these results: a name that is not recognised counts as the
    // question, and the first entry for a section wins. So ["hint", false] sets the question to
    // false, and the ["question", true] after it is dropped. Likewise [2, true] sets the question
    // to true and [null, false] comes too late. Names are matched with their letter case, which
    // makes "Answer" a question too.
    const std::vector<Case> cases = {
        {"in order", Json::parse(R"([["question", true], ["calculation", false], ["answer", true]])"),
         {{Section::Question, true}, {Section::Calculation, false}, {Section::Answer, true}}},
        {"out of order", Json::parse(R"([["answer", false], ["question", true]])"),
         {{Section::Question, true}, {Section::Answer, false}}},
        {"a section twice: the first counts", Json::parse(R"([["answer", false], ["answer", true]])"),
         {{Section::Answer, false}}},
        {"an unknown name is the question", Json::parse(R"([["hint", false], ["question", true]])"),
         {{Section::Question, false}}},
        {"other letter case", Json::parse(R"([["Answer", true]])"), {{Section::Question, true}}},
        {"a number is the question", Json::parse(R"([[2, true], [null, false]])"), {{Section::Question, true}}},
        {"entries after the second are ignored", Json::parse(R"([["calculation", true, "more", {}]])"),
         {{Section::Calculation, true}}},
        {"empty", Json::array(), {}},
    };
    // The item is shared by the cases, so each load starts from the map of the one before. The
    // last case thereby shows that reading replaces the map and does not merge: the calculation
    // entry left by its predecessor must be gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = save(*item);
        json["sectionVisibilityState"] = c.stored;
        // Counting starts after the setter call above. Loading must stay silent although the map
        // does change.
        SignalCounter counter(item->changedSignal());
        load(*item, json, services);
        EXPECT_EQ(counter.count(), 0);
        EXPECT_EQ(item->sectionVisibilityState(), c.read);
    }
}

TEST_F(WordProblemItemTest, ADamagedSectionMapEndsTheReadingAndKeepsTheOldMap)
{
    LogCapture capture;
    // Differs from the empty map of a new item, so a map that was reset can be told from one that
    // was kept.
    const SectionMap kept = {{Section::Calculation, true}};
    // The damage sits at different depths: the whole value is no array, an entry is no array, an
    // entry lacks its second element, or that element is no boolean. Two cases start with a good
    // entry, so a reader that filled the item's map entry by entry would leave "answer" or
    // "question" behind and fail the comparison with the kept map.
    const std::vector<BadValue> cases = {
        {"sectionVisibilityState", Json::object({{"answer", true}}), "type must be array, but is object"},
        {"sectionVisibilityState", nullptr, "type must be array, but is null"},
        {"sectionVisibilityState", "answer", "type must be array, but is string"},
        {"sectionVisibilityState", Json::parse(R"([["answer", true], {"question": true}])"),
         "type must be array, but is object"},
        {"sectionVisibilityState", Json::parse(R"([["question", true], ["answer"]])"), "out of range"},
        {"sectionVisibilityState", Json::parse(R"([[]])"), "out of range"},
        {"sectionVisibilityState", Json::parse(R"([["answer", 1]])"), "type must be boolean, but is number"},
        {"sectionVisibilityState", Json::parse(R"([["answer", "true"]])"), "type must be boolean, but is string"},
        {"sectionVisibilityState", nestedJsonArrays(true, 300), "out of range"},
    };
    for (const BadValue& bad : cases) {
        SCOPED_TRACE(bad.value.dump());
        // A failed load leaves the item partly read, so each case needs a new one.
        const auto item = createItem();
        item->setSectionVisibilityState(kept);
        Json json = save(*item);
        // One good value is placed on either side of the damaged one in reading order, to show
        // exactly where the reading stops.
        json["generatedData"]["question"] = "Gelesen?";
        json["sectionVisibilityState"] = bad.value;
        json["imagePlaceholderHeight"] = 77;
        const std::string message = thrownMessage<BaseException>([&] { load(*item, json, services); });
        EXPECT_NE(message.find("Failed to deserialize Framework B property 'sectionVisibilityState'"), std::string::npos)
            << message;
        // The message carries both the key and the underlying cause; the check above covers the
        // key.
        EXPECT_NE(message.find(bad.cause), std::string::npos) << message;
        EXPECT_EQ(item->sectionVisibilityState(), kept);
        EXPECT_EQ(item->generatedData()->question(), "Gelesen?") << "the keys before it are read";
        // 2000 is the value of a new item, so the stored 77 was not reached.
        EXPECT_EQ(item->imagePlaceholderHeight(), 2000) << "the keys after it are not";
    }
}

TEST_F(WordProblemItemTest, ReadingTheItemsOwnPlainKeysEmitsNothing)
{
    // The two owned objects are excepted because reading a changed problem does emit, once, as
    // AStoredProblemIsTakenAsAWholeIntoTheItemsOwnObjects counts.
    expectReadingPlainKeysEmitsNothing(wordProblemKind(), {"generatedData", "exerciseConfig"});
}

TEST_F(WordProblemItemTest, SettingsInsideTheItemFailNamingTheirKeyAndPlace)
{
    LogCapture capture;
    const auto item = createItem();
    Json json = save(*item);
    // A valid value next to the broken one: it must not reach the item's settings either, which
    // the comparison at the end confirms.
    json["exerciseConfig"]["numberSpace"] = 30;
    json["exerciseConfig"]["arithmeticOperation"] = true;
    // The message is expected to name arithmeticOperation, although this key is altered as well.
    json["exerciseConfig"]["language"] = "english";
    const std::string message = thrownMessage<BaseException>([&] { load(*item, json, services); });
    EXPECT_NE(message.find("Failed to deserialize Framework B property 'exerciseConfig'"), std::string::npos) << message;
    // The message is nested: the item's key comes first, then the key inside the settings with its
    // class and its path, then the cause.
    EXPECT_NE(message.find("Failed to deserialize Framework B property 'arithmeticOperation' of "
                           "'WordProblemExerciseConfig' at /exerciseConfig: "),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("type must be number, but is boolean"), std::string::npos) << message;
    // The settings are read as a whole: a failure leaves the item's as they were.
    EXPECT_TRUE(*item->exerciseConfig() == WordProblemExerciseConfig());
}

TEST_F(WordProblemItemTest, AStoredProblemIsTakenAsAWholeIntoTheItemsOwnObjects)
{
    const auto item = createItem();
    // Starting from a filled item gives the load something to clear: an answer, hidden values and
    // final solutions.
    fillWordProblem(*item);
    // Both pointers are kept from before the load, so that the checks below can tell whether the
    // item still holds the same objects.
    const auto data = item->generatedData();
    const auto config = item->exerciseConfig();
    Json json = save(*item);
    // Read as a new problem and new settings would be, and copied in: what a stored object lacks
    // takes a new object's value, while a missing object keeps the item's.
    json["generatedData"] = Json{{"$(type)", "WordProblemExerciseData"}, {"question", "Nur die Frage?"}};
    json.erase("exerciseConfig");
    SignalCounter counter(item->changedSignal());
    load(*item, json, services);
    // Several fields of the problem change, among them question, answer and both value lists, yet
    // the item reports them as a single change.
    EXPECT_EQ(counter.count(), 1);
    // The object stays the same one and only its content is replaced, so whoever holds the pointer
    // from before sees the new problem.
    EXPECT_EQ(item->generatedData(), data);
    EXPECT_EQ(item->exerciseConfig(), config);
    EXPECT_EQ(data->question(), "Nur die Frage?");
    EXPECT_EQ(data->answer(), "");
    EXPECT_TRUE(data->finalSolutionValues().isEmpty());
    EXPECT_EQ(config->numberSpace(), 20);
    // The generator is still on from fillWordProblem(); the answer is false because the stored
    // problem has no hidden values and so emptied the list.
    EXPECT_FALSE(item->hasSolutions());
}

TEST_F(WordProblemItemTest, HostileDocumentsKeepValuesOrFailNamingTheKey)
{
    const std::string outOfRange = "out of range";
    const Json deep = nestedJsonArrays(1, 300);
    const QString type = "WORDPROBLEM_ITEM";
    // A row gives the kind, the key, the stored value and a piece of text for the expected
    // failure. Numbers such as 1e300 have the right JSON type but do not fit an int, and
    // converting them unchecked would be undefined behaviour in C++, hence a range failure of
    // their own. For the owned objects the text can point inside them, as "question" and
    // "numberSpace" do.
    const std::vector<HostileValue> cases = {
        {type, {"generatedData", nullptr, ""}},
        {type, {"generatedData", Json{{"$(type)", "NoSuchProblem"}}, ""}},
        {type, {"generatedData", Json{{"$(type)", "WordProblemExerciseData"}, {"question", 12}}, "question"}},
        {type, {"generatedData", Json{{"$(type)", "WordProblemExerciseData"}, {"allHiddenValues", Json::array({1})}},
                "type must be string, but is number"}},
        {type, {"generatedData", Json{{"$(type)", "WordProblemExerciseConfig"}}, "which is no"}},
        {type, {"generatedData", "Lena hat 12 Äpfel", "is string, not an object"}},
        {type, {"generatedData", deep, "is array, not an object"}},
        {type, {"generatedData", Json::object(), "has no \"$(type)\""}},
        {type, {"sectionVisibilityState", Json::object(), "type must be array, but is object"}},
        {type, {"sectionVisibilityState", Json::parse(R"([["answer"]])"), outOfRange}},
        {type, {"imagePlaceholderVisible", 1, "type must be boolean, but is number"}},
        {type, {"imagePlaceholderHeight", "2000", "type must be number, but is string"}},
        {type, {"imagePlaceholderHeight", 1e300, outOfRange}},
        {type, {"numCalculationLines", nullptr, "type must be number, but is null"}},
        {type, {"showImagePlaceholderFrame", deep, "type must be boolean, but is array"}},
        {type, {"manualGridSizeMode", "true", "type must be boolean, but is string"}},
        {type, {"manualCalculationCellWidth", Json::object(), "type must be number, but is object"}},
        {type, {"manualCalculationCellHeight", -1e300, outOfRange}},
        {type, {"exerciseConfig", nullptr, ""}},
        {type, {"exerciseConfig", Json{{"$(type)", "WordProblemExerciseConfig"}, {"numberSpace", "100"}},
                "numberSpace"}},
        {type, {"exerciseConfig", Json{{"$(type)", "WordProblemExerciseConfig"}, {"arithmeticOperation", 1e300}},
                outOfRange}},
        {type, {"exerciseConfig", Json{{"$(type)", "FontProperties"}}, "which is no"}},
        {type, {"exerciseConfig", Json::array({1}), "is array, not an object"}},
    };
    // Started only after the cases are built, so that making the deeply nested values is not
    // counted. CPU time is measured, so waiting for a busy machine does not count against the
    // limit.
    const ThreadCpuTimer cpu;
    expectHostileDocumentsHandled(std::vector<ItemKindCase>{wordProblemKind()}, cases);
    // Over ten times what the sanitizer build takes (about 130 ms).
    EXPECT_LT(cpu.milliseconds(), 2000.0);
}
