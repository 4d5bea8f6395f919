// The word search item: an exercise bound to the one shared word-search generator, silent setters of
// its own, the base font reported on a signal of its own, and one factory object that is both its
// node and its serialization factory.

#include "ItemKindTestSupport.h"

#include <Tessel/BaseItem.h>
#include <Tessel/IWordSearchPuzzleItem.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/WordSearchPuzzleItem.h>

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExercise.h>

#include <Wordling/IWordDictionaryModel.h>
#include <Wordling/IWordsByTopicDB.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/NodeFactoryRegistry.h>

#include <Serialization/ISerializationFactory.h>

#include <Core/LogCapture.h>
#include <Core/Signals/SignalBlocker.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using drillforge::DrillforgeManager;
using exercise::GridSize;
using exercise::IWordSearchPuzzleExercise;
using exercise::WordSearchPuzzleExercise;
using exercise::WordSearchPuzzleExerciseConfig;
using Visibility = IWordSearchPuzzleItem::AppendedSolutionsVisibility;
using WordGenerator = generator::IWordSearchPuzzleDrillforge;

// The node kind, which is not the name written to JSON: that is "WordSearchPuzzleItem", and the
// factory must not accept one for the other.
const QString kType = QStringLiteral("WORDSEARCHPUZZLE_ITEM");

// The generator an exercise is bound to, as the exercise keeps it.
class GeneratorOfExercise : public WordSearchPuzzleExercise
{
public:
    // Returns the pointer itself, so the tests can compare identity and see whether two exercises
    // share one generator.
    static std::shared_ptr<const WordGenerator> of(const IWordSearchPuzzleExercise& exercise)
    {
        // Casting a reference throws std::bad_cast for an exercise of another class, so no null
        // check is needed.
        const auto& puzzle = dynamic_cast<const WordSearchPuzzleExercise&>(exercise);
        // The member is named through the derived class, which is how a protected base member can
        // be reached. The resulting pointer belongs to the base and therefore works on any
        // exercise, not just on a GeneratorOfExercise.
        return (puzzle.*(&GeneratorOfExercise::lockedGenerator))();
    }
};

// Answers every question with nothing. Creating an item needs the service to be registered, while
// the words come from the pool that seed() sets.
class NoTopics : public Wordling::IWordsByTopicDB, public AbstractRegisteredObject
{
public:
    void reload() override {}
    bool save() const override { return true; }
    std::vector<UniString> allTopicTitles(const Wordling::LanguageCode&) const override { return {}; }
    bool topicTitlesContain(const UniString&, const Wordling::LanguageCode&) const override { return false; }
    std::vector<UniString> wordsForTopic(const UniString&, const Wordling::LanguageCode&) const override { return {}; }
    QList<Wordling::WordListByTopic> allLists(const Wordling::LanguageCode&) const override { return {}; }
    void replaceUserDefinedLists(const QList<Wordling::WordListByTopic>&, const Wordling::LanguageCode&) override {}
};

// An empty dictionary to go with NoTopics; it also serves as the service of the wrong type in the
// missing-service test.
class NoDictionary : public Wordling::IWordDictionaryModel, public AbstractRegisteredObject
{
public:
    bool loadDictionary(std::shared_ptr<const FileSystem::IPath>, const std::string&) override { return false; }
    std::vector<std::string> dictionaryList() const override { return {}; }
    std::vector<UniString> allWords(std::size_t, const std::string&) const override { return {}; }
    std::size_t wordCount() const override { return 0; }
    // A reference has to refer to something, so there is no empty answer to return. With a word
    // count of 0, no index is valid and throwing fits.
    const UniString& word(std::size_t) const override { throw std::out_of_range("word"); }
    const std::string& wordDictionaryID(std::size_t) const override { throw std::out_of_range("word"); }
};

// The word search services a host registers, but the one named without.
void serveWordSearch(const std::shared_ptr<IObjectRegistry>& registry, const std::string& without = {})
{
    // All three services are built in each call, including the one left out, which is simply never
    // registered. The manager receives the same registry it is then registered in.
    const std::vector<std::pair<std::string, std::shared_ptr<IRegisteredObject>>> services = {
        {Wordling::IWordsByTopicDB::ID, std::make_shared<NoTopics>()},
        {Wordling::IWordDictionaryModel::ID, std::make_shared<NoDictionary>()},
        {DrillforgeManager::ID, std::make_shared<DrillforgeManager>(registry)}};
    for (const auto& [id, service] : services)
        if (id != without)
            registry->addRegisteredObject(id, service);
}

// A new factory object of the kind, as the node factory registry's entry makes it.
std::shared_ptr<INodeFactory> newFactory(const std::shared_ptr<IObjectRegistry>& registry)
{
    // Each call makes a new factory, so tests can start with one that has not fetched its services
    // yet.
    for (const auto& [type, creator] : NodeFactoryRegistry::instance().entries())
        if (type == kType)
            return creator(registry);
    // Null means that no entry of this kind is registered.
    return nullptr;
}

// Gives null for a null node and for a node of another kind, so callers have to check before use.
std::shared_ptr<IWordSearchPuzzleItem> asWordSearch(const std::shared_ptr<INode>& node)
{
    return std::dynamic_pointer_cast<IWordSearchPuzzleItem>(node);
}

// A grid drawn from a stored seed and the given words, the same every time.
void seed(IWordSearchPuzzleItem& item, const char* seedText)
{
    // Seed and settings go to the exercise and its configuration, not to the item, and a grid
    // follows from both. Any change to these values changes the golden files.
    const auto puzzle = item.typedExercise();
    const auto config = puzzle->actualConfig();
    puzzle->setUsedSeed(seedText);
    config->setWordFilterChanged(true);
    config->setGridSize({8, 6});
    config->setCustomWordPool({UniString("HAUS"), UniString("BAUM"), UniString("MAUS"), UniString("ÄPFEL")});
}

class WordSearchPuzzleItemTest : public ::testing::Test
{
protected:
    // The services are registered before a test body runs, since the factory looks them up when it
    // creates its first item.
    WordSearchPuzzleItemTest() { serveWordSearch(services.registry); }

    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. After a failure the caller still receives the null pointer.
    std::shared_ptr<IWordSearchPuzzleItem> create() const
    {
        auto item = asWordSearch(services.nodeFactory->createNode(kType));
        EXPECT_NE(item, nullptr);
        return item;
    }

    ModelServices services;
};

} // namespace

TEST_F(WordSearchPuzzleItemTest, ANewItemHidesItsSolutionsSizesThemItselfAndWritesItsTypeFirst)
{
    const auto item = create();
    EXPECT_EQ(item->appendedSolutionsVisibility(), Visibility::hide);
    EXPECT_EQ(item->solutionFontSize(), std::nullopt);
    EXPECT_TRUE(item->autoAdjustSolutionFontSize());
    EXPECT_EQ(item->supportedGeneratorMode(), IItem::ResultGeneratorOnly);
    EXPECT_TRUE(item->isResultGeneratorSupported());
    EXPECT_FALSE(item->isManualModeSupported());
    // The same font object has to be reachable from the item and from its base, so a change
    // through one is seen through the other.
    EXPECT_EQ(item->fontProperties(), dynamic_cast<BaseItem&>(*item).baseFontProperties());
    EXPECT_EQ(item->exercise(), item->typedExercise());

    const Json json = save(*item);
    const std::vector<std::string> keys = keysOf(json);
    EXPECT_EQ(keys.front(), "$(type)");
    EXPECT_EQ(json["$(type)"], "WordSearchPuzzleItem");
    // The solution size is not set yet and is left out, which makes the visibility the last key.
    EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()),
              (std::vector<std::string>{"exercise", "appendedSolutionsVisibility"}));
    EXPECT_EQ(json["appendedSolutionsVisibility"], "hide");
    EXPECT_EQ(json["exercise"]["$(type)"], "WordSearchPuzzleExercise");

    // Once a size is set its key is written, after all the others.
    item->setSolutionFontSize(12);
    EXPECT_EQ(keysOf(save(*item)).back(), "solutionFontSize");
}

TEST_F(WordSearchPuzzleItemTest, SeededItemsMatchTheirGoldenFilesAndReadBackIntoTheHeldExercise)
{
    const auto fresh = create();
    // A fixed seed keeps the grid the same in each run; without it the golden files could not
    // match.
    seed(*fresh, "20261217");
    const auto edited = create();
    seed(*edited, "777");
    edited->setAppendedSolutionsVisibility(Visibility::showAlways);
    edited->setSolutionFontSize(14);
    expectGolden(save(*fresh), "WordSearchPuzzleItem.json");
    expectGolden(save(*edited), "WordSearchPuzzleItemEdited.json");

    for (const auto& [file, expected] : {std::pair{std::string("WordSearchPuzzleItem.json"), fresh},
                                         std::pair{std::string("WordSearchPuzzleItemEdited.json"), edited}}) {
        SCOPED_TRACE(file);
        const Json golden = readGolden(file);
        // This way a new item is made by the serialization factory; further down the same document
        // is read into an item that already exists.
        const auto read = asWordSearch(readItem(golden, services.factoryManager));
        ASSERT_NE(read, nullptr);
        // The cast selects the comparison between nodes, so it also has to see through the
        // interface which kind it is dealing with.
        EXPECT_TRUE(static_cast<const INode&>(*read) == *expected);
        EXPECT_EQ(save(*read), golden);

        // Read again into a living item: its exercise, configuration and generator stay.
        const auto item = create();
        // These pointers are taken before loading, as others may hold them too. Replacing the
        // exercise on reading would leave such holders with an object the item no longer uses.
        const auto held = item->typedExercise();
        const auto config = held->actualConfig();
        const auto generator = GeneratorOfExercise::of(*held);
        ASSERT_NE(generator, nullptr);
        SignalCounter changes(item->changedSignal());
        // Loading changes the values inside the held objects and stays silent, so holders are not
        // told through the item's changed signal.
        load(*item, golden, services);
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(item->typedExercise(), held);
        EXPECT_EQ(held->actualConfig(), config);
        EXPECT_EQ(GeneratorOfExercise::of(*held), generator);
        EXPECT_TRUE(static_cast<const INode&>(*item) == *expected);
    }
}

TEST_F(WordSearchPuzzleItemTest, ItsOwnSettersStoreWithoutASignal)
{
    const auto item = create();
    SignalCounter changes(item->changedSignal());
    SignalCounter fonts(item->fontPropertiesChangedSignal());
    item->setAppendedSolutionsVisibility(Visibility::asSolution);
    EXPECT_EQ(item->appendedSolutionsVisibility(), Visibility::asSolution);
    // The sizes are not limited: 0 and -3 are stored as given, and even they switch the automatic
    // size off, because only an unset size counts as automatic.
    for (const int size : {0, -3, 72}) {
        item->setSolutionFontSize(size);
        EXPECT_EQ(item->solutionFontSize(), size);
        EXPECT_FALSE(item->autoAdjustSolutionFontSize());
    }
    item->resetSolutionFontSize();
    EXPECT_TRUE(item->autoAdjustSolutionFontSize());
    // A reset with nothing set must be harmless and silent as well.
    item->resetSolutionFontSize();
    // 9 has no name, so the item writes the fallback "hide".
    item->setAppendedSolutionsVisibility(static_cast<Visibility>(9));
    EXPECT_EQ(save(*item)["appendedSolutionsVisibility"], "hide");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(fonts.count(), 0);
}

TEST_F(WordSearchPuzzleItemTest, TheGridSizeGoesToTheConfigurationRaisedToTwoAndReportedOnce)
{
    const auto item = create();
    const auto config = item->typedExercise()->actualConfig();
    int reports = 0;
    const nod::scoped_connection connection = config->changedSignal().connect([&](const auto&) { ++reports; });
    SignalCounter changes(item->changedSignal());
    // The first call raises {1, 5} to {2, 5} and is reported. The second, with the other flag,
    // arrives at the same size, so the count stays at 1.
    for (const bool flag : {true, false}) {
        item->setGridSize({1, 5}, flag);
        EXPECT_EQ(config->gridSize(), (GridSize{2, 5}));
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(WordSearchPuzzleItemTest, OneBaseFontChangeEmitsOnceOnEachSignal)
{
    const auto item = create();
    SignalCounter changes(item->changedSignal());
    SignalCounter fonts(item->fontPropertiesChangedSignal());
    // The font is changed directly, not through a setter of the item, so the item has to be
    // listening to it.
    item->fontProperties()->setHeight(31);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(fonts.count(), 1);

    auto other = std::make_shared<FontProperties>();
    other->setFaceName(QStringLiteral("Verdana"));
    other->setHeight(18);
    // The values are taken over from the other font. Face and height both change here, yet each
    // signal may count only one emission.
    item->setFontProperties(other);
    EXPECT_EQ(item->fontProperties()->faceName(), "Verdana");
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(fonts.count(), 2);

    // Null, the base font itself and equal values change nothing.
    item->setFontProperties(nullptr);
    item->setFontProperties(item->fontProperties());
    // Its values already match those of the base font, so giving the same object again is no
    // change.
    item->setFontProperties(other);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(fonts.count(), 2);
    {
        // Only the font signal is blocked. The item's own signal still rises to 3, while the font
        // count stays at 2 and is not made up for afterwards.
        const auto blocker = Signals::SignalBlocker::create(item->fontPropertiesChangedSignal());
        item->fontProperties()->setHeight(40);
    }
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(fonts.count(), 2);

    // A second init() follows the font once, not twice.
    dynamic_cast<WordSearchPuzzleItem&>(*item).init();
    // With a doubled connection this one change would bring the count to 4 instead of 3.
    item->fontProperties()->setHeight(41);
    EXPECT_EQ(fonts.count(), 3);
}

TEST_F(WordSearchPuzzleItemTest, EqualityTakesTheExerciseTheOwnKeysAndTheBase)
{
    const auto plain = create();
    // Two created items hold separate exercises, so the exercise's values are copied over before
    // the items are compared.
    const auto copy = create();
    *copy->typedExercise() = *plain->typedExercise();
    EXPECT_TRUE(static_cast<const INode&>(*plain) == *copy);
    // Each entry changes one part on an item that is otherwise equal, so a part left out of the
    // comparison shows up under its own name.
    const std::vector<std::pair<std::string, std::function<void(IWordSearchPuzzleItem&)>>> changes = {
        {"the visibility", [](IWordSearchPuzzleItem& item) { item.setAppendedSolutionsVisibility(Visibility::asSolution); }},
        {"the solution size", [](IWordSearchPuzzleItem& item) { item.setSolutionFontSize(9); }},
        {"the seed", [](IWordSearchPuzzleItem& item) { item.typedExercise()->setUsedSeed("other"); }},
        {"the base font", [](IWordSearchPuzzleItem& item) { item.fontProperties()->setHeight(3); }},
        {"a base setting", [](IWordSearchPuzzleItem& item) { dynamic_cast<BaseItem&>(item).setSelectable(false); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const auto changed = create();
        *changed->typedExercise() = *plain->typedExercise();
        change(*changed);
        // Both directions are checked, as each side runs the comparison from its own object.
        EXPECT_FALSE(static_cast<const INode&>(*plain) == *changed);
        EXPECT_FALSE(static_cast<const INode&>(*changed) == *plain);
    }
    EXPECT_FALSE(static_cast<const INode&>(*plain) == *services.nodeFactory->createNode("NUMBERPYRAMID_ITEM"));
}

TEST_F(WordSearchPuzzleItemTest, OwnKeysReadByNameAndAsIntegers)
{
    NameTable table{kType, "appendedSolutionsVisibility", {"asSolution", "showAlways"}, "hide",
                    {{0, "hide"}, {1, "asSolution"}, {2, "showAlways"}, {7, "hide"}, {-1, "hide"}}, {},
                    {"ShowAlways", 2}};
    expectNameTable(table, services);

    const auto item = create();
    const Json base = save(*item);
    // Fractions are cut, so 3.9 gives 3, and true counts as 1. Negative sizes and the largest
    // 32-bit number are kept.
    for (const auto& [value, expected] : std::vector<std::pair<Json, Json>>{
             {3.9, 3}, {true, 1}, {-40, -40}, {0, 0}, {2147483647, 2147483647}}) {
        SCOPED_TRACE(value.dump());
        // Starting from a fresh copy of the base document keeps one case's size out of the next.
        Json json = base;
        json["solutionFontSize"] = value;
        load(*item, json, services);
        EXPECT_EQ(save(*item)["solutionFontSize"], expected);
    }
    // A document without the key empties the size.
    load(*item, base, services);
    // The last case left a size behind, so this shows that a missing key clears it. The word
    // problem values behave differently and keep theirs.
    EXPECT_TRUE(item->autoAdjustSolutionFontSize());

    LogCapture capture;
    item->setSolutionFontSize(11);
    // A null is refused although a missing key is accepted: "no size" is expressed by leaving the
    // key out.
    const std::vector<BadValue> bad = {{"solutionFontSize", "big", "type must be number, but is string"},
                                       {"solutionFontSize", nullptr, "type must be number, but is null"},
                                       {"solutionFontSize", Json::array({1}), "type must be number, but is array"}};
    for (const BadValue& value : bad)
        expectBadValueRefused(*item, value, services);
}

TEST_F(WordSearchPuzzleItemTest, TheFactoryMakesOnlyItsKindAndReadsOnlyItsClassName)
{
    const auto factory = newFactory(services.registry);
    ASSERT_NE(factory, nullptr);
    // The kind is matched exactly, case included; any other id gives null rather than an
    // exception.
    for (const QString& type : {QString("wordsearchpuzzle_item"), QString("NUMBERPYRAMID_ITEM"), QString()})
        EXPECT_EQ(factory->createNode(type), nullptr) << type.toStdString();
    // The same object is seen through its second interface. The reference cast throws if the node
    // factory does not implement it.
    const auto& face = dynamic_cast<const serialization::ISerializationFactory&>(*factory);
    // Unlike the word problem factories, this one does not accept the run-time class name.
    for (const auto& [key, supported] : std::vector<std::pair<std::string, bool>>{
             {"WordSearchPuzzleItem", true},
             {"WORDSEARCHPUZZLE_ITEM", false},
             {typeid(WordSearchPuzzleItem).name(), false},
             {"WordSearchPuzzleExercise", false}})
        EXPECT_EQ(face.isTypeSupported(key), supported) << key;

    const Json json = Json::object();
    // std::any_cast needs the exact stored type, so the factory must put in a shared_ptr to
    // WordSearchPuzzleItem itself and not one to an interface.
    const std::any made = face.createDefaultObject(typeid(IEditableNode), json);
    EXPECT_NE(std::any_cast<std::shared_ptr<WordSearchPuzzleItem>>(made), nullptr);
    EXPECT_NE(face.extractObject(typeid(IEditableNode), json, made), nullptr);
    EXPECT_THROW(face.extractObject(typeid(IEditableNode), json, std::any(42)), std::bad_any_cast);
    EXPECT_THROW(face.deserialize(typeid(IEditableNode), std::any(std::string()), JsonPointer(), json, nullptr),
                 std::bad_any_cast);
    // An empty pointer of the right type is not an error, unlike the text above: it passes the
    // cast and comes back as null.
    EXPECT_EQ(face.deserialize(typeid(IEditableNode), std::any(std::shared_ptr<WordSearchPuzzleItem>()),
                               JsonPointer(), json, nullptr),
              nullptr);
}

TEST_F(WordSearchPuzzleItemTest, ASecondCreationOrAnotherIdFetchesNothing)
{
    // A registry of its own lets the test count the lookups of this one factory.
    const auto registry = std::make_shared<CountingRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    serveWordSearch(registry);
    const auto factory = newFactory(registry);
    // A foreign id has to be turned down before any service is fetched.
    EXPECT_EQ(factory->createNode("NUMBERHOUSE_ITEM"), nullptr);
    EXPECT_TRUE(registry->lookups.empty());
    // The first creation fetches the services, and the factory has to keep them for later items.
    ASSERT_NE(factory->createNode(kType), nullptr);
    EXPECT_EQ(registry->lookups[Wordling::IWordsByTopicDB::ID], 1);
    EXPECT_EQ(registry->lookups[DrillforgeManager::ID], 1);
    // After clearing, a service that is not looked up again has no entry, and reading its count
    // gives 0.
    registry->lookups.clear();
    ASSERT_NE(factory->createNode(kType), nullptr);
    EXPECT_EQ(registry->lookups[Wordling::IWordsByTopicDB::ID], 0);
    EXPECT_EQ(registry->lookups[DrillforgeManager::ID], 0);
    EXPECT_EQ(registry->lookups[Wordling::IWordDictionaryModel::ID], 0);
}

TEST_F(WordSearchPuzzleItemTest, AMissingServiceThrowsTheLookupsErrorAndAGoneRegistryIsNamed)
{
    LogCapture capture;
    for (const char* missing : {Wordling::IWordsByTopicDB::ID, DrillforgeManager::ID, Wordling::IWordDictionaryModel::ID}) {
        SCOPED_TRACE(missing);
        const auto registry = std::make_shared<ObjectRegistry>();
        registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
        serveWordSearch(registry, missing);
        const auto factory = newFactory(registry);
        // The factory was made without trouble just above; the missing service is noticed only
        // when an item is created. The message has to name its id.
        const std::string message = thrownMessage<BaseException>([&] { factory->createNode(kType); });
        EXPECT_NE(message.find(std::string("'") + missing + "'"), std::string::npos) << message;
    }
    // A service of the wrong type.
    {
        const auto registry = std::make_shared<ObjectRegistry>();
        serveWordSearch(registry, Wordling::IWordsByTopicDB::ID);
        // The dictionary is registered under the topic service's id, so the lookup finds an object
        // but cannot use it as the requested type.
        registry->addRegisteredObject(Wordling::IWordsByTopicDB::ID, std::make_shared<NoDictionary>());
        const std::string message = thrownMessage<BaseException>([&] { newFactory(registry)->createNode(kType); });
        EXPECT_NE(message.find("not of the requested type"), std::string::npos) << message;
    }

    auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    serveWordSearch(registry);
    const auto factory = newFactory(registry);
    // Creating one item first shows that the factory worked while the registry was alive, so the
    // later failure comes from the registry being gone.
    ASSERT_NE(factory->createNode(kType), nullptr);
    // The registered objects are released before the last pointer here is dropped, as one of them,
    // the manager, was built from this registry.
    registry->releaseRegisteredObjects();
    registry.reset();
    // The factory does not keep the registry alive. It reports the loss even though this kind has
    // been created before.
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory->createNode(kType); }),
              "Object registry unavailable while creating item WORDSEARCHPUZZLE_ITEM");
}

TEST(WordSearchPuzzleItemOfTheLoadedModel, ItemsOfTwoFactoriesAndReadExercisesShareOneGenerator)
{
    LogCapture capture;
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    // The reference for all comparisons below: the generator as the manager of the loaded
    // libraries hands it out.
    const auto shared = registry->getObject<DrillforgeManager>(DrillforgeManager::ID)->generator<WordGenerator>();
    ASSERT_NE(shared, nullptr);

    // Each item comes from a factory of its own, so a generator kept per factory would show as a
    // difference.
    const auto first = asWordSearch(newFactory(registry)->createNode(kType));
    const auto second = asWordSearch(newFactory(registry)->createNode(kType));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(GeneratorOfExercise::of(*first->typedExercise()), shared);
    EXPECT_EQ(GeneratorOfExercise::of(*second->typedExercise()), shared);
    // Sharing ends at the generator; the exercises hold their own grids and must be separate.
    EXPECT_NE(first->typedExercise(), second->typedExercise());

    using serialization::ISerializationFactoryManager;
    const auto manager = registry->getObject<ISerializationFactoryManager>(ISerializationFactoryManager::ID);
    const Json stored = save(*first);
    serialization::DeSerializer reader(manager, stored["exercise"]);
    // The empty pointer addresses the whole document, which here is the exercise part alone. The
    // generator must therefore be bound without the help of an item.
    const auto exercise = reader.deserializeObject<IWordSearchPuzzleExercise>(JsonPointer());
    ASSERT_NE(exercise, nullptr);
    EXPECT_EQ(GeneratorOfExercise::of(*exercise), shared);

    // A stored item reloads equal through the generic factory, its own exercise holding the grid.
    const auto nodes = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    const auto reloaded = asWordSearch(nodes->createNode(kType));
    // Taken before reading, to show that the item fills the exercise it has and keeps its
    // generator.
    const auto held = reloaded->typedExercise();
    serialization::DeSerializer itemReader(manager, stored);
    dynamic_cast<serialization::ISerializationObject&>(*reloaded).fromJson(JsonPointer(), itemReader.root(), &itemReader);
    EXPECT_EQ(reloaded->typedExercise(), held);
    EXPECT_EQ(GeneratorOfExercise::of(*held), shared);
    EXPECT_TRUE(static_cast<const INode&>(*reloaded) == *first);
    // Here the manager creates the item itself, and the result has to be bound to the same
    // generator as the one filled in place.
    const auto read = asWordSearch(readItem(stored, manager));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GeneratorOfExercise::of(*read->typedExercise()), shared);
    EXPECT_TRUE(static_cast<const INode&>(*read) == *first);
    registry->releaseRegisteredObjects();
}
