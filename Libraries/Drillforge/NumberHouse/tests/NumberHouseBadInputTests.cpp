#include "HouseTestSupport.h"

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gmock/gmock.h>

#include <functional>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::GeneratorServices;
using generator::test::readGolden;
using generator::test::thrownMessage;
using generator::test::writtenJson;

// Damaged or hostile stored houses: reading keeps what it accepts, and nothing the house does with
// them hangs, crashes or allocates without bound.
TEST(NumberHouseBadInputTests, StoredHousesOutsideTheLimitsStayHarmless)
{
    struct Case
    {
        const char* file;
        std::function<void(const NumberHouseExercise&)> check;
    };
    const std::vector<Case> cases = {
        {"house-bad-huge-levels.json",
         [](const NumberHouseExercise& house) {
             EXPECT_EQ(house.actualConfig()->numLevels(), 1099511627776u);
             EXPECT_EQ(house.getElementCount(), 0u);
         }},
        {"house-bad-zero-levels.json",
         [](const NumberHouseExercise& house) {
             EXPECT_EQ(house.actualConfig()->numLevels(), 0u);
             ASSERT_EQ(house.getElementCount(), 1u);
             EXPECT_EQ(house.actualElement(0)->value(), 3);
         }},
        {"house-bad-small-number-space.json",
         [](const NumberHouseExercise& house) {
             EXPECT_EQ(house.actualConfig()->numberSpace(), 2);
             // Twelve levels below a roof from 2 to 11: filled only when the roof is 11, else no cell
             // holds a number.
             ASSERT_EQ(house.getElementCount(), 25u);
             if (!house.roofElement()->isFixedValue() && !house.roofElement()->isSolution()) {
                 EXPECT_FALSE(house.hasSolutions());
                 for (std::size_t i = 0; i < house.getElementCount(); ++i)
                     EXPECT_FALSE(house.actualElement(i)->isFixedValue()) << "cell " << i;
                 return;
             }
             const int roof = house.roofElement()->value();
             EXPECT_EQ(roof, 11);
             for (std::size_t level = 0; level < 12; ++level)
                 EXPECT_EQ(house.leftElement(level)->value() + house.rightElement(level)->value(), roof);
         }},
        {"house-bad-scheme.json",
         [](const NumberHouseExercise& house) {
             // Nothing would be left to find: no cell is filled.
             EXPECT_EQ(static_cast<int>(house.actualConfig()->visibilityScheme()), 99);
             EXPECT_FALSE(house.hasSolutions());
             ASSERT_GT(house.getElementCount(), 0u);
             for (std::size_t i = 0; i < house.getElementCount(); ++i)
                 EXPECT_FALSE(house.actualElement(i)->isFixedValue()) << "cell " << i;
         }},
    };
    GeneratorServices services;
    const LogCapture log;
    const ThreadCpuTimer cpu;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        const serialization::Json stored = readGolden(test.file);
        const auto house = services.read<NumberHouseExercise>(stored);
        ASSERT_NE(house, nullptr);
        // What was read is written back as it stood.
        EXPECT_EQ(writtenJson(*house)["config"], stored["config"]);
        house->ensureElements();
        house->createAnew();
        house->updateValues();
        house->updateVisibility();
        test.check(*house);
    }
    EXPECT_LT(cpu.milliseconds(), 300.0);
}

// Stored houses with a cell that lost its value, no values at all, a level that misses the roof or too
// few cells: choosing the shown cells ends, or throws the kind's error.
TEST(NumberHouseBadInputTests, StoredHousesWithMissingOrContradictoryCellsEnd)
{
    GeneratorServices services;
    const LogCapture log;
    const ThreadCpuTimer cpu;
    for (const char* file : {"house-seeded.json", "house-bad-cell-without-value.json", "house-bad-all-cells-empty.json",
                             "house-bad-contradictory.json", "house-bad-short-list.json"}) {
        SCOPED_TRACE(file);
        try {
            const auto house = services.read<NumberHouseExercise>(readGolden(file));
            ASSERT_NE(house, nullptr);
            const std::size_t cells = house->getElementCount();
            house->updateVisibility();
            EXPECT_EQ(house->getElementCount(), cells);
        } catch (const BaseException&) {
        }
    }
    EXPECT_LT(cpu.milliseconds(), 100.0);
}

TEST(NumberHouseBadInputTests, ANegativeLevelCountIsAnErrorNamingTheKey)
{
    GeneratorServices services;
    const LogCapture log;
    const std::string message =
        thrownMessage([&] { services.read<NumberHouseExercise>(readGolden("house-bad-negative-levels.json")); });
    EXPECT_THAT(message, ::testing::HasSubstr("numLevels"));
}

} // namespace
} // namespace JXV::exercise::test
