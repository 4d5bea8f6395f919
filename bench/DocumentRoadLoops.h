#pragma once
// The loops every document benchmark times: the host's document road saving and loading a
// document, beside nlohmann's own dump and parse of the same JSON.

#include "BenchSupport.h"
#include "ModelBenchSupport.h"
#include "RawJsonBench.h"

#include <Host/DocumentTree.h>
#include <Plinth/INode.h>
#include <Serialization/Json.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace bench {

inline void saveLoop(benchmark::State& state, const std::shared_ptr<JXV::worksheet::model::INode>& document)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JXV::Host::DocumentTree::writeText(document));
}

inline void loadLoop(benchmark::State& state, const std::string& text, const ModelLibraries& libraries)
{
    for (auto _ : state) {
        auto document = JXV::Host::DocumentTree::read(JXV::serialization::parseJson(text), libraries.factoryManager,
                                                      libraries.nodeFactory);
        benchmark::DoNotOptimize(document.get());
    }
}

// Registers RawDump, Save, RawParse and Load over one road: road() returns an object holding the
// model's libraries, a document and its saved text. Called for a namespace-scope constant, so the four
// come before the benchmarks registered after it in the same file.
template <class Road>
bool registerDocumentRoad(Road& (*road)())
{
    benchmark::RegisterBenchmark("RawDump", [road](benchmark::State& state) { rawDump(state, road().text); })
        ->Apply(measure);
    benchmark::RegisterBenchmark("Save", [road](benchmark::State& state) { saveLoop(state, road().document); })
        ->Apply(measure);
    benchmark::RegisterBenchmark("RawParse", [road](benchmark::State& state) { rawParse(state, road().text); })
        ->Apply(measure);
    benchmark::RegisterBenchmark("Load", [road](benchmark::State& state) { loadLoop(state, road().text, road()); })
        ->Apply(measure);
    return true;
}

} // namespace bench
