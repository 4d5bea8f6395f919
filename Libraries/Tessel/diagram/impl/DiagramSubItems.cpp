/*
 * Provides the two diagram sub-item kinds, graph and legend, and the factory that builds them from
 * a type id. A static registrator enters the factory under both ids while the library loads. From
 * then on createNode picks the class, adds the default components and returns the node without a
 * chart. The chart is attached afterwards through setItemContent.
 */
#include <Tessel/diagram/impl/DiagramSubItems.h>

#include <Plinth/NodeFactoryRegistry.h>

namespace JXV::worksheet::model::diagram {

// Defined before the registrator, which reads them while the library loads.
const QString IDiagramSubItem::NODE_TYPE_ID_GRAPH = QStringLiteral("DIAGRAM_GRAPH_SUB_ITEM");
const QString IDiagramSubItem::NODE_TYPE_ID_LEGEND = QStringLiteral("DIAGRAM_LEGEND_SUB_ITEM");

static const DiagramSubItemFactoryRegistrator s_DiagramSubItemFactoryRegistrator;

DiagramSubItemFactoryRegistrator::DiagramSubItemFactoryRegistrator()
{
    // Nothing is built at load time: the lambda makes a new factory when it is called, with the
    // registry handed to it then.
    const auto creator = [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<INodeFactory> {
        return std::make_shared<DiagramSubItemFactory>(registry);
    };
    NodeFactoryRegistry::instance().emplace_back(IDiagramSubItem::NODE_TYPE_ID_GRAPH, creator);
    NodeFactoryRegistry::instance().emplace_back(IDiagramSubItem::NODE_TYPE_ID_LEGEND, creator);
}

AbstractDiagramSubItem::AbstractDiagramSubItem() : BaseItem(NoGeneratorMode)
{
}

AbstractDiagramSubItem::~AbstractDiagramSubItem() = default;

std::shared_ptr<IDiagramItem> AbstractDiagramSubItem::itemContent() const
{
    // Gives an empty pointer when no chart was set or the chart is gone. A caller that gets one
    // shares ownership while holding it.
    return m_item.lock();
}

std::shared_ptr<IDiagramItem> AbstractDiagramSubItem::itemContent()
{
    return m_item.lock();
}

void AbstractDiagramSubItem::setItemContent(std::shared_ptr<IDiagramItem> item)
{
    // Compares with the locked link, so setting null after the chart has expired counts as no
    // change.
    if (item == itemContent())
        return;
    m_item = item;
}

bool AbstractDiagramSubItem::equals(const AbstractNode& other) const
{
    return BaseItem::equals(other);
}

DiagramGraphSubItem::DiagramGraphSubItem() = default;
DiagramGraphSubItem::~DiagramGraphSubItem() = default;

const QString& DiagramGraphSubItem::type() const
{
    return IDiagramSubItem::NODE_TYPE_ID_GRAPH;
}

DiagramLegendSubItem::DiagramLegendSubItem() = default;
DiagramLegendSubItem::~DiagramLegendSubItem() = default;

const QString& DiagramLegendSubItem::type() const
{
    return IDiagramSubItem::NODE_TYPE_ID_LEGEND;
}

DiagramSubItemFactory::DiagramSubItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

DiagramSubItemFactory::~DiagramSubItemFactory() = default;

std::shared_ptr<INode> DiagramSubItemFactory::createNode(QString type) const
{
    // The common base pointer lets both kinds share the initialisation below.
    std::shared_ptr<AbstractDiagramSubItem> item;
    if (type == IDiagramSubItem::NODE_TYPE_ID_GRAPH)
        item = std::make_shared<DiagramGraphSubItem>();
    else if (type == IDiagramSubItem::NODE_TYPE_ID_LEGEND)
        item = std::make_shared<DiagramLegendSubItem>();
    else
        return nullptr;
    initDefaultComponents(item);
    return item;
}

} // namespace JXV::worksheet::model::diagram
