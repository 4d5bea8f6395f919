// Settings drawn across the whole space a teacher can reach, not from a short list of values: every
// setting validateConfiguration accepts is filled from one of five seeds, and every one it refuses
// is refused before anything is drawn, as the host asks (generate, and the check when nothing came),
// and where a kind lets generation run past the check, it fills no refused setting either.

#include "KindProbe.h"

#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableExercise.h>
#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/NumberOperations/NumberOperationsExercise.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>
#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace JXV::generator::test::everykind {
namespace {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;

// Drawn settings per kind, the seeds an accepted one may take to be filled, and the seeds a refused
// one is tried on with the check bypassed.
constexpr int kSettingsPerKind = 1200;
constexpr std::uint32_t kSeedsPerSetting = 5;
constexpr std::uint32_t kSeedsPerRefusal = 3;
constexpr std::size_t kFailuresShown = 8;

// A value spread evenly over the orders of magnitude from low to high.
int drawSpread(std::mt19937& settings, int low, int high)
{
    const double from = std::log(static_cast<double>(low));
    const double to = std::log(static_cast<double>(high));
    const double at = from + (to - from) * static_cast<double>(drawBetween(settings, 0, 1000000)) / 1e6;
    return std::clamp(static_cast<int>(std::lround(std::exp(at))), low, high);
}

// Mostly none; else digits and wildcards of a random length, now and then a stray character.
std::string drawFormula(std::mt19937& settings, int percentSet, int longest)
{
    if (!drawChance(settings, percentSet))
        return "";
    std::string formula;
    for (int i = drawBetween(settings, 1, longest); i > 0; --i) {
        const int kind = drawBetween(settings, 1, 100);
        formula += kind <= 60 ? 'x' : kind <= 97 ? static_cast<char>('0' + drawBetween(settings, 0, 9)) : kind <= 99 ? 'X' : 'a';
    }
    return formula;
}

DecadicOverrunStatus drawOverrun(std::mt19937& settings)
{
    return static_cast<DecadicOverrunStatus>(drawChance(settings, 40) ? 0 : drawBetween(settings, 1, 2));
}

constexpr DecadicOverrunLevel kLevels[3] = {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred,
                                            DecadicOverrunLevel::Thousand};

exercise::WrittenMethodsExerciseConfig drawWritten(std::mt19937& settings)
{
    exercise::WrittenMethodsExerciseConfig config;
    config.setArithmeticOperation(static_cast<ArithmeticOperation>(drawChance(settings, 3) ? 5 : drawBetween(settings, 0, 3)));
    const int size = drawBetween(settings, 1, 10);
    config.setMaxValue(size <= 2 ? drawBetween(settings, -3, 30) : size <= 5 ? drawBetween(settings, 2, 1100) : drawSpread(settings, 2, 1000000));
    config.setNumExercises(static_cast<std::size_t>(drawChance(settings, 2) ? 1001 : drawBetween(settings, drawChance(settings, 3) ? 0 : 1, 12)));
    config.setNumInputValues(static_cast<std::size_t>(drawBetween(settings, 0, 7)));
    config.setDivisionWithRemainder(drawChance(settings, 50));
    config.setAllowOverruns(drawChance(settings, 50));
    config.setFirstValueFormula(drawFormula(settings, 35, 6));
    config.setFollowingValuesFormula(drawFormula(settings, 35, 5));
    return config;
}

exercise::ArithmeticTableExerciseConfig drawTable(std::mt19937& settings)
{
    using Config = exercise::ArithmeticTableExerciseConfig;
    Config config;
    config.setArithmeticOperation(static_cast<ArithmeticOperation>(drawChance(settings, 4) ? 5 : drawBetween(settings, 0, 3)));
    if (config.arithmeticOperation() == static_cast<ArithmeticOperation>(2))
        config.setArithmeticOperation(ArithmeticOperation::Multiplication);
    const auto count = [&] {
        return static_cast<std::uint64_t>(drawChance(settings, 2) ? drawBetween(settings, 0, 1) * 101 : drawBetween(settings, 1, 10));
    };
    config.setNumValuesX(count());
    config.setNumValuesY(count());
    const int size = drawBetween(settings, 1, 10);
    config.setNumberSpace(size <= 3 ? drawBetween(settings, 0, 30) : size <= 7 ? drawBetween(settings, 5, 1500) : drawSpread(settings, 5, 100000));
    for (int position = 0; position < 3; ++position)
        config.setOverrunStatusForDigit(position, drawOverrun(settings));
    const int digits = static_cast<int>(std::to_string(std::max(config.numberSpace(), 1)).size());
    config.setLimitingFormulaX(drawFormula(settings, 30, digits + 1));
    config.setLimitingFormulaY(drawFormula(settings, 30, digits + 1));
    config.setNumHiddenValuesX(static_cast<std::uint64_t>(drawBetween(settings, 0, 4)));
    config.setNumHiddenValuesY(static_cast<std::uint64_t>(drawBetween(settings, 0, 4)));
    const int rows = drawBetween(settings, 1, 10);
    if (rows <= 6)
        config.setTimesTableRowFlags(drawBetween(settings, 1, 2047));
    else if (rows <= 8)
        config.setTimesTableRowFlags(1 << drawBetween(settings, 0, 31));
    else
        config.setTimesTableRowFlags(static_cast<int>(settings()));
    config.setTimesTableRowOrder(static_cast<Config::RowOrder>(drawBetween(settings, 0, 1)));
    config.setFirstMultiplicationFactor(static_cast<Config::MultiplicationFactor>(drawBetween(settings, 0, 4)));
    return config;
}

exercise::PartialWrittenMethodExerciseConfig drawPartial(std::mt19937& settings)
{
    exercise::PartialWrittenMethodExerciseConfig config;
    config.setExerciseCount(static_cast<std::uint64_t>(drawChance(settings, 15) ? drawBetween(settings, 11, 60) : drawBetween(settings, 1, 10)));
    const auto operation = static_cast<ArithmeticOperation>(drawChance(settings, 3) ? 3 : drawBetween(settings, 0, 1));
    config.setArithmeticOperation(operation);
    auto& terms = *config.graphBasedExerciseConfig();
    terms.setArithmeticOperation(drawChance(settings, 95) ? operation : ArithmeticOperation::Addition);
    terms.setNumberSpace(drawChance(settings, 30) ? drawBetween(settings, 0, 250) : drawSpread(settings, 10, 1000000));
    terms.setZeroValuesAllowed(drawChance(settings, 5));
    for (int node = 0; node < 3; ++node) {
        if (drawChance(settings, 25))
            terms.setMinimumValueOfNode(node, node == 1 ? drawBetween(settings, 8, 300) : drawBetween(settings, -1, 300));
        const int digits = static_cast<int>(std::to_string(std::max(terms.numberSpace(), 1)).size());
        terms.setLimitingFormula(node, drawFormula(settings, node == 1 ? 25 : 12, digits));
    }
    for (const auto level : kLevels)
        if (drawChance(settings, 40))
            terms.setOverrunState(level, drawOverrun(settings));
    return config;
}

exercise::NumberOperationsExerciseConfig drawOperations(std::mt19937& settings)
{
    using Config = exercise::NumberOperationsExerciseConfig;
    Config config;
    config.setArithmeticOperations(static_cast<Config::ArithmeticOperationFlags>(drawBetween(settings, drawChance(settings, 3) ? 0 : 1, 15)));
    config.setComputationalAdvantage(static_cast<Config::ComputationalAdvantage>(drawBetween(settings, 0, 4)));
    config.setDivWithRemainder(drawChance(settings, 50));
    config.setVisibilityScheme(static_cast<Config::VisibilityScheme>(drawBetween(settings, 1, 5)));
    config.setAvoidRemainderZero(drawChance(settings, 50));
    config.setRemainderAlwaysVisible(drawChance(settings, 30));
    config.setShowCompleteExercise(drawChance(settings, 50));
    config.setLayoutConfiguration(static_cast<std::uint64_t>(drawBetween(settings, 1, 3)),
                                  static_cast<std::uint64_t>(drawBetween(settings, 1, 6)), 1);
    if (drawChance(settings, 40))
        config.setMulDivNumberSpaceType(exercise::MulDivNumberSpaceType::TimesTable);
    config.setNumberSpace(drawChance(settings, 35) ? drawBetween(settings, -2, 60) : drawSpread(settings, 5, 1000000));
    for (const auto level : kLevels)
        if (drawChance(settings, 35))
            config.setOverrunStatus(level, drawOverrun(settings));
    config.setZeroValuesAllowed(drawChance(settings, 30));
    if (drawChance(settings, 25)) {
        const int digits = static_cast<int>(std::to_string(std::max(config.numberSpace(), 1)).size());
        const std::string first = drawFormula(settings, 50, digits);
        const std::string operand = drawFormula(settings, 50, digits);
        config.setLimitingFormulasForAll(first, operand, drawFormula(settings, 50, digits));
    }
    return config;
}

// One kind as the host drives it.
template <class Config>
struct FillCase
{
    std::function<Config(std::mt19937&)> draw;
    std::function<bool(const Config&)> accepts;
    std::function<bool(const Config&)> makes;
    // Generation past the check, where the kind offers it: a refused setting it fills was refused
    // wrongly.
    std::function<bool(const Config&)> makesUnchecked;
    // Thread CPU for all the kind's settings: ten times what the sanitizer build takes.
    double boundMilliseconds;
};

template <class Drillforge, class Config>
FillCase<Config> hostRoad(drillforge::DrillforgeManager& manager, std::function<Config(std::mt19937&)> draw,
                          double boundMilliseconds)
{
    const std::shared_ptr<const Drillforge> generator = manager.generator<Drillforge>();
    FillCase<Config> road;
    road.draw = std::move(draw);
    road.accepts = [generator](const Config& config) { return generator->validateConfiguration(config); };
    road.makes = [generator](const Config& config) {
        try {
            const auto exercise = generator->generate(config);
            return exercise && exercise->getElementCount() != 0;
        } catch (const std::exception&) {
            return false;
        }
    };
    road.boundMilliseconds = boundMilliseconds;
    return road;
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
                bool made = false;
                for (std::uint32_t k = 0; k < kSeedsPerSetting && !made; ++k) {
                    const SeededEngine engine(seed * 7919u + k);
                    made = road.makes(config);
                }
                if (!made)
                    failures.push_back("seed " + std::to_string(seed) + ": accepted, never filled: " + savedText(config));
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
    expectFillsWhatItAccepts(hostRoad<WrittenMethodsDrillforge, exercise::WrittenMethodsExerciseConfig>(*m_manager, drawWritten, 7000), 1);
}

TEST_F(AcceptedSettingsFillTest, ArithmeticTable)
{
    using Config = exercise::ArithmeticTableExerciseConfig;
    auto road = hostRoad<ArithmeticTableDrillforge, Config>(*m_manager, drawTable, 11000);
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
    auto road = hostRoad<NumberOperationsDrillforge, Config>(*m_manager, drawOperations, 150000);
    const std::shared_ptr<const NumberOperationsDrillforge> generator = m_manager->generator<NumberOperationsDrillforge>();
    road.makesUnchecked = [generator](const Config& config) {
        if (!NumberOperationsDrillforge::isLayoutUsable(config))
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
