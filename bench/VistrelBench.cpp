// The base UI's measuring and pixmap sharing: 10,000 bounding rectangles of mixed model fonts through
// the view font metrics provider beside plain QFontMetrics on the same Qt fonts and texts; the worst
// single call (a 10,000-character text); a held pixmap's lookup beside loading its file. The ratio of
// the provider over QFontMetrics is taken from passes over the texts in turns, so that both sides see the
// same stretches of the host.

#include <Vistrel/impl/SharedPixmapProvider.h>
#include <Vistrel/ViewFontMetricsProvider.h>
#include <Tessel/QtFont.h>

#include <Tessel/Font.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/OffscreenPlatform.h>

#include "../Libraries/Vistrel/tests/ImageGenerator.h"
#include "BenchSupport.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using namespace JXV;
using worksheet::model::Font;

constexpr int kTexts = 10000;

// The model fonts and texts measured: four families, eight sizes, three weights, italics; texts of 1 to
// 40 characters, a few with a line break.
struct MeasuredTexts
{
    // Four parallel lists: index i is the same font and text in the model's types and in Qt's, so
    // they must grow together.
    std::vector<Font> fonts;
    std::vector<QFont> qtFonts;
    std::vector<UniString> texts;
    std::vector<QString> qtTexts;
};

const std::shared_ptr<uibase::ViewFontMetricsProvider>& provider()
{
    static const auto metrics = [] {
        auto result = std::make_shared<uibase::ViewFontMetricsProvider>();
        // A constant factor of 1 keeps the conversion of point sizes out of the comparison with
        // plain Qt.
        result->setPointToLpFontSizeFactorCalculator([] { return 1.0F; });
        return result;
    }();
    return metrics;
}

const MeasuredTexts& measuredTexts()
{
    static const MeasuredTexts texts = [] {
        MeasuredTexts result;
        const char* families[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans"};
        const std::string words = "The quick brown fox jumps over the lazy dog 0123456789 ";
        for (int i = 0; i < kTexts; ++i) {
            Font font(families[i % 4]);
            // Sizes run from 8 to 22 points. The family repeats every 4 texts and the size every
            // 8, so each family gets two sizes; DejaVu Sans has 8 and 16. With three weights and
            // italics this makes 48 different fonts.
            font.setPointSize(8 + (i % 8) * 2);
            font.setWeight(i % 3 == 0 ? 700 : i % 3 == 1 ? 400 : 300);
            font.setItalic(i % 5 == 0);
            // The Qt font has to be made before the model font is moved into its list on the next
            // line.
            result.qtFonts.push_back(worksheet::model::toQFont(font));
            result.fonts.push_back(std::move(font));
            // Starts at 0 to 14 and takes 1 to 40 characters: text 4 starts at 4 with length 5 and
            // is "quick". The furthest end is 54, within the 55 characters of words, so no text is
            // cut short.
            std::string text = words.substr(static_cast<std::size_t>(i % 15), static_cast<std::size_t>(1 + i % 40));
            // Gives 589 of the 10,000 texts a second line; text 0 becomes "T" followed by "second
            // line".
            if (i % 17 == 0)
                text += "\nsecond line";
            result.texts.emplace_back(text.c_str(), text.size());
            result.qtTexts.push_back(QString::fromStdString(text));
        }
        return result;
    }();
    return texts;
}

// One pass over all the texts, kept apart from the benchmark function so that main can also run it
// in turns with the plain Qt pass.
void measureThroughProvider()
{
    const MeasuredTexts& texts = measuredTexts();
    for (int i = 0; i < kTexts; ++i)
        benchmark::DoNotOptimize(provider()->boundingRect(texts.fonts[i], texts.texts[i]));
}

void measureWithPlainQt()
{
    const MeasuredTexts& texts = measuredTexts();
    // The metrics object is built anew for each text, since the font changes from one text to the
    // next. The overload with a rectangle and flags is used because it treats a newline as a line
    // break, which the one taking only a text does not.
    for (int i = 0; i < kTexts; ++i)
        benchmark::DoNotOptimize(QFontMetrics(texts.qtFonts[i]).boundingRect(QRect(), 0, texts.qtTexts[i]));
}

void BoundingRectThroughProvider(benchmark::State& state)
{
    for (auto _ : state)
        measureThroughProvider();
}
BENCHMARK(BoundingRectThroughProvider)->Apply(measure);

void BoundingRectPlainQt(benchmark::State& state)
{
    for (auto _ : state)
        measureWithPlainQt();
}
BENCHMARK(BoundingRectPlainQt)->Apply(measure);

struct PixmapFile
{
    QTemporaryDir folder;
    // Initialised from the folder above, so the two must stay in this order.
    QString file = folder.filePath(QStringLiteral("picture.png"));
    std::shared_ptr<uibase::SharedPixmapProvider> pixmaps;
    // Keeps the pixmap in use between the lookups, whose own results are dropped at once. Without
    // this owner HeldPixmapLookup might not be measuring a held pixmap.
    std::shared_ptr<uibase::ISharedPixmap> held;

    PixmapFile()
    {
        uibase::test::writeGeneratedPng(file, QSize(256, 256), Qt::darkCyan);
        pixmaps = std::make_shared<uibase::SharedPixmapProvider>(
            std::make_shared<FileSystem::PathFactory>(std::make_shared<FileSystem::PathProvider>()));
        held = pixmaps->sharedPixmap(file);
    }
};

PixmapFile& pixmapFile()
{
    static PixmapFile file;
    return file;
}

void HeldPixmapLookup(benchmark::State& state)
{
    PixmapFile& picture = pixmapFile();
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(picture.pixmaps->sharedPixmap(picture.file));
}
BENCHMARK(HeldPixmapLookup)->Apply(measure);

void PixmapFromFile(benchmark::State& state)
{
    PixmapFile& picture = pixmapFile();
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(QPixmap(picture.file));
}
BENCHMARK(PixmapFromFile)->Apply(measure);

// One untimed pass of both sides: the font engines are loaded before either is measured.
void warmFonts()
{
    // The first call also builds the texts, and the loop creates the provider, so neither falls
    // into a measured pass.
    const MeasuredTexts& texts = measuredTexts();
    for (int i = 0; i < kTexts; ++i) {
        benchmark::DoNotOptimize(provider()->boundingRect(texts.fonts[i], texts.texts[i]));
        benchmark::DoNotOptimize(QFontMetrics(texts.qtFonts[i]).boundingRect(QRect(), 0, texts.qtTexts[i]));
    }
}

// The slowest of five calls measuring a 10,000-character text, in thread CPU milliseconds.
double worstLongTextCall()
{
    Font font("DejaVu Sans");
    font.setPointSize(12);
    std::string text;
    // Adds one character per round, with a space after every eight letters: the text begins
    // "abcdefgh jklmnopq". The letter follows i, so the one in the place of the space is left out.
    for (int i = 0; text.size() < 10000; ++i)
        text += i % 9 == 8 ? ' ' : static_cast<char>('a' + i % 26);
    text.resize(10000);
    const UniString longText(text.c_str(), text.size());
    double worst = 0.0;
    for (int i = 0; i < 5; ++i) {
        const double start = threadMilliseconds();
        benchmark::DoNotOptimize(provider()->boundingRect(font, longText));
        // Keeps the maximum and not a mean, so a single slow call, such as a first one that still
        // has to set something up, decides the result.
        worst = std::max(worst, threadMilliseconds() - start);
    }
    return worst;
}

} // namespace bench

int main(int argc, char** argv)
{
    // Has to come before the application object, because Qt chooses its platform plugin when that
    // is constructed.
    JXV::useOffscreenPlatformUnlessSet();
    QGuiApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            bench::warmFonts();
            std::printf("10,000 texts of 1 to 40 characters in mixed model fonts measured through the view font "
                        "metrics provider, beside QFontMetrics on the same Qt fonts and texts; 100 lookups of a "
                        "held 256 x 256 pixmap beside 100 loads of its PNG file\n");
        },
        [](const bench::RatioReporter& reporter) {
            // The results come in the order of the lambdas: passes[0] is the provider and
            // passes[1] plain Qt. With 6.50 ms and 5.00 ms the line below prints 1.30x, just at
            // the target.
            const std::vector<double> passes = bench::medianMillisecondsInTurns(
                30, {[] { bench::measureThroughProvider(); }, [] { bench::measureWithPlainQt(); }});
            std::printf("Provider over plain QFontMetrics, the two passes over the texts in turns, median CPU time "
                        "per pass: %.2f ms / %.2f ms = %.2fx (target: within 1.3x)\n",
                        passes[0], passes[1], passes[0] / passes[1]);
            std::printf("\nWorst boundingRect call of a 10,000-character text: %.2f ms CPU (target: under 20 ms)\n",
                        bench::worstLongTextCall());
            // The slower side is named first, so the figure tells how many times longer loading
            // takes than a lookup.
            reporter.printMedianRatios("Loading the file over a held pixmap lookup, median CPU time:",
                                       {{"PixmapFromFile", "HeldPixmapLookup"}});
        });
}
