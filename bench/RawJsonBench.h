#pragma once
// nlohmann's own dump and parse of JSON texts: the baseline every write and read benchmark is compared with.

#include "BenchSupport.h"

#include <Serialization/Json.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

// The dump of each text's JSON, parsed once before the runs.
inline void rawDump(benchmark::State& state, const std::vector<std::string>& texts)
{
    std::vector<JXV::serialization::Json> parsed;
    parsed.reserve(texts.size());
    for (const std::string& text : texts)
        parsed.push_back(JXV::serialization::Json::parse(text));
    for (auto _ : state)
        for (const auto& json : parsed)
            benchmark::DoNotOptimize(json.dump());
}

inline void rawDump(benchmark::State& state, const std::string& text)
{
    const JXV::serialization::Json json = JXV::serialization::Json::parse(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(json.dump());
}

// The parse of each text.
inline void rawParse(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(JXV::serialization::Json::parse(text));
}

inline void rawParse(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JXV::serialization::Json::parse(text));
}

} // namespace bench
