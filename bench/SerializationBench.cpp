// Writing and reading a document of 10,000 property containers, a tenth of them
// sharing their sub-object, beside the JSON library's own dump and parse of the
// same JSON. Prints the framework's cost as a ratio of the raw JSON cost.

#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObject.h>
#include <Serialization/SerializationObjectManager.h>

#include "BenchSupport.h"
#include "RawJsonBench.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using namespace JXV::serialization;

// fill casts i % 3 to this type, so the values must stay 0, 1 and 2. A fourth value would never be
// written unless that cast changes too.
enum class Alignment { Left, Center, Right };
JXV_SERIALIZATION_ENUM(
    Alignment, {{Alignment::Left, "left"}, {Alignment::Center, "center"}, {Alignment::Right, "right"}})

template <class T>
std::function<T()> getter(T* field)
{
    // The lambda holds the field's address, not its value: each call reads what the field contains
    // at that moment, and the field must outlive the property.
    return [field] { return *field; };
}
template <class T>
std::function<void(const T&)> setter(T* field)
{
    // This writes through the same kind of captured address, so reading a document lands directly
    // in the public fields.
    return [field](const T& value) { *field = value; };
}

class Style : public AbstractSerializationPropContainer {
public:
    static const std::string s_objectTypeID;
    const std::string& objectTypeID() const override { return s_objectTypeID; }

    std::string font = "Arial";
    int weight = 400;
    double size = 14.0;
    Alignment alignment = Alignment::Left;

private:
    // The properties stand below the fields they point to. Members are destroyed in reverse order,
    // so no property outlives its field.
    SerializationProperty<std::string> m_font{this, "font", getter(&font), setter(&font)};
    SerializationProperty<int> m_weight{this, "weight", getter(&weight), setter(&weight)};
    SerializationProperty<double> m_size{this, "size", getter(&size), setter(&size)};
    SerializationProperty<Alignment> m_alignment{this, "alignment", getter(&alignment), setter(&alignment)};
};
const std::string Style::s_objectTypeID = "Style";

class Item : public AbstractSerializationPropContainer {
public:
    static const std::string s_objectTypeID;
    const std::string& objectTypeID() const override { return s_objectTypeID; }

    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double angle = 0.0;
    bool visible = true;
    std::vector<int> values;
    // May be shared: fill gives one Style to many items, which is what puts repeated sub-objects
    // into the document.
    std::shared_ptr<Style> style;

private:
    SerializationProperty<std::string> m_name{this, "name", getter(&name), setter(&name)};
    SerializationProperty<int> m_x{this, "x", getter(&x), setter(&x)};
    SerializationProperty<int> m_y{this, "y", getter(&y), setter(&y)};
    SerializationProperty<int> m_width{this, "width", getter(&width), setter(&width)};
    SerializationProperty<int> m_height{this, "height", getter(&height), setter(&height)};
    SerializationProperty<double> m_angle{this, "angle", getter(&angle), setter(&angle)};
    SerializationProperty<bool> m_visible{this, "visible", getter(&visible), setter(&visible)};
    SerializationProperty<std::vector<int>> m_values{this, "values", getter(&values), setter(&values)};
    SerializationProperty<std::shared_ptr<Style>> m_style{this, "style", getter(&style), setter(&style)};
};
const std::string Item::s_objectTypeID = "Item";

class Document : public AbstractSerializationPropContainer {
public:
    std::vector<std::shared_ptr<Item>> items;

private:
    SerializationProperty<std::vector<std::shared_ptr<Item>>> m_items{this, "items", getter(&items), setter(&items)};
};

// Built during static initialization, before main. Both s_objectTypeID strings are defined higher
// up in this file, so they already exist when these constructors run. Document needs no
// registrator here, as readDocument constructs it directly.
const SerializationFactoryRegistrator<Style> StyleSerializationFactoryRegistrator;
const SerializationFactoryRegistrator<Item> ItemSerializationFactoryRegistrator;

constexpr int kItemCount = 10000;

void fill(Document& made)
{
    // 1,000 of the 10,000 items draw on these 20 styles, so each style is used by 50 items.
    std::vector<std::shared_ptr<Style>> sharedStyles(20);
    for (auto& style : sharedStyles) {
        style = std::make_shared<Style>();
        style->font = "Shared";
    }
    for (int i = 0; i < kItemCount; ++i) {
        auto item = std::make_shared<Item>();
        item->name = "item " + std::to_string(i);
        item->x = i;
        item->y = 2 * i;
        item->width = 100 + i % 50;
        item->height = 40;
        // Runs from 0 to 179.5 in steps of a half, values a double holds exactly.
        item->angle = (i % 360) * 0.5;
        item->visible = i % 3 != 0;
        item->values = {i, i + 1, i + 2};
        if (i % 10 == 0) {
            // Dividing by 10 first numbers the sharing items 0, 1, 2 and so on, so they go round
            // all the styles: item 190 takes style 19, item 200 style 0 and item 210 style 1. A
            // plain i % 20 would only reach styles 0 and 10.
            item->style = sharedStyles[(i / 10) % sharedStyles.size()];
        } else {
            item->style = std::make_shared<Style>();
            // Weights run from 300 to 700: item 7 gets 300 + 2 * 100 = 500.
            item->style->weight = 300 + i % 5 * 100;
            item->style->alignment = static_cast<Alignment>(i % 3);
        }
        made.items.push_back(std::move(item));
    }
}

Document& document()
{
    // Filled in place and returned by reference, because its property holds the address of its own
    // items field.
    static Document document;
    // The comma expression makes the fill part of a static's initialization, so it happens once,
    // however often document() is called.
    static const bool filled = (fill(document), true);
    (void)filled;
    return document;
}

Json writeJson()
{
    // One manager per write: toJson receives it for the whole tree, and fillInReferences then
    // works on the finished tree with that same manager, so the order of the two calls matters.
    const auto objectManager = std::make_shared<SerializationObjectManager>();
    Json json = document().toJson(JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    return json;
}

const std::string& documentText()
{
    // Written once by the framework itself, so the raw and the framework benchmarks work on the
    // same bytes.
    static const std::string text = writeJson().dump();
    return text;
}

std::shared_ptr<SerializationFactoryManager> factoryManager()
{
    static const auto manager = std::make_shared<SerializationFactoryManager>(nullptr);
    return manager;
}

// Takes the JSON by value so that callers can hand over a temporary or move a tree in without
// copying it.
void readDocument(Json json)
{
    // Must live until fromJson returns, which gets both its root and its address. Its destruction
    // and that of the document read fall within the caller's time.
    DeSerializer deserializer(factoryManager(), std::move(json));
    Document read;
    read.fromJson(JsonPointer(), deserializer.root(), &deserializer);
    benchmark::DoNotOptimize(read.items.data());
}

void RawDump(benchmark::State& state) { rawDump(state, documentText()); }
BENCHMARK(RawDump)->Apply(measure);

// Streamed, as a host saves.
void FrameworkWrite(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh manager for each pass, as in writeJson(), so no pass starts with objects noted
        // by the one before.
        const auto objectManager = std::make_shared<SerializationObjectManager>();
        JsonWriter writer;
        const JsonPointer root;
        // The member function of the container, not the free writeJson() above, which builds a
        // tree.
        document().writeJson(writer, JsonPath(root), objectManager);
        benchmark::DoNotOptimize(writer.finish(*objectManager));
    }
}
BENCHMARK(FrameworkWrite)->Apply(measure);

// The Parts' own way: the JSON tree built through toJson, then dumped.
void FrameworkWriteThroughTree(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeJson().dump());
}
BENCHMARK(FrameworkWriteThroughTree)->Apply(measure);

void FrameworkToJsonOnly(benchmark::State& state)
{
    // The tree is also destroyed within each pass, so its release is part of the figure.
    for (auto _ : state)
        benchmark::DoNotOptimize(writeJson());
}
BENCHMARK(FrameworkToJsonOnly)->Apply(measure);

void RawParse(benchmark::State& state) { rawParse(state, documentText()); }
BENCHMARK(RawParse)->Apply(measure);

// The checked parse that reading from outside goes through.
void CheckedParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(documentText()));
}
BENCHMARK(CheckedParse)->Apply(measure);

void FrameworkRead(benchmark::State& state)
{
    // Includes the work CheckedParse measures; the rest is the building of the objects.
    for (auto _ : state)
        readDocument(parseJson(documentText()));
}
BENCHMARK(FrameworkRead)->Apply(measure);

void FrameworkFromJsonOnly(benchmark::State& state)
{
    for (auto _ : state) {
        // The parse is kept out of the time, leaving the reading of a ready tree. A new tree is
        // needed for each pass because readDocument consumes it.
        state.PauseTiming();
        Json json = Json::parse(documentText());
        state.ResumeTiming();
        readDocument(std::move(json));
    }
}
BENCHMARK(FrameworkFromJsonOnly)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    // Asking for the text's size in the first callback also fills the document and writes its
    // JSON.
    return bench::runOnWarmHeap(
        argc, argv,
        [] { std::printf("Document: %d items, %zu bytes of JSON\n", bench::kItemCount, bench::documentText().size()); },
        [](const bench::RatioReporter& reporter) {
            // The strings are the names of the benchmark functions above, so renaming a function
            // means changing them here too. The first of each pair is divided by the second.
            reporter.printMedianRatios("Framework cost over raw JSON, median CPU time (target: within 2x):",
                                       {{"FrameworkWrite", "RawDump"},
                                        {"FrameworkRead", "RawParse"},
                                        {"CheckedParse", "RawParse"}});
            // A save streams its text; the tree that toJson builds is shown for scale.
            reporter.printMedianRatios("Through the JSON tree, for scale (no target), median CPU time:",
                                       {{"FrameworkWriteThroughTree", "RawDump"},
                                        {"FrameworkToJsonOnly", "RawDump"},
                                        {"FrameworkFromJsonOnly", "RawParse"}});
        });
}
