// SceneBehaviorConnector, which hands every scene item the nodes that drive its bounds, placement and z.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/graphCreation/ISceneBehaviorConnector.h>

#include <memory>
#include <set>

namespace JXV::Kinetra {

class ItemNode;

// Hands every scene item the nodes of its item node that drive its bounds, placement, visibility and
// z. Nodes the optimiser folded away are gone, so the item keeps its own value for those.
class JXV_KINETRA_EXPORT SceneBehaviorConnector : public ISceneBehaviorConnector
{
public:
    void addNodeReferences(const std::shared_ptr<IDocument>& document,
                           const std::shared_ptr<const BehaviorGraph>& graph) const override;
    // The item node and the parent item nodes reachable from it, each once per visited set.
    void checkItemNode(const std::shared_ptr<IDocument>& document, const std::shared_ptr<const ItemNode>& itemNode,
                       std::set<std::shared_ptr<const ItemNode>>& visited) const;
};

} // namespace JXV::Kinetra
