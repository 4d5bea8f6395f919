#include <Host/RenderJob.h>

#include <Host/DocumentTree.h>
#include <Host/ImagePainter.h>

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/Json.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/table/ITableXItem.h>
#include <Tessel/table/TableXFrameRenderer.h>

#include <QRectF>

#include <ostream>
#include <vector>

namespace JXV::Host {

using namespace worksheet::model;

namespace {

constexpr double pixelsPerPainterUnit = 0.05;
constexpr int marginPixels = 20;

void collectTables(const std::shared_ptr<INode>& node, std::vector<std::shared_ptr<const tableX::ITableXItem>>& tables)
{
    if (const auto table = std::dynamic_pointer_cast<const tableX::ITableXItem>(node))
        tables.push_back(table);
    if (const auto hierarchy = node->hierarchy())
        for (std::size_t i = 0; i < hierarchy->childCount(); ++i)
            collectTables(hierarchy->child(i), tables);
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

int renderFirstPageTables(const INode& document, const QString& pngFile, std::ostream& out)
{
    const auto hierarchy = document.hierarchy();
    std::vector<std::shared_ptr<const tableX::ITableXItem>> tables;
    if (hierarchy && hierarchy->childCount() > 0)
        collectTables(hierarchy->child(0), tables);
    if (tables.empty()) {
        out << "No table on the first page: nothing drawn.\n";
        return 1;
    }

    QRectF area;
    for (const auto& table : tables)
        area = area.united(paintedArea(*table));
    ImagePainter painter(area, pixelsPerPainterUnit, marginPixels, true);
    for (const auto& table : tables)
        tableX::TableXFrameRenderer(&painter, table).render();
    const QImage& image = painter.finish();
    if (!image.save(pngFile, "PNG")) {
        out << "The picture could not be written to " << pngFile.toStdString() << ".\n";
        return 1;
    }
    out << "Drew the frames of " << tables.size() << (tables.size() == 1 ? " table" : " tables") << " into "
        << pngFile.toStdString() << " (" << image.width() << " x " << image.height() << " pixels).\n";
    return 0;
}

int runRenderJob(const std::shared_ptr<IObjectRegistry>& registry, const std::optional<QString>& documentFile,
                 const QString& sampleTableFile, const QString& pngFile, std::ostream& out)
{
    const std::shared_ptr<INode> document =
        documentFile ? DocumentTree::load(*documentFile, factoryManagerOf(*registry), nodeFactoryOf(*registry))
                     : buildFramedTableDocument(registry, sampleTableFile);
    return renderFirstPageTables(*document, pngFile, out);
}

} // namespace JXV::Host
