// Table styles at working size: a table format of 1,000 cell formats whose backgrounds and frame
// lines share a few reference and relative colours, written and read through the factory manager
// beside the JSON library's own dump and parse of the same JSON.

#include <Tessel/table/CellFormat.h>
#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/RelativeColor.h>
#include <Tessel/table/TableXFormat.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>

#include "BenchSupport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;
using serialization::JsonPointer;

constexpr int kFormatEntries = 1000;

// Four reference colours and eight relative colours bound to them, shared by every cell format.
const tableX::TableXFormat& tableFormat()
{
    static const tableX::TableXFormat format = [] {
        std::vector<std::shared_ptr<tableX::ReferenceColor>> references;
        std::vector<std::shared_ptr<tableX::AbstractColor>> colours;
        for (int i = 0; i < 4; ++i) {
            references.push_back(std::make_shared<tableX::ReferenceColor>("Base " + std::to_string(i),
                                                                          Color(40 * i, 80, 170, 255)));
            colours.push_back(references.back());
        }
        for (int i = 0; i < 8; ++i)
            colours.push_back(std::make_shared<tableX::RelativeColor>(
                "Shade " + std::to_string(i), Color(185, 20 * i, 230, 255), references[static_cast<std::size_t>(i % 4)]));
        tableX::TableXFormat::Entries entries;
        for (int i = 0; i < kFormatEntries; ++i) {
            auto cell = std::make_shared<tableX::CellFormat>();
            cell->setBackgroundColor(colours[static_cast<std::size_t>(i) % colours.size()]);
            cell->setPadding(0.2, 0.2, 0.3, 0.2);
            tableX::FrameFormat frame = tableX::frameDoubleThin();
            frame.setLineColor(colours[static_cast<std::size_t>(i + 1) % colours.size()], 0);
            cell->setFrame(tableX::Side::Top, frame);
            cell->setHAlignment(tableX::HAlignment::Center);
            entries.emplace_back(i % 256, std::move(cell));
        }
        return tableX::TableXFormat("Bench", entries, 0.6, 0.45);
    }();
    return format;
}

const std::shared_ptr<serialization::SerializationFactoryManager>& factoryManager()
{
    static const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    return manager;
}

// Streamed as the host saves a document: the same bytes as toJson with its references, dumped.
std::string writeFormat()
{
    return serialization::writeJsonText(tableFormat());
}

const std::string& formatText()
{
    static const std::string text = writeFormat();
    return text;
}

std::shared_ptr<tableX::TableXFormat> readFormat(const std::string& text)
{
    serialization::DeSerializer deserializer(factoryManager(), Json::parse(text));
    return deserializer.deserializeObject<tableX::TableXFormat>(JsonPointer());
}

void RawDump(benchmark::State& state)
{
    const Json json = Json::parse(formatText());
    for (auto _ : state)
        benchmark::DoNotOptimize(json.dump());
}
BENCHMARK(RawDump)->Apply(measure);

void FormatWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeFormat());
}
BENCHMARK(FormatWrite)->Apply(measure);

void RawParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(formatText()));
}
BENCHMARK(RawParse)->Apply(measure);

void FormatRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readFormat(formatText()));
}
BENCHMARK(FormatRead)->Apply(measure);

void RawRoundTrip(benchmark::State& state)
{
    const Json json = Json::parse(formatText());
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(json.dump()));
}
BENCHMARK(RawRoundTrip)->Apply(measure);

void FormatRoundTrip(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readFormat(writeFormat()));
}
BENCHMARK(FormatRoundTrip)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            const auto read = bench::readFormat(bench::formatText());
            std::printf("Table format: %d entries, %zu reference colours after reading, %zu bytes of JSON\n",
                        bench::kFormatEntries, read ? read->referenceColors().size() : 0,
                        bench::formatText().size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printRatios("Table format over raw JSON, fastest runs (target: within 4x):",
                                 {{"FormatRoundTrip", "RawRoundTrip"},
                                  {"FormatWrite", "RawDump"},
                                  {"FormatRead", "RawParse"}});
        });
}
