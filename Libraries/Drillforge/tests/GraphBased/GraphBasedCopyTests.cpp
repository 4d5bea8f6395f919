#include "../TestSupport.h"

#include <Drillforge/Decomposition/DecompositionDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::savedJson;
using generator::test::SeededEngine;
using serialization::Json;
using Level = DecadicOverrunLevel;
using Op = ArithmeticOperation;

// What a kind makes from one configuration and the engine's state: the exercise as saved.
struct PinnedCase
{
    const char* name;
    std::uint32_t seed;
    std::function<Json()> generate;
};

DecompositionExerciseConfig decomposition(Op operation, int numberSpace, Level level,
                                          DecompositionExerciseConfig::VisibilityScheme scheme, bool extended)
{
    DecompositionExerciseConfig config;
    if (operation != Op::Addition) {
        config.setArithmeticOperation(operation);
        config.genCompAdditionConfig()->setActive(false);
        config.genCompSubtractionConfig()->setActive(true);
    }
    config.activeGenCompConfig()->setNumberSpace(numberSpace);
    config.setOverrunLevel(level);
    for (const Level each : {Level::Ten, Level::Hundred, Level::Thousand})
        config.updateOverrunState(each);
    config.setVisibilityScheme(scheme);
    config.setExtendedMode(extended);
    return config;
}

NumberOperationsExerciseConfig numberOperations(NumberOperationsExerciseConfig::ArithmeticOperationFlags flags,
                                                int numberSpace, bool timesTable)
{
    NumberOperationsExerciseConfig config;
    config.setArithmeticOperations(flags);
    config.setNumberSpace(numberSpace);
    if (timesTable)
        config.setMulDivNumberSpaceType(MulDivNumberSpaceType::TimesTable);
    return config;
}

PartialWrittenMethodExerciseConfig partialWrittenMethod(Op operation, int numberSpace, std::uint64_t tasks)
{
    PartialWrittenMethodExerciseConfig config;
    config.setArithmeticOperation(operation);
    config.graphBasedExerciseConfig()->setArithmeticOperation(operation);
    config.graphBasedExerciseConfig()->setNumberSpace(numberSpace);
    config.setExerciseCount(tasks);
    return config;
}

template <class Generator, class Config>
std::function<Json()> generated(Config config)
{
    return [config] { return savedJson(*Generator().generate(config)); };
}

// Five terms drawn one after the other, each as its three values.
Json drawnTerms(const GraphBasedExerciseConfig& config, Op operation)
{
    const generator::GraphBasedGeneratorComponent component;
    Json terms = Json::array();
    for (int i = 0; i < 5; ++i) {
        const auto term = component.newResult(config, operation, {}, nullptr);
        Json values = Json::array();
        for (std::size_t v = 0; v < term.values.size(); ++v)
            values.push_back(term.values[v].toInt());
        terms.push_back(values);
    }
    return terms;
}

std::vector<PinnedCase> pinnedCases()
{
    using generator::DecompositionDrillforge;
    using generator::NumberOperationsDrillforge;
    using generator::PartialWrittenMethodDrillforge;
    using Scheme = DecompositionExerciseConfig::VisibilityScheme;
    using Flags = NumberOperationsExerciseConfig::ArithmeticOperationFlags;

    GraphBasedExerciseConfig limited;
    limited.setNumberSpace(1000);
    limited.setLimitingFormula(0, "1x");
    limited.setMinMarginToOverrun(Level::Ten, 2);
    limited.setOverrunState(Level::Hundred, DecadicOverrunStatus::OnlyWithoutOverrun);

    return {
        {"decomposition, default", 1, generated<DecompositionDrillforge>(DecompositionExerciseConfig())},
        {"decomposition, default, another seed", 2, generated<DecompositionDrillforge>(DecompositionExerciseConfig())},
        {"decomposition, subtraction at the hundreds in 1000", 3,
         generated<DecompositionDrillforge>(decomposition(Op::Subtraction, 1000, Level::Hundred,
                                                          Scheme::OperandAndParts, false))},
        {"decomposition, extended, thousands in a million", 4,
         generated<DecompositionDrillforge>(decomposition(Op::Addition, 1000000, Level::Thousand,
                                                          Scheme::ResultSecondOperand, true))},
        {"decomposition, adjusted to the hundreds", 5,
         [] {
             const DecompositionDrillforge generator;
             const auto old = generator.generate(DecompositionExerciseConfig());
             const auto config = decomposition(Op::Addition, 500, Level::Hundred, Scheme::BothOperands, false);
             return savedJson(*generator.generateAdjustedExercise(config, *old));
         }},
        {"number operations, default", 1, generated<NumberOperationsDrillforge>(NumberOperationsExerciseConfig())},
        {"number operations, both families in 100", 2,
         generated<NumberOperationsDrillforge>(numberOperations(static_cast<Flags>(15), 100, false))},
        {"number operations, times table", 3,
         generated<NumberOperationsDrillforge>(numberOperations(static_cast<Flags>(12), 100, true))},
        {"partial written method, default", 1,
         generated<PartialWrittenMethodDrillforge>(PartialWrittenMethodExerciseConfig())},
        {"partial written method, three subtractions in 1000", 2,
         generated<PartialWrittenMethodDrillforge>(partialWrittenMethod(Op::Subtraction, 1000, 3))},
        {"terms, formula, margin and no hundreds overrun", 6, [limited] { return drawnTerms(limited, Op::Addition); }},
    };
}

// Each kind that draws its terms through the configuration makes the pinned exercise for its seed,
// saved byte for byte: how copies hold the limits changes no result.
TEST(GraphBasedCopyTests, KindsMakeThePinnedExercisesForTheirSeeds)
{
    const Json pinned = readGolden("GraphBased/pinned-results.json");
    for (const PinnedCase& pinnedCase : pinnedCases()) {
        SCOPED_TRACE(pinnedCase.name);
        const SeededEngine seeded(pinnedCase.seed);
        ASSERT_TRUE(pinned.contains(pinnedCase.name));
        EXPECT_EQ(pinnedCase.generate().dump(), pinned[pinnedCase.name].dump());
    }
}

} // namespace
} // namespace JXV::exercise::test
