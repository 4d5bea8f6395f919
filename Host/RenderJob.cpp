/*
 * Paints the tables and charts of a document's first page into one PNG. runRenderJob loads the
 * document or builds a sample, and renderFirstPageTables then works in passes: collect the items,
 * unite their areas, create a painter of that size, draw, write the file. Tables measure in a unit
 * 1000 times larger than the painter's, while charts already use painter units but have their own
 * origin, so each kind has its own paintedArea to bring it into the shared space.
 */
#include <Host/RenderJob.h>

#include <Host/DocumentTree.h>
#include <Host/InputFile.h>
#include <Host/OutputFile.h>
#include <Host/SampleDocument.h>
#include <Host/HostFontFactor.h>

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>
#include <Core/MessageLine.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/Json.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/BaseItem.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/ImagePainter.h>
#include <Tessel/diagram/DiagramGraphRenderer.h>
#include <Tessel/diagram/DiagramLegendRenderer.h>
#include <Tessel/diagram/IDiagramItem.h>
#include <Tessel/diagram/IDiagramLegend.h>
#include <Tessel/table/ITableXItem.h>
#include <Tessel/table/TableXFrameRenderer.h>

#include <QBrush>
#include <QRectF>

#include <ostream>
#include <vector>

namespace JXV::Host {

using namespace worksheet::model;

namespace {

// At this scale 1000 painter units, which is a table length of 1, become 50 pixels.
constexpr double pixelsPerPainterUnit = 0.05;
constexpr int marginPixels = 20;

// Items are kept in the order the tree walk meets them, which is also the order they are painted
// in, so a later item covers an earlier one of its kind.
struct PaintedItems
{
    std::vector<std::shared_ptr<const tableX::ITableXItem>> tables;
    std::vector<std::shared_ptr<const diagram::IDiagramItem>> charts;
};

// Walks depth first, a parent before its children, so tables and charts nested in groups are found
// as well. The node must not be null; one without a hierarchy ends its branch.
void collectItems(const std::shared_ptr<INode>& node, PaintedItems& items)
{
    if (const auto table = std::dynamic_pointer_cast<const tableX::ITableXItem>(node))
        items.tables.push_back(table);
    if (const auto chart = std::dynamic_pointer_cast<const diagram::IDiagramItem>(node))
        items.charts.push_back(chart);
    if (const auto hierarchy = node->hierarchy())
        for (std::size_t i = 0; i < hierarchy->childCount(); ++i)
            collectItems(hierarchy->child(i), items);
}

// Where a chart's own coordinates go on the page: its rectangle's top-left corner at the item's.
exercise::Point chartOffset(const diagram::IDiagramItem& chart)
{
    const exercise::Rectangle& own = chart.shape();
    exercise::Point place{0, 0};
    if (const auto* base = dynamic_cast<const BaseItem*>(&chart))
        place = {base->shape()->x(), base->shape()->y()};
    // A chart whose own rectangle starts at (200, 300) and whose item sits at (10000, 1000) is
    // moved by (9800, 700). A chart that is no BaseItem is moved to (0, 0).
    return {place.x - own.topLeft.x, place.y - own.topLeft.y};
}

QRectF paintedArea(const diagram::IDiagramItem& chart)
{
    const exercise::Point offset = chartOffset(chart);
    const exercise::Rectangle& own = chart.shape();
    // Adding the offset back to the chart's own corner gives the item's position. Width and height
    // come from the chart and not from the item, so the area matches what paintChart draws.
    return QRectF(double(own.topLeft.x) + offset.x, double(own.topLeft.y) + offset.y, own.width, own.height);
}

void paintChart(ImagePainter& painter, const diagram::IDiagramItem& chart)
{
    painter.save();
    // The solid black pen a chart starts with, whatever the table frames left behind.
    painter.setPen(QBrush(Qt::black), 1, Qt::FlatCap, 0.0);
    // Graph and legend are both drawn in the chart's own coordinates, so one translation serves
    // the two. The surrounding save and restore keep it from adding up over several charts.
    painter.translate(chartOffset(chart));
    diagram::DiagramGraphRenderer(&painter).render(chart.graph());
    if (const auto legend = chart.legend())
        diagram::DiagramLegendRenderer(&painter).render(*legend);
    painter.restore();
}

// The table's shape grown by its outer frame lines, in painter units.
QRectF paintedArea(const tableX::ITableXItem& table)
{
    table.visibleEdges();
    const tableX::Rectangle& shape = table.shape();
    const tableX::Coords topLeft = table.outerFrameMarginTopLeft();
    const tableX::Coords bottomRight = table.outerFrameMarginBottomRight();
    const QRectF area(QPointF(shape.origin().x + topLeft.x, shape.origin().y + topLeft.y),
                      QPointF(shape.origin().x + shape.width() + bottomRight.x,
                              shape.origin().y + shape.height() + bottomRight.y));
    // The margins are added at both corners, so the top-left one has to be negative to grow the
    // area: an origin of 0.6 with a margin of -0.05 starts at 0.55, which is 550 painter units.
    // Normalizing swaps the edges should the width or height come out negative.
    return QRectF(area.topLeft() * 1000.0, area.bottomRight() * 1000.0).normalized();
}

std::shared_ptr<IGenericNodeFactory> nodeFactoryOf(IObjectRegistry& registry)
{
    return registry.getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
}

std::shared_ptr<serialization::ISerializationFactoryManager> factoryManagerOf(IObjectRegistry& registry)
{
    return registry.getObject<serialization::ISerializationFactoryManager>("SERIALIZATION_FACTORY_MANAGER");
}

} // namespace

std::shared_ptr<INode> buildFramedTableDocument(const std::shared_ptr<IObjectRegistry>& registry,
                                                const QString& tableJsonFile)
{
    const auto factory = nodeFactoryOf(*registry);
    const auto document = INodeFactory::create<IDocumentNode>(factory.get(), IDocumentNode::NODE_TYPE_ID);
    document->setNiceName(QStringLiteral("Framed table"));
    const auto page = INodeFactory::create<IDocumentPage>(factory.get(), IDocumentPage::NODE_TYPE_ID);
    document->hierarchy()->appendChild(page);

    const auto table = factory->createNode(tableX::ITableXItem::NODE_TYPE_ID);
    auto* object = dynamic_cast<serialization::ISerializationObject*>(table.get());
    if (!object)
        JXV_THROW(BaseException, "The node factory made no table");
    const serialization::Json json = serialization::readJsonFile(tableJsonFile);
    serialization::DeSerializer reader(factoryManagerOf(*registry), json);
    object->fromJson(serialization::JsonPointer(), reader.root(), &reader);
    page->hierarchy()->appendChild(table);
    return document;
}

int renderFirstPageTables(const INode& document, const QString& pngFile, std::ostream& out, std::ostream& err)
{
    const auto hierarchy = document.hierarchy();
    PaintedItems items;
    // A document without a hierarchy or without pages leaves both lists empty and so ends in the
    // same message as a page that has nothing to draw.
    if (hierarchy && hierarchy->childCount() > 0)
        collectItems(hierarchy->child(0), items);
    if (items.tables.empty() && items.charts.empty()) {
        MessageLine(err) << "Failed: no table or chart on the first page: nothing drawn into " << pngFile.toStdString();
        return 1;
    }

    // Starts as a null rectangle, which united treats as absent, so the first item's area is taken
    // as it is and (0, 0) is not drawn in. Both loops must finish before the painter is created,
    // since it takes the final area.
    QRectF area;
    for (const auto& table : items.tables)
        area = area.united(paintedArea(*table));
    for (const auto& chart : items.charts)
        area = area.united(paintedArea(*chart));
    // Without antialiasing every line and area keeps its own colour, pixel for pixel.
    ImagePainter painter(area, pixelsPerPainterUnit, marginPixels, false);
    // Tables come before charts, so a chart that overlaps a table lies on top. The font scale is
    // changed between the two loops and therefore leaves the table pass alone.
    for (const auto& table : items.tables)
        tableX::TableXFrameRenderer(&painter, table).render();
    // Chart texts were measured in the model's lengths: drawn at the same size.
    painter.setFontScale(uibase::kLpPerPoint);
    for (const auto& chart : items.charts)
        paintChart(painter, *chart);
    const QImage& image = painter.finish();
    if (!reportWrite(FileSystem::writeImage(pngFile, image, "PNG"), err))
        return 1;
    const auto counted = [](std::size_t count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    out << "Drew the frames of " << counted(items.tables.size(), "table", "tables") << " and "
        << counted(items.charts.size(), "chart", "charts") << " into " << pngFile.toStdString() << " ("
        << image.width() << " x " << image.height() << " pixels).\n";
    return 0;
}

int runRenderJob(const std::shared_ptr<IObjectRegistry>& registry, const std::optional<QString>& documentFile,
                 const QString& sampleTableFile, const QString& pngFile, std::ostream& out, std::ostream& err)
{
    std::shared_ptr<INode> document;
    if (documentFile) {
        document = readInput(*documentFile, [&] {
            return DocumentTree::load(*documentFile, factoryManagerOf(*registry), nodeFactoryOf(*registry));
        });
    } else {
        document = buildFramedTableDocument(registry, sampleTableFile);
        // The chart is added to the first page, the one renderFirstPageTables looks at, so the
        // sample picture shows a table and a chart.
        addSampleChartItems(*nodeFactoryOf(*registry), *document);
    }
    return renderFirstPageTables(*document, pngFile, out, err);
}

} // namespace JXV::Host
