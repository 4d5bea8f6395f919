/*
 * Paints a sample chart to a PNG file and checks the picture against the layout that the chart
 * itself reports. The fixture loads the model libraries, builds a document with one page and the
 * chart, renders it and reads the image back. The test then takes positions from the layouts of
 * the graph and the legend, and at() turns them into pixels. Positions are thus never written down
 * in the test, but scale and margin are, and they have to agree with what the renderer uses.
 */
#include <Tessel/testing/ModelLibraries.h>
#include <Host/RenderJob.h>
#include <Host/SampleDocument.h>

#include <Tessel/BaseItem.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/diagram/DiagramChartLayouts.h>
#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/IDiagramItem.h>
#include <Tessel/diagram/IDiagramLegend.h>

#include <Plinth/IGenericNodeFactory.h>

#include <Core/LibraryHandler.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace JXV::Host {
namespace {

using namespace worksheet::model;

// The sample chart alone on a page, painted by the -render job's painting, probed pixel by pixel:
// the picture shows the chart's rectangle at 0.05 pixels per unit after a margin of 20 pixels.
class SampleChartPicture : public ::testing::Test
{
protected:
    // A failed ASSERT in here keeps the test body from running, so the tests can use the chart and
    // the image without checking them again.
    void SetUp() override
    {
        m_handler = worksheet::model::loadModelLibraries(QStringLiteral(VELMORA_TEST_LIBRARY_DIR));
        const auto nodes = m_handler->getObjectRegistry()->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
        m_document = INodeFactory::create<IDocumentNode>(nodes.get(), IDocumentNode::NODE_TYPE_ID);
        // The page has to be in place before the chart is fetched below, as the first child of the
        // document's first child.
        m_document->hierarchy()->appendChild(INodeFactory::create<IDocumentPage>(nodes.get(), IDocumentPage::NODE_TYPE_ID));
        addSampleChartItems(*nodes, *m_document);
        m_chart = std::dynamic_pointer_cast<diagram::IDiagramItem>(m_document->hierarchy()->child(0)->hierarchy()->child(0));
        ASSERT_TRUE(m_chart);
        std::ostringstream out;
        const QString file = m_folder.filePath("chart.png");
        // One stream takes both outputs of the job, so a failure shows all that it wrote.
        ASSERT_EQ(renderFirstPageTables(*m_document, file, out, out), 0) << out.str();
        EXPECT_NE(out.str().find("0 tables and 1 chart"), std::string::npos) << out.str();
        m_image = QImage(file);
        ASSERT_FALSE(m_image.isNull());
    }

    // The colour shown at a point of the chart's own coordinates.
    QColor at(int x, int y) const
    {
        // The rectangle's own corner is taken off first, so a point 1000 units to the right of it
        // lands at 1000 * 0.05 + 20 = pixel 70. Fractions are cut off, not rounded.
        const exercise::Rectangle& own = m_chart->shape();
        const int px = static_cast<int>((x - own.topLeft.x) * 0.05) + 20;
        const int py = static_cast<int>((y - own.topLeft.y) * 0.05) + 20;
        return QColor(m_image.pixel(px, py));
    }

    // Declared first and so destroyed last: the document and the chart come from libraries that
    // this handler loaded.
    std::unique_ptr<LibraryHandler> m_handler;
    std::shared_ptr<IDocumentNode> m_document;
    std::shared_ptr<diagram::IDiagramItem> m_chart;
    QTemporaryDir m_folder;
    QImage m_image;
};

TEST_F(SampleChartPicture, ShowsBarsGridAndLegendInTheRowColours)
{
    const auto& data = m_chart->diagramData();
    ASSERT_EQ(data.numDataPoints(), 3u);
    const auto layout = std::dynamic_pointer_cast<const diagram::BarColumnChartLayout>(m_chart->graph().layout());
    ASSERT_TRUE(layout);
    // Bars and grid lines are placed relative to the chart area, which in turn is relative to the
    // layout's area. Both offsets are added to get the chart's own coordinates.
    const exercise::Point plot{layout->area.topLeft.x + layout->chartArea.topLeft.x,
                               layout->area.topLeft.y + layout->chartArea.topLeft.y};
    ASSERT_EQ(layout->bars.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QColor expected(QString::fromStdString(data.getColorName(i)));
        const exercise::Rectangle& bar = layout->bars[i];
        // Along the bar's middle line, most pixels show its colour (its value label covers a few).
        int coloured = 0;
        // Takes 19 points from 1/20 to 19/20 of the width and leaves out both ends, where the bar
        // meets its surroundings. 10 matches are enough.
        for (int step = 1; step < 20; ++step)
            coloured += at(plot.x + bar.topLeft.x + bar.width * step / 20, plot.y + bar.topLeft.y + bar.height / 2) ==
                                expected
                            ? 1
                            : 0;
        EXPECT_GE(coloured, 10);
    }

    // Some pixels of each grid line are grey where no bar covers them.
    ASSERT_FALSE(layout->gridLines.empty());
    const QColor grey(211, 211, 211);
    for (const exercise::Line& line : layout->gridLines) {
        int greyPixels = 0;
        // Takes 21 points including both ends. Interpolating both coordinates serves horizontal
        // and vertical lines alike.
        for (int step = 0; step <= 20; ++step) {
            const int x = plot.x + line.start.x + (line.end.x - line.start.x) * step / 20;
            const int y = plot.y + line.start.y + (line.end.y - line.start.y) * step / 20;
            greyPixels += at(x, y) == grey ? 1 : 0;
        }
        EXPECT_GT(greyPixels, 0);
    }

    const auto legend = m_chart->legend();
    ASSERT_TRUE(legend);
    const auto legendLayout = legend->layout();
    ASSERT_EQ(legendLayout->bulletRects.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The squares are placed relative to the legend, so the legend's corner is added. The
        // centre is probed to stay clear of the edges.
        const exercise::Rectangle& square = legendLayout->bulletRects[i];
        EXPECT_EQ(at(legend->shape().topLeft.x + square.topLeft.x + square.width / 2,
                     legend->shape().topLeft.y + square.topLeft.y + square.height / 2),
                  QColor(QString::fromStdString(data.getColorName(i))));
    }

    // The margin is white.
    EXPECT_EQ(QColor(m_image.pixel(2, 2)), QColor(Qt::white));
    // Two pixels in from the far corner, as the pixel above is from the near one.
    EXPECT_EQ(QColor(m_image.pixel(m_image.width() - 3, m_image.height() - 3)), QColor(Qt::white));
}

} // namespace
} // namespace JXV::Host
