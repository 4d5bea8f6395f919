// The start screen: construction and first paint with four recent worksheets (256 px previews) beside
// a plain QFrame with the same number of child widgets built and painted in the same run; one tooltip
// request of a recent worksheet; the board introduction's construction time and memory.

#include <Vistrel/BoardworkIntroductionDialog.h>
#include <Vistrel/impl/RecentlyUsedZadozudevs.h>
#include <Vistrel/impl/StartWidget.h>

#include <Core/OffscreenPlatform.h>

#include "../Libraries/Vistrel/tests/StartScreenTestSupport.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::uibase;

// The returned pointer refers to one result shared by all callers, so a change made through one
// widget or list would show up in the others.
std::shared_ptr<test::FakeSearchResult> recentWorksheets()
{
    // Filled on the first call only. The four sheets are therefore made once, and later passes of
    // the timed loop do not pay for them again.
    static const auto result = [] {
        auto made = std::make_shared<test::FakeSearchResult>();
        made->contents = test::asContents(test::sheets(4, QSize(256, 256)));
        return made;
    }();
    return result;
}

// The timed loop and the child count both build their widget here, so the count belongs to the
// same arguments that are measured. The callbacks do nothing.
std::unique_ptr<StartWidget> makeStartWidget()
{
    const auto nothing = [] {};
    return std::make_unique<StartWidget>(nothing, nothing, nothing, nothing, nothing, nothing, nothing,
                                         [](std::shared_ptr<FileSystem::IPath>) {}, nothing, recentWorksheets(),
                                         QStringLiteral("Ada Lovelace"), QStringLiteral("Velmora 1.0.0"),
                                         test::parsedUpdate(QStringLiteral("https://x.invalid/i"), QString()));
}

int startWidgetChildCount()
{
    // findChildren searches recursively, so this counts descendants at every depth, not just
    // direct children. The temporary widget lives until the end of the full expression, after
    // size() has been read, and is never shown.
    static const int count = [] { return static_cast<int>(makeStartWidget()->findChildren<QWidget*>().size()); }();
    return count;
}

void StartScreenBuildAndPaint(benchmark::State& state)
{
    // The widget goes out of scope at the end of each pass, so its destruction is timed along with
    // building and painting.
    for (auto _ : state) {
        auto widget = makeStartWidget();
        widget->show();
        // grab() renders the widget into a pixmap before it returns. The painting thus falls
        // inside the pass although no event loop runs here.
        const QPixmap painted = widget->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(StartScreenBuildAndPaint)->Apply(measureAllThreads);

void PlainFrameBuildAndPaint(benchmark::State& state)
{
    // Taken before the loop because the first call builds a whole start widget, which would
    // otherwise count towards the plain frame.
    const int children = startWidgetChildCount();
    for (auto _ : state) {
        auto frame = std::make_unique<QFrame>();
        frame->resize(1052, 588);
        // The frame owns the layout, and addWidget makes each label a child of the frame.
        // Destroying the frame frees them all within the pass, as happens with the start widget.
        auto* layout = new QVBoxLayout(frame.get());
        for (int i = 0; i < children; ++i)
            layout->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
        frame->show();
        const QPixmap painted = frame->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(PlainFrameBuildAndPaint)->Apply(measureAllThreads);

// The median CPU time of one tooltip of a painted row.
double tooltipMilliseconds()
{
    RecentlyUsedZadozudevsWidget list;
    list.initialize([](std::shared_ptr<FileSystem::IPath>) {}, recentWorksheets());
    const QModelIndex row = list.sourceModel()->index(0, 0);
    // Asking for the decoration first puts any work done on that first request outside the timed
    // tooltips.
    row.data(Qt::DecorationRole);
    std::vector<double> times;
    // An odd number of runs gives a true middle: 21 / 2 is 10, and the sorted entry 10 has ten
    // times on either side.
    for (int i = 0; i < 21; ++i) {
        const double start = threadMilliseconds();
        benchmark::DoNotOptimize(row.data(Qt::ToolTipRole).toString().size());
        times.push_back(threadMilliseconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct DialogFigures
{
    double milliseconds;
    long peakGrowthKilobytes;
};

DialogFigures boardIntroduction()
{
    QWidget parent;
    // A peak does not fall when memory is freed, so the difference shows only what the dialog adds
    // above the highest point reached earlier. It can be 0 even though the dialog allocates.
    const long before = ownPeakKilobytes();
    const double start = threadMilliseconds();
    auto* dialog = new boardwork::BoardworkIntroductionDialog([] {}, true, &parent);
    // The clock stops before the second memory reading and the delete, so only construction is
    // timed.
    const double took = threadMilliseconds() - start;
    const long after = ownPeakKilobytes();
    // Deleting a child removes it from its parent, so the parent's own destructor does not delete
    // the dialog a second time.
    delete dialog;
    return {took, after - before};
}

} // namespace bench

int main(int argc, char** argv)
{
    // The platform choice and the two attributes must come before the QApplication, which picks
    // its platform plugin and scaling while it is constructed.
    JXV::useOffscreenPlatformUnlessSet();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("The start screen with four recent worksheets (256 px previews) built and painted once, "
                        "beside a QFrame with the same %d child widgets built and painted\n",
                        bench::startWidgetChildCount());
        },
        [](const bench::RatioReporter& reporter) {
            // The names passed to the reporter are those of the functions given to BENCHMARK, so
            // renaming one means changing these strings too.
            reporter.printMedianRatios("Start screen over the plain frame, median CPU time of all threads:",
                                       {{"StartScreenBuildAndPaint", "PlainFrameBuildAndPaint"}});
            std::printf("\nStart screen built and painted: %.2f ms median CPU of all threads (target: under 100 ms)\n",
                        reporter.median("StartScreenBuildAndPaint"));
            std::printf("Tooltip of a recent worksheet: %.2f ms median CPU (target: under 20 ms)\n",
                        bench::tooltipMilliseconds());
            const bench::DialogFigures dialog = bench::boardIntroduction();
            std::printf("Board introduction built: %.2f ms CPU, peak resident memory grew by %ld KB\n",
                        dialog.milliseconds, dialog.peakGrowthKilobytes);
        });
}
