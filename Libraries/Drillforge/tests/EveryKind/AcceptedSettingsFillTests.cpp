// Settings drawn across the whole space a teacher can reach, not from a short list of values: every
// setting validateConfiguration accepts is filled from one of five seeds, and every exercise made
// keeps its kind's rules (written methods and number operations: the teacher's formulas, unless the
// exercise warns that it cannot); every one it refuses is refused before anything is drawn, as the
// host asks (generate, and the check when nothing came), and where a kind lets generation run past
// the check, it fills no refused setting from any of 20 seeds either.

#include "KindProbe.h"
#include "../../WrittenMethods/tests/WrittenFormulaTestSupport.h"

#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableExercise.h>
#include <Drillforge/DataStructures.h>
#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/NumberOperations/NumberOperationsExercise.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>
#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>
#include <Drillforge/WrittenMethods/impl/WrittenMethodsExercise.h>
#include <Drillforge/testing/DrawnSettings.h>

#include <Exercise/VariantValueList.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace JXV::generator::test::everykind {
namespace {

using exercise::ArithmeticOperation;
using namespace drawnSettings;

// Drawn settings per kind, the seeds an accepted one may take to be filled, and the seeds a refused
// one is tried on with the check bypassed.
constexpr int kSettingsPerKind = 1200;
constexpr std::uint32_t kSeedsPerSetting = 5;
constexpr std::uint32_t kSeedsPerRefusal = 20;
constexpr std::size_t kFailuresShown = 8;

// What one generation made: nothing, or an exercise with the rule it breaks (empty: none).
using Made = std::optional<std::string>;

// One kind as the host drives it.
template <class Config>
struct FillCase
{
    std::function<Config(std::mt19937&)> draw;
    std::function<bool(const Config&)> accepts;
    std::function<Made(const Config&)> makes;
    // Generation past the check, where the kind offers it: a refused setting it fills was refused
    // wrongly.
    std::function<bool(const Config&)> makesUnchecked;
    // Thread CPU for all the kind's settings: ten times what the sanitizer build takes.
    double boundMilliseconds;
};

template <class Drillforge, class Config, class Exercise = typename Drillforge::IKindExercise>
FillCase<Config> hostRoad(drillforge::DrillforgeManager& manager, std::function<Config(std::mt19937&)> draw,
                          double boundMilliseconds,
                          std::type_identity_t<std::function<std::string(const Exercise&)>> brokenRule =
                              [](const Exercise&) { return std::string(); })
{
    const std::shared_ptr<const Drillforge> generator = manager.generator<Drillforge>();
    FillCase<Config> road;
    road.draw = std::move(draw);
    road.accepts = [generator](const Config& config) { return generator->validateConfiguration(config); };
    road.makes = [generator, brokenRule](const Config& config) -> Made {
        try {
            const auto exercise = generator->generate(config);
            if (!exercise || exercise->getElementCount() == 0)
                return std::nullopt;
            return brokenRule(*exercise);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    road.boundMilliseconds = boundMilliseconds;
    return road;
}

// Without a warning every task keeps the teacher's formulas (a dividend with remainder read as wide
// as its divisor asks).
std::string writtenFormulaMissed(const exercise::IWrittenMethodsExercise& exercise)
{
    if (exercise.formulaNotPossibleFirstValue() || exercise.formulaNotPossibleFollowingValues())
        return "";
    const auto config = exercise.actualConfig();
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const std::vector<int> values = exercise.getSingleExerciseElement(i)->inputValues();
        if (!exercise::test::taskKeepsFormulas(values, *config))
            return "task " + std::to_string(i) + " misses a formula without a warning";
    }
    return "";
}

// Refused by the settings' own rules, before any fill: a repair needed, an operation the kind does
// not compute, more tasks than an exercise holds, a formula that is none.
bool writtenShapeRefused(const WrittenMethodsDrillforge& generator, const exercise::WrittenMethodsExerciseConfig& config)
{
    exercise::WrittenMethodsExerciseConfig repaired(config);
    const ArithmeticOperation operation = config.arithmeticOperation();
    const bool computed = operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction ||
                          operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division;
    bool formulas = true;
    for (const std::string& formula : {config.firstValueFormula(), config.followingValuesFormula()})
        formulas = formulas && formula.size() <= WrittenMethodsDrillforge::kMaxFormulaLength &&
                   FormulaBasedNumber::readFormula(formula, 0, 1000000000).valid;
    return generator.ensureValidConfiguration(repaired) || !computed || !formulas ||
           config.numExercises() > exercise::WrittenMethodsExercise::kMaxExercises;
}

// Plain tasks keep the limiting formulas of their operation: their term is drawn under them, unless
// the set says its term limits conflicted (and were resolved). Times tables take their factors from
// the rows instead, and a remainder raises a dividend.
std::string operationFormulaMissed(const exercise::INumberOperationsExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (config->compAdvantage() != exercise::NumberOperationsExerciseConfig::ComputationalAdvantage::NoAdvantage ||
        exercise.graphBasedConfigHadConflicts())
        return "";
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const auto task = exercise.getSingleExerciseElement(i)->exerciseResult();
        ArithmeticOperation operation = DataStructures::arithmeticOperationForOperandSign(task.operand.value.sign);
        const bool addSub = operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction;
        const auto terms = addSub ? config->genCompAddSubConfig() : config->genCompMulDivConfig();
        if (!addSub && terms->mulDivNumSpaceType() == exercise::MulDivNumberSpaceType::TimesTable)
            continue;
        // A remainder raises the drawn dividend.
        if (operation == ArithmeticOperation::Division && config->divWithRemainder())
            continue;
        const exercise::VariantValueList values = exercise::VariantValueList::fromValueResultSet(task.toValueSet(), operation);
        for (int node = 0; node < 3 && values.size() == 3; ++node) {
            const std::string formula = terms->limitingFormulaForSpecificArOp(operation, node);
            if (!FormulaBasedNumber::admits(values[std::size_t(node)].toInt(), formula))
                return "task " + std::to_string(i) + " value " + std::to_string(values[std::size_t(node)].toInt()) +
                       " misses \"" + formula + "\"";
        }
    }
    return "";
}

class AcceptedSettingsFillTest : public ManagerFixture<::testing::Test>
{
protected:
    template <class Config>
    void expectFillsWhatItAccepts(const FillCase<Config>& road, std::uint32_t firstSeed)
    {
        const LogCapture quiet;
        std::vector<std::string> failures;
        int accepted = 0;
        const ThreadCpuTimer timer;
        for (int round = 0; round < kSettingsPerKind; ++round) {
            const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(round);
            std::mt19937 settings(seed);
            const Config config = road.draw(settings);
            if (road.accepts(config)) {
                ++accepted;
                Made made;
                for (std::uint32_t k = 0; k < kSeedsPerSetting && !made; ++k) {
                    const SeededEngine engine(seed * 7919u + k);
                    made = road.makes(config);
                }
                if (!made)
                    failures.push_back("seed " + std::to_string(seed) + ": accepted, never filled: " + savedText(config));
                else if (!made->empty())
                    failures.push_back("seed " + std::to_string(seed) + ": " + *made + ": " + savedText(config));
            } else {
                const SeededEngine engine(seed);
                const auto before = sharedEngine();
                if (road.makes(config))
                    failures.push_back("seed " + std::to_string(seed) + ": refused, yet filled: " + savedText(config));
                else if (sharedEngine() != before)
                    failures.push_back("seed " + std::to_string(seed) + ": refused after drawing: " + savedText(config));
                for (std::uint32_t k = 0; road.makesUnchecked && k < kSeedsPerRefusal; ++k) {
                    const SeededEngine other(seed * 7919u + k);
                    if (road.makesUnchecked(config)) {
                        failures.push_back("seed " + std::to_string(seed) + ": refused, yet filled past the check: " +
                                           savedText(config));
                        break;
                    }
                }
            }
        }
        const double spent = timer.milliseconds();
        EXPECT_TRUE(failures.empty()) << failures.size() << " of " << kSettingsPerKind << " settings";
        for (std::size_t i = 0; i < failures.size() && i < kFailuresShown; ++i)
            ADD_FAILURE() << failures[i];
        // Both sides of the boundary are drawn.
        EXPECT_GT(accepted, kSettingsPerKind / 5);
        EXPECT_LT(accepted, kSettingsPerKind * 19 / 20);
        EXPECT_LT(spent, road.boundMilliseconds);
        std::printf("%d of %d accepted, %.0f ms of CPU\n", accepted, kSettingsPerKind, spent);
    }

};

TEST_F(AcceptedSettingsFillTest, WrittenMethods)
{
    using Config = exercise::WrittenMethodsExerciseConfig;
    auto road = hostRoad<WrittenMethodsDrillforge, Config>(*m_manager, drawWritten, 10000, writtenFormulaMissed);
    const std::shared_ptr<const WrittenMethodsDrillforge> generator = m_manager->generator<WrittenMethodsDrillforge>();
    road.makesUnchecked = [generator](const Config& config) {
        if (writtenShapeRefused(*generator, config))
            return false;
        const auto exercise = std::make_shared<exercise::WrittenMethodsExercise>(std::make_shared<Config>(config));
        try {
            return generator->computeValues(*exercise) && generator->validateValues(*exercise);
        } catch (const std::exception&) {
            return false;
        }
    };
    expectFillsWhatItAccepts(road, 1);
}

TEST_F(AcceptedSettingsFillTest, ArithmeticTable)
{
    using Config = exercise::ArithmeticTableExerciseConfig;
    auto road = hostRoad<ArithmeticTableDrillforge, Config, exercise::IArithmeticTableExercise>(*m_manager, drawTable, 11000);
    const std::shared_ptr<const ArithmeticTableDrillforge> generator = m_manager->generator<ArithmeticTableDrillforge>();
    road.makesUnchecked = [generator](const Config& config) {
        const auto exercise = std::make_shared<exercise::ArithmeticTableExercise>(std::make_shared<Config>(config));
        try {
            return generator->computeValues(*exercise) && generator->computeVisibility(*exercise) &&
                   generator->validate(*exercise);
        } catch (const std::exception&) {
            return false;
        }
    };
    expectFillsWhatItAccepts(road, 1);
}

TEST_F(AcceptedSettingsFillTest, PartialWrittenMethod)
{
    expectFillsWhatItAccepts(hostRoad<PartialWrittenMethodDrillforge, exercise::PartialWrittenMethodExerciseConfig>(*m_manager, drawPartial, 90000), 1);
}

TEST_F(AcceptedSettingsFillTest, NumberOperations)
{
    using Config = exercise::NumberOperationsExerciseConfig;
    auto road = hostRoad<NumberOperationsDrillforge, Config, exercise::INumberOperationsExercise>(
        *m_manager, drawOperations, 70000, operationFormulaMissed);
    const std::shared_ptr<const NumberOperationsDrillforge> generator = m_manager->generator<NumberOperationsDrillforge>();
    road.makesUnchecked = [generator](const Config& config) {
        // Whatever fills them, the value check refuses settings that break their own rules.
        if (!generator->settingsHold(config))
            return false;
        const auto exercise = std::make_shared<exercise::NumberOperationsExercise>(std::make_shared<Config>(config));
        try {
            const bool computed = generator->computeValues(*exercise);
            exercise->setValueComputationValid(computed);
            if (!computed)
                return false;
            generator->computeVisibility(*exercise);
            return generator->validateValues(*exercise) && generator->validateVisibility(*exercise);
        } catch (const std::exception&) {
            return false;
        }
    };
    expectFillsWhatItAccepts(road, 1);
}

} // namespace
} // namespace JXV::generator::test::everykind
