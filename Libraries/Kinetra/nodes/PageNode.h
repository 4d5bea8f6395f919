// PageNode, one scene page inside a behaviour graph.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/VirtualNode.h>

#include <memory>
#include <string>

namespace JXV::Kinetra {

class IPage;

// One scene page inside a behaviour graph. Its own slots only name the connections: each connection
// is handed on to a sub-node (bounds, placement, visibility, stacking-order tree) made when first
// needed, so a page nothing connects to stays empty. The node id is the page number.
class JXV_KINETRA_EXPORT PageNode final : public VirtualNode
{
public:
    static inline const std::string NODE_TYPE_ID = "page";

    // The page is held weakly; an empty builder makes the camera and visibility sub-nodes fail.
    PageNode(const std::shared_ptr<const IPage>& page, const std::shared_ptr<IGraphBuilder>& graphBuilder);
    ~PageNode() override;

    std::string type() const override { return NODE_TYPE_ID; }
    void connect(const std::shared_ptr<Connection>& connection, const std::string& inputSlotName) override;
    void connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath) override;
    void syncInputSlotDefaultValues() override;
    // Equal when both stand for the same page object, or when neither page exists any more.
    bool internalEquals(const INode& other) const override;

    // The sub-nodes, each made on the first call.
    std::shared_ptr<INode> cameraNode();
    std::shared_ptr<INode> boundsNode();
    std::shared_ptr<INode> trafoNode();
    std::shared_ptr<INode> visibilityNode();
    std::shared_ptr<INode> zTreeNode();

private:
    // The page, which must still exist when a sub-node reads it.
    std::shared_ptr<const IPage> livePage() const;
    // Stores, names and adds a sub-node to the inner graph.
    std::shared_ptr<INode>& adopt(std::shared_ptr<INode>& member, std::shared_ptr<INode> node, const char* name);

    std::weak_ptr<const IPage> m_page;
    std::shared_ptr<INode> m_cameraNode;
    std::shared_ptr<INode> m_boundsNode;
    std::shared_ptr<INode> m_trafoNode;
    std::shared_ptr<INode> m_visibilityNode;
    std::shared_ptr<INode> m_zTreeNode;
};

} // namespace JXV::Kinetra
