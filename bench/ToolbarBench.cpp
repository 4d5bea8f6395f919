// The data-point list: setDatapoints on 200 rows with one changed legend (updated in place) beside a
// full rebuild of the same 200 rows, in the same run; and one pointer move over the open table-size
// picker.

#include <Vistrel/TableX/TableSizeSelectionWidget.h>
#include <Vistrel/DatapointListToolbarElement.h>

#include <Core/OffscreenPlatform.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

using namespace JXV::uibase;
using Datapoint = DatapointListToolbarElement::Datapoint;

std::vector<Datapoint> rows(int count, const QString& changedLegend)
{
    std::vector<Datapoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({QString::number(i), QStringLiteral("Legend %1").arg(i), QStringLiteral("#336699")});
    points[static_cast<std::size_t>(count / 2)].legend = changedLegend;
    return points;
}

// Alternates the changed legend, so every call has one row to update.
void DatapointsInPlace(benchmark::State& state)
{
    const auto first = rows(200, QStringLiteral("first"));
    const auto second = rows(200, QStringLiteral("second"));
    DatapointListToolbarElement list(QStringLiteral("Data"), first, 300);
    bool flip = false;
    for (auto _ : state) {
        list.setDatapoints(flip ? first : second);
        QCoreApplication::sendPostedEvents();
        flip = !flip;
    }
}
BENCHMARK(DatapointsInPlace)->Apply(measure);

// The same list rebuilt from its data, as a longer or shorter list is; the old grid is deleted in the
// timing too.
void DatapointsRebuild(benchmark::State& state)
{
    DatapointListToolbarElement list(QStringLiteral("Data"), rows(200, QStringLiteral("first")), 300);
    for (auto _ : state) {
        list.createGridFromData();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(DatapointsRebuild)->Apply(measure);

// The median thread CPU time of one pointer move over the open picker, alternating between two cells.
double pickerMoveMilliseconds()
{
    QWidget window;
    window.resize(300, 300);
    auto* button = new QPushButton(QStringLiteral("Table"), &window);
    button->setGeometry(10, 10, 80, 30);
    window.show();
    auto* popup = new TableSizeSelectionWidget(button, {3, 2});
    popup->show();
    QCoreApplication::processEvents();
    QWidget* grid = popup->gridFrame();
    const QPoint cells[] = {popup->cell(6, 5)->geometry().center(), popup->cell(2, 1)->geometry().center()};
    std::vector<double> times;
    for (int i = 0; i < 201; ++i) {
        const QPoint at = cells[i % 2];
        QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        const double start = threadMilliseconds();
        QApplication::sendEvent(grid, &move);
        times.push_back(threadMilliseconds() - start);
    }
    popup->cancel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace bench

int main(int argc, char** argv)
{
    JXV::useOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] { std::printf("A data-point list of 200 rows: one changed legend set in place beside a full rebuild\n"); },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("In place over rebuild, median CPU time (target: under 0.2x):",
                                       {{"DatapointsInPlace", "DatapointsRebuild"}});
            std::printf("\nPointer move over the open table-size picker: %.3f ms median CPU (target: under 1 ms)\n",
                        bench::pickerMoveMilliseconds());
        });
}
