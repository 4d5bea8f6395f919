// The chart renderer's calls through the recording painter, against golden logs in
// tests/data/charts (VELMORA_WRITE_GOLDEN=1 rewrites them and puts a picture of each chart beside
// the build's temporary files for a look before accepting).

#include "ChartTestSupport.h"

#include <Tessel/diagram/DiagramGraphRenderer.h>

#include <Tessel/ImagePainter.h>
#include <Tessel/RecordingPainter.h>

#include <QDir>
#include <QImage>
#include <QRectF>

#include <functional>
#include <stdexcept>

namespace JXV::worksheet::model::diagram::test {
namespace {

using Rect = exercise::Rectangle;

const std::string chartDataDir = std::string(VELMORA_TEST_DATA_DIR) + "/charts/";

// Uses a new painter for each call, so the text holds the calls of this one graph and nothing from
// earlier renders.
std::string recordedCalls(const IDiagramGraph& graph)
{
    RecordingPainter painter;
    DiagramGraphRenderer(&painter).render(graph);
    return painter.text();
}

// Renders the same graph a second time, now into an image, with a margin of 100 on each side. A
// shape at 100, 200 of 5000 by 3500 gives a picture area starting at 0, 100 and measuring 5200 by
// 3700.
void writePicture(const IDiagramGraph& graph, const std::string& name)
{
    const Rect& shape = graph.shape();
    ImagePainter painter(QRectF(shape.topLeft.x - 100, shape.topLeft.y - 100, shape.width + 200, shape.height + 200),
                               0.4, 4, true, 10);
    DiagramGraphRenderer(&painter).render(graph);
    // QImage's save does not create directories. mkpath also succeeds when the directory is
    // already there.
    QDir().mkpath(QDir::tempPath() + "/velmora-charts");
    painter.finish().save(QDir::tempPath() + "/velmora-charts/" + QString::fromStdString(name) + ".png");
}

// One entry of the golden table. The name serves as log file name, picture name and failure
// message, so it must be unique and renaming it means renaming the log.
struct GoldenChart
{
    std::string name;
    // Runs after the chart has its rows, type and shape, so it states only what differs from the
    // defaults and could even replace the shape.
    std::function<void(Chart&)> setUp;
    std::vector<Row> rows;
    DiagramType type;
};

// Shared by most tests here. The third value has a decimal comma, and the texts carry a unit, so
// the value is parsed while the label can show the text. Changing a row changes the golden logs
// built on it.
const std::vector<Row> animals = {{"fox", "3 m"}, {"red deer", "9 m"}, {"wild boar", "4,5 m"}};

// The table is built on the first call, by which time the rows above, which it copies, have been
// initialised.
const std::vector<GoldenChart>& goldenCharts()
{
    static const std::vector<GoldenChart> charts = {
        {"bar_no_rows", [](Chart&) {}, {}, DiagramType::BarChart},
        {"pie_no_rows", [](Chart&) {}, {}, DiagramType::PieChart},
        {"bar_titles",
         [](Chart& c) {
             c.graph->setXAxisLabel(UniString("length"));
             c.graph->setYAxisLabel(UniString("animal"));
         },
         animals, DiagramType::BarChart},
        {"column_intermediate_lines",
         [](Chart& c) {
             c.graph->setGridLines(GridLines::WithIntermediateStep);
             c.graph->setYAxisLabel(UniString("length"));
         },
         animals, DiagramType::ColumnChart},
        {"column_outside_labels",
         [](Chart& c) { c.graph->setValueLabelsPosition(ValueLabelsPosition::Outside); }, animals,
         DiagramType::ColumnChart},
        {"pie_outside_labels",
         [](Chart& c) { c.graph->setValueLabelsPosition(ValueLabelsPosition::Outside); }, animals,
         DiagramType::PieChart},
        {"pie_inside_labels", [](Chart&) {}, animals, DiagramType::PieChart},
        {"bar_labels_hidden",
         [](Chart& c) {
             c.graph->setValueLabelsPosition(ValueLabelsPosition::None);
             c.graph->setFontColor(Color(20, 60, 180, 255));
         },
         animals, DiagramType::BarChart},
    };
    return charts;
}

TEST(DiagramGraphRendererTest, ChartsPaintAsTheirGoldenLogs)
{
    for (const GoldenChart& golden : goldenCharts())
    {
        // A pen thickness of 20 instead of the default 0, so offsets that depend on the pen show
        // up in the logs.
        Chart chart(golden.rows, golden.type, 20);
        chart.graph->setShape({{100, 200}, 5000, 3500});
        golden.setUp(chart);
        const std::string log = recordedCalls(*chart.graph);
        // Checked apart from the comparison, so a log with an unmatched save or restore fails even
        // if it was accepted as golden.
        expectBalanced(log, golden.name);
        const std::string path = chartDataDir + golden.name + ".log";
        if (writingGolden())
        {
            // The temporary stream is closed at the end of this statement, so the read below sees
            // the complete file. In writing mode the comparison is therefore made against the log
            // just written.
            std::ofstream(path) << log;
            writePicture(*chart.graph, golden.name);
        }
        // Not fatal, so the remaining charts are still compared. A missing log reads as empty text
        // and fails here.
        EXPECT_EQ(log, readText(path)) << golden.name;
    }
}

TEST(DiagramGraphRendererTest, GridLinesComeFirstInLightGrey)
{
    Chart chart(animals, DiagramType::BarChart);
    chart.graph->setShape({{0, 0}, 5000, 3500});
    // A font colour far from grey, so grid lines drawn with the font's pen would be noticed.
    chart.graph->setFontColor(Color(200, 30, 30, 255));
    RecordingPainter painter;
    DiagramGraphRenderer(&painter).render(*chart.graph);
    const auto& lines = painter.lines();
    // rfind with position 0 matches only at the start of the string, which makes it a prefix test.
    const auto firstRect = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("drawRect", 0) == 0; });
    const auto firstLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("drawLine", 0) == 0; });
    // Without this, a log that has lines but no rectangle would pass the order check, as any found
    // line comes before end().
    ASSERT_NE(firstRect, lines.end());
    // Also proves that a line was found: end() is not less than firstRect, so the iterator used
    // below points at a real entry.
    ASSERT_LT(firstLine, firstRect);
    EXPECT_EQ(*(firstLine - 1), "setPenColor #ffd3d3d3");
}

// Order matters: the layout is built with its labels first, and the setting changes only
// afterwards. The renderer then has to look at the setting, since the labels are still in the
// layout.
TEST(DiagramGraphRendererTest, HiddenValueLabelsAreNotPaintedFromAnOldLayout)
{
    Chart chart(animals, DiagramType::BarChart);
    chart.graph->setShape({{0, 0}, 5000, 3500});
    ASSERT_EQ(chart.bars().valueLabels.size(), 3u);
    chart.graph->setValueLabelsPosition(ValueLabelsPosition::None);
    ASSERT_EQ(chart.bars().valueLabels.size(), 3u) << "the record keeps its old labels";
    const std::string log = recordedCalls(*chart.graph);
    // The log puts texts in quotes, so the search matches the whole value text and not a part of
    // another.
    EXPECT_EQ(log.find("\"3 m\""), std::string::npos);
}

// Upward text starts at the bottom left corner, 10 and 20 + 200 = 220, and is turned by -90;
// downward text starts at the top right, 10 + 30 = 40 and 20. Width and height swap to 200 by 30.
// The expected list holds no save or restore, so renderText leaves its transform on the painter
// and a caller has to enclose it.
TEST(DiagramGraphRendererTest, TurnedTextsAreMovedTurnedAndDrawnAtTheOrigin)
{
    RecordingPainter painter;
    const DiagramGraphRenderer renderer(&painter);
    renderer.renderText(UniString("up"), {{10, 20}, 30, 200}, Orientation::BottomToTop);
    renderer.renderText(UniString("down"), {{10, 20}, 30, 200}, Orientation::TopToBottom);
    renderer.renderText(UniString("flat"), {{10, 20}, 30, 200}, Orientation::Horizontal);
    EXPECT_EQ(painter.lines(), (std::vector<std::string>{"translate 10 220", "rotate -90",
                                                         "drawText 0 0 200 30 0 \"up\" 0", "translate 40 20",
                                                         "rotate 90", "drawText 0 0 200 30 0 \"down\" 0",
                                                         "drawText 10 20 30 200 0 \"flat\" 0"}));
}

// A painter that fails on its first text.
class FailingPainter : public RecordingPainter
{
public:
    // Only text drawing fails. The other calls are still recorded by the base class, so the log
    // shows which saves were open at the throw.
    void drawText(const exercise::Rectangle&, int, const UniString&, int) override
    {
        throw std::runtime_error("painter failed");
    }
};

TEST(DiagramGraphRendererTest, AFailingPainterLeavesItsStateRestored)
{
    Chart chart(animals, DiagramType::BarChart);
    chart.graph->setShape({{0, 0}, 5000, 3500});
    FailingPainter painter;
    // The exception has to reach the caller, and the restores must have run while it was passing
    // through the renderer.
    EXPECT_THROW(DiagramGraphRenderer(&painter).render(*chart.graph), std::runtime_error);
    expectBalanced(painter.text(), "failing painter");
}

TEST(DiagramGraphRendererTest, RowsWithoutAUsableColourGetAnInvalidBrush)
{
    Chart chart(valueRows({"1", "2"}), DiagramType::PieChart);
    // Two different unusable names, so neither row can supply a valid brush.
    chart.data->setColorName(0, "");
    chart.data->setColorName(1, "no colour");
    chart.graph->setShape({{0, 0}, 1000, 1000});
    const std::string log = recordedCalls(*chart.graph);
    // The line break in the pattern requires the pie to follow the invalid brush directly. One
    // match is enough, so this does not prove it for both rows.
    EXPECT_NE(log.find("setBrush invalid\ndrawPie"), std::string::npos);
    // Inside labels on an unusable colour are black.
    EXPECT_NE(log.find("setPenColor #ff000000"), std::string::npos);
}

} // namespace
} // namespace JXV::worksheet::model::diagram::test
