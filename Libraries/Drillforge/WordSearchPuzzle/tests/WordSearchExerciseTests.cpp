/*
 * Checks how a word search exercise, its configuration, its generator and its serialization
 * factory act together. A change to the configuration is reported through a signal; an exercise
 * that has a generator answers by filling its cells again, one without a generator keeps the cells
 * it has. The fixture's generator records a flag per run, so the tests can count runs as well as
 * compare seeds, grids and signal emissions. The remaining tests cover assignment, cloning,
 * replacing and syncing cells, and saving to JSON and reading back, with fixed seeds and golden
 * files.
 */
#include "WordSearchTestSupport.h"

#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleExerciseSerializationFactory.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <gmock/gmock.h>

namespace JXV::exercise::test {

// Two exercises in one document, so that a shared configuration is written once and referred to.
class ExercisePair : public serialization::AbstractSerializationPropContainer
{
public:
    static const std::string s_objectTypeID;
    const std::string& objectTypeID() const override { return s_objectTypeID; }

    std::vector<std::shared_ptr<IWordSearchPuzzleExercise>> exercises;
    // The getter hands out a copy of the list and the setter replaces the whole list, so reading a
    // document discards whatever the pair held before.
    serialization::SerializationProperty<std::vector<std::shared_ptr<IWordSearchPuzzleExercise>>> property{
        this, "exercises", [this] { return exercises; },
        [this](const std::vector<std::shared_ptr<IWordSearchPuzzleExercise>>& list) { exercises = list; }};
};
const std::string ExercisePair::s_objectTypeID = "TestWordSearchExercisePair";

namespace {

// Registers the type during static initialization, so the name is known before a test reads a
// document. The literal has to equal s_objectTypeID, which is defined with the same text above.
const serialization::SerializationFactoryRegistrator<ExercisePair> exercisePairRegistrator("TestWordSearchExercisePair");

using generator::test::EmissionCounter;
using generator::test::expectGolden;
using generator::test::savedJson;
using generator::test::thrownMessage;

// Records the filter flag that each value step finds.
class FlagRecordingDrillforge : public generator::WordSearchPuzzleDrillforge
{
public:
    using WordSearchPuzzleDrillforge::WordSearchPuzzleDrillforge;
    void updateValues(IWordSearchPuzzleExercise& exercise) const override
    {
        // The flag has to be read before the base call: once a regeneration is over it is false
        // again, and a later read would record false for each run.
        flags.push_back(exercise.actualConfig()->wordFilterChanged());
        WordSearchPuzzleDrillforge::updateValues(exercise);
    }
    // Mutable because updateValues is const. It holds one entry per run, oldest first, so its size
    // is also the number of runs since the last clear.
    mutable std::vector<bool> flags;
};

// An 8 x 8 exercise with five words and a recording generator. The generator's initializer uses
// the dictionary, so the dictionary must stay declared before it.
struct Fixture
{
    Fixture()
    {
        config->setCustomWordPool(words({"Hund", "Katze", "Maus", "Igel", "Esel"}));
        config->setGridSize({8, 8});
        // Made last, because the constructor generates at once and needs the words and the grid
        // size in place. That first run leaves one entry in the generator's flags, which tests
        // counting later runs clear first.
        exercise = std::make_shared<WordSearchPuzzleExercise>(config, generator);
    }

    std::shared_ptr<StubDictionary> dictionary = std::make_shared<StubDictionary>();
    std::shared_ptr<FlagRecordingDrillforge> generator = std::make_shared<FlagRecordingDrillforge>(dictionary);
    std::shared_ptr<Config> config = std::make_shared<Config>(nullptr);
    std::shared_ptr<WordSearchPuzzleExercise> exercise;
};

// A 4 x 4 grid generated from a fixed seed, without a generator kept.
std::shared_ptr<WordSearchPuzzleExercise> seededExercise(const WordSearchServices& services)
{
    auto config = services.config();
    config->setCustomWordPool(words({"Tag", "Ohr"}));
    config->setGridSize({4, 4});
    config->setDifficultyOptions(3);
    // No generator is passed, so neither the constructor nor the changes below start a run; the
    // one run is the explicit updateValues call at the end.
    auto exercise = std::make_shared<WordSearchPuzzleExercise>(config);
    exercise->setUsedSeed("1234");
    exercise->setHighlightInitials(true);
    // A run that finds this flag set keeps the seed it is given. Without it the run could draw a
    // new seed in place of 1234, and the golden files would no longer match.
    config->setWordFilterChanged(true);
    generator::WordSearchPuzzleDrillforge(services.dictionary).updateValues(*exercise);
    return exercise;
}

TEST(WordSearchExerciseTest, NewExerciseWithoutGeneratorIsEmpty)
{
    const auto config = std::make_shared<Config>(nullptr);
    WordSearchPuzzleExercise exercise(config);
    EXPECT_EQ(exercise.getElementCount(), 0u);
    EXPECT_FALSE(exercise.highlightInitials());
    EXPECT_EQ(exercise.usedSeed(), "42");
    EXPECT_EQ(exercise.resultComputationStatus(), Status::NotComputed);
    EXPECT_FALSE(exercise.hasValidResult());
    EXPECT_TRUE(static_cast<const WordSearchPuzzleExercise&>(exercise).cells().empty());
    // The constructor made no cells; this call makes them from the configuration's grid size. The
    // default is 10 x 10, so 99 is the last valid index and 100 the first that throws.
    exercise.resetAllCells();
    ASSERT_EQ(exercise.getElementCount(), 100u);
    EXPECT_EQ(exercise.cell(99), exercise.element(9 * 10 + 9).get() == nullptr ? nullptr : exercise.cell(99));
    EXPECT_FALSE(exercise.cell(99)->letter());
    EXPECT_THROW(exercise.cell(100), std::out_of_range);
    EXPECT_THROW(exercise.element(100), std::out_of_range);
    EXPECT_EQ(savedJson(exercise)["cells"].size(), 100u);
}

TEST(WordSearchExerciseTest, ExerciseWithGeneratorGeneratesAtOnce)
{
    Fixture fixture;
    EXPECT_TRUE(fixture.exercise->hasValidResult());
    EXPECT_EQ(fixture.exercise->getElementCount(), 64u);
    EXPECT_EQ(fixture.config->placedWords().size(), 5u);
    // One entry means that construction ran the generator once, and false that this first run was
    // not asked to keep a seed.
    EXPECT_EQ(fixture.generator->flags, std::vector<bool>{false});
}

// Emits hand-made change reports without altering the configuration, so the outcome depends on the
// report alone. A highlight change is passed on without a run, while several changes in one
// report, such as grid and pool, cost one run and one emission.
TEST(WordSearchExerciseTest, ConfigurationReportsRegenerateOnlyWhatTheyTouch)
{
    struct Row
    {
        std::string name;
        Changes report;
        std::size_t generations;
        int emissions;
        // Serves two checks: whether the seed survives the report, and which flag the run must
        // find. The grid row keeps its seed and finds true; the row that also names the word pool
        // gets a new seed and finds false.
        bool sameSeed;
    };
    const std::vector<Row> rows{{"language", {Changed::LanguageCode}, 0, 0, true},
                                {"placed words", {Changed::PlacedWords}, 0, 0, true},
                                {"highlight", {Changed::HighlightInitials}, 0, 1, true},
                                {"grid", {Changed::GridSize}, 1, 1, true},
                                {"grid and pool", {Changed::GridSize, Changed::WordPoolID}, 1, 1, false},
                                {"custom words", {Changed::CustomWordPool}, 1, 1, true},
                                {"count", {Changed::NumWordsToUse}, 1, 1, true}};
    for (const Row& row : rows) {
        // A new fixture per row, so that a seed or grid changed by one row cannot affect the next.
        Fixture fixture;
        fixture.generator->flags.clear();
        const std::string seed = fixture.exercise->usedSeed();
        const std::string grid = gridText(*fixture.exercise);
        // Created after the fixture, so emissions from the construction are not counted.
        const EmissionCounter emissions(fixture.exercise->exerciseChangedSignal());
        fixture.config->changedSignal().emit(row.report);
        EXPECT_EQ(fixture.generator->flags.size(), row.generations) << row.name;
        if (row.generations == 1) {
            EXPECT_EQ(fixture.generator->flags.front(), row.sameSeed) << row.name;
        }
        EXPECT_EQ(emissions.count(), row.emissions) << row.name;
        EXPECT_EQ(fixture.exercise->usedSeed() == seed, row.sameSeed) << row.name;
        if (row.generations == 0) {
            EXPECT_EQ(gridText(*fixture.exercise), grid) << row.name;
        }
        // Holds for the rows without a run as well: a flag left set would make a later run keep
        // its seed when it should draw a new one.
        EXPECT_FALSE(fixture.config->wordFilterChanged()) << row.name;
    }
}

TEST(WordSearchExerciseTest, FailedGenerationEmitsOnceAndKeepsTheGrid)
{
    Fixture fixture;
    // Taken before both changes, so the comparison below also shows that raising the maximum
    // length left the cells as they were.
    const serialization::Json cells = savedJson(*fixture.exercise)["cells"];
    const std::string seed = fixture.exercise->usedSeed();
    const EmissionCounter emissions(fixture.exercise->exerciseChangedSignal());
    // Raises the limit above the 43 letters of the next word, so that its length is allowed but no
    // line of an 8 x 8 grid, at most 8 cells long, can hold it.
    fixture.config->setMaxWordLength(60);
    EXPECT_EQ(emissions.count(), 1);
    emissions.count();
    fixture.config->setCustomWordPool(words({"Donaudampfschifffahrtsgesellschaftskapitaen"}));
    // The failed run still emits once, since the configuration did change, while cells, seed and
    // valid result stay those of the last successful run.
    EXPECT_EQ(emissions.count(), 2);
    EXPECT_EQ(savedJson(*fixture.exercise)["cells"], cells);
    EXPECT_TRUE(fixture.exercise->hasValidResult());
    EXPECT_EQ(fixture.exercise->usedSeed(), seed);
    EXPECT_EQ(fixture.exercise->actualConfig()->maxWordLength(), 60) << "the configuration keeps its change";
}

TEST(WordSearchExerciseTest, AssignmentKeepsExistingCellObjects)
{
    Fixture fixture;
    // Builds a one-row exercise without a generator. The cells must be made by resetAllCells
    // before letters can be set, as the constructor makes none.
    const auto makeWith = [](int width, const char* letter) {
        auto config = std::make_shared<Config>(nullptr);
        config->fromJson(serialization::JsonPointer(), serialization::Json{{"gridSize", {width, 1}}}, nullptr);
        auto exercise = std::make_shared<WordSearchPuzzleExercise>(config);
        exercise->resetAllCells();
        for (std::size_t i = 0; i < exercise->getElementCount(); ++i)
            exercise->cell(i)->setLetter(UniSymbol(letter));
        return exercise;
    };
    const auto four = makeWith(4, "A");
    const auto six = makeWith(6, "B");
    // A raw pointer to the object itself: assignment has to write into existing cells, so that
    // code holding a cell pointer keeps a valid one.
    const IWordSearchPuzzleCell* firstOfFour = four->cell(0);
    *four = *six;
    ASSERT_EQ(four->getElementCount(), 6u);
    EXPECT_EQ(four->cell(0), firstOfFour);
    EXPECT_EQ(four->cell(0)->letter()->toUtf8StdString(), "B");
    // Going from 4 to 6 cells adds two new ones. They must be copies; shared cells would let a
    // change in one exercise show up in the other.
    EXPECT_NE(four->cell(5), six->cell(5));
    EXPECT_TRUE(*four == *six);
    const auto other = makeWith(4, "C");
    *six = *other;
    EXPECT_EQ(six->getElementCount(), 4u);
    // The configuration is assigned along with the cells, so grid size and cell count still agree
    // after shrinking from 6 to 4.
    EXPECT_EQ(six->actualConfig()->gridSize(), (GridSize{4, 1}));
    // The configuration's reports during the assignment generate nothing.
    fixture.generator->flags.clear();
    *fixture.exercise = *makeWith(5, "D");
    // A run here would overwrite the assigned letters, because this exercise has a generator that
    // answers configuration changes.
    EXPECT_TRUE(fixture.generator->flags.empty());
    EXPECT_EQ(gridText(*fixture.exercise), "DDDDD");
}

TEST(WordSearchExerciseTest, SetElementsKeepsOnlyWordSearchCells)
{
    WordSearchPuzzleExercise exercise(std::make_shared<Config>(nullptr));
    const auto a = std::make_shared<WordSearchPuzzleCell>();
    const auto b = std::make_shared<WordSearchPuzzleCell>();
    // Null entries and elements of another type are dropped without an error, and the rest keep
    // their order: four go in, two remain, and b moves from index 3 to 1.
    exercise.setElements({a, nullptr, std::make_shared<Element<int>>(3), b});
    ASSERT_EQ(exercise.getElementCount(), 2u);
    EXPECT_EQ(exercise.cell(0), a.get());
    EXPECT_EQ(exercise.cell(1), b.get());
    const auto& view = static_cast<const WordSearchPuzzleExercise&>(exercise).cells();
    EXPECT_EQ(view.size(), 2u);
    exercise.cells().push_back(std::make_shared<WordSearchPuzzleCell>());
    EXPECT_EQ(static_cast<const WordSearchPuzzleExercise&>(exercise).cells().size(), 3u) << "the view follows";
}

TEST(WordSearchExerciseTest, SyncElementsReportsOnlyAChangedCount)
{
    auto config = std::make_shared<Config>(nullptr);
    config->setGridSize({3, 4});
    WordSearchPuzzleExercise exercise(config);
    const EmissionCounter emissions(exercise.exerciseChangedSignal());
    // The first call goes from 0 to 3 x 4 = 12 cells and emits; the second finds 12 already there
    // and stays silent.
    exercise.syncElements();
    EXPECT_EQ(exercise.getElementCount(), 12u);
    EXPECT_EQ(emissions.count(), 1);
    exercise.syncElements();
    EXPECT_EQ(emissions.count(), 1);
    config->setGridSize({3, 3});
    // Without a generator the cells follow a new grid size at this call. The size change and the
    // sync together add one emission, not two.
    exercise.syncElements();
    EXPECT_EQ(exercise.getElementCount(), 9u);
    EXPECT_EQ(static_cast<const WordSearchPuzzleExercise&>(exercise).cells().size(), 9u);
    EXPECT_EQ(emissions.count(), 2);
    exercise.resetElements();
    EXPECT_EQ(emissions.count(), 2) << "empty cells reset to nothing";
    // Gives the reset something to clear. Setting the cell and resetting it add one emission
    // between them.
    exercise.cell(0)->setPartOfSolution(true);
    exercise.resetElements();
    EXPECT_EQ(emissions.count(), 3);
}

TEST(WordSearchExerciseTest, CloneSharesTheGeneratorOnly)
{
    Fixture fixture;
    const auto copy = fixture.exercise->clone();
    EXPECT_TRUE(*copy == *fixture.exercise);
    EXPECT_NE(copy->actualConfig(), fixture.exercise->actualConfig());
    EXPECT_NE(copy->cell(0), fixture.exercise->cell(0));
    const std::string grid = gridText(*fixture.exercise);
    fixture.generator->flags.clear();
    copy->actualConfig()->setGridSize({9, 9});
    // The count is read from the original's generator, which shows that the clone uses the same
    // one. Exactly one run also shows that the original does not listen to the clone's
    // configuration.
    EXPECT_EQ(fixture.generator->flags.size(), 1u);
    EXPECT_EQ(copy->getElementCount(), 81u);
    EXPECT_EQ(gridText(*fixture.exercise), grid);
}

TEST(WordSearchExerciseTest, ExerciseMatchesItsGoldenFileAndReadsBackEqual)
{
    WordSearchServices services;
    const auto exercise = seededExercise(services);
    ASSERT_TRUE(exercise->hasValidResult());
    const serialization::Json json = savedJson(*exercise);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    // Compares the order of the keys too, not just their presence, so moving a property in the
    // class fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"$(type)", "config", "cells", "highlightInitials", "usedSeed",
                                              "resultComputationStatus"}));
    expectGolden("exercise-seeded.json", json);
    const auto read = services.read<IWordSearchPuzzleExercise>(json);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == *exercise);
    EXPECT_EQ(savedJson(*read), json);
}

TEST(WordSearchExerciseTest, SharedConfigurationIsWrittenOnceAndReadBackShared)
{
    WordSearchServices services;
    const auto first = seededExercise(services);
    // Passes the same configuration object, not a copy; the reference in the JSON depends on this
    // identity. This exercise has no cells, and must still have none when read back.
    const auto second = std::make_shared<WordSearchPuzzleExercise>(first->actualConfig());
    ExercisePair pair;
    pair.exercises = {first, second};
    const serialization::Json json = savedJson(pair);
    // The reference is the path of the place where the configuration was first written, so the
    // first exercise must come before the second in the document.
    EXPECT_EQ(json["exercises"][1]["config"], (serialization::Json{{"$(ref)", "/exercises/0/config"}}));
    expectGolden("exercise-ref-config.json", json);
    const auto read = services.read<ExercisePair>(json);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->exercises.size(), 2u);
    // Compares pointers: two equal but separate configurations would fail.
    EXPECT_EQ(read->exercises[0]->actualConfig(), read->exercises[1]->actualConfig());
    EXPECT_TRUE(*read->exercises[0] == *first);
    EXPECT_TRUE(*read->exercises[1] == *second);
    // The second exercise follows the configuration it read.
    read->exercises[1]->actualConfig()->setGridSize({5, 5});
    EXPECT_EQ(read->exercises[1]->getElementCount(), 25u);
}

TEST(WordSearchExerciseTest, FactoryBindsDatabaseAndTheOneGeneratorAndFetchesOnce)
{
    WordSearchServices services;
    // Filled before the word pool is chosen, since choosing it below starts a run that needs these
    // words.
    services.topics->lists["Tiere"] = words({"Hund", "Katze"});
    const WordSearchPuzzleExerciseSerializationFactory factory(services.registry);
    EXPECT_TRUE(factory.isTypeSupported("WordSearchPuzzleExercise"));
    EXPECT_TRUE(factory.isTypeSupported(typeid(WordSearchPuzzleExercise).name()));
    EXPECT_FALSE(factory.isTypeSupported("WordSearchPuzzleExerciseConfig"));
    // The any holds a pointer to the concrete class although the interface was requested. A cast
    // to the interface pointer would throw, as any_cast needs the exact type.
    const auto made = std::any_cast<std::shared_ptr<WordSearchPuzzleExercise>>(
        factory.createDefaultObject(typeid(IWordSearchPuzzleExercise), serialization::Json()));
    made->actualConfig()->setWordPoolID(std::pair{UniString("Tiere"), std::string("de")});
    EXPECT_EQ(made->actualConfig()->placedWords().size(), 2u) << "bound to the database, generated";
    EXPECT_EQ(services.manager->generatorCount(), 1u);
    // The exercise's generator comes from the shared manager, so the manager's count stays at one
    // instead of growing with each exercise.
    EXPECT_EQ(services.generator().get(), services.manager->generator<generator::WordSearchPuzzleDrillforge>().get());
    // With the registry emptied, only the caches can serve the second exercise.
    services.registry->releaseRegisteredObjects();
    const auto second = std::any_cast<std::shared_ptr<WordSearchPuzzleExercise>>(
        factory.createDefaultObject(typeid(IWordSearchPuzzleExercise), serialization::Json()));
    EXPECT_FALSE(second->hasValidResult()) << "no words, no puzzle";
    second->actualConfig()->setCustomWordPool(words({"Igel"}));
    EXPECT_TRUE(second->hasValidResult());
    // Extraction expects an any that holds an exercise pointer; an empty one throws instead of
    // giving a null object.
    EXPECT_THROW(factory.extractObject(typeid(IWordSearchPuzzleExercise), serialization::Json(), std::any()),
                 std::bad_any_cast);
}

TEST(WordSearchExerciseTest, FactoryWithoutRegistryMakesExercisesWithoutServices)
{
    // A null registry is accepted and means no services at all, unlike a registry that lacks them,
    // which is treated as an error below.
    const WordSearchPuzzleExerciseSerializationFactory factory(nullptr);
    const auto made = std::any_cast<std::shared_ptr<WordSearchPuzzleExercise>>(
        factory.createDefaultObject(typeid(IWordSearchPuzzleExercise), serialization::Json()));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getElementCount(), 0u);
    made->actualConfig()->setGridSize({4, 4});
    EXPECT_EQ(made->getElementCount(), 0u) << "nothing generates";
    WordSearchServices services;
    services.registry->releaseRegisteredObjects();
    const WordSearchPuzzleExerciseSerializationFactory lacking(services.registry);
    // The missing database is reported when an object is created, not when the factory is built,
    // and the message names the entry that was not found.
    EXPECT_THAT(thrownMessage<BaseException>([&] { lacking.createDefaultObject(typeid(IWordSearchPuzzleExercise), {}); }),
                ::testing::HasSubstr("WORDS_BY_TOPIC_DB"));
}

} // namespace
} // namespace JXV::exercise::test
