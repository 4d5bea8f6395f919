/*
 * Turns a scene document into one Json object holding the node graph under "behaviors" and the
 * page content under "scene". prepareDocument does the work on the document in a fixed order:
 * variable z, build, optimize, number the nodes, filter the reset lists, attach node references.
 * exportDocument runs it first and then writes both halves, so the document passed in is changed
 * by an export. The checkWritable functions run only after writing the scene has failed, to find
 * the value to blame.
 */
#include <Kinetra/graphCreation/InteractiveDocumentExporter.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/graphCreation/IGraphOptimizer.h>
#include <Kinetra/graphCreation/ISceneBehaviorConnector.h>
#include <Kinetra/graphCreation/IVariableZLayerItemSetter.h>
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/impl/Utils.h>
#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/scene/IPage.h>
#include <Kinetra/scene/UnsetPropertyAccessException.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>

namespace JXV::Kinetra {

namespace {

[[noreturn]] void throwUninitialized()
{
    KINETRA_THROW("Trying to use uninitialized InteractiveDocumentExporter");
}

// Writes one scene value the way the scene does; a value that cannot be written (a non-finite number)
// fails naming where it sits. An unset value is not what is looked for here.
template <class Write>
void checkWritable(const std::string& owner, const std::string& property, Write write)
{
    try {
        (void)write();
    } catch (const UnsetPropertyAccessException&) {
    } catch (const KinetraException& error) {
        KINETRA_THROW("Cannot export " + owner + " property '" + property + "': " + error.what());
    }
}

void checkWritable(const IItem& item)
{
    const std::string owner = "item '" + Utils::to_string(item.path()) + "'";
    // Node references are already attached when this runs, so a property driven by a node is
    // passed over and only values held by the item itself are tried.
    if (!item.nodeReference(IItem::Property::RelTrafo))
        checkWritable(owner, "relativeTrafo", [&] { return Json(item.relTrafo()); });
    if (!item.nodeReference(IItem::Property::RelBounds))
        checkWritable(owner, "relativeBounds", [&] { return Json(item.relBounds()); });
    // Parents are tried before their children, and the first value that fails ends the search by
    // throwing.
    for (const auto& child : item.children())
        checkWritable(*child);
}

void checkWritable(const IDocument& document)
{
    const auto pages = document.pages();
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // Pages are named by position from zero, so the first page is reported as "page 0".
        checkWritable("page " + std::to_string(index), "bounds", [&] { return Json(pages[index]->bounds()); });
        for (const auto& item : pages[index]->items())
            checkWritable(*item);
    }
}

} // namespace

InteractiveDocumentExporter::InteractiveDocumentExporter(std::shared_ptr<const IVariableZLayerItemSetter> zLayerItemSetter,
                                                         std::shared_ptr<const IGraphOptimizer> optimizer,
                                                         std::shared_ptr<const ISceneBehaviorConnector> connector,
                                                         std::shared_ptr<const IBehaviorGraphExporter> graphExporter)
    : m_zLayerItemSetter(std::move(zLayerItemSetter)),
      m_optimizer(std::move(optimizer)),
      m_connector(std::move(connector)),
      m_graphExporter(std::move(graphExporter))
{
}

std::shared_ptr<BehaviorGraph> InteractiveDocumentExporter::prepareDocument(const std::shared_ptr<IDocument>& document) const
{
    // The graph exporter is not needed here and not checked, so a document can be prepared without
    // one.
    if (!m_zLayerItemSetter || !m_optimizer || !m_connector)
        throwUninitialized();
    // Before building: the builder adds z handling to the item nodes of variable-z items.
    m_zLayerItemSetter->setVariableZValues(document);
    const std::shared_ptr<BehaviorGraph> graph = GraphBuilder::create(document)->buildGraph();
    m_optimizer->optimizeGraph(graph);
    // Numbered after optimizing, so nodes folded away use up no position. The format has to match
    // the one exportDocument passes to the graph exporter, or the numbers would belong to a
    // different node list.
    setPersistentIDs(graph, IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly);
    cleanUpNodesForReset(document);
    m_connector->addNodeReferences(document, graph);
    return graph;
}

Json InteractiveDocumentExporter::exportDocument(const std::shared_ptr<IDocument>& document) const
{
    // Checked before prepareDocument, which changes the document; a missing exporter therefore
    // leaves it as it was.
    if (!m_graphExporter)
        throwUninitialized();
    const std::shared_ptr<BehaviorGraph> graph = prepareDocument(document);
    Json interactiveDocument = Json::object();
    // Room for both halves: growing the object would copy the graph's half, key and all.
    interactiveDocument.get_ref<Json::object_t&>().reserve(2);
    interactiveDocument["behaviors"] = m_graphExporter->exportGraph(graph, IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly);
    Json scene;
    try {
        to_json(scene, *document);
    } catch (const UnsetPropertyAccessException&) {
        // This handler comes first so that an unset value goes on unchanged; the search below
        // ignores unset values and could not name it.
        throw;
    } catch (const KinetraException&) {
        // A value that cannot be written: name the item and property instead of the number alone.
        checkWritable(*document);
        // Reached only when the search finds nothing to blame; the first error then goes on as it
        // was.
        throw;
    }
    interactiveDocument["scene"] = std::move(scene);
    return interactiveDocument;
}

// Names each node by its position in the chosen list. With three nodes of which the second is a
// system node, the others become "N:0" and "N:2".
void InteractiveDocumentExporter::setPersistentIDs(const std::shared_ptr<BehaviorGraph>& graph,
                                                   IBehaviorGraphExporter::TargetFormat format) const
{
    std::vector<std::shared_ptr<INode>> nodes;
    switch (format) {
    case IBehaviorGraphExporter::TargetFormat::WithComplexNodes:
        nodes = graph->nodes();
        break;
    case IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly:
        nodes = graph->allAtomicNodes();
        break;
    default:
        // An unknown format leaves the nodes with the IDs they had.
        return;
    }
    // A system node keeps its fixed ID, and its position is given to no other node.
    for (std::size_t position = 0; position < nodes.size(); ++position)
        if (!nodes[position]->isSystemNode())
            nodes[position]->setPersistentID(UniString(("N:" + std::to_string(position)).c_str()));
}

// Relies on setPersistentIDs having run: a node that got no number there, such as one folded out
// of the graph, drops off its page's list unless it already had an ID. The order of the remaining
// nodes is kept.
void InteractiveDocumentExporter::cleanUpNodesForReset(const std::shared_ptr<IDocument>& document) const
{
    for (const auto& page : document->pages()) {
        std::vector<std::shared_ptr<INode>> kept;
        for (const auto& node : page->nodesForReset())
            if (node && !node->isSystemNode() && node->persistentID())
                kept.push_back(node);
        page->setNodesForReset(kept);
    }
}

} // namespace JXV::Kinetra
