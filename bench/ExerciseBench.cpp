// Writing and reading exercise-like lists of value cells through the factory manager (100,000
// integer cells, 10,000 operand cells), beside the JSON library's own dump and parse of the same
// JSON; then the slowest read of the hostile cell inputs.

#include <Exercise/Element.h>
#include <Exercise/IElement.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>
#include <Serialization/SerializationProperty.h>

#include <Core/BaseException.h>

#include "BenchSupport.h"
#include "RawJsonBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::exercise;
using namespace JXV::serialization;
using DataStructures::OperandValue;

// The cells of an exercise, as the exercise kinds keep them.
class ExerciseCells : public AbstractSerializationPropContainer
{
public:
    std::vector<std::shared_ptr<IElement>> elements;

private:
    SerializationProperty<std::vector<std::shared_ptr<IElement>>> m_elements{
        this, "elements", [this] { return elements; },
        [this](const std::vector<std::shared_ptr<IElement>>& cells) { elements = cells; }};
};

constexpr int kIntCells = 100000;
constexpr int kOperandCells = 10000;

// Given cells, solution cells and solutions with known wrong answers, as generated exercises hold them.
template <class T>
std::shared_ptr<IElement> makeCell(int i, const T& value, const T& wrong)
{
    auto cell = std::make_shared<Element<T>>(value);
    if (i % 3 != 0)
        cell->markAsSolution();
    if (i % 7 == 0) {
        auto withWrong = std::make_shared<Element<T>>();
        Json members = Json::object();
        members["incorrectValues"] = Json::array({JsonSerializer::toJson(wrong)});
        withWrong->fromJson(JsonPointer(), members, nullptr);
        withWrong->setCorrectValue(value);
        return withWrong;
    }
    return cell;
}

void fillIntCells(ExerciseCells& cells)
{
    for (int i = 0; i < kIntCells; ++i)
        cells.elements.push_back(makeCell<int>(i, i * 37 % 1000, i % 1000 + 1000));
}

void fillOperandCells(ExerciseCells& cells)
{
    const OperandSign signs[] = {OperandSign::Add, OperandSign::Subtract, OperandSign::Multiply, OperandSign::Divide};
    for (int i = 0; i < kOperandCells; ++i)
        cells.elements.push_back(makeCell<OperandValue>(i, OperandValue(i % 100, signs[i % 4]),
                                                        OperandValue(i % 100 + 1, signs[(i + 1) % 4])));
}

Json writeJson(const ExerciseCells& cells)
{
    const auto objectManager = std::make_shared<SerializationObjectManager>();
    Json json = cells.toJson(JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    return json;
}

std::shared_ptr<SerializationFactoryManager> factoryManager()
{
    static const auto manager = std::make_shared<SerializationFactoryManager>(nullptr);
    return manager;
}

void readJson(Json json)
{
    DeSerializer deserializer(factoryManager(), std::move(json));
    ExerciseCells read;
    read.fromJson(JsonPointer(), deserializer.root(), &deserializer);
    benchmark::DoNotOptimize(read.elements.data());
}

struct Workload
{
    ExerciseCells cells;
    std::string text;
};

// The cells and their JSON text, made on first use.
template <void (*fill)(ExerciseCells&)>
const Workload& workload()
{
    static Workload made;
    static const bool filled = (fill(made.cells), made.text = writeJson(made.cells).dump(), true);
    (void)filled;
    return made;
}

const Workload& ints()
{
    return workload<fillIntCells>();
}

const Workload& operands()
{
    return workload<fillOperandCells>();
}

template <const Workload& (*load)()>
void RawDump(benchmark::State& state) { rawDump(state, load().text); }

// Streamed, as a host saves.
template <const Workload& (*load)()>
void CellsWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeJsonText(load().cells));
}

// The JSON tree built through toJson, then dumped.
template <const Workload& (*load)()>
void CellsWriteThroughTree(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeJson(load().cells).dump());
}

template <const Workload& (*load)()>
void RawParse(benchmark::State& state) { rawParse(state, load().text); }

template <const Workload& (*load)()>
void CellsRead(benchmark::State& state)
{
    for (auto _ : state)
        readJson(Json::parse(load().text));
}

BENCHMARK(RawDump<ints>)->Name("IntRawDump")->Apply(measure);
BENCHMARK(CellsWrite<ints>)->Name("IntCellsWrite")->Apply(measure);
BENCHMARK(CellsWriteThroughTree<ints>)->Name("IntCellsWriteThroughTree")->Apply(measure);
BENCHMARK(RawParse<ints>)->Name("IntRawParse")->Apply(measure);
BENCHMARK(CellsRead<ints>)->Name("IntCellsRead")->Apply(measure);
BENCHMARK(RawDump<operands>)->Name("OperandRawDump")->Apply(measure);
BENCHMARK(CellsWrite<operands>)->Name("OperandCellsWrite")->Apply(measure);
BENCHMARK(CellsWriteThroughTree<operands>)->Name("OperandCellsWriteThroughTree")->Apply(measure);
BENCHMARK(RawParse<operands>)->Name("OperandRawParse")->Apply(measure);
BENCHMARK(CellsRead<operands>)->Name("OperandCellsRead")->Apply(measure);

// The hostile inputs of the cell tests, each parsed and read as a document from outside is (a read
// error counts as read), fastest of five.
std::vector<std::pair<std::string, std::string>> hostileInputs()
{
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(EXERCISE_HOSTILE_DATA_DIR)) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        inputs.emplace_back(entry.path().filename().string(), text.str());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

double readMilliseconds(const std::string& text)
{
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const double start = bench::threadMilliseconds();
        try {
            readJson(parseJson(text));
        } catch (const BaseException&) {
        }
        const double took = bench::threadMilliseconds() - start;
        best = std::min(best, took);
    }
    return best;
}

void reportSlowestHostileRead()
{
    std::pair<std::string, double> slowest{"", 0.0};
    for (const auto& [name, text] : hostileInputs()) {
        const double milliseconds = readMilliseconds(text);
        if (milliseconds > slowest.second)
            slowest = {name, milliseconds};
    }
    std::printf("\nSlowest hostile cell input (target: within 100 ms): %s, %.2f ms\n", slowest.first.c_str(),
                slowest.second);
    // Not a fixture: shows that a large text is read in time linear in its size.
    const std::string tenMegabytes = R"J({"elements": [{"$(type)": "Element_text", "defaultValue": ")J" +
                                     std::string(10 << 20, 'a') + R"J("}]})J";
    std::printf("A 10 MB text cell: %.2f ms\n", readMilliseconds(tenMegabytes));
}

} // namespace bench

int main(int argc, char** argv)
{
    // The warnings of the failing hostile reads are not part of the figures.
    JXV::Logger::setSink([](JXV::LogStream::Level, const std::string&) {});
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Integer cells: %d, %zu bytes of JSON; operand cells: %d, %zu bytes of JSON\n",
                        bench::kIntCells, bench::ints().text.size(), bench::kOperandCells,
                        bench::operands().text.size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printRatios("Cell cost over raw JSON (target: within 4x, goal 2x):",
                                 {{"IntCellsWrite", "IntRawDump"},
                                  {"IntCellsRead", "IntRawParse"},
                                  {"OperandCellsWrite", "OperandRawDump"},
                                  {"OperandCellsRead", "OperandRawParse"}});
            // A save streams its text; the tree that toJson builds is shown for scale.
            reporter.printRatios("Through the JSON tree, for scale (no target):",
                                 {{"IntCellsWriteThroughTree", "IntRawDump"},
                                  {"OperandCellsWriteThroughTree", "OperandRawDump"}});
            bench::reportSlowestHostileRead();
        });
}
