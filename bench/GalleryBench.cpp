// The marketplace gallery: a result set handed to the model and sorted by title, beside std::sort of
// the same titles with QString::localeAwareCompare (same run, same repetitions); a viewport of 20
// tiles painted at device pixel ratios 1 and 2; and the arrival of every document's preview, whose
// cost per signal must not grow with the size of the result set.

#include "BenchSupport.h"

#include <FakeMarketplaceAL.h>

#include <Bazaro/GalleryItemDelegate.h>
#include <Bazaro/GalleryListModel.h>

#include <Core/OffscreenPlatform.h>

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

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

void SetDocumentsAndSort(benchmark::State& state)
{
    const auto documents = makeDocuments(static_cast<int>(state.range(0)));
    auto client = std::make_shared<FakeMarketplaceAL>();
    ui::GalleryListModel model(client, 1.0, nullptr);
    ui::GallerySortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0, Qt::AscendingOrder);
    for (auto _ : state) {
        model.setDocuments(documents);
        benchmark::DoNotOptimize(proxy.index(0, 0));
    }
}
BENCHMARK(SetDocumentsAndSort)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(bench::measure);

void StdSortTitles(benchmark::State& state)
{
    const auto documents = makeDocuments(static_cast<int>(state.range(0)));
    QStringList titles;
    for (const auto& document : documents)
        titles << document->getName();
    for (auto _ : state) {
        QStringList copy = titles;
        std::sort(copy.begin(), copy.end(),
                  [](const QString& left, const QString& right) { return QString::localeAwareCompare(left, right) < 0; });
        benchmark::DoNotOptimize(copy.front());
    }
}
BENCHMARK(StdSortTitles)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(bench::measure);

QImage previewPicture()
{
    QImage image(400, 566, QImage::Format_RGB32);
    image.fill(QColor(250, 240, 210));
    QPainter painter(&image);
    for (int line = 1; line < 9; ++line)
        painter.drawLine(30, line * 60, 370, line * 60);
    return image;
}

// Five columns of four tiles, as a gallery viewport shows them, with previews, stacks, overlays and
// titles that wrap.
void PaintViewport(benchmark::State& state)
{
    const double ratio = static_cast<double>(state.range(0));
    auto client = std::make_shared<FakeMarketplaceAL>();
    auto documents = makeDocuments(20);
    for (const auto& document : documents) {
        const auto id = static_cast<unsigned long>(document->marketplaceInfo().id);
        client->previews[id] = previewPicture();
        if (id % 4 == 0)
            client->restrictions[id] = Locked;
    }
    ui::GalleryListModel model(client, ratio, nullptr);
    model.setDocuments(documents);
    QListView view;
    view.setViewMode(QListView::IconMode);
    ui::GalleryItemDelegate delegate(&view);
    const QSize tile = delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0));
    QImage frame(QSize(5 * (tile.width() + 32), 4 * (tile.height() + 32)) * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        for (int row = 0; row < 20; ++row) {
            QStyleOptionViewItem option;
            option.rect = QRect(QPoint((row % 5) * (tile.width() + 32), (row / 5) * (tile.height() + 32)), tile);
            option.state = row == 3 ? QStyle::State_Selected | QStyle::State_HasFocus : QStyle::State_Enabled;
            delegate.paint(&painter, option, model.index(row, 0));
        }
    }
}
BENCHMARK(PaintViewport)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Apply(bench::measure);

// Every document's preview arrives once; the view is not attached, so this is the model's own cost.
void PreviewArrival(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto client = std::make_shared<FakeMarketplaceAL>();
    ui::GalleryListModel model(client, 1.0, nullptr);
    model.setDocuments(makeDocuments(count));
    const QImage picture(8, 8, QImage::Format_RGB32);
    for (auto _ : state)
        for (int id = 1; id <= count; ++id)
            client->emitGalleryPreviewLoaded(static_cast<unsigned long>(id), picture);
}
BENCHMARK(PreviewArrival)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(bench::measure);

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
            reporter.printMedianRatios("Model and sort over std::sort of the titles, median CPU time (target: within 3x):",
                                       {{"SetDocumentsAndSort/2000", "StdSortTitles/2000"},
                                        {"SetDocumentsAndSort/10000", "StdSortTitles/10000"}});
            std::printf("\n20-tile viewport, median CPU ms per frame (target: under 16 ms): DPR 1 %.2f, DPR 2 %.2f\n",
                        reporter.median("PaintViewport/1"), reporter.median("PaintViewport/2"));
            const double small = reporter.median("PreviewArrival/500") / 500;
            const double large = reporter.median("PreviewArrival/10000") / 10000;
            std::printf("Preview arrival, median CPU us per signal: 500 documents %.3f, 2,000 %.3f, 10,000 %.3f "
                        "(target: no growth with N; 10,000 over 500 = %.2fx)\n",
                        small * 1000, reporter.median("PreviewArrival/2000") / 2000 * 1000, large * 1000, large / small);
        });
}
