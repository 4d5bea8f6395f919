/*
 * Checks how a number table is saved, read back, laid out, copied and refused when its data does
 * not suit. Tables built by hand in the support header are compared with golden JSON documents in
 * both directions: writing must give the stored text, and reading through the factories must give
 * an equal object. The other tests work on cells by index, where a cell carries a number and a
 * mark that says whether it is shown or to be found. No test depends on another, as each builds or
 * reads its own tables.
 */
#include "VerifiableNumberTableTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using serialization::Json;

// One flag per cell in index order, true where the cell is shown. Every cell must be an integer
// cell, since the pointer is used without a null check.
std::vector<bool> shownPattern(const IVerifiableNumberTableExercise& table)
{
    std::vector<bool> shown;
    for (std::size_t i = 0; i < table.getElementCount(); ++i)
        shown.push_back(table.actualElement(i)->isFixedValue());
    return shown;
}

TEST(VerifiableNumberTableExerciseTests, GoldenDocumentsReadBackThroughTheFactories)
{
    {
        SCOPED_TRACE("default configuration");
        const Json golden = readGolden("default-config.json");
        const TableConfig config;
        EXPECT_EQ(savedJson(config).dump(), golden.dump());
        const auto read = readThroughFactory<TableConfig>(golden);
        // A failed ASSERT leaves the whole test, so the blocks after it do not run either.
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(*read == config);
    }
    {
        SCOPED_TRACE("stored values");
        const auto read = readThroughFactory<TableConfig>(readGolden("stored-config.json"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->numberSpace(), 5);
        EXPECT_EQ(static_cast<int>(read->visibilityScheme()), 7);
        // Writing the object back must give the same text, so reading may not adjust the 5 or the
        // 7.
        EXPECT_EQ(savedJson(*read).dump(), readGolden("stored-config.json").dump());
    }
    {
        SCOPED_TRACE("a table with scheme-2 marks");
        // Row factor 3 hidden and found from product 6 (3 x 4 = 12 with column factor 2 = 4).
        const auto table = makeTable(3, 2, 5, 4, {0, 1, 2, 4, 6}, makeTableConfig(100, TableScheme::MixedCells));
        const Json golden = readGolden("mixed-table.json");
        EXPECT_EQ(savedJson(*table).dump(), golden.dump());
        const auto read = readThroughFactory<VerifiableNumberTableExercise>(golden);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(*read == *table);
        EXPECT_EQ(savedJson(*read).dump(), golden.dump());
    }
}

TEST(VerifiableNumberTableExerciseTests, FactoriesAnswerToTheirTypeTextsAndClassNames)
{
    const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    // Each type must be found under two keys, its plain class name and the compiler's own type
    // name, which differs between compilers.
    const std::vector<std::pair<const std::type_info*, std::string>> keys = {
        {&typeid(TableConfig), "VerifiableNumberTableExerciseConfig"},
        {&typeid(TableConfig), typeid(TableConfig).name()},
        {&typeid(VerifiableNumberTableExercise), "VerifiableNumberTableExercise"},
        {&typeid(VerifiableNumberTableExercise), typeid(VerifiableNumberTableExercise).name()},
    };
    for (const auto& [type, key] : keys)
        EXPECT_NE(manager->getFactory(*type, Json{{"$(type)", key}}), nullptr) << key;
}

TEST(VerifiableNumberTableExerciseTests, CellsAreLaidOutZeroedAndKeepTheirPattern)
{
    VerifiableNumberTableExercise table(makeTableConfig());
    // Construction alone lays out no cells; initializeZeros() creates them.
    EXPECT_EQ(table.getElementCount(), 0u);
    table.initializeZeros();
    ASSERT_EQ(table.getElementCount(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        EXPECT_TRUE(table.actualElement(i)->isFixedValue());
        EXPECT_EQ(table.actualElement(i)->value(), 0);
    }

    const auto filled = makeTable(3, 2, 5, 4, {0, 1, 2, 3, 4});
    // Taken before the reset: cells 0 to 4 true, 5 to 13 false. setAllElementsZero() may change
    // numbers but not these marks.
    const auto pattern = shownPattern(*filled);
    filled->setAllElementsZero();
    EXPECT_EQ(shownPattern(*filled), pattern);
    for (std::size_t i = 0; i < 14; ++i)
        EXPECT_EQ(filled->actualElement(i)->value(), 0);

    // Unlike setAllElementsZero(), this also resets the marks, so the nine cells that were to be
    // found become shown.
    filled->initializeZeros();
    for (std::size_t i = 0; i < 14; ++i)
        EXPECT_TRUE(filled->actualElement(i)->isFixedValue());
}

TEST(VerifiableNumberTableExerciseTests, CloneIsEqualAndIndependent)
{
    const auto source = makeTable(3, 2, 5, 4, {0, 1, 2, 3, 4});
    const auto clone = source->clone();
    EXPECT_TRUE(*std::dynamic_pointer_cast<VerifiableNumberTableExercise>(clone) == *source);
    clone->actualElement(5)->setValue(99);
    clone->actualConfig()->setNumberSpace(7);
    // Cell 5 is the first product, 3 x 5 = 15; 99 here would mean that both tables share their
    // cells.
    EXPECT_EQ(source->actualElement(5)->value(), 15);
    EXPECT_EQ(source->actualConfig()->numberSpace(), 100);
}

TEST(VerifiableNumberTableExerciseTests, ForeignCellsAndAMissingConfigurationFailCleanly)
{
    const std::string foreign = "{\"elements\": [{\"$(type)\": \"Element_string\", \"defaultValue\": \"x\"}], "
                                "\"conf\": {\"numberSpace\": 100}}";
    const auto table = readThroughFactory<VerifiableNumberTableExercise>(serialization::parseJson(foreign));
    ASSERT_NE(table, nullptr);
    // The string cell is kept but is no integer cell, so index 0 gives null, while index 1 is past
    // the single element and throws.
    EXPECT_EQ(table->actualElement(0), nullptr);
    EXPECT_THROW(table->actualElement(1), std::out_of_range);
    EXPECT_THROW(table->clone(), BaseException);
    EXPECT_THROW(table->setAllElementsZero(), BaseException);

    const auto bare = readThroughFactory<VerifiableNumberTableExercise>(serialization::parseJson(R"({"elements": null})"));
    ASSERT_NE(bare, nullptr);
    // Without "conf" the table still reads, with a null configuration; only cloning it throws.
    EXPECT_EQ(bare->actualConfig(), nullptr);
    EXPECT_THROW(bare->clone(), BaseException);
}

} // namespace
} // namespace JXV::exercise::test
