// The generator-bound exercise templates, exercised through the number house.

#include "HouseTestSupport.h"

#include <Drillforge/NumberHouse/impl/NumberHouseExerciseSerializationFactory.h>

#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <gmock/gmock.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::EmissionCounter;
using generator::test::expectGolden;
using generator::test::GeneratorServices;
using generator::test::SeededEngine;
using generator::test::writtenJson;
using serialization::Json;
using Mode = ExerciseCreationMode;
using Cells = std::vector<std::shared_ptr<IElement>>;

std::shared_ptr<IElement> number(int value)
{
    return std::make_shared<Element<int>>(value);
}

std::shared_ptr<IElement> text(const char* value)
{
    auto cell = std::make_shared<TextElement>();
    cell->setValue(UniString(value));
    return cell;
}

std::shared_ptr<IElement> equation(const char* value)
{
    auto cell = std::make_shared<EquationElement>();
    cell->setValue(UniString(value));
    return cell;
}

// The cell holds its number but is marked as the one to find, so it equals number(value) in value
// and differs from it in visibility.
std::shared_ptr<IElement> solution(int value)
{
    auto cell = std::make_shared<Element<int>>(value);
    cell->markAsSolution();
    return cell;
}

// A Manual house (without a generator) holding exactly the given cells.
std::shared_ptr<NumberHouseExercise> houseWith(const Cells& cells)
{
    // One level means 2 * 1 + 1 = 3 configured cells, the size ensureElements() works towards.
    // setElements() takes whatever count it is given, so tests can start from too few or too many.
    auto house = std::make_shared<NumberHouseExercise>(houseConfig(Mode::Manual, 1, 20), nullptr);
    house->setElements(cells);
    return house;
}

TEST(GeneratorBoundExerciseTests, ComparisonsGoCellByCell)
{
    const auto empty = houseWith({});
    const auto emptyToo = houseWith({});
    EXPECT_TRUE(empty->isEqual(*emptyToo));
    EXPECT_TRUE(empty->hasEqualValues(*emptyToo));
    EXPECT_TRUE(empty->hasEqualVisibility(*emptyToo));
    EXPECT_FALSE(empty->hasSolutions());

    // The shared first cell does not help: a difference in cell count fails all three comparisons.
    const auto one = houseWith({number(1)});
    const auto two = houseWith({number(1), number(2)});
    EXPECT_FALSE(one->isEqual(*two));
    EXPECT_FALSE(one->hasEqualValues(*two));
    EXPECT_FALSE(one->hasEqualVisibility(*two));

    // Both houses hold 3 and 4 and differ only in the state of cell 0, so the values match while
    // visibility, and with it isEqual(), does not.
    const auto shown = houseWith({number(3), number(4)});
    const auto hidden = houseWith({solution(3), number(4)});
    EXPECT_FALSE(shown->isEqual(*hidden));
    EXPECT_TRUE(shown->hasEqualValues(*hidden));
    EXPECT_FALSE(shown->hasEqualVisibility(*hidden));
    EXPECT_FALSE(shown->hasSolutions());
    EXPECT_TRUE(hidden->hasSolutions());

    // Empty cells compare equal but have no value to compare.
    const auto blank = houseWith({std::make_shared<Element<int>>()});
    const auto blankToo = houseWith({std::make_shared<Element<int>>()});
    EXPECT_TRUE(blank->isEqual(*blankToo));
    EXPECT_TRUE(blank->hasEqualVisibility(*blankToo));
    EXPECT_THROW(blank->hasEqualValues(*blankToo), BaseException);
}

// Typed access works in two ways. On a const house it only looks and gives null for a cell of
// another kind; on a mutable house it puts a new cell of the requested kind at that index.
TEST(GeneratorBoundExerciseTests, TypedAccessReplacesACellOfAnotherKindInPlace)
{
    const auto house = houseWith({number(1), text("a"), equation("1+1")});
    const NumberHouseExercise& constant = *house;
    EXPECT_EQ(constant.numberElement(1), nullptr);
    EXPECT_TRUE(house->isTextElement(1));
    EXPECT_TRUE(house->isEquationElement(2));
    EXPECT_FALSE(house->isTextElement(2));

    // Cell 1 is a text cell here, so this call swaps it for an empty number cell.
    Element<int>* made = house->numberElement(1);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->reset());
    EXPECT_TRUE(house->isNumberElement(1));
    EXPECT_FALSE(house->isTextElement(1));
    EXPECT_NE(house->textElement(0), nullptr);
    EXPECT_TRUE(house->isTextElement(0));
    EXPECT_EQ(house->getElementCount(), 3u);
    // Index 3 is one past the last cell. Typed access throws there, on a const or a mutable house,
    // and does not grow the list.
    EXPECT_THROW(house->numberElement(3), std::out_of_range);
    EXPECT_THROW(constant.textElement(3), std::out_of_range);
}

// Three starting sizes are brought to the three cells of one level: 3 stays and reports nothing, 1
// grows by two cells, 6 loses three. Growing by several cells still gives a single report.
TEST(GeneratorBoundExerciseTests, EnsureElementsSizesToTheConfigurationWithOneReport)
{
    struct Row
    {
        std::size_t cells;
        int emissions;
    };
    for (const Row row : {Row{3, 0}, Row{1, 1}, Row{6, 1}}) {
        SCOPED_TRACE(row.cells);
        Cells cells;
        for (std::size_t i = 0; i < row.cells; ++i)
            cells.push_back(text("t"));
        const auto house = houseWith(cells);
        EmissionCounter emissions(house->exerciseChangedSignal());
        house->ensureElements();
        ASSERT_EQ(house->getElementCount(), 3u);
        EXPECT_EQ(emissions.count(), row.emissions);
        // Existing cells keep their kind; appended ones are number cells.
        EXPECT_TRUE(house->isTextElement(0));
        // Cell 2 is appended only in the row that starts with one cell; in the others it is a text
        // cell from the beginning.
        EXPECT_EQ(house->isNumberElement(2), row.cells < 3);
    }
}

TEST(GeneratorBoundExerciseTests, CellOperationsThatChangeNothing)
{
    const auto house = houseWith({number(1), number(2)});
    EmissionCounter emissions(house->exerciseChangedSignal());
    house->shrinkToElementSize(2);
    house->shrinkToElementSize(5);
    EXPECT_EQ(house->getElementCount(), 2u);
    const auto first = house->element(0);
    house->setElements({first, house->element(1)});
    EXPECT_EQ(house->element(0), first);
    house->resetElements();
    // The count is cumulative: the two shrinks, setting the same cells again and the first reset
    // give one report in total. The second reset finds the cells already empty and adds none.
    EXPECT_EQ(emissions.count(), 1);
    house->resetElements();
    EXPECT_EQ(emissions.count(), 1);
    house->clearAndReserveElements(4);
    EXPECT_EQ(house->getElementCount(), 0u);
    EXPECT_EQ(house->reservedValue(), 2);
}

// Assignment through INumberHouseExercise compares cell by cell: equal cells keep their object,
// differing or additional ones are cloned from the source, and the configuration's values come
// along. Subscribers get one report on changedSignal() and none on exerciseChangedSignal().
TEST(GeneratorBoundExerciseTests, TheKindAssignmentClonesDifferingCellsAndReportsOnce)
{
    const auto source = houseWith({text("x"), number(5), number(6)});
    source->actualConfig()->setNumberSpace(44);
    const auto target = houseWith({number(1), number(5)});
    const auto kept = target->element(1);
    EmissionCounter changed(target->changedSignal());
    EmissionCounter exerciseChanged(target->exerciseChangedSignal());

    // The cast picks the interface's assignment operator instead of the one of
    // NumberHouseExercise.
    static_cast<INumberHouseExercise&>(*target) = *source;
    EXPECT_TRUE(target->isTextElement(0));
    EXPECT_EQ(target->element(1), kept);
    // Cell 2 did not exist in the target. It must be a clone, since a shared object would let a
    // change in one house show up in the other.
    EXPECT_NE(target->element(2), source->element(2));
    EXPECT_TRUE(target->isEqual(*source));
    EXPECT_EQ(target->actualConfig()->numberSpace(), 44);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(exerciseChanged.count(), 0);

    // Fewer cells: the surplus goes, still one report.
    changed.clear();
    static_cast<INumberHouseExercise&>(*target) = *houseWith({text("x")});
    EXPECT_EQ(target->getElementCount(), 1u);
    EXPECT_EQ(changed.count(), 1);
}

// Assignment through the base template writes values into existing cells of the same kind, where
// the interface's assignment would swap in clones. Callers holding such a cell keep the right
// object, but no signal tells them about its new value.
TEST(GeneratorBoundExerciseTests, TheValueAssignmentKeepsCellObjectsAndReportsNothing)
{
    using Base = AbstractExerciseX<INumberHouseExercise, HouseConfig, generator::INumberHouseDrillforge>;
    const auto source = houseWith({number(7), text("y"), number(9), number(10)});
    source->actualConfig()->setNumberSpace(33);
    const auto target = houseWith({number(1), number(2)});
    const auto first = target->element(0);
    const auto second = target->element(1);
    EmissionCounter changed(target->changedSignal());
    EmissionCounter exerciseChanged(target->exerciseChangedSignal());

    // Both sides are cast so that the template's own operator is chosen.
    static_cast<Base&>(*target) = static_cast<const Base&>(*source);
    EXPECT_EQ(target->element(0), first);
    EXPECT_EQ(target->numberElement(std::size_t(0))->value(), 7);
    // A cell of another kind is replaced by a clone.
    EXPECT_NE(target->element(1), second);
    EXPECT_TRUE(target->isTextElement(1));
    EXPECT_NE(target->element(3), source->element(3));
    EXPECT_TRUE(target->isEqual(*source));
    EXPECT_EQ(target->actualConfig()->numberSpace(), 33);
    EXPECT_EQ(changed.count() + exerciseChanged.count(), 0);
}

TEST(GeneratorBoundExerciseTests, MixedCellsWriteTheGoldenDocumentAndReadBackInKind)
{
    GeneratorServices services;
    const auto house = houseWith({number(10), text("ten"), equation("4+6")});
    house->numberElement(std::size_t(0))->markAsSolution();
    const Json json = writtenJson(*house);
    expectGolden("house-mixed-cells.json", json);

    const auto read = services.read<NumberHouseExercise>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isNumberElement(0));
    EXPECT_TRUE(read->isTextElement(1));
    EXPECT_TRUE(read->isEquationElement(2));
    EXPECT_TRUE(*read == *house);
}

TEST(GeneratorBoundExerciseTests, DefaultAndGeneratedHousesWriteTheGoldenDocuments)
{
    GeneratorServices services;
    const auto generator = services.manager->generator<generator::NumberHouseDrillforge>();
    const NumberHouseExercise fresh(std::make_shared<HouseConfig>(), generator);
    expectGolden("house-default.json", writtenJson(fresh));

    // Seeded before the house is built: an Automatic house with a generator fills itself in its
    // constructor, and the golden document depends on those draws.
    const SeededEngine engine(2024);
    const auto config = houseConfig(Mode::Automatic, 4, 50, HouseScheme::RoofAndRandomSidesHidden);
    NumberHouseExercise house(config, generator);
    const Json json = writtenJson(house);
    expectGolden("house-seeded.json", json);
    EXPECT_EQ(json.begin().key(), "$(type)");
    EXPECT_EQ(std::next(json.begin()).key(), "config");
    EXPECT_EQ(std::next(json.begin(), 2).key(), "elements");

    // Read back bound to its generator: it follows its configuration.
    const auto read = services.read<NumberHouseExercise>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == house);
    EXPECT_EQ(*read->actualConfig(), *config);
    EmissionCounter emissions(read->exerciseChangedSignal());
    read->actualConfig()->setNumLevels(6);
    // Going from 4 to 6 levels regenerates the house: 2 * 6 + 1 = 13 cells instead of 9, with one
    // report for the whole change.
    EXPECT_EQ(read->getElementCount(), 13u);
    EXPECT_EQ(emissions.count(), 1);
    EXPECT_TRUE(read->hasSolutions());
}

TEST(GeneratorBoundExerciseTests, TheFactoryAnswersToItsTypeAndHandsOutTheManagersGenerator)
{
    GeneratorServices services;
    const NumberHouseExerciseSerializationFactory factory(services.registry);
    EXPECT_TRUE(factory.isTypeSupported("NumberHouseExercise"));
    EXPECT_TRUE(factory.isTypeSupported(typeid(NumberHouseExercise).name()));
    EXPECT_FALSE(factory.isTypeSupported("NumberHouseExerciseConfig"));
    EXPECT_FALSE(factory.isTypeSupported("NumberPyramidExercise"));
    EXPECT_EQ(factory.generator(), services.manager->generator<generator::NumberHouseDrillforge>());

    const auto made = std::any_cast<std::shared_ptr<NumberHouseExercise>>(
        factory.createDefaultObject(typeid(NumberHouseExercise), Json::object()));
    // Default settings have 3 levels, hence 2 * 3 + 1 = 7 cells.
    EXPECT_EQ(made->getElementCount(), 7u);
    EXPECT_EQ(*made->actualConfig(), HouseConfig());
    // The std::any has to hold a shared pointer to the exercise; an int inside it makes the cast
    // throw.
    EXPECT_THROW(factory.extractObject(typeid(NumberHouseExercise), Json::object(), std::any(5)), std::bad_any_cast);

    // Without a registry: no generator, and exercises that never regenerate themselves.
    const NumberHouseExerciseSerializationFactory unbound(nullptr);
    EXPECT_EQ(unbound.generator(), nullptr);
    const auto orphan = std::any_cast<std::shared_ptr<NumberHouseExercise>>(
        unbound.createDefaultObject(typeid(NumberHouseExercise), Json::object()));
    // Automatic mode would normally fill the house; without a generator there is nothing to fill
    // it, so no cell becomes a solution.
    orphan->actualConfig()->setCreationMode(Mode::Automatic);
    EXPECT_FALSE(orphan->hasSolutions());

    // A registry without the generator manager, as in a process that only reads documents: no
    // generator either, and a factory manager of that registry still reads documents.
    const auto bare = std::make_shared<ObjectRegistry>();
    EXPECT_EQ(NumberHouseExerciseSerializationFactory{bare}.generator(), nullptr);
    EXPECT_NO_THROW(serialization::SerializationFactoryManager{bare});
}

TEST(GeneratorBoundExerciseTests, AFailingCreatorLeavesNoPartialFactoryList)
{
    // The creator stays in the process-wide registry after this test, so the flag it reads has to
    // be static.
    static std::atomic<bool> armed{false};
    // A static initializer runs once, so repeating the test in one process does not add a second
    // creator.
    static const bool added = [] {
        serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<IObjectRegistry>) -> std::shared_ptr<serialization::ISerializationFactory> {
                // exchange() disarms in the same step, so one collection fails and later ones
                // pass.
                if (armed.exchange(false))
                    throw std::runtime_error("not yet");
                // When disarmed, the creator supplies no factory. Reading copes with the null
                // result, as the second read below shows.
                return nullptr;
            });
        return true;
    }();
    ASSERT_TRUE(added);
    GeneratorServices services;
    // Armed after the services are built, so the exception falls into the first read and not into
    // their setup.
    armed = true;
    const auto house = houseWith({number(1)});
    const Json json = writtenJson(*house);
    EXPECT_ANY_THROW(services.read<NumberHouseExercise>(json));
    // The next request collects again and finds every factory.
    const auto read = services.read<NumberHouseExercise>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isEqual(*house));
}

} // namespace
} // namespace JXV::exercise::test
