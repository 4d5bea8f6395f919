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

std::vector<SettingRow> wordProblemRows()
{
    using I = IWordProblemItem;
    return {
        settingRow<I, QString>(
            "generatedData", "generatedData()->setQuestion",
            [](const I& item) { return item.generatedData()->question(); },
            [](I& item, const QString& question) { item.generatedData()->setQuestion(question); },
            std::array<QString, 4>{"", "Wie viele Äpfel hat Lena?", "Was kostet ein Brot in €?", "Wer?"}),
        settingRow<I, QStringList>(
            "generatedData", "setGeneratedData", [](const I& item) { return item.generatedData()->finalSolutionValues(); },
            [](I& item, const QStringList& values) {
                auto data = std::make_shared<WordProblemExerciseData>();
                *data = *item.generatedData();
                data->setFinalSolutionValues(values);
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
    auto& item = dynamic_cast<WordProblemItem&>(node);
    item.setAutoGenerateResults(true);
    item.setDraggableInZapt(true);

    auto data = std::make_shared<WordProblemExerciseData>();
    data->setDescription("Äpfel teilen");
    data->setQuestion("Lena hat 12 Äpfel und gibt Jörg 4 davon. Wie viele Äpfel bleiben ihr?");
    data->setCalculation("12 - 4 = 8\n8 · 1 € = 8 €");
    data->setAnswer("Lena bleiben 8 Äpfel.");
    data->setAllHiddenValues({"4", "8", "8 €"});
    data->setFinalSolutionValues({"8", "8 €"});
    item.setGeneratedData(data);

    auto config = std::make_shared<WordProblemExerciseConfig>();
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

    item.setSectionVisibilityState({{Section::Answer, true}, {Section::Question, true}, {Section::Calculation, false}});
    item.setImagePlaceholderVisible(true);
    item.setImagePlaceholderHeight(1500);
    item.setLabelLanguage(WordProblem::Language::English);
    item.setNumCalculationLines(2);
    item.setShowImagePlaceholderFrame(false);
    item.setManualGridSizeMode(true);
    item.setManualCalculationCellWidth(450);
    item.setManualCalculationCellHeight(520);
}

const ItemKindCase& wordProblemKind()
{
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

class WordProblemItemTest : public ItemKindTest
{
protected:
    std::shared_ptr<WordProblemItem> createItem() const
    {
        return std::dynamic_pointer_cast<WordProblemItem>(create(wordProblemKind()));
    }
};

} // namespace

TEST_F(WordProblemItemTest, NewAndFilledItemsMatchTheirGoldenFilesAndReadBackEqualThroughTheLoadedModel)
{
    expectGoldenItemsOfTheLoadedModel(std::vector<ItemKindCase>{wordProblemKind()});
}

TEST_F(WordProblemItemTest, FactoryMakesOnlyItsKindAndTheLaterRegistryEntryServes)
{
    const ItemKindCase& kind = wordProblemKind();
    expectFactoryMakesItsKind(kind, *kind.factory.make(services.registry), {"TEXTLINE_ITEM", "WORDSEARCHPUZZLE_ITEM"},
                              *services.nodeFactory);
    expectLaterRegistryEntryServes(kind, services.registry);
    // It fetches nothing, so it works without a registry too.
    EXPECT_NE(WordProblemItemFactory(nullptr).createNode("WORDPROBLEM_ITEM"), nullptr);
}

TEST_F(WordProblemItemTest, ANewItemHasTheDefaultLayoutAndNewProblemAndSettings)
{
    const auto item = createItem();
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
    EXPECT_TRUE(*item->generatedData() == WordProblemExerciseData());
    EXPECT_TRUE(*item->exerciseConfig() == WordProblemExerciseConfig());
    EXPECT_EQ(save(*item).at("sectionVisibilityState"), Json::array());
}

TEST_F(WordProblemItemTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    expectEverySetterEmissions(std::vector<ItemKindCase>{wordProblemKind()});
}

TEST_F(WordProblemItemTest, EqualityIsPropertyWiseAndNeverCrossesKinds)
{
    expectEqualityOfEveryKind(std::vector<ItemKindCase>{wordProblemKind()});

    // Items made by their constructors alone compare the same way; the answer text counts.
    WordProblemItem a;
    WordProblemItem b;
    EXPECT_TRUE(static_cast<const INode&>(a) == b);
    b.generatedData()->setAnswer("8");
    EXPECT_FALSE(static_cast<const INode&>(a) == b);
    EXPECT_TRUE(static_cast<const INode&>(a) != b);
    EXPECT_FALSE(static_cast<const INode&>(a) == *services.nodeFactory->createNode("MATHGRID_ITEM"));
}
