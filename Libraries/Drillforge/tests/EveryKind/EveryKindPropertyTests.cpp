// Every exercise kind the generator manager serves, in one table: seeded configurations from each
// kind's whole settings space, and the configurations of faults once found.

#include "KindProbe.h"

#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>

#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

namespace JXV::generator::test::everykind {
namespace {

// Drawn configurations per kind. Each round generates twice and adjusts twice.
constexpr int kSeedsPerKind = 300;
// At most this many failures are printed per kind.
constexpr std::size_t kFailuresShown = 5;

const std::vector<KindProbe>& everyKind()
{
    static const std::vector<KindProbe> kinds = {
        arithmeticTableProbe(),
        verifiableNumberTableProbe(),
        magicSquareProbe(),
        operatorFieldProbe(),
        arrowImageProbe(),
        numberOperationsProbe(),
        writtenMethodsProbe(),
        partialWrittenMethodProbe(),
        decompositionProbe(),
        hundredNumberProbe(),
        numberComparisonProbe(),
        numberChainProbe(),
        numberRayProbe(),
        timeProbe(),
        numberTriangleProbe(),
        numberWheelProbe(),
        geoboardProbe(),
        tenTwentyFrameProbe(),
        numberHouseProbe(),
        numberPyramidProbe(),
        wordSearchProbe(),
    };
    return kinds;
}

class EveryKindTest : public ManagerFixture<::testing::TestWithParam<std::size_t>>
{
};

void collect(std::vector<std::string>&& found, std::vector<std::string>& failures)
{
    for (std::string& failure : found)
        failures.push_back(std::move(failure));
}

TEST_P(EveryKindTest, MadeExercisesKeepTheirKindsRules)
{
    const KindProbe& kind = everyKind()[GetParam()];
    const LogCapture quiet; // failed draws warn; the rounds judge the results
    std::vector<std::string> failures;
    for (const PinnedRound& pinned : kind.pinned)
        collect(kind.run(*m_manager, pinned.seed, &pinned), failures);
    for (int seed = 1; seed <= kSeedsPerKind; ++seed)
        collect(kind.run(*m_manager, static_cast<std::uint32_t>(seed), nullptr), failures);

    EXPECT_TRUE(failures.empty()) << failures.size() << " failures";
    for (std::size_t i = 0; i < failures.size() && i < kFailuresShown; ++i)
        ADD_FAILURE() << failures[i];
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindTest, ::testing::Range<std::size_t>(0, everyKind().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return everyKind()[info.param].name; });

} // namespace
} // namespace JXV::generator::test::everykind
