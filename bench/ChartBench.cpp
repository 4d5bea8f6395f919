// Bar charts of 5, 50 and 500 rows laid out and painted into a 1000 x 700 image with the host's Qt
// font metrics, beside measuring the same texts once through the provider and beside the same job
// painted by hand with QPainter (the texts measured, the image filled, the layout's own lines, bars
// and texts drawn); the worst tick search; a repeat render; row values read by the byte filter beside
// the same reading through std::regex.

#include <Tessel/ImagePainter.h>
#include <Host/HostFontFactor.h>
#include <Vistrel/ViewFontMetricsProvider.h>
#include <Tessel/QtFont.h>

#include <Tessel/diagram/DiagramAxisLayout.h>
#include <Tessel/diagram/DiagramChartLayouts.h>
#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/DiagramGraphRenderer.h>
#include <Tessel/diagram/impl/DiagramGraph.h>

#include <Core/AbstractAppStateParam.h>
#include <Core/OffscreenPlatform.h>

#include "BenchSupport.h"
#include "QtFontMetrics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::diagram;

// Forwards to the Qt provider and keeps what was measured.
class RecordingProvider : public IViewFontMetricsProvider, public AbstractRegisteredObject
{
public:
    explicit RecordingProvider(std::shared_ptr<uibase::ViewFontMetricsProvider> inner) : m_inner(std::move(inner)) {}

    // The interface makes this const, so the list and the counter are mutable. The counter rises
    // whether or not recording is on; font and text are copied, so the list does not depend on the
    // caller's objects.
    exercise::Rectangle boundingRect(const Font& font, const UniString& text) const override
    {
        if (m_recording)
            m_measured.emplace_back(font, text);
        ++m_calls;
        return m_inner->boundingRect(font, text);
    }
    // Counted but not put in the list: the replay in MeasureTexts and BareChart covers bounding
    // rectangles only.
    int height(const Font& font) const override
    {
        ++m_calls;
        return m_inner->height(font);
    }

    // Starts a new list when on.
    void record(bool on)
    {
        // Switching off leaves the list in place, so the order is record(true), one layout,
        // record(false), then measured().
        if (on)
            m_measured.clear();
        m_recording = on;
    }
    // A reference into the provider, emptied by the next record(true); the benchmarks copy it
    // before they use it.
    const std::vector<std::pair<Font, UniString>>& measured() const { return m_measured; }
    // Runs on from construction and is not reset by record, so a caller takes the difference of
    // two readings.
    long calls() const { return m_calls; }

private:
    std::shared_ptr<uibase::ViewFontMetricsProvider> m_inner;
    mutable std::vector<std::pair<Font, UniString>> m_measured;
    mutable long m_calls = 0;
    bool m_recording = false;
};

// A chart with all it draws on. The graph shares data, provider and pen with this struct, so the
// benchmarks can reach the same provider to record and count. It is made last, once the data has
// its rows.
struct BenchChart
{
    std::shared_ptr<DiagramData> data = std::make_shared<DiagramData>();
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>(qtProvider());
    std::shared_ptr<Hostwork::AbstractAppStateParam<int>> pen = std::make_shared<Hostwork::AbstractAppStateParam<int>>(20);
    std::unique_ptr<DiagramGraph> graph;

    explicit BenchChart(int rows)
    {
        // Clears the element a new DiagramData starts with, so that the rows appended below have
        // the indices 0 to rows - 1 that setLabel and setValue use.
        data->removeDataElement(0);
        for (int i = 0; i < rows; ++i)
        {
            data->appendDataElement();
            data->setLabel(std::size_t(i), UniString(("animal " + std::to_string(i)).c_str()));
            // Gives values from 0 to 100 in mixed order with a decimal comma and a unit: row 3 has
            // 111 % 101 = 10 and becomes "10,3 m". As 37 and 101 share no factor, the whole parts
            // repeat only after 101 rows.
            data->setValue(std::size_t(i), UniString((std::to_string(i * 37 % 101) + "," + std::to_string(i % 10) + " m").c_str()));
        }
        graph = std::make_unique<DiagramGraph>(data, provider, pen);
        graph->setGridLines(GridLines::WithIntermediateStep);
        graph->setXAxisLabel(UniString("length"));
        graph->setYAxisLabel(UniString("animal"));
        // In layout units. The painters scale by 0.1, which makes this the 1000 x 700 pixels of
        // the image.
        graph->setShape({{0, 0}, 10000, 7000});
        // Texts 14 pixels high in the image: the painter draws points as its units.
        Font font("DejaVu Sans");
        font.setPointSize(140);
        graph->setFont(font);
    }

    void layoutAndRender() const
    {
        // Without this the graph would keep its layout from the last render, and the repeated
        // iterations would time the painting alone.
        graph->setLayoutDirty();
        ImagePainter painter(QRectF(0, 0, 10000, 7000), 0.1, 0, true, 20);
        DiagramGraphRenderer(&painter).render(*graph);
        benchmark::DoNotOptimize(painter.finish().constBits());
    }
};

// One chart per row count, built on first use and then shared by the benchmarks and the report in
// main. A change to its settings therefore stays for whoever asks next. The map holds pointers, so
// a returned reference stays valid while further charts are added.
BenchChart& chartOf(int rows)
{
    static std::map<int, std::unique_ptr<BenchChart>> charts;
    auto& chart = charts[rows];
    if (!chart)
        chart = std::make_unique<BenchChart>(rows);
    return *chart;
}

void LayoutAndRender(benchmark::State& state)
{
    // Fetched before the loop, so that building the chart on first use is not timed.
    const BenchChart& chart = chartOf(int(state.range(0)));
    for (auto _ : state)
        chart.layoutAndRender();
}
// The library appends the argument to the name, which gives the "LayoutAndRender/50" that main
// looks up.
BENCHMARK(LayoutAndRender)->Arg(5)->Arg(50)->Arg(500)->Apply(measure);

// The texts one layout measures, each measured once.
void MeasureTexts(benchmark::State& state)
{
    BenchChart& chart = chartOf(int(state.range(0)));
    // One untimed layout fills the list. It has to be a fresh layout, which layoutAndRender
    // forces, because a kept one would measure nothing and leave the list empty.
    chart.provider->record(true);
    chart.layoutAndRender();
    chart.provider->record(false);
    // A copy, independent of later recordings. The recorder notes calls, so a text the layout
    // asked for twice stands in it twice.
    const auto texts = chart.provider->measured();
    // Straight to Qt rather than through the recorder, so the baseline carries no counting.
    const auto provider = qtProvider();
    for (auto _ : state)
        for (const auto& [font, text] : texts)
            benchmark::DoNotOptimize(provider->boundingRect(font, text));
}
BENCHMARK(MeasureTexts)->Arg(5)->Arg(50)->Arg(500)->Apply(measure);

// The same job painted by hand: the texts one layout measures, measured once each, then the lines,
// bars and texts of the chart's own layout painted with QPainter into the same 1000 x 700 image, with
// the pens, brushes and fonts the renderer uses. What the measured side adds is the layout and the
// renderer's road to the painter.
void BareChart(benchmark::State& state)
{
    BenchChart& chart = chartOf(int(state.range(0)));
    chart.provider->record(true);
    chart.layoutAndRender();
    chart.provider->record(false);
    const auto texts = chart.provider->measured();
    // Read after the render above, which has brought the layout up to date. The cast gives null
    // for any other kind of layout, and the benchmark then ends with an error before its loop
    // instead of painting something that cannot be compared.
    const auto layout = std::dynamic_pointer_cast<const BarColumnChartLayout>(chart.graph->layout());
    if (!layout) {
        state.SkipWithError("the chart has no bar layout");
        return;
    }
    const auto provider = qtProvider();
    const auto point = [](const exercise::Point& p) { return QPointF(p.x, p.y); };
    const auto rect = [](const exercise::Rectangle& r) {
        return QRect(r.topLeft.x, r.topLeft.y, r.width, r.height);
    };
    // An invalid colour stands for no choice and is painted black.
    const auto colorOf = [](const Color& color) { return color.isValid() ? color.toQColor() : QColor(Qt::black); };
    // Fonts, colours and brushes are resolved before the loop, so the timed part is left with
    // measuring and painting.
    const QFont chartFont = worksheet::model::toQFont(chart.graph->font());
    const QFont axisFont = worksheet::model::toQFont(chart.graph->axisFont());
    const QColor textColor = colorOf(chart.graph->fontColor());
    const QColor gridColor(211, 211, 211);
    // Both lists run parallel to layout->bars and are read with the bar's index while painting.
    std::vector<QBrush> barBrushes;
    std::vector<QColor> valueColors;
    for (std::size_t i = 0; i < layout->bars.size(); ++i) {
        barBrushes.emplace_back(QColor(QString::fromLatin1(chart.data->getColorName(i).c_str())), Qt::SolidPattern);
        valueColors.push_back(colorOf(chart.graph->valueTextColor(i)));
    }
    // Vertical text is drawn by moving the origin to a corner and turning the painter, with width
    // and height swapped. A label at (100, 200), 20 wide and 80 high, reading upwards, starts at
    // (100, 280); after the turn by -90 degrees its 80 x 20 box covers x 100 to 120 and y 200 to
    // 280. Downwards it starts at (120, 200).
    const auto drawLabel = [](QPainter& painter, const DiagramAxisLabel& label) {
        const exercise::Rectangle& r = label.rect;
        const QString text = QString::fromStdString(label.text.toUtf8StdString());
        painter.save();
        if (label.orientation == Orientation::BottomToTop || label.orientation == Orientation::TopToBottom) {
            const bool up = label.orientation == Orientation::BottomToTop;
            painter.translate(up ? QPointF(r.topLeft.x, double(r.topLeft.y) + r.height)
                                 : QPointF(double(r.topLeft.x) + r.width, r.topLeft.y));
            painter.rotate(up ? -90.0 : 90.0);
            painter.drawText(QRect(0, 0, r.height, r.width), 0, text);
        } else {
            painter.drawText(QRect(r.topLeft.x, r.topLeft.y, r.width, r.height), 0, text);
        }
        // Undoes the move and the turn, so the next label is again placed in the coordinates of
        // its chart area or axis.
        painter.restore();
    };
    for (auto _ : state) {
        for (const auto& [font, text] : texts)
            benchmark::DoNotOptimize(provider->boundingRect(font, text));
        QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
        // Needed before any drawing: a new QImage has undefined pixels.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // From here on coordinates, pen widths and font sizes are in layout units: a pen of 20
        // comes out 2 pixels wide.
        painter.scale(0.1, 0.1);
        painter.setPen(QPen(QBrush(Qt::black), 20, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setFont(chartFont);
        // The chart area and the axis positions used below are relative to this corner, so this
        // move stays in force to the end of the painting.
        painter.translate(point(layout->area.topLeft));
        // The save and restore pairs keep the grey pen and the chart area's offset to the grid
        // lines, and later the bar brushes to the bars; the axes then start with the black pen and
        // the offset set above.
        painter.save();
        painter.translate(point(layout->chartArea.topLeft));
        painter.setPen(QPen(QBrush(gridColor), 20, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        for (const exercise::Line& line : layout->gridLines)
            painter.drawLine(point(line.start), point(line.end));
        painter.restore();
        painter.save();
        painter.translate(point(layout->chartArea.topLeft));
        for (std::size_t i = 0; i < layout->bars.size(); ++i) {
            painter.setBrush(barBrushes[i]);
            painter.drawRect(rect(layout->bars[i]));
            // There may be fewer value labels than bars; bars beyond the last label are drawn
            // without one.
            if (i < layout->valueLabels.size()) {
                painter.setPen(QPen(QBrush(valueColors[i]), 20, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                drawLabel(painter, layout->valueLabels[i]);
                // Back to black, or the next bar would be outlined in the colour of this bar's
                // value text.
                painter.setPen(QPen(QBrush(Qt::black), 20, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            }
        }
        painter.restore();
        // Pointers to the layout's own axis pointers, which avoids copying them; an axis that is
        // not there is skipped.
        for (const auto* axis : {&layout->xAxis, &layout->yAxis}) {
            if (!*axis)
                continue;
            painter.save();
            painter.translate(point((*axis)->renderPosition()));
            // The line and its tick marks come before the change of pen below, so they are black
            // while the texts take the font colour.
            painter.drawLine(point((*axis)->lineStart()), point((*axis)->lineEnd()));
            for (const DiagramAxisTickMark& mark : (*axis)->tickMarks())
                painter.drawLine(point(mark.start), point(mark.end));
            painter.setFont(axisFont);
            painter.setPen(QPen(QBrush(textColor), 20, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            if ((*axis)->axisLabel())
                drawLabel(painter, *(*axis)->axisLabel());
            for (const DiagramAxisLabel& label : (*axis)->tickLabels())
                drawLabel(painter, label);
            painter.restore();
        }
        // Ends the painting before the pixels are handed on, so all drawing falls inside the
        // iteration.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BareChart)->Arg(5)->Arg(50)->Arg(500)->Apply(measure);

// The benchmark argument is an index into this list, so the names run from TickSearch/0 to
// TickSearch/8, and both the registration and the report follow its size. It must stay above the
// registration, which reads the size while the program's globals are being initialised.
const std::vector<double> tickMaxima = {0.0, 0.00015, 1.2, 10.0, 69.0, 150.0, 999.0, 1e-7, 1e300};

void TickSearch(benchmark::State& state)
{
    const double maximum = tickMaxima[std::size_t(state.range(0))];
    const auto provider = qtProvider();
    Font font("DejaVu Sans");
    font.setPointSize(120);
    // One iteration searches all three lengths, so the reported figure is their sum, not the time
    // of one search.
    for (auto _ : state)
        for (const int length : {200, 5000, 20000})
            benchmark::DoNotOptimize(
                DiagramAxisLayout::createTickLabels(length, maximum, Orientation::Horizontal, *provider, font));
}
// The unit has to come after Apply(measure), which sets milliseconds. The reporter then returns
// microseconds for this benchmark, and main prints them without converting.
BENCHMARK(TickSearch)->DenseRange(0, int(tickMaxima.size()) - 1)->Apply(measure)->Unit(benchmark::kMicrosecond);

// The fixed seed gives both parsing benchmarks the same texts. Every third text has a point and
// the others a comma; with six units in turn, the point always falls on " m" and " €".
std::vector<std::string> rowTexts()
{
    std::vector<std::string> texts;
    std::minstd_rand random(7);
    const std::vector<std::string> units = {" m", " kg", "", " €", "%", " Tiere"};
    for (int i = 0; i < 100000; ++i)
        texts.push_back(std::to_string(random() % 100000) + (i % 3 ? "," : ".") + std::to_string(random() % 100) +
                        units[std::size_t(i) % units.size()]);
    return texts;
}

void ParseRowValues(benchmark::State& state)
{
    // Made before the loop, so building the 100,000 strings is not timed.
    const auto texts = rowTexts();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(numericValueOfText(text));
}
BENCHMARK(ParseRowValues)->Apply(measure);

// The same reading with the pattern through std::regex.
double regexValue(const std::string& text)
{
    // Static, so the pattern is compiled once and the benchmark times its use, not its
    // construction.
    static const std::regex pattern("[^0-9\\.,]");
    const std::string stripped = std::regex_replace(text, pattern, "");
    std::string digits;
    long separator = -1;
    // Drops all separators from the digits but remembers the last one, which counts as the decimal
    // mark. "1.234,5 m" is stripped to "1.234,5", gives the digits "12345" and separator 5.
    for (std::size_t i = 0; i < stripped.size(); ++i)
    {
        if (stripped[i] == '.' || stripped[i] == ',')
            separator = long(i);
        else
            digits += stripped[i];
    }
    double value = 0.0;
    try
    {
        // Throws when no digit is left or the number is too large for a double; both cases read as
        // 0.
        value = std::stod(digits);
    }
    catch (const std::exception&)
    {
        return 0.0;
    }
    // Divides by ten once for each character after the last separator: in "1.234,5" that is 7 - 5
    // - 1 = 1, so 12345 becomes 1234.5. A separator at the very end divides nothing.
    if (separator >= 0)
        for (long i = 0; i < long(stripped.size()) - separator - 1; ++i)
            value /= 10.0;
    return value;
}

void ParseRowValuesRegex(benchmark::State& state)
{
    const auto texts = rowTexts();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(regexValue(text));
}
BENCHMARK(ParseRowValuesRegex)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    // Has to come before the application object, because Qt chooses its platform plugin while
    // constructing it.
    JXV::useOffscreenPlatformUnlessSet();
    // Needed before any font is measured, and alive for all the runs. It takes Qt's own options
    // out of argc and argv, so the benchmark library does not see them as unknown.
    QGuiApplication application(argc, argv);
    // The BENCHMARK macros have registered everything before main starts, so the intro has nothing
    // to do but print.
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Bar charts (grid with intermediate lines, titles, inside labels) laid out and painted into "
                        "1000 x 700 pixels with Qt's font metrics; the raw side measures the texts one layout "
                        "measured, once each\n");
        },
        [](const bench::RatioReporter& reporter) {
            // Measuring the texts alone leaves out the image fill and the drawing, which rule the small charts:
            // printed for scale, the target is judged against the same job below.
            reporter.printMedianRatios("Layout and render over measuring the same texts, median CPU time (for scale):",
                                       {{"LayoutAndRender/5", "MeasureTexts/5"},
                                        {"LayoutAndRender/50", "MeasureTexts/50"},
                                        {"LayoutAndRender/500", "MeasureTexts/500"}});
            reporter.printMedianRatios("Layout and render over the same job painted by hand (texts measured, image "
                                       "filled, the chart's own lines, bars and texts drawn), median CPU time "
                                       "(target: within 3x):",
                                       {{"LayoutAndRender/5", "BareChart/5"},
                                        {"LayoutAndRender/50", "BareChart/50"},
                                        {"LayoutAndRender/500", "BareChart/500"}});
            // Stays 0 when a filter left the tick searches out, since median returns 0 for a
            // benchmark that did not run.
            double worst = 0.0;
            for (std::size_t i = 0; i < bench::tickMaxima.size(); ++i)
                worst = std::max(worst, reporter.median("TickSearch/" + std::to_string(i)));
            std::printf("\nWorst tick search (three axis lengths), median CPU time: %.1f us (target: under 1000 us)\n",
                        worst);
            bench::BenchChart& chart = bench::chartOf(50);
            // A new width, so the first render meets a changed chart and the second an unchanged
            // one.
            chart.graph->setShape({{0, 0}, 9000, 7000});
            JXV::worksheet::model::ImagePainter first(QRectF(0, 0, 10000, 7000), 0.1, 0, true, 20);
            JXV::worksheet::model::diagram::DiagramGraphRenderer(&first).render(*chart.graph);
            // Read between the two renders: the difference printed below then holds the second
            // render's calls alone, heights as well as bounding rectangles.
            const long before = chart.provider->calls();
            // A painter of its own with the same settings, so anything saved in the second render
            // comes from what the graph kept, not from the painter.
            JXV::worksheet::model::ImagePainter second(QRectF(0, 0, 10000, 7000), 0.1, 0, true, 20);
            JXV::worksheet::model::diagram::DiagramGraphRenderer(&second).render(*chart.graph);
            std::printf("\nA repeat render without a change measured %ld texts (target: 0)\n",
                        chart.provider->calls() - before);
            // Here a ratio below 1 means that the byte filter is the faster one.
            reporter.printMedianRatios("100,000 row values, byte filter over std::regex, median CPU time:",
                                       {{"ParseRowValues", "ParseRowValuesRegex"}});
        });
}
