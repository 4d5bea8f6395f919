// InteractiveDocumentExporter, the registry service "INTERACTIVE_DOCUMENT_EXPORTER".
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/graphCreation/IInteractiveDocumentExporter.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::Kinetra {

class IGraphOptimizer;
class ISceneBehaviorConnector;
class IVariableZLayerItemSetter;

// The registry service "INTERACTIVE_DOCUMENT_EXPORTER". Keeps no state of its own; a missing
// collaborator fails when it is first needed.
class JXV_KINETRA_EXPORT InteractiveDocumentExporter : public virtual IInteractiveDocumentExporter, public AbstractRegisteredObject
{
public:
    InteractiveDocumentExporter(std::shared_ptr<const IVariableZLayerItemSetter> zLayerItemSetter,
                                std::shared_ptr<const IGraphOptimizer> optimizer,
                                std::shared_ptr<const ISceneBehaviorConnector> connector,
                                std::shared_ptr<const IBehaviorGraphExporter> graphExporter);

    std::shared_ptr<BehaviorGraph> prepareDocument(const std::shared_ptr<IDocument>& document) const override;
    // A non-finite scene value fails, naming the item and property, instead of being written as null.
    Json exportDocument(const std::shared_ptr<IDocument>& document) const override;
    void setPersistentIDs(const std::shared_ptr<BehaviorGraph>& graph,
                          IBehaviorGraphExporter::TargetFormat format) const override;
    void cleanUpNodesForReset(const std::shared_ptr<IDocument>& document) const override;

private:
    std::shared_ptr<const IVariableZLayerItemSetter> m_zLayerItemSetter;
    std::shared_ptr<const IGraphOptimizer> m_optimizer;
    std::shared_ptr<const ISceneBehaviorConnector> m_connector;
    std::shared_ptr<const IBehaviorGraphExporter> m_graphExporter;
};

} // namespace JXV::Kinetra
