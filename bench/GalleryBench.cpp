// The marketplace gallery: a result set handed to the model and sorted by title, beside std::sort of
// the same titles with QString::localeAwareCompare (in turns); a viewport of 20
// tiles painted at device pixel ratios 1 and 2; and the arrival of every document's preview, whose
// cost per signal must not grow with the size of the result set.

#include "BenchSupport.h"

#include <FakeMarketplaceAL.h>

#include <Bazaro/GalleryItemDelegate.h>
#include <Bazaro/GalleryListModel.h>
#include <Bazaro/GalleryWidget.h>

#include <Core/OffscreenPlatform.h>

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace JXV::marketplace;
using JXV::marketplace::test::FakeMarketplaceAL;
using JXV::marketplace::test::fakeDocument;

// Titles that repeat with other case, umlauts and numbers, in a scrambled order.
MarketplaceDocumentList makeDocuments(int count)
{
    static const char* const words[] = {"Übungsblatt", "uebungen", "Arbeitsblatt", "Äpfel zählen", "apfel",
                                        "Zahlenraum", "Wortarten", "Bruchrechnung", "Lesetext", "Uhrzeit"};
    MarketplaceDocumentList documents;
    documents.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const int scrambled = (index * 7919) % count;
        documents.push_back(fakeDocument(static_cast<std::uint64_t>(scrambled + 1),
                                         QStringLiteral("%1 %2").arg(QString::fromUtf8(words[scrambled % 10])).arg(scrambled / 10),
                                         static_cast<unsigned int>(scrambled % 3 + 1), QDate(2020, 1, 1).addDays(scrambled % 900),
                                         static_cast<std::uint64_t>(scrambled % 97)));
    }
    return documents;
}

// A result set handed to the model behind its title-sorting proxy, again on every call.
class SortedModel
{
public:
    explicit SortedModel(int count) : m_documents(makeDocuments(count))
    {
        m_proxy.setSourceModel(&m_model);
        m_proxy.sort(0, Qt::AscendingOrder);
    }

    void setDocuments()
    {
        m_model.setDocuments(m_documents);
        benchmark::DoNotOptimize(m_proxy.index(0, 0));
    }

private:
    MarketplaceDocumentList m_documents;
    ui::GalleryListModel m_model{std::make_shared<FakeMarketplaceAL>(), 1.0, nullptr};
    ui::GallerySortProxyModel m_proxy;
};

// The same titles sorted with std::sort and localeAwareCompare, a fresh copy on every call.
class SortedTitles
{
public:
    explicit SortedTitles(int count)
    {
        for (const auto& document : makeDocuments(count))
            m_titles << document->getName();
    }

    void sort() const
    {
        QStringList copy = m_titles;
        std::sort(copy.begin(), copy.end(),
                  [](const QString& left, const QString& right) { return QString::localeAwareCompare(left, right) < 0; });
        benchmark::DoNotOptimize(copy.front());
    }

private:
    QStringList m_titles;
};

// Both sizes' model and plain sorts in turns: calls of 1 to 14 ms, whose repetitions one at a time met
// different stretches of the host and moved the ratio from 1.8x to 2.8x between runs.
void printSortRatiosInTurns(int rounds)
{
    SortedModel model2000(2000);
    SortedModel model10000(10000);
    const SortedTitles titles2000(2000);
    const SortedTitles titles10000(10000);
    const std::vector<double> medians = bench::medianMillisecondsInTurns(
        rounds, {[&] { model2000.setDocuments(); }, [&] { titles2000.sort(); }, [&] { model10000.setDocuments(); },
                 [&] { titles10000.sort(); }});
    std::printf("\nModel and sort over std::sort of the titles, %d rounds in turns, median CPU time (target: within "
                "3x):\n",
                rounds);
    bench::printRatioOfMedians("SetDocumentsAndSort/2000", medians[0], "StdSortTitles/2000", medians[1]);
    bench::printRatioOfMedians("SetDocumentsAndSort/10000", medians[2], "StdSortTitles/10000", medians[3]);
}

QImage previewPicture()
{
    QImage image(400, 566, QImage::Format_RGB32);
    image.fill(QColor(250, 240, 210));
    QPainter painter(&image);
    for (int line = 1; line < 9; ++line)
        painter.drawLine(30, line * 60, 370, line * 60);
    return image;
}

// The gallery widget as the dialog shows it: 2,000 worksheets, a viewport of five columns of four
// tiles with previews, page stacks, lock overlays, a selected tile and titles that wrap.
struct ShownGallery
{
    struct NoPainting : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Paint; }
    };

    explicit ShownGallery(double ratio)
    {
        client->documentList = makeDocuments(2000);
        // One picture for all, so the set stays small; each tile still frames it on its own.
        const QImage picture = previewPicture();
        for (const auto& document : client->documentList) {
            const auto id = static_cast<unsigned long>(document->marketplaceInfo().id);
            client->previews[id] = picture;
            if (id % 4 == 0)
                client->restrictions[id] = Locked;
        }
        gallery.initialize(client, nullptr, ratio);
        gallery.setViewMode(QListView::IconMode);
        gallery.setDocuments(client->documentList, false, true);
        // Five tiles of 208 x 332 with the icon mode's spacing of 32 around each, and a few pixels to spare.
        const QSize viewport(5 * (208 + 32) + 32 + 4, 4 * (332 + 32) + 32);
        // Laid out as shown, but never painted on its own: every frame is the benchmark's.
        gallery.setAttribute(Qt::WA_DontShowOnScreen);
        gallery.listView->viewport()->installEventFilter(&noPainting);
        gallery.show();
        // Twice: the scroll bar that the first layout shows takes width from the viewport.
        for (int pass = 0; pass < 2; ++pass) {
            gallery.resize(gallery.size() + viewport - gallery.listView->viewport()->size());
            QCoreApplication::processEvents();
        }
        gallery.listView->setCurrentIndex(gallery.listView->model()->index(3, 0));
        frame = QImage(viewport * ratio, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(ratio);
        gallery.listView->viewport()->removeEventFilter(&noPainting);
        paintedBefore = std::count_if(client->calls.begin(), client->calls.end(),
                                      [](const auto& call) { return call.operation == QLatin1String("galleryPreview"); });
    }

    // A fresh paint event for the whole viewport, painted into the frame.
    void paintFrame()
    {
        client->calls.clear();
        gallery.listView->viewport()->render(&frame);
    }

    int tilesInView() const
    {
        const QRect area = gallery.listView->viewport()->rect();
        int count = 0;
        for (int row = 0; row < gallery.listView->model()->rowCount(); ++row)
            if (gallery.listView->visualRect(gallery.listView->model()->index(row, 0)).intersects(area))
                ++count;
        return count;
    }

    NoPainting noPainting;
    std::shared_ptr<FakeMarketplaceAL> client = std::make_shared<FakeMarketplaceAL>();
    ui::GalleryWidget gallery;
    QImage frame;
    long paintedBefore = 0;
};

// The steady frame: the same viewport painted again, as on scrolling back or a hover change.
void PaintViewport(benchmark::State& state)
{
    ShownGallery shown(static_cast<double>(state.range(0)));
    shown.paintFrame();
    for (auto _ : state)
        shown.paintFrame();
    state.counters["tiles"] = shown.tilesInView();
    state.counters["unasked"] = shown.paintedBefore == 0;
}
BENCHMARK(PaintViewport)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Apply(bench::measure);

// The first frame after the result set arrived: a new gallery each time, so nothing of the tiles
// is prepared yet (the process's font and glyph caches are warm).
void PaintFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownGallery>(static_cast<double>(state.range(0)));
        state.ResumeTiming();
        shown->paintFrame();
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PaintFirstFrame)->Arg(1)->Arg(2)->Iterations(20)->Unit(benchmark::kMillisecond)->Apply(bench::measure);

// Every document's preview arriving, the view not attached, so this is the model's own cost.
class ArrivingPreviews
{
public:
    explicit ArrivingPreviews(int count) : m_count(count) { m_model.setDocuments(makeDocuments(count)); }

    void arrive(int times)
    {
        for (int time = 0; time < times; ++time)
            for (int id = 1; id <= m_count; ++id)
                m_client->emitGalleryPreviewLoaded(static_cast<unsigned long>(id), m_picture);
    }

private:
    int m_count;
    std::shared_ptr<FakeMarketplaceAL> m_client = std::make_shared<FakeMarketplaceAL>();
    ui::GalleryListModel m_model{m_client, 1.0, nullptr};
    QImage m_picture{8, 8, QImage::Format_RGB32};
};

// The three sizes in turns, each call 10,000 arrivals (the smaller sets several times over): calls of
// about a millisecond, whose repetitions of one size at a time moved the growth by half between runs.
void printPreviewArrivalInTurns(int rounds)
{
    constexpr int kArrivals = 10000;
    const std::vector<int> counts = {500, 2000, 10000};
    std::vector<std::unique_ptr<ArrivingPreviews>> sets;
    std::vector<std::function<void()>> calls;
    for (const int count : counts) {
        sets.push_back(std::make_unique<ArrivingPreviews>(count));
        calls.push_back([set = sets.back().get(), times = kArrivals / count] { set->arrive(times); });
    }
    const std::vector<double> medians = bench::medianMillisecondsInTurns(rounds, calls);
    const auto perSignal = [&](std::size_t index) { return medians[index] / kArrivals * 1000; };
    std::printf("Preview arrival, the three sizes in turns, median CPU us per signal: 500 documents %.3f, 2,000 %.3f, "
                "10,000 %.3f (target: no growth with N; 10,000 over 500 = %.2fx)\n",
                perSignal(0), perSignal(1), perSignal(2), perSignal(2) / perSignal(0));
}

} // namespace

int main(int argc, char** argv)
{
    JXV::useOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Gallery: setDocuments and title sort of 2,000 and 10,000 worksheets beside std::sort of "
                        "their titles with localeAwareCompare; 20 tiles painted at DPR 1 and 2; every preview of "
                        "500, 2,000 and 10,000 worksheets arriving\n");
        },
        [](const bench::RatioReporter& reporter) {
            printSortRatiosInTurns(101);
            std::printf("\n20-tile viewport, median CPU ms per frame (target: under 16 ms): steady DPR 1 %.2f, "
                        "DPR 2 %.2f; first frame DPR 1 %.2f, DPR 2 %.2f\n",
                        reporter.median("PaintViewport/1"), reporter.median("PaintViewport/2"),
                        reporter.median("PaintFirstFrame/1"), reporter.median("PaintFirstFrame/2"));
            printPreviewArrivalInTurns(101);
        });
}
