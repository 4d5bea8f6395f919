// The number house and number pyramid items: items that own an exercise bound to the kind's one
// shared generator, made by one factory object that is both their node and their serialization
// factory.

#include "ItemKindTestSupport.h"

#include <Tessel/BaseItem.h>
#include <Tessel/INumberHouseItem.h>
#include <Tessel/INumberPyramidItem.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NumberHouseItemFactory.h>
#include <Tessel/impl/NumberPyramidItemFactory.h>

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/NumberHouse/impl/NumberHouseExerciseSerializationFactory.h>
#include <Drillforge/NumberPyramid/impl/NumberPyramidExerciseSerializationFactory.h>

#include <Plinth/IEditableNode.h>
#include <Plinth/IGenericNodeFactory.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using drillforge::DrillforgeManager;
using exercise::ExerciseCreationMode;
using exercise::INumberHouseExercise;
using exercise::INumberPyramidExercise;
using exercise::NumberPyramidExercise;
using exercise::NumberPyramidExerciseConfig;

// The same id serves to register the manager, to count its lookups and to find it in the error
// message.
const std::string kManagerId = DrillforgeManager::ID;

// The cells of an exercise that hold something: a default cell holds nothing.
int filledCells(const JXV::exercise::IExercise& exercise)
{
    int filled = 0;
    // The comparison is with a whole default element, and each cell adds 0 or 1.
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        filled += *exercise.element(i) == JXV::exercise::Element<int>() ? 0 : 1;
    return filled;
}

// Gives a few cells values, so that two exercises differ only in them.
void fillCells(INumberPyramidExercise& exercise, int first)
{
    // Writes first, first + 1 and first + 2, so 7 gives 7, 8 and 9. The exercise needs at least
    // three cells; a pyramid of two levels has just that many.
    for (std::size_t i = 0; i < 3; ++i)
        exercise.numberElement(i)->setValue(first + static_cast<int>(i));
}

void fillCells(INumberHouseExercise& exercise, int first)
{
    for (std::size_t i = 0; i < 3; ++i)
        exercise.numberElement(i)->setValue(first + static_cast<int>(i));
}

// Every call makes a new font, so two edited items never share one. The face differs from the
// "Arial" of a new item, which lets a test see whether a font was copied.
std::shared_ptr<IFontProperties> verdanaAt20()
{
    auto font = std::make_shared<FontProperties>();
    font->setFaceName(QStringLiteral("Verdana"));
    font->setHeight(20);
    return font;
}

// The edit of the kinds' Edited golden files: a base setting, the own font, the configuration and
// three cell values of the exercise, none of it drawn at random.
void editPyramid(INumberPyramidItem& item)
{
    // The base settings are reached through BaseItem, not through the item's interface. The
    // reference cast throws if the item has no such base.
    dynamic_cast<BaseItem&>(item).setEditable(false);
    item.setFontProperties(verdanaAt20());
    // The level count is set before the cells are filled: three levels give 6 cells, enough for
    // the three values.
    item.typedExercise()->actualConfig()->setNumLevels(3);
    fillCells(*item.typedExercise(), 7);
}

void editHouse(INumberHouseItem& item)
{
    dynamic_cast<BaseItem&>(item).setEditable(false);
    item.setFontProperties(verdanaAt20());
    // Differs from the number space of 20 that a new house starts with, so a lost configuration
    // shows.
    item.typedExercise()->actualConfig()->setNumberSpace(50);
    fillCells(*item.typedExercise(), 7);
}

// What the tests know of each kind.
struct ExerciseKind
{
    // The id the node factory creates by, which is also what type() returns.
    QString type;
    // The item's "$(type)" in JSON and the stem of its golden files, such as NumberHouseItem.json
    // and NumberHouseItemEdited.json.
    std::string objectTypeID;
    // The "$(type)" of the exercise object nested in the item's JSON.
    std::string exerciseTypeID;
    // Takes any node but casts to its own kind, so a node of the other kind throws std::bad_cast.
    std::function<void(INode&)> edit;
};

// Built once at the first call and shared by the tests that loop over the kinds. A kind added here
// also needs its plain and its Edited golden file.
const std::vector<ExerciseKind>& exerciseKinds()
{
    static const std::vector<ExerciseKind> kinds = {
        {"NUMBERHOUSE_ITEM", "NumberHouseItem", "NumberHouseExercise",
         [](INode& node) { editHouse(dynamic_cast<INumberHouseItem&>(node)); }},
        {"NUMBERPYRAMID_ITEM", "NumberPyramidItem", "NumberPyramidExercise",
         [](INode& node) { editPyramid(dynamic_cast<INumberPyramidItem&>(node)); }},
    };
    return kinds;
}

// The reference does not keep the item alive. With a node made inside the call's argument it may
// be used only until the end of that statement.
const JXV::exercise::IExercise& exerciseOf(const INode& node)
{
    return *dynamic_cast<const IExerciseItem&>(node).exercise();
}

// Separate from the fixture, so that a test with a registry of its own can choose when the manager
// appears, or leave it out at first.
void serveGeneratorManager(const std::shared_ptr<IObjectRegistry>& registry)
{
    registry->addRegisteredObject(kManagerId, std::make_shared<DrillforgeManager>(registry));
}

class ExerciseItemsTest : public ::testing::Test
{
protected:
    // Has to happen before the first item is made: creating one looks the manager up and throws
    // when it is not registered.
    ExerciseItemsTest() { serveGeneratorManager(services.registry); }

    // Checks the type for each item made here, so the typed helpers below only have to cast.
    std::shared_ptr<INode> create(const QString& type) const
    {
        auto node = services.nodeFactory->createNode(type);
        EXPECT_EQ(node->type(), type);
        return node;
    }
    std::shared_ptr<INumberPyramidItem> pyramid() const
    {
        return std::dynamic_pointer_cast<INumberPyramidItem>(create("NUMBERPYRAMID_ITEM"));
    }
    std::shared_ptr<INumberHouseItem> house() const
    {
        return std::dynamic_pointer_cast<INumberHouseItem>(create("NUMBERHOUSE_ITEM"));
    }

    // GoogleTest makes a new fixture for each test, so registry, memory and factories are never
    // carried from one test into the next.
    ModelServices services;
};

} // namespace

TEST_F(ExerciseItemsTest, ANewPyramidHoldsTheDefaultManualPyramidOfFiveLevels)
{
    const auto item = pyramid();
    ASSERT_NE(item, nullptr);
    const auto config = item->typedExercise()->actualConfig();
    EXPECT_EQ(config->creationMode(), ExerciseCreationMode::Manual);
    EXPECT_EQ(config->numLevels(), 5);
    EXPECT_EQ(config->numberSpace(), 20);
    // Five levels hold 5 + 4 + 3 + 2 + 1 = 15 cells.
    EXPECT_EQ(item->typedExercise()->getElementCount(), 15u);
    EXPECT_EQ(filledCells(*item->exercise()), 0);
    // This count comes from the item and follows the configured levels, while getElementCount()
    // tells how many cells the exercise has. They agree here but part for a stored level count
    // that is far too large.
    EXPECT_EQ(item->numElements(), 15u);
    EXPECT_EQ(item->supportedGeneratorMode(), IItem::ManualModeAndResultGenerator);
    EXPECT_TRUE(item->isManualModeSupported());
    EXPECT_TRUE(item->isResultGeneratorSupported());
    EXPECT_FALSE(item->isResultGeneratorActive());
    // The general and the typed accessor must hand out one and the same object, or a change made
    // through one would be missed through the other.
    EXPECT_EQ(item->exercise(), item->typedExercise());
    // std::as_const picks the const overload, which must return that same exercise too.
    EXPECT_EQ(std::as_const(*item).typedExercise(), item->typedExercise());

    const auto houseItem = house();
    const auto houseConfig = houseItem->typedExercise()->actualConfig();
    EXPECT_EQ(houseConfig->creationMode(), ExerciseCreationMode::Manual);
    EXPECT_TRUE(houseConfig->hasRandomNumLevels());
    EXPECT_EQ(houseConfig->numLevels(), 3u);
    EXPECT_EQ(houseConfig->numberSpace(), 20);
    EXPECT_EQ(filledCells(*houseItem->exercise()), 0);
    // The house has a random level count switched on, so its cells are only required to exist and
    // are not held to a number.
    EXPECT_GT(houseItem->exercise()->getElementCount(), 0u);
}

TEST_F(ExerciseItemsTest, NumElementsFollowsTheLevelCountInSixtyFourBits)
{
    const auto item = pyramid();
    const auto config = item->typedExercise()->actualConfig();
    // n levels give n * (n + 1) / 2 cells: 3 give 6 and 30 give 465. The setter keeps to its
    // range: asking for 1 ends at 3 cells, the number for two levels, and asking for 31 stays at
    // the 465 of thirty.
    for (const auto& [levels, expected] : std::vector<std::pair<int, std::size_t>>{
             {3, 6}, {1, 3}, {30, 465}, {31, 465}, {2, 3}}) {
        config->setNumLevels(levels);
        EXPECT_EQ(item->numElements(), expected) << levels;
    }
    // Stored counts are kept as read: none overflows, none below one level counts.
    Json json = save(*item);
    // INT_MAX levels give 2147483647 * 2^30 = 2305843008139952128, which only 64-bit arithmetic
    // can reach, since n + 1 alone overflows an int. Negative counts need a case of their own,
    // because the product of two negative factors would be positive. The 4 at the end shows that
    // an ordinary count works again afterwards.
    for (const auto& [levels, expected] : std::vector<std::pair<int, std::size_t>>{
             {INT_MAX, std::size_t{2305843008139952128u}}, {0, 0}, {-1, 0}, {INT_MIN, 0}, {4, 10}}) {
        json["exercise"]["config"]["numLevels"] = levels;
        load(*item, json, services);
        // config was fetched before any of these loads, so this also proves that reading fills the
        // existing configuration and does not swap it for another.
        EXPECT_EQ(config->numLevels(), levels);
        EXPECT_EQ(item->numElements(), expected) << levels;
    }
}

TEST_F(ExerciseItemsTest, AnAutomaticConfigurationGeneratesAtCreation)
{
    const auto factory = std::make_shared<NumberPyramidItemFactory>(services.registry);
    auto config = std::make_shared<NumberPyramidExerciseConfig>();
    config->setCreationMode(ExerciseCreationMode::Automatic);
    // The item is put together by hand around an exercise whose configuration is already
    // automatic. Nothing calls createAnew(), yet all 15 cells must be filled.
    const NumberPyramidItem item(std::make_shared<NumberPyramidExercise>(config, factory->generator()));
    EXPECT_EQ(item.numElements(), 15u);
    EXPECT_EQ(filledCells(*item.exercise()), 15);

    // The factory's own items start in "Manual", with nothing generated.
    EXPECT_EQ(filledCells(exerciseOf(*factory->createNode("NUMBERPYRAMID_ITEM"))), 0);
}

TEST_F(ExerciseItemsTest, CreationsShareOneGeneratorAfterOneManagerLookup)
{
    const auto registry = std::make_shared<CountingRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    serveGeneratorManager(registry);
    const auto manager = registry->getObject<DrillforgeManager>(kManagerId);
    // Fetching the manager for the test counts as a lookup itself, so the counters start again
    // from here.
    registry->lookups.clear();

    const NumberPyramidItemFactory pyramids(registry);
    const auto first = pyramids.createNode("NUMBERPYRAMID_ITEM");
    const auto second = pyramids.createNode("NUMBERPYRAMID_ITEM");
    ASSERT_TRUE(first && second);
    // Only the generator is shared. Each item has a configuration of its own, so changing one item
    // leaves the other alone.
    EXPECT_NE(exerciseOf(*first).config(), exerciseOf(*second).config());
    // Two creations, one lookup: the second is served by what the factory kept from the first.
    EXPECT_EQ(registry->lookups[kManagerId], 1);
    const auto shared = manager->generator<generator::NumberPyramidDrillforge>();
    EXPECT_EQ(pyramids.generator(), shared);
    // Asking the factory for its generator must not go back to the registry either.
    EXPECT_EQ(registry->lookups[kManagerId], 1);

    // The serialization face is a factory object of its own, with its own cache, sharing the
    // generator; so does the exercises' own factory.
    const auto factories = std::make_shared<serialization::SerializationFactoryManager>(registry);
    // The type name alone is enough to find the factory and to read an item, because missing keys
    // keep the values the item was made with.
    const Json itemJson = {{"$(type)", "NumberPyramidItem"}};
    const auto face = std::dynamic_pointer_cast<NumberPyramidItemFactory>(
        factories->getFactory(typeid(IEditableNode), itemJson));
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face.get(), &pyramids);
    // Counted from here, so that whatever the steps above looked up does not matter. The two reads
    // below may add one lookup together, not one each.
    const int lookupsBefore = registry->lookups[kManagerId];
    for (int i = 0; i < 2; ++i) {
        // The read runs in two steps: createDefaultObject makes the item, and extractObject fills
        // that item from the JSON and returns it.
        const auto read = face->extractObject(typeid(IEditableNode), itemJson,
                                              face->createDefaultObject(typeid(IEditableNode), itemJson));
        ASSERT_NE(std::dynamic_pointer_cast<INumberPyramidItem>(read), nullptr);
    }
    EXPECT_EQ(registry->lookups[kManagerId], lookupsBefore + 1);
    EXPECT_EQ(face->generator(), shared);
    const auto exercises = std::dynamic_pointer_cast<exercise::NumberPyramidExerciseSerializationFactory>(
        factories->getFactory(typeid(INumberPyramidExercise), Json{{"$(type)", "NumberPyramidExercise"}}));
    ASSERT_NE(exercises, nullptr);
    EXPECT_EQ(exercises->generator(), shared);

    // Each kind keeps its own generator.
    const NumberHouseItemFactory houses(registry);
    ASSERT_NE(houses.createNode("NUMBERHOUSE_ITEM"), nullptr);
    EXPECT_EQ(houses.generator(), manager->generator<generator::NumberHouseDrillforge>());
}

// Two names must not be mixed up: createNode goes by the node type id, isTypeSupported by the
// class name stored in JSON.
TEST_F(ExerciseItemsTest, FactoriesMakeOnlyTheirKindAndReadOnlyTheirClassName)
{
    const NumberPyramidItemFactory pyramids(services.registry);
    const NumberHouseItemFactory houses(services.registry);
    // The match is exact, including upper and lower case, and a type that is not the factory's own
    // gives null instead of an exception.
    for (const QString& type : {QString("NUMBERHOUSE_ITEM"), QString("numberpyramid_item"), QString()})
        EXPECT_EQ(pyramids.createNode(type), nullptr) << type.toStdString();
    for (const QString& type : {QString("NUMBERPYRAMID_ITEM"), QString("numberhouse_item"), QString()})
        EXPECT_EQ(houses.createNode(type), nullptr) << type.toStdString();

    // Each row holds a key, whether the pyramid factory takes it and whether the house factory
    // does. The compiler's own type name, the node type id and the exercise's name must all be
    // turned down.
    const std::vector<std::tuple<std::string, bool, bool>> typeKeys = {
        {"NumberPyramidItem", true, false},
        {"NumberHouseItem", false, true},
        {typeid(NumberPyramidItem).name(), false, false},
        {typeid(NumberHouseItem).name(), false, false},
        {"NUMBERPYRAMID_ITEM", false, false},
        {"NumberPyramidExercise", false, false},
        {"", false, false},
    };
    // Inside this loop pyramid and house are the expected answers and hide the fixture's helpers
    // of the same names.
    for (const auto& [key, pyramid, house] : typeKeys) {
        EXPECT_EQ(pyramids.isTypeSupported(key), pyramid) << key;
        EXPECT_EQ(houses.isTypeSupported(key), house) << key;
    }

    // Anything but an editable node is refused; an empty one reads nothing.
    const Json json = Json::object();
    // The std::any must hold exactly a std::shared_ptr<IEditableNode>. An int or a string in it
    // ends in std::bad_any_cast.
    EXPECT_THROW(pyramids.extractObject(typeid(IEditableNode), json, std::any(42)), std::bad_any_cast);
    EXPECT_THROW(pyramids.deserialize(typeid(IEditableNode), std::any(std::string("x")), JsonPointer(), json, nullptr),
                 std::bad_any_cast);
    // Here the std::any holds the right pointer type, only empty, so the cast succeeds and null
    // comes back without an exception.
    EXPECT_EQ(pyramids.deserialize(typeid(IEditableNode), std::any(std::shared_ptr<IEditableNode>()), JsonPointer(),
                                   json, nullptr),
              nullptr);
}

TEST_F(ExerciseItemsTest, WithoutTheManagerCreationThrowsUntilItIsRegistered)
{
    LogCapture capture;
    const auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    // Constructing the factory without the manager must work, because the manager is looked up
    // only when an item is made.
    const NumberPyramidItemFactory pyramids(registry);
    const std::string missing = thrownMessage<BaseException>([&] { pyramids.createNode("NUMBERPYRAMID_ITEM"); });
    // The message has to contain the id of the object that was not found.
    EXPECT_NE(missing.find(kManagerId), std::string::npos) << missing;

    serveGeneratorManager(registry);
    // The same factory object succeeds now, so a failed lookup must not be remembered.
    const auto item = pyramids.createNode("NUMBERPYRAMID_ITEM");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type(), "NUMBERPYRAMID_ITEM");
}

TEST_F(ExerciseItemsTest, AGoneRegistryIsNamedWhenTheGeneratorMustBeFetched)
{
    LogCapture capture;
    auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    serveGeneratorManager(registry);
    const NumberHouseItemFactory houses(registry);
    const NumberPyramidItemFactory pyramids(registry);
    // Only the house factory makes an item while the registry lives, so the checks below cover
    // both a factory that had its generator once and one that never fetched it. The node is a
    // temporary and is gone after this statement.
    ASSERT_NE(houses.createNode("NUMBERHOUSE_ITEM"), nullptr);
    // The registered objects are released first, then the test's own pointer is dropped. The
    // factories must not keep the registry alive, or the message expected below would not come.
    registry->releaseRegisteredObjects();
    registry.reset();

    // The manager and with it the generator have gone: the generator must be fetched again.
    EXPECT_EQ(thrownMessage<BaseException>([&] { houses.createNode("NUMBERHOUSE_ITEM"); }),
              "Object registry unavailable while creating item NUMBERHOUSE_ITEM");
    EXPECT_EQ(thrownMessage<BaseException>([&] { pyramids.createNode("NUMBERPYRAMID_ITEM"); }),
              "Object registry unavailable while creating item NUMBERPYRAMID_ITEM");
}

TEST_F(ExerciseItemsTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackThroughTheLoadedModel)
{
    // Uses the registry of the loaded libraries instead of the fixture's services, so the kinds
    // must also be registered there under their ids.
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto nodes = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    using serialization::ISerializationFactoryManager;
    const auto manager = registry->getObject<ISerializationFactoryManager>(ISerializationFactoryManager::ID);

    for (const ExerciseKind& kind : exerciseKinds()) {
        const std::string golden = kind.objectTypeID;
        SCOPED_TRACE(golden);
        const auto fresh = nodes->createNode(kind.type);
        ASSERT_EQ(fresh->type(), kind.type);
        const Json freshJson = save(*fresh);
        const std::vector<std::string> keys = keysOf(freshJson);
        // Asserted, because the checks below read the first two keys and step back two from the
        // end.
        ASSERT_GE(keys.size(), 4u);
        // The order of the keys counts as well as their presence: the type comes first, the item's
        // exercise and font come last, and the other settings stand between them.
        EXPECT_EQ(keys[0], "$(type)");
        EXPECT_EQ(keys[1], "autoGenerateResults");
        EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()),
                  (std::vector<std::string>{"exercise", "fontProperties"}));
        EXPECT_EQ(freshJson["$(type)"], kind.objectTypeID);
        EXPECT_EQ(keysOf(freshJson["exercise"]).front(), "$(type)");
        EXPECT_EQ(freshJson["exercise"]["$(type)"], kind.exerciseTypeID);
        expectGolden(freshJson, golden + ".json");

        const auto edited = nodes->createNode(kind.type);
        kind.edit(*edited);
        expectGolden(save(*edited), golden + "Edited.json");

        // Each file is paired with the item it was compared with above, so that the item read from
        // the file can be held against that one.
        for (const auto& [file, expected] :
             {std::pair{golden + ".json", fresh}, std::pair{golden + "Edited.json", edited}}) {
            SCOPED_TRACE(file);
            const Json json = readGolden(file);
            const auto read = readItem(json, manager);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->type(), kind.type);
            EXPECT_TRUE(*read == *expected);
            // Saving the read item must give the file's JSON again. This catches a value that is
            // read or written wrongly even if operator== does not look at it.
            EXPECT_EQ(save(*read), json);
        }
    }
}

TEST_F(ExerciseItemsTest, ReadingCopiesIntoTheItemsOwnExercise)
{
    const auto source = pyramid();
    source->typedExercise()->actualConfig()->setNumLevels(3);
    fillCells(*source->typedExercise(), 7);
    const auto item = pyramid();
    // Whoever fetched the exercise before a load keeps a valid pointer to it, so the load must
    // change this object and not replace it.
    const auto held = item->typedExercise();
    SignalCounter itemSignal(item->changedSignal());
    load(*item, save(*source), services);
    // Loading changes levels and cells, yet the item's own signal stays silent.
    EXPECT_EQ(itemSignal.count(), 0);
    EXPECT_EQ(item->typedExercise(), held);
    EXPECT_EQ(held->actualConfig()->numLevels(), 3);
    EXPECT_EQ(item->numElements(), 6u);
    EXPECT_TRUE(*held == *source->typedExercise());
    EXPECT_TRUE(*item == *source);

    // Through the serialization face: the exercise createNode made, holding what was read.
    const auto read = std::dynamic_pointer_cast<INumberPyramidItem>(readItem(save(*source), services.factoryManager));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read->typedExercise() == *source->typedExercise());
    EXPECT_TRUE(*read == *source);

    // A document without the key keeps the exercise.
    Json withoutExercise = save(*source);
    withoutExercise.erase("exercise");
    const auto fresh = pyramid();
    load(*fresh, withoutExercise, services);
    // The source had three levels and filled cells. The fresh item must still equal an untouched
    // one with five empty levels, so nothing of the source may leak in.
    EXPECT_TRUE(*fresh->typedExercise() == *pyramid()->typedExercise());
}

TEST_F(ExerciseItemsTest, ExerciseChangesNeverEmitTheItemsSignal)
{
    for (const ExerciseKind& kind : exerciseKinds()) {
        SCOPED_TRACE(kind.objectTypeID);
        const auto item = create(kind.type);
        // createAnew() and the signal need a non-const exercise. The item hands out the same
        // object as non-const through typedExercise(), so the cast opens nothing new.
        auto& exercise = const_cast<JXV::exercise::IExercise&>(exerciseOf(*item));
        SignalCounter itemSignal(item->changedSignal());
        SignalCounter exerciseSignal(exercise.exerciseChangedSignal());
        // The two kinds share no interface for their configuration, so each branch changes a
        // setting of its own. Both switch to automatic last, which is what lets createAnew() below
        // fill cells.
        if (auto* pyramidItem = dynamic_cast<INumberPyramidItem*>(item.get())) {
            pyramidItem->typedExercise()->actualConfig()->setNumLevels(4);
            fillCells(*pyramidItem->typedExercise(), 1);
            pyramidItem->typedExercise()->actualConfig()->setCreationMode(ExerciseCreationMode::Automatic);
        } else {
            auto& houseItem = dynamic_cast<INumberHouseItem&>(*item);
            houseItem.typedExercise()->actualConfig()->setNumberSpace(100);
            fillCells(*houseItem.typedExercise(), 1);
            houseItem.typedExercise()->actualConfig()->setCreationMode(ExerciseCreationMode::Automatic);
        }
        exercise.createAnew();
        EXPECT_GT(exerciseSignal.count(), 0);
        EXPECT_GT(filledCells(exercise), 0);
        // The exercise's signal has fired by now, so a zero here means that the item does not pass
        // it on.
        EXPECT_EQ(itemSignal.count(), 0);

        // Its own font and base settings still do.
        dynamic_cast<BaseItem&>(*item).setEditable(false);
        // One change of a base setting, one signal. It also proves that the counter was connected
        // all along, without which the zero above would mean nothing.
        EXPECT_EQ(itemSignal.count(), 1);
    }
}

TEST_F(ExerciseItemsTest, AssignmentCopiesOnlyTheExercise)
{
    const auto source = pyramid();
    // Changes the base setting, the font and the exercise, so the checks can tell which of the
    // three an assignment takes over.
    editPyramid(*source);
    const auto target = pyramid();
    const auto held = target->typedExercise();
    const Json targetBefore = save(*target);
    SignalCounter itemSignal(target->changedSignal());
    *target = *source;
    // Assignment copies values into the exercise the target already has, so pointers to it stay
    // good.
    EXPECT_EQ(target->typedExercise(), held);
    EXPECT_TRUE(*held == *source->typedExercise());
    EXPECT_EQ(target->numElements(), 6u);
    EXPECT_EQ(itemSignal.count(), 0);
    Json targetAfter = save(*target);
    EXPECT_EQ(targetAfter["exercise"], save(*source)["exercise"]);
    // With the old exercise put back into the new JSON, the rest must equal the state before. Any
    // other key that the assignment had touched would show here.
    targetAfter["exercise"] = targetBefore["exercise"];
    EXPECT_EQ(targetAfter, targetBefore);
    // The exercises are equal now, but the font and the editable flag still differ.
    EXPECT_FALSE(*target == *source);
    *target = *target;
    // Assigning an item to itself must not lose the exercise's contents.
    EXPECT_TRUE(*held == *source->typedExercise());

    const auto houseSource = house();
    editHouse(*houseSource);
    const auto houseTarget = house();
    *houseTarget = *houseSource;
    EXPECT_TRUE(*houseTarget->typedExercise() == *houseSource->typedExercise());
    // The source had Verdana and was not editable. The target keeps the font and the flag of a new
    // item.
    EXPECT_EQ(houseTarget->fontProperties()->faceName(), "Arial");
    EXPECT_TRUE(dynamic_cast<BaseItem&>(*houseTarget).editable());
}

TEST_F(ExerciseItemsTest, EqualityTakesTheExerciseTheFontAndTheBaseAndNeverCrossesKinds)
{
    // Each entry changes one thing only, so an equality that forgets that part fails under its
    // name.
    const std::vector<std::pair<std::string, std::function<void(INumberPyramidItem&)>>> changes = {
        {"a cell value", [](INumberPyramidItem& item) { fillCells(*item.typedExercise(), 3); }},
        {"the level count", [](INumberPyramidItem& item) { item.typedExercise()->actualConfig()->setNumLevels(4); }},
        {"the font", [](INumberPyramidItem& item) { item.fontProperties()->setHeight(30); }},
        {"a base setting", [](INumberPyramidItem& item) { dynamic_cast<BaseItem&>(item).setSelectable(false); }},
    };
    const auto plain = pyramid();
    // Two items made separately are equal, so exercise and font are compared by value and not by
    // address.
    EXPECT_TRUE(*plain == *pyramid());
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const auto changed = pyramid();
        change(*changed);
        // Checked from both sides and with != as well, since a comparison may work in one
        // direction only.
        EXPECT_FALSE(*plain == *changed);
        EXPECT_FALSE(*changed == *plain);
        EXPECT_TRUE(*plain != *changed);
    }
    // Held as INode, so that items of different kinds can be compared at all. The answer must be
    // false and not an exception.
    const std::shared_ptr<INode> houseNode = house();
    const std::shared_ptr<INode> pyramidNode = pyramid();
    EXPECT_FALSE(*houseNode == *pyramidNode);
    EXPECT_FALSE(*pyramidNode == *houseNode);
    // Two houses are equal through the same base interface, so the inequality above comes from the
    // kind.
    EXPECT_TRUE(*houseNode == *create("NUMBERHOUSE_ITEM"));
}

TEST_F(ExerciseItemsTest, AnExerciseValueThatMakesNoExerciseKeepsTheExerciseWithAWarning)
{
    const auto item = pyramid();
    // An edited item, so that an exercise that was kept can be told from one that was reset to its
    // defaults.
    editPyramid(*item);
    const Json before = save(*item);
    const auto held = item->typedExercise();
    // A null, and an object whose type name no factory knows. Both leave the item usable, unlike
    // the malformed values of the next test.
    for (const Json& value : {Json(nullptr), Json{{"$(type)", "NumberPyramidExerciseOfANewerKind"}, {"config", 1}}}) {
        SCOPED_TRACE(value.dump());
        // Read as the second item of a page, so the warning names where the item is.
        Json page = {{"items", Json::array({Json::object(), before})}};
        page["items"][1]["exercise"] = value;
        // A new capture for each value, so the warning for the first cannot pass for the second.
        LogCapture capture;
        serialization::DeSerializer reader(services.factoryManager, page);
        // Called directly, because the path has to say where in the page the item stands. The
        // warning must repeat it as '/items/1'.
        dynamic_cast<serialization::ISerializationObject&>(*item).fromJson(
            JsonPointer("/items/1"), reader.root().at("items").at(1), &reader);
        EXPECT_EQ(item->typedExercise(), held);
        // The other keys of the document hold the item's own values, so the whole saved item must
        // be the same as before.
        EXPECT_EQ(save(*item), before);
        const auto entries = capture.entries();
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const LogCapture::Entry& entry) {
            return entry.level == LogStream::Level::Warning && entry.text.find("'/items/1'") != std::string::npos;
        }));
    }
}

TEST_F(ExerciseItemsTest, HostileDocumentsFailNamingTheKeyAndKeepTheItem)
{
    // Wraps the number 1 in 300 arrays, one inside the other.
    Json deep = 1;
    for (int level = 0; level < 300; ++level)
        deep = Json::array({std::move(deep)});
    // Starts from the exercise of a valid item and replaces one configuration key, so that this
    // value is the only thing wrong.
    const auto pyramidWith = [&](const char* key, Json value) {
        Json exercise = save(*pyramid())["exercise"];
        exercise["config"][key] = std::move(value);
        return exercise;
    };
    // JSON text has no form for these two, so they are set in memory and not parsed from a
    // document.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // First come values of the wrong shape, then numbers that are no valid int inside a sound
    // configuration, then deep nesting and bad values for the item's other keys. 1e300 is finite
    // but far beyond an int. The house exercise is a known type of the wrong kind and is refused,
    // whereas an unknown type name only gives a warning.
    const std::vector<BadValue> cases = {
        {"exercise", "NumberPyramidExercise", ""},
        {"exercise", 5, ""},
        {"exercise", Json::array({1, 2}), ""},
        {"exercise", Json{{"config", Json::object()}}, ""},
        {"exercise", Json{{"$(type)", "NumberHouseExercise"}}, "NumberHouseExercise"},
        {"exercise", Json{{"$(type)", 5}}, ""},
        {"exercise", pyramidWith("numLevels", "5"), "numLevels"},
        {"exercise", pyramidWith("numLevels", nan), "numLevels"},
        {"exercise", pyramidWith("numberSpace", infinity), "numberSpace"},
        {"exercise", pyramidWith("numLevels", 1e300), "numLevels"},
        {"exercise", deep, ""},
        {"fontProperties", deep, ""},
        {"fontProperties", nan, ""},
        {"editable", nan, "boolean"},
    };
    LogCapture capture;
    for (const BadValue& bad : cases) {
        // Each case gets its own edited item, so one case cannot hide or cause the failure of
        // another.
        const auto item = pyramid();
        editPyramid(*item);
        expectBadValueRefused(*item, bad, services);
    }
}

TEST_F(ExerciseItemsTest, MissingKeysKeepTheValuesAndEmitNothing)
{
    for (const ExerciseKind& kind : exerciseKinds()) {
        SCOPED_TRACE(kind.objectTypeID);
        const auto item = create(kind.type);
        // With default values a reset would look just like a value that was kept, so the item is
        // edited first.
        kind.edit(*item);
        const Json before = save(*item);
        SignalCounter counter(item->changedSignal());
        load(*item, Json::object(), services);
        // The second document has the base settings but neither the exercise nor the font. Its
        // values equal those of the item, so reading them must not emit either.
        Json withoutOwnKeys = before;
        withoutOwnKeys.erase("exercise");
        withoutOwnKeys.erase("fontProperties");
        load(*item, withoutOwnKeys, services);
        EXPECT_EQ(save(*item), before);
        EXPECT_EQ(counter.count(), 0);
    }
}

TEST_F(ExerciseItemsTest, OlderAndDeeplyNestedDocumentsKeepTheValues)
{
    for (const ExerciseKind& kind : exerciseKinds()) {
        SCOPED_TRACE(kind.objectTypeID);
        const auto item = create(kind.type);
        kind.edit(*item);
        // Both lists name the exercise and the font, the two keys that stand last in the JSON of
        // either kind.
        expectOlderAndDeepDocumentsKeepValues(*item, {"exercise", "fontProperties"}, {"exercise", "fontProperties"},
                                              services);
    }
}

TEST_F(ExerciseItemsTest, StoredFixturesOfBadExercisesOpenWithoutHarm)
{
    LogCapture capture;
    // The trace covers only the reading itself. The null check in here is an EXPECT because ASSERT
    // cannot be used in a function that returns a value, so the callers assert again before they
    // use the item.
    const auto read = [&](const std::string& file) {
        SCOPED_TRACE(file);
        const auto item = readItem(readGolden(file), services.factoryManager);
        EXPECT_NE(item, nullptr);
        return item;
    };

    // A level count no setter allows: counted without overflow, and no cell made for it.
    const auto huge = std::dynamic_pointer_cast<INumberPyramidItem>(read("NumberPyramidItemHugeLevelCount.json"));
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->typedExercise()->actualConfig()->numLevels(), INT_MAX);
    EXPECT_EQ(huge->numElements(), std::size_t{2305843008139952128u});
    // 465 is 30 * 31 / 2, the cells of the largest pyramid the setter allows. The count above is
    // only arithmetic; no memory is taken for it.
    EXPECT_LE(huge->typedExercise()->getElementCount(), 465u);

    // An exercise that makes none: the item keeps the one it was made with, and the rest is read.
    for (const auto& [file, edited] : {std::pair<std::string, std::string>{"NumberPyramidItemNullExercise.json",
                                                                           "NumberPyramidItemEdited.json"},
                                       {"NumberHouseItemUnknownExercise.json", "NumberHouseItemEdited.json"}}) {
        SCOPED_TRACE(file);
        const auto item = read(file);
        ASSERT_NE(item, nullptr);
        const auto fresh = create(item->type());
        const Json written = save(*item);
        // The exercise must be that of a newly made item, since the item was created just before
        // the bad value was met.
        EXPECT_EQ(written["exercise"], save(*fresh)["exercise"]);
        EXPECT_EQ(filledCells(exerciseOf(*item)), 0);
        EXPECT_EQ(written.at("fontProperties"), readGolden(edited).at("fontProperties"));
        // The flag was stored as false while a new item is editable, so the base settings were
        // read in spite of the bad exercise.
        EXPECT_FALSE(dynamic_cast<BaseItem&>(*item).editable());
    }
}
