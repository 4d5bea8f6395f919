// Picture and sound items at working sizes: 1,000 picture items and 200 sound items written and read
// through their properties beside the JSON library's own dump and parse of the same JSON; the first
// alpha-channel answer of a 4000 x 3000 picture beside a bare pixmap conversion of it (the CPU time of
// all threads: the conversion runs on Qt's thread pool), and the cached answer per call.

#include <Tessel/impl/AudioPlaybackItem.h>
#include <Tessel/CropEffect.h>
#include <Tessel/impl/GraphicsItem.h>
#include <Tessel/impl/SnappingAnchor.h>

#include <Content/ImageContent.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <Tessel/tests/ContentFixtures.h>

#include "BenchSupport.h"
#include "RawJsonBench.h"

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;
using serialization::JsonPointer;

// Pictures fill array elements 0 to 999 and sounds 1,000 to 1,199. readItems chooses the class of
// an element from this count alone, so it has to match the order in which writeItems appends.
constexpr int kPictures = 1000;
constexpr int kSounds = 200;
const QSize kLargePicture(4000, 3000);

// Pictures as a page holds them: cropped and mirrored some, framed some, with a few anchors.
std::shared_ptr<GraphicsItem> pictureItem(int i)
{
    // The settings depend on i alone, so the same index gives the same item. Picture 10 keeps its
    // proportions (10 % 3 is 1), is framed, transparent and cropped, but is not mirrored, since 10
    // % 4 is 2.
    auto item = std::make_shared<GraphicsItem>(nullptr);
    item->shape()->setRectangle(QRect(100 * i, 50 * i, 4000 + i, 3000));
    item->setKeepProportions(i % 3 != 0);
    item->frame()->setIsVisible(i % 2 == 0);
    item->effectsPipeline()->setMirrorHorizontally(i % 4 == 0);
    item->effectsPipeline()->setShowAsTransparent(i % 5 == 0);
    // Even indexes alone get here, so the crop's left edge runs from 0 to 48. Its right side ends
    // at 348 of 640 at most and its bottom at 210 of 480, inside the stated picture size.
    if (i % 2 == 0)
        item->effectsPipeline()->setCropEffect(std::make_shared<CropEffect>(QRect(i % 50, 10, 300, 200), QSize(640, 480)));
    item->contentWrapper()->setContentPath("pictures/picture" + std::to_string(i) + ".png");
    item->contentWrapper()->setFallbackFileName("checksum" + std::to_string(i) + ".png");
    item->setSnappingAnchors({std::make_shared<SnappingAnchor>(QPointF(50, 0), "top", ISnappingAnchor::combined),
                              std::make_shared<SnappingAnchor>(QPointF(50, 100), "bottom", ISnappingAnchor::dropZoneOnly)});
    return item;
}

std::shared_ptr<AudioPlaybackItem> soundItem(int i)
{
    auto item = std::make_shared<AudioPlaybackItem>(nullptr);
    item->setSpeechText(QStringLiteral("Hör gut zu: Aufgabe %1").arg(i));
    item->setVoiceLocale(QLocale(i % 2 ? "de_DE" : "en_GB"));
    // The remainder is cast straight to the enumeration, so 0, 1 and 2 have to be values of it.
    // Sound 4 gets behaviour 1, the English locale and, by the next line, no looping.
    item->setBehaviorOnTap(static_cast<IAudioPlaybackItem::PlaybackBehaviorOnTap>(i % 3));
    item->setLoopPlayback(i % 3 != 1);
    item->contentWrapper()->setContentPath("sounds/sound" + std::to_string(i) + ".mp3");
    return item;
}

struct Items
{
    std::vector<std::shared_ptr<GraphicsItem>> pictures;
    std::vector<std::shared_ptr<AudioPlaybackItem>> sounds;
};

// The items are built on the first call and shared by later ones, so repeated writing passes
// serialize the same objects and do not pay for making them again.
const Items& items()
{
    static const Items made = [] {
        Items result;
        for (int i = 0; i < kPictures; ++i)
            result.pictures.push_back(pictureItem(i));
        for (int i = 0; i < kSounds; ++i)
            result.sounds.push_back(soundItem(i));
        return result;
    }();
    return made;
}

// One saving pass over every item, each item an element of one array.
Json writeItems()
{
    // One manager serves a whole pass and a new one is made for the next, so what it gathers while
    // writing does not carry over between passes.
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json json = Json::array();
    // This reaches the array's underlying vector, which can be reserved. With room for all 1,200
    // elements, the pushes below never move those already written.
    auto& array = json.get_ref<Json::array_t&>();
    array.reserve(kPictures + kSounds);
    // The index runs on through both loops, so each pointer names the place its element takes in
    // the array. The first sound is written as /1000, not /0.
    std::size_t index = 0;
    for (const auto& picture : items().pictures)
        array.push_back(picture->toJson(JsonPointer() / index++, objectManager));
    for (const auto& sound : items().sounds)
        array.push_back(sound->toJson(JsonPointer() / index++, objectManager));
    // This takes the whole array, so it follows the last push, when the pointers given to toJson
    // can be resolved in it.
    objectManager->fillInReferences(json);
    return json;
}

// The text is dumped once and kept, so the raw benchmarks and ItemsRead work on identical bytes.
const std::string& itemsText()
{
    static const std::string text = writeItems().dump();
    return text;
}

// One reading pass: new items, each read from its element.
void readItems(Json json)
{
    // Being static, the factory manager is built in the first pass alone and adds nothing to later
    // ones.
    static const auto factoryManager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    // The deserializer takes over the JSON, and the array below is a reference into its root. It
    // has to outlive the loop, and the json parameter must not be read after the move.
    serialization::DeSerializer deserializer(factoryManager, std::move(json));
    const auto& array = deserializer.root().get_ref<const Json::array_t&>();
    std::vector<std::shared_ptr<BaseItem>> read;
    read.reserve(array.size());
    for (std::size_t index = 0; index < array.size(); ++index) {
        std::shared_ptr<BaseItem> item;
        if (index < kPictures)
            item = std::make_shared<GraphicsItem>(nullptr);
        else
            item = std::make_shared<AudioPlaybackItem>(nullptr);
        // The pointer and the element are both taken from index, since they have to describe the
        // same item.
        item->fromJson(JsonPointer() / index, array[index], &deserializer);
        read.push_back(std::move(item));
    }
    // This keeps the reading from being optimized away. The new items are released when the
    // function returns, so freeing them counts towards ItemsRead.
    benchmark::DoNotOptimize(read.data());
}

void RawDump(benchmark::State& state) { rawDump(state, itemsText()); }
BENCHMARK(RawDump)->Apply(measure);

// Dumping is part of the timed work, so the ratio to RawDump shows what building the JSON from the
// items adds to the dump.
void ItemsWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeItems().dump());
}
BENCHMARK(ItemsWrite)->Apply(measure);

void RawParse(benchmark::State& state) { rawParse(state, itemsText()); }
BENCHMARK(RawParse)->Apply(measure);

// Parsing the text is timed together with creating and filling the items, so the figure includes
// the work RawParse stands for.
void ItemsRead(benchmark::State& state)
{
    for (auto _ : state)
        readItems(Json::parse(itemsText()));
}
BENCHMARK(ItemsRead)->Apply(measure);

// A photograph-sized picture with an alpha channel it uses.
const std::shared_ptr<content::ImageContent>& largePicture()
{
    static const auto content = [] {
        QImage image(kLargePicture, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Rows 0 to 1,499 are opaque, and below them alpha climbs from 0 at the left edge to
            // 249 at x = 3,999. A scan from the top passes six million opaque pixels before it
            // meets a transparent one.
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgba(x % 256, y % 256, (x + y) % 256, y < 1500 ? 255 : (x / 16) % 256);
        }
        return std::make_shared<content::ImageContent>(image, "large");
    }();
    return content;
}

// Each call makes a new item that has not answered yet, while the large picture itself is shared
// and not built again.
std::shared_ptr<GraphicsItem> itemShowing(const std::shared_ptr<content::ImageContent>& content)
{
    auto item = std::make_shared<GraphicsItem>(nullptr);
    item->contentWrapper()->setOriginalContentRef(
        std::make_shared<test::SwitchedRef>(std::make_shared<test::TextPath>("pictures/large.png"), content));
    return item;
}

// Qt converts a large picture on its thread pool: both sides are charged every thread's CPU time.
void measureLarge(benchmark::internal::Benchmark* benchmark)
{
    measureAllThreads(benchmark);
    // A fixed count replaces the library's own search for one, so both sides of the ratio do ten
    // conversions per run.
    benchmark->Iterations(10);
}

void RawPixmapConversion(benchmark::State& state)
{
    const QImage& image = largePicture()->data();
    for (auto _ : state)
        benchmark::DoNotOptimize(QPixmap::fromImage(image).hasAlphaChannel());
}
BENCHMARK(RawPixmapConversion)->Apply(measureLarge);

void FirstAlphaAnswer(benchmark::State& state)
{
    // An item remembers its answer, so each round needs a new one, made while the clock is
    // stopped.
    for (auto _ : state) {
        state.PauseTiming();
        auto item = itemShowing(largePicture());
        state.ResumeTiming();
        benchmark::DoNotOptimize(item->hasNativeAlphaChannel());
        state.PauseTiming();
        // Without this reset the item would be destroyed at the end of the loop body, after timing
        // has resumed, and its destruction would be counted.
        item.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstAlphaAnswer)->Apply(measureLarge);

void CachedAlphaAnswer(benchmark::State& state)
{
    const auto item = itemShowing(largePicture());
    // This untimed call works out the answer, so the loop measures nothing but the cached path.
    item->hasNativeAlphaChannel();
    for (auto _ : state)
        benchmark::DoNotOptimize(item->hasNativeAlphaChannel());
}
// The median that main reports comes from these five repetitions. Its text says ns, so the unit
// here and that label belong together.
BENCHMARK(CachedAlphaAnswer)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace bench

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that. A value already in the environment is kept; without one,
    // offscreen lets the benchmark run with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pixmaps need the application object.
    QGuiApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            // Asking for the text size also builds the items and their JSON if nothing has done so
            // yet.
            std::printf("Items: %d pictures and %d sounds, %zu bytes of JSON; picture: %d x %d ARGB with alpha\n",
                        bench::kPictures, bench::kSounds, bench::itemsText().size(), bench::kLargePicture.width(),
                        bench::kLargePicture.height());
        },
        [](const bench::RatioReporter& reporter) {
            // Each pair names the measured benchmark first and its baseline second. The strings
            // have to equal the registered function names, so renaming a function means changing
            // them here too.
            reporter.printMedianRatios("Items over raw JSON, median CPU time (target: within 4x):",
                                       {{"ItemsWrite", "RawDump"}, {"ItemsRead", "RawParse"}});
            reporter.printMedianRatios("First alpha answer over a bare pixmap conversion, median CPU time of all threads "
                                       "(target: within 1.2x):",
                                       {{"FirstAlphaAnswer", "RawPixmapConversion"}});
            std::printf("\nCached alpha answer: %.1f ns per call, median CPU time (target: under 1000 ns)\n",
                        reporter.median("CachedAlphaAnswer"));
        });
}
