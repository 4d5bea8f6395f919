// The behaviour engine's value types through their JSON: 100,000 placements and a stacking-order
// tree of 2,000 elements, read from text (parse, then the checked readers) and written to text
// (to_json, then dump), each beside nlohmann's bare parse or dump of the same text with the same JSON
// type. Target: each within 3x of the bare parse or dump.

#include "BenchSupport.h"

#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Tree.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV::Kinetra;

constexpr int kPlacements = 100'000;
constexpr int kTreeElements = 2'000;

std::vector<Mat44> makePlacements()
{
    std::mt19937 random(101);
    std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
    std::uniform_int_distribution<int> quarter(0, 3);
    std::vector<Mat44> placements;
    placements.reserve(kPlacements);
    for (int i = 0; i < kPlacements; ++i)
        // Most items are unrotated, so "rot" is left out of their JSON.
        placements.emplace_back(Vec2(coordinate(random), coordinate(random)),
                                i % 4 == 0 ? 90.0 * quarter(random) + 0.5 : 0.0);
    return placements;
}

// A page of groups nested up to four deep, the element numbers in pre-order as a page builds them.
Tree<int> makeTree()
{
    std::mt19937 random(160);
    int next = 0;
    std::vector<std::vector<TreeParentElementBase<int>::Element>*> open;
    Tree<int> tree;
    open.push_back(&tree.children);
    while (next < kTreeElements)
    {
        const int action = std::uniform_int_distribution<int>(0, 9)(random);
        if (action == 0 && open.size() > 1)
        {
            open.pop_back();
        }
        else if (action <= 2 && open.size() < 5)
        {
            auto branch = std::make_shared<TreeBranch<int>>(next++);
            open.back()->push_back(branch);
            open.push_back(&branch->children);
        }
        else
        {
            open.back()->push_back(std::make_shared<TreeLeaf<int>>(next++));
        }
    }
    return tree;
}

const std::vector<Mat44>& placements()
{
    static const std::vector<Mat44> values = makePlacements();
    return values;
}

const std::string& placementsText()
{
    static const std::string text = [] {
        Json array = Json::array();
        for (const Mat44& placement : placements())
            array.push_back(placement);
        return array.dump();
    }();
    return text;
}

const Tree<int>& tree()
{
    static const Tree<int> value = makeTree();
    return value;
}

const std::string& treeText()
{
    static const std::string text = Json(tree()).dump();
    return text;
}

// The parsed texts the bare dumps write, made once.
const Json& placementsJson()
{
    static const Json json = Json::parse(placementsText());
    return json;
}

const Json& treeJson()
{
    static const Json json = Json::parse(treeText());
    return json;
}

void placementsRead()
{
    const Json json = Json::parse(placementsText());
    std::vector<Mat44> read;
    read.reserve(requireJsonArray(json).size());
    for (const Json& element : json)
        read.push_back(element.get<Mat44>());
    benchmark::DoNotOptimize(read.data());
}

void placementsParse()
{
    const Json json = Json::parse(placementsText());
    benchmark::DoNotOptimize(&json);
}

void placementsWrite()
{
    const std::vector<Mat44>& values = placements();
    Json array(Json::value_t::array);
    auto& items = array.get_ref<Json::array_t&>();
    items.reserve(values.size());
    for (const Mat44& placement : values)
        items.emplace_back(placement);
    const std::string text = array.dump();
    benchmark::DoNotOptimize(text.data());
}

void placementsDump()
{
    const std::string text = placementsJson().dump();
    benchmark::DoNotOptimize(text.data());
}

// One tree is quick: a few hundred per call keep the figures well above the clock's grain.
constexpr int kTreeRounds = 250;

void treeRead()
{
    for (int round = 0; round < kTreeRounds; ++round)
    {
        const Tree<int> read = Json::parse(treeText()).get<Tree<int>>();
        benchmark::DoNotOptimize(read.children.data());
    }
}

void treeParse()
{
    for (int round = 0; round < kTreeRounds; ++round)
    {
        const Json json = Json::parse(treeText());
        benchmark::DoNotOptimize(&json);
    }
}

void treeWrite()
{
    for (int round = 0; round < kTreeRounds; ++round)
    {
        const std::string text = Json(tree()).dump();
        benchmark::DoNotOptimize(text.data());
    }
}

void treeDump()
{
    for (int round = 0; round < kTreeRounds; ++round)
    {
        const std::string text = treeJson().dump();
        benchmark::DoNotOptimize(text.data());
    }
}

// All eight calls in turns, so that each value and its bare baseline meet the same stretches of the
// host: repetitions of one call at a time moved the tree write's ratio from 1.8x to 3.3x between runs.
void printRatiosInTurns(int turns)
{
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"PlacementsRead", placementsRead}, {"PlacementsParse", placementsParse},
        {"PlacementsWrite", placementsWrite}, {"PlacementsDump", placementsDump},
        {"TreeRead", treeRead}, {"TreeParse", treeParse},
        {"TreeWrite", treeWrite}, {"TreeDump", treeDump}};
    std::vector<std::function<void()>> timed;
    for (const auto& [name, call] : calls)
        timed.push_back(call);
    const std::vector<double> medians = medianMillisecondsInTurns(turns, timed);
    std::printf("\nValues over bare JSON, %d turns of all eight (median CPU time; target: within 3x):\n", turns);
    for (std::size_t pair = 0; pair + 1 < calls.size(); pair += 2)
        printRatioOfMedians(calls[pair].first, medians[pair], calls[pair + 1].first, medians[pair + 1]);
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("100,000 placements (%zu bytes of JSON) and a tree of 2,000 elements (%zu bytes, read and "
                        "written 250 times per call)\n",
                        bench::placementsText().size(), bench::treeText().size());
            std::printf("read: parse and the checked readers, beside the parse alone; write: to_json and dump, "
                        "beside the dump alone (both nlohmann ordered_json)\n");
        },
        [](const bench::RatioReporter&) { bench::printRatiosInTurns(41); });
}
