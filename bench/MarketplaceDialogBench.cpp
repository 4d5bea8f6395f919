// The marketplace window: the dialog built over 1,000 categories and 2,000 worksheets and run to its
// first layout, beside the same form's widgets built without a client and laid out in the same run;
// and one resize of the large preview showing a 2480 x 3508 page. The process runs at a device pixel
// ratio of 2 (QT_SCALE_FACTOR=2 unless set).

#include <Bazaro/impl/LargeDocumentPreviewOverlay.h>
#include <Bazaro/MarketplaceDialog.h>

#include <Core/OffscreenPlatform.h>
#include <Core/ApplicationMemory.h>
#include <Core/FeatureRegistry.h>

#include "../Libraries/Agora/tests/support/FakeMarketplaceAL.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QDialog>

#include <cstdio>
#include <memory>

namespace bench {

using namespace JXV;
using namespace JXV::marketplace;

std::vector<MarketplaceGroup> categories()
{
    // 1,000 categories: 20 roots of 49 children each.
    std::vector<MarketplaceGroup> roots;
    // One counter numbers roots and children alike, so no id occurs twice: root 0 gets 1 and its
    // children 2 to 50, root 1 gets 51, and the last child of root 19 gets 1000.
    unsigned long id = 1;
    for (int root = 0; root < 20; ++root) {
        std::vector<MarketplaceGroup> children;
        // The root takes its id before its children take theirs, but is added after them, because
        // the finished child list is moved into it.
        const unsigned long rootId = id++;
        for (int child = 0; child < 49; ++child) {
            children.emplace_back(id, QStringLiteral("Kategorie %1.%2").arg(root).arg(child));
            ++id;
        }
        roots.emplace_back(rootId, QStringLiteral("Bereich %1").arg(root), std::move(children));
    }
    return roots;
}

std::shared_ptr<test::FakeMarketplaceAL> catalogueClient()
{
    // Built on the first call and shared from then on. The caller asks for it before its timed
    // loop, so filling the catalogue is not part of the figure.
    static const auto client = [] {
        auto made = std::make_shared<test::FakeMarketplaceAL>();
        made->groupList = categories();
        // The ids spread the values without random numbers: the dates repeat after 365 worksheets,
        // and id * 7 % 1000 takes each value from 0 to 999 once per thousand ids, as 7 and 1000
        // share no factor.
        for (std::uint64_t id = 1; id <= 2000; ++id)
            made->documentList.push_back(test::fakeDocument(id, QStringLiteral("Arbeitsblatt %1").arg(id), 3,
                                                            QDate(2024, 1, 1).addDays(static_cast<int>(id % 365)),
                                                            id * 7 % 1000));
        return made;
    }();
    return client;
}

// No event loop runs during a benchmark, so the layout requests that show() posts would stay in
// the queue. They are delivered here first, then whatever else is pending is handled.
void runFirstLayout()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void DialogToFirstLayout(benchmark::State& state)
{
    const auto client = catalogueClient();
    const auto memory = std::make_shared<ApplicationMemory>();
    const auto features = std::make_shared<FeatureRegistry>();
    for (auto _ : state) {
        // The client outlives the iterations; emptying its calls keeps one iteration's entries
        // from piling up in the next.
        client->calls.clear();
        // The dialog lives inside the loop body, so its destruction is timed along with its
        // construction, just as in FormWithoutClient.
        ui::MarketplaceDialog dialog(client, memory, features, nullptr);
        dialog.show();
        runFirstLayout();
        benchmark::DoNotOptimize(dialog.width());
    }
}
BENCHMARK(DialogToFirstLayout)->Apply(measureAllThreads);

void FormWithoutClient(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog dialog;
        ui::MarketplaceDialogForm form;
        form.setupUi(&dialog);
        dialog.show();
        runFirstLayout();
        dialog.adjustSize();
        benchmark::DoNotOptimize(dialog.width());
    }
}
BENCHMARK(FormWithoutClient)->Apply(measureAllThreads);

void LargePreviewResize(benchmark::State& state)
{
    QWidget window;
    window.resize(1270, 650);
    // The window is the parent and deletes the overlay when it goes out of scope.
    auto* overlay = new ui::LargeDocumentPreviewOverlay(&window);
    overlay->resize(1270, 650);
    window.show();
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(QColor(250, 248, 240));
    // The page is shown and laid out once before the loop, which leaves only the resizes to be
    // timed.
    overlay->showPreview({page}, 0);
    runFirstLayout();
    bool wide = false;
    for (auto _ : state) {
        // Qt sends no resize event for an unchanged size, so the two sizes alternate. The first
        // iteration goes from 1270 x 650 to 1400 x 720, the second back again.
        wide = !wide;
        overlay->resize(wide ? 1400 : 1270, wide ? 720 : 650);
        // The preview is read straight after the resize and no events are processed in the loop,
        // so the figure holds only what these two calls do themselves.
        benchmark::DoNotOptimize(overlay->preview()->currentPreview().cacheKey());
    }
}
BENCHMARK(LargePreviewResize)->Apply(measureAllThreads);

} // namespace bench

int main(int argc, char** argv)
{
    // The platform, the scale factor and both attributes are taken up when the QApplication is
    // constructed, so all of them have to be set before it.
    JXV::useOffscreenPlatformUnlessSet();
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("The marketplace dialog over 1,000 categories and 2,000 worksheets built and run to its "
                        "first layout, beside its form's widgets built and laid out without a client; one resize of "
                        "the large preview of a 2480 x 3508 page; device pixel ratio %.1f\n",
                        qApp->devicePixelRatio());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Dialog over the bare form, median CPU time of all threads:",
                                       {{"DialogToFirstLayout", "FormWithoutClient"}});
            std::printf("\nDialog to first layout: %.2f ms median CPU of all threads (target: under 300 ms)\n",
                        reporter.median("DialogToFirstLayout"));
            std::printf("Large preview resize: %.2f ms median CPU of all threads (target: under 30 ms)\n",
                        reporter.median("LargePreviewResize"));
        });
}
