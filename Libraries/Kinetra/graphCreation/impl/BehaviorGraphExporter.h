#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/graphCreation/IBehaviorGraphExporter.h>

#include <Lexica/UniString.h>

#include <memory>
#include <set>

namespace JXV::Kinetra {

class Connection;

class JXV_KINETRA_EXPORT BehaviorGraphExporter : public virtual IBehaviorGraphExporter
{
public:
    Json exportGraph(const std::shared_ptr<BehaviorGraph>& graph, TargetFormat format) const override;
    // Appends to the lists without clearing them; on failure what was appended stays.
    void exportGraph(const std::shared_ptr<BehaviorGraph>& graph, TargetFormat format, Json::array_t& nodes,
                     Json::array_t& connections) const;

    void collectNodes(const std::shared_ptr<BehaviorGraph>& graph, TargetFormat format, Json::array_t& nodes) const;
    void collectConnections(const std::shared_ptr<BehaviorGraph>& graph, TargetFormat format,
                            Json::array_t& connections) const;
    // One graph level; ids met anywhere in the walk are skipped with everything inside their node.
    void collectConnections_AtomicNodesOnly(BehaviorGraph& graph, Json::array_t& connections,
                                            std::set<UniString>& ids) const;
    void collectConnections_WithComplexNodes(BehaviorGraph& graph, Json::array_t& connections) const;
    void addConnection_AtomicNodesOnly(const std::shared_ptr<const Connection>& connection,
                                       Json::array_t& connections) const;
    void addConnection_WithComplexNodes(const std::shared_ptr<const Connection>& connection,
                                        Json::array_t& connections) const;
};

} // namespace JXV::Kinetra
