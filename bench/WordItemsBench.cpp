// Word search items against a fixture dictionary of 30,000 words: createNode of an item beside the
// generator's value step alone on the same (default) configuration, single calls of the two in turns; loading
// 20 stored items through the factory manager beside reading their 20 exercises the same way, with
// the slowest item.

#include "BenchSupport.h"
#include "ModelBenchSupport.h"
#include "WordListSupport.h"

#include <stdexcept>

#include <Tessel/IWordSearchPuzzleItem.h>

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExercise.h>

#include <Plinth/INodeFactory.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/IObjectRegistry.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV;
using JXV::worksheet::model::IItem;
using JXV::worksheet::model::IWordSearchPuzzleItem;
using JXV::worksheet::model::INode;
using exercise::IWordSearchPuzzleExercise;
using exercise::WordSearchPuzzleExercise;
using exercise::WordSearchPuzzleExerciseConfig;

constexpr int kCalls = 20;

// 30,000 words of 3 to 12 letters drawn from a fixed seed, with umlauts among the letters.
std::vector<UniString> fixtureWords()
{
    static const std::vector<std::string> letters = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                                                     "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
                                                     "U", "V", "W", "X", "Y", "Z", "Ä", "Ö", "Ü"};
    std::minstd_rand engine(20261217);
    std::vector<UniString> words;
    words.reserve(30000);
    for (int i = 0; i < 30000; ++i) {
        std::string word;
        const int length = 3 + static_cast<int>(engine() % 10);
        for (int n = 0; n < length; ++n)
            word += letters[engine() % letters.size()];
        words.emplace_back(word.c_str());
    }
    return words;
}

const std::vector<UniString> kWords = {
    "Hund",  "Katze", "Maus",  "Igel",  "Pferd", "Esel",  "Ziege", "Schaf", "Kuh",   "Huhn",
    "Ente",  "Gans",  "Biene", "Fuchs", "Hase",  "Reh",   "Wolf",  "Baer",  "Luchs", "Dachs"};

// The model as the host loads it, its word lists replaced by the fixtures before any word search is
// made; 20 stored items of 10 x 10 with 10 words each, and their exercises.
struct WordItems : ModelLibraries
{
    WordItems()
    {
        registry->addRegisteredObject(Wordling::IWordDictionaryModel::ID, std::make_shared<Dictionary>(fixtureWords()));
        registry->addRegisteredObject(Wordling::IWordsByTopicDB::ID, database);
        generator = registry->getObject<drillforge::DrillforgeManager>(drillforge::DrillforgeManager::ID)
                        ->generator<generator::WordSearchPuzzleDrillforge>();
        for (int i = 0; i < kCalls; ++i) {
            const auto item = worksheet::model::INodeFactory::create<IWordSearchPuzzleItem>(
                nodeFactory.get(), IWordSearchPuzzleItem::NODE_TYPE_ID);
            const auto config = item->typedExercise()->actualConfig();
            item->typedExercise()->setUsedSeed(std::to_string(1000 + i));
            config->setWordFilterChanged(true);
            config->setCustomWordPool(std::vector<UniString>(kWords.begin() + i % 10, kWords.begin() + i % 10 + 10));
            items.push_back(writeJson(dynamic_cast<const serialization::ISerializationObject&>(*item)));
            exercises.push_back(items.back().at("exercise"));
        }
    }

    static serialization::Json writeJson(const serialization::ISerializationObject& object)
    {
        return object.toJson(serialization::JsonPointer(), std::make_shared<serialization::SerializationObjectManager>());
    }

    std::shared_ptr<IObjectRegistry> registry = handler->getObjectRegistry();
    std::shared_ptr<NoTopics> database = std::make_shared<NoTopics>();
    std::shared_ptr<generator::IWordSearchPuzzleDrillforge> generator;
    std::vector<serialization::Json> items;
    std::vector<serialization::Json> exercises;
};

WordItems& wordItems()
{
    static WordItems instance;
    return instance;
}

// Each item load's thread CPU time.
std::vector<double> g_itemLoads;

// One new item a call, through the generic node factory (its factory already made), beside the shared
// generator's value step (the one an exercise's generation runs) on an exercise of a new default
// configuration made without a generator, untimed: the medians of single calls of the two in turns.
std::vector<double> createNodeBesideGenerator(int rounds)
{
    auto& road = wordItems();
    const auto createNode = [&road] {
        const double start = threadMilliseconds();
        const auto node = road.nodeFactory->createNode(IWordSearchPuzzleItem::NODE_TYPE_ID);
        const double took = threadMilliseconds() - start;
        if (!node)
            throw std::runtime_error("no word search made");
        return took;
    };
    const auto generatorAlone = [&road] {
        auto puzzle =
            std::make_shared<WordSearchPuzzleExercise>(std::make_shared<WordSearchPuzzleExerciseConfig>(road.database));
        const double start = threadMilliseconds();
        road.generator->updateValues(*puzzle);
        return threadMilliseconds() - start;
    };
    return medianOfTimedInTurns(rounds, {createNode, generatorAlone});
}

// The 20 stored items read as a document reader meets them: through the factory of their "$(type)".
void LoadTwentyItems(benchmark::State& state)
{
    auto& road = wordItems();
    for (auto _ : state)
        for (const serialization::Json& json : road.items) {
            const double start = threadMilliseconds();
            serialization::DeSerializer reader(road.factoryManager, json);
            const auto item = reader.deserializeObject<IItem>(serialization::JsonPointer());
            g_itemLoads.push_back(threadMilliseconds() - start);
            if (!item)
                state.SkipWithError("an item was not read");
        }
}

void ReadTwentyExercises(benchmark::State& state)
{
    auto& road = wordItems();
    for (auto _ : state)
        for (const serialization::Json& json : road.exercises) {
            serialization::DeSerializer reader(road.factoryManager, json);
            if (!reader.deserializeObject<IWordSearchPuzzleExercise>(serialization::JsonPointer()))
                state.SkipWithError("an exercise was not read");
        }
}

BENCHMARK(LoadTwentyItems)->Iterations(3)->Apply(measure);
BENCHMARK(ReadTwentyExercises)->Iterations(3)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Word search items against %zu fixture words; %zu stored items\n",
                        bench::wordItems().registry
                            ->getObject<JXV::Wordling::IWordDictionaryModel>(JXV::Wordling::IWordDictionaryModel::ID)
                            ->wordCount(),
                        bench::wordItems().items.size());
        },
        [](const bench::RatioReporter& reporter) {
            constexpr int calls = 180;
            const std::vector<double> medians = bench::createNodeBesideGenerator(calls);
            const double create = medians[0];
            const double alone = medians[1];
            std::printf("\ncreateNode(\"WORDSEARCHPUZZLE_ITEM\"), median of %d calls in turns: %.3f ms\n", calls,
                        create);
            std::printf("The generator alone, same configuration, median of %d calls in turns: %.3f ms\n", calls,
                        alone);
            if (alone > 0)
                std::printf("createNode / generator alone = %.2fx (target: within 1.5x)\n", create / alone);
            reporter.printMedianRatios("Loading 20 items over reading their 20 exercises, median CPU time "
                                       "(target: within 3x, about 2 expected):",
                                       {{"LoadTwentyItems", "ReadTwentyExercises"}});
            if (!bench::g_itemLoads.empty())
                std::printf("Slowest item load: %.2f ms of %zu (target: none above 200 ms)\n",
                            *std::max_element(bench::g_itemLoads.begin(), bench::g_itemLoads.end()),
                            bench::g_itemLoads.size());
        });
}
