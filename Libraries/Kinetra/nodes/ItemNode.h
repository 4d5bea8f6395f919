// ItemNode, a scene item in a behaviour graph.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/VirtualNode.h>

#include <memory>
#include <string>

namespace JXV::Kinetra {

class AndNode;
class BoolNode;
class IItem;
class IntNode;
class Mat44Node;
class RectangleNode;
struct Mat44;
class Rectangle;
template <class Left, class Right>
class ProductNode;
template <class Container, class T>
class IndexNode;
template <class T>
class Tree;

class IItemNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "item";
};

// A scene item in a behaviour graph. It computes nothing itself: every connection to its inputs or
// from its outputs is handed on to a small atomic node inside it, made on first need; values that
// need the item's parent come from the parent's item node or the page node, fetched from the graph
// builder. Its node id is the item's path ("2:0:1").
class JXV_KINETRA_EXPORT ItemNode : public virtual IItemNode, public VirtualNode
{
public:
    // The item and the builder are held weakly; the item must be given.
    ItemNode(const std::shared_ptr<const IItem>& item, const std::shared_ptr<IGraphBuilder>& builder);
    ~ItemNode() override;

    void connect(const std::shared_ptr<Connection>& connection, const std::string& inputName) override;
    void connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputPath) override;
    bool internalEquals(const INode& other) const override;
    // Copies the defaults of the node's own inputs to the inner inputs they are handed on to.
    void syncInputSlotDefaultValues() override;
    std::string type() const override;

    // Makes sure the z node exists, so that the scene item's z follows the graph.
    void addVariableZValueHandling();

    // The inner nodes, each made on its first call and then kept.
    std::shared_ptr<BoolNode> visibilityFlagNode();
    std::shared_ptr<RectangleNode> relBoundsNode();
    std::shared_ptr<Mat44Node> relTrafoNode();
    std::shared_ptr<ProductNode<Mat44, Mat44>> absTrafoNode();
    std::shared_ptr<ProductNode<Mat44, Rectangle>> absBoundsNode();
    std::shared_ptr<AndNode> isVisibleNode();
    std::shared_ptr<IntNode> idNode();
    std::shared_ptr<IndexNode<Tree<int>, int>> zNode();
    // The parent's item node, or the page node for an item lying directly on a page.
    std::shared_ptr<INode> parentNode();

    // The node id without its last part: "2:0" for "2:0:1", "2" for "2:0", empty for "2". Each part
    // is read as an unsigned decimal number (leading zeros skipped, trailing characters ignored, 0
    // when it starts with no digit or does not fit 64 bits).
    UniString parentNodeID() const;
    // The same for any node id.
    static UniString parentNodeID(const UniString& nodeID);

private:
    // The scene item; fails naming the item's path when it has gone.
    std::shared_ptr<const IItem> item() const;
    // Names the node, adds it to the inner graph and keeps it.
    template <class Node>
    std::shared_ptr<Node> adopt(std::shared_ptr<Node>& kept, std::shared_ptr<Node> node, const char* name);

    std::weak_ptr<const IItem> m_item;
    std::shared_ptr<ProductNode<Mat44, Rectangle>> m_absBoundsNode;
    std::shared_ptr<ProductNode<Mat44, Mat44>> m_absTrafoNode;
    std::shared_ptr<IntNode> m_idNode;
    std::shared_ptr<AndNode> m_isVisibleNode;
    std::shared_ptr<INode> m_parentNode;
    std::shared_ptr<RectangleNode> m_relBoundsNode;
    std::shared_ptr<Mat44Node> m_relTrafoNode;
    std::shared_ptr<BoolNode> m_visibilityFlagNode;
    std::shared_ptr<IndexNode<Tree<int>, int>> m_zNode;
};

} // namespace JXV::Kinetra
