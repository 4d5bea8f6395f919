// IInteractiveDocumentExporter, which turns a scene with its behaviours into the interactive document.
#pragma once

#include <Kinetra/Json.h>
#include <Kinetra/graphCreation/IBehaviorGraphExporter.h>

#include <memory>

namespace JXV::Kinetra {

class BehaviorGraph;
class IDocument;

// Turns a scene document with its items' behaviours into the interactive document: the behaviour
// graph of the whole document beside the scene it drives, tied by persistent IDs.
class IInteractiveDocumentExporter
{
public:
    virtual ~IInteractiveDocumentExporter() = default;

    // Marks the items whose z order can change, builds and folds the graph, numbers its nodes, trims
    // the pages' reset lists and tells each item which nodes drive it. Changes the document.
    virtual std::shared_ptr<BehaviorGraph> prepareDocument(const std::shared_ptr<IDocument>& document) const = 0;
    // {"behaviors": <graph, atomic nodes only>, "scene": <document>}
    virtual Json exportDocument(const std::shared_ptr<IDocument>& document) const = 0;
    // "N:<position>" for each node that is not a system node, counting system nodes too.
    virtual void setPersistentIDs(const std::shared_ptr<BehaviorGraph>& graph,
                                  IBehaviorGraphExporter::TargetFormat format) const = 0;
    // Keeps in each page's reset list only numbered nodes that are not system nodes.
    virtual void cleanUpNodesForReset(const std::shared_ptr<IDocument>& document) const = 0;
};

} // namespace JXV::Kinetra
