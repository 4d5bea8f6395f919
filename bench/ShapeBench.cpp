// Shape work on the page: 1,000 shape changes of a graphics placeholder, each refitting its picture,
// beside 1,000 applyShape calls alone on a picture's item shape. Prints the ratio.

#include "BenchSupport.h"
#include "ModelBenchSupport.h"

#include <Plinth/INodeFactory.h>
#include <Tessel/IGraphicsItem.h>
#include <Tessel/IGraphicsPlaceholderItem.h>
#include <Tessel/IItemShape.h>
#include <Tessel/BaseItem.h>
#include <Tessel/table/ShapeConversion.h>
#include <Tessel/table/TableXGraphicsContent.h>

#include <Content/ImageContent.h>

#include <QImage>
#include <QRect>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace bench {

using namespace JXV::worksheet::model;

constexpr int kShapeChanges = 1000;

struct Placeholders : ModelLibraries
{
    std::shared_ptr<IGraphicsPlaceholderItem> placeholder =
        INodeFactory::create<IGraphicsPlaceholderItem>(nodeFactory, IGraphicsPlaceholderItem::NODE_TYPE_ID);
    std::shared_ptr<IGraphicsItem> picture = INodeFactory::create<IGraphicsItem>(nodeFactory, IGraphicsItem::NODE_TYPE_ID);

    Placeholders()
    {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        placeholder->setBaseImage(std::make_shared<JXV::content::ImageContent>(image, QStringLiteral("bench")), "");
    }
};

Placeholders& placeholders()
{
    static Placeholders instance;
    return instance;
}

// Two frames taken in turn, so every change is a real one.
QRect frame(int i)
{
    return QRect(0, 0, 6000 + (i % 2) * 1000, 4000);
}

void PlaceholderShapeChanges(benchmark::State& state)
{
    const auto shape = std::dynamic_pointer_cast<BaseItem>(placeholders().placeholder)->shape();
    for (auto _ : state)
        for (int i = 0; i < kShapeChanges; ++i)
            shape->setRectangle(frame(i));
}
BENCHMARK(PlaceholderShapeChanges)->Apply(measure);

void ApplyShapeAlone(benchmark::State& state)
{
    const auto shape = std::dynamic_pointer_cast<BaseItem>(placeholders().picture)->shape();
    const JXV::worksheet::model::tableX::Shape shapes[2] = {
        {JXV::worksheet::model::tableX::Rectangle({0.0, 0.5}, 6.0, 3.0), 0.0},
        {JXV::worksheet::model::tableX::Rectangle({0.0, 0.25}, 7.0, 3.5), 0.0}};
    for (auto _ : state)
        for (int i = 0; i < kShapeChanges; ++i)
            JXV::worksheet::model::tableX::applyShape(shapes[i % 2], shape);
}
BENCHMARK(ApplyShapeAlone)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] { std::printf("Shapes: %d changes per run\n", bench::kShapeChanges); },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Placeholder refits over applyShape alone, median CPU time:",
                                       {{"PlaceholderShapeChanges", "ApplyShapeAlone"}});
        });
}
