/*
 * Presents a scene item's bounds, transformation, visibility and z value as slots of one graph
 * node. The work is done by small inner nodes, each made when first asked for and then kept, so an
 * item costs no more nodes than its connections and defaults need. Connecting an outer slot passes
 * the connection on to the matching inner node, or to the parent's node for values that come from
 * above. The parent's node comes from the graph builder under this node's id less its last path
 * element, so absolute values build on those of the parent item or page.
 */
#include <Kinetra/nodes/ItemNode.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/graphCreation/IGraphBuilder.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/impl/Utils.h>
#include <Kinetra/nodes/AndNodeFactory.h>
#include <Kinetra/nodes/BoolNodeFactory.h>
#include <Kinetra/nodes/IndexNodeFactory.h>
#include <Kinetra/nodes/IntNodeFactory.h>
#include <Kinetra/nodes/ItemNodeFactory.h>
#include <Kinetra/nodes/Mat44NodeFactory.h>
#include <Kinetra/nodes/ProductNodeFactory.h>
#include <Kinetra/nodes/RectangleNodeFactory.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace JXV::Kinetra {

namespace {

// Checks the item inside the constructor's initializer list, before its path is read for the node
// id; a null item thus throws instead of being dereferenced.
const std::shared_ptr<const IItem>& requireItem(const std::shared_ptr<const IItem>& item)
{
    if (!item)
        KINETRA_THROW("Invalid item");
    return item;
}

// Swaps the first path element for the given ones and keeps the rest, so sub-slots survive the
// forwarding: {"relTrans", "x"} with head {"value", "trans"} becomes {"value", "trans", "x"}. The
// path must not be empty.
SlotPath replacedHead(const SlotPath& path, std::initializer_list<const char*> head)
{
    SlotPath replaced(head.begin(), head.end());
    replaced.insert(replaced.end(), path.begin() + 1, path.end());
    return replaced;
}

} // namespace

// The id is the item's path as text, and parentNodeID() reads it back to find the parent, so the
// two must keep the same format.
ItemNode::ItemNode(const std::shared_ptr<const IItem>& item, const std::shared_ptr<IGraphBuilder>& builder)
    : VirtualNode(builder, UniString::fromUtf8(Utils::to_string(requireItem(item)->path())))
    , m_item(item)
{
    // These outer slots do not compute anything here; both connect() overloads hand their
    // connections to inner nodes. A slot added here also needs a branch there, or connecting it
    // throws.
    addInputSlot(std::make_shared<InputSlot<bool>>(), "visibilityFlag");
    addInputSlot(std::make_shared<InputSlot<Rectangle>>(), "relBounds");
    addInputSlot(std::make_shared<InputSlot<Mat44>>(), "relTrafo");
    addInputSlot(std::make_shared<InputSlot<Vec2>>(), "relTrans");

    addOutputSlot(OutputSlot<Rectangle>::create(true), "absBounds");
    addOutputSlot(OutputSlot<Mat44>::create(true), "absParentTrafo");
    addOutputSlot(OutputSlot<Mat44>::create(true), "absTrafo");
    addOutputSlot(OutputSlot<bool>::create(true), "isPageVisible");
    addOutputSlot(OutputSlot<bool>::create(true), "isParentVisible");
    addOutputSlot(OutputSlot<bool>::create(true), "isVisible");
    addOutputSlot(OutputSlot<Rectangle>::create(true), "relBounds");
    addOutputSlot(OutputSlot<Mat44>::create(true), "relTrafo");
    addOutputSlot(OutputSlot<Vec2>::create(true), "relTrans");
    addOutputSlot(OutputSlot<bool>::create(true), "visibilityFlag");
    addOutputSlot(OutputSlot<int>::create(true), "z");
    addOutputSlot(OutputSlot<Tree<int>>::create(true), "zTree");
}

ItemNode::~ItemNode() = default;

std::string ItemNode::type() const { return NODE_TYPE_ID; }

// Two nodes whose items have both gone compare equal, as two empty references do.
bool ItemNode::internalEquals(const INode& other) const
{
    const auto* node = dynamic_cast<const ItemNode*>(&other);
    return node && node->m_item.lock() == m_item.lock();
}

// The node does not keep its item alive, so each access has to lock it and throws once the item is
// gone. The returned pointer holds the item for as long as the caller keeps it.
std::shared_ptr<const IItem> ItemNode::item() const
{
    std::shared_ptr<const IItem> item = m_item.lock();
    if (!item) {
        const std::optional<UniString>& nodeId = id();
        KINETRA_THROW("Scene item '" + (nodeId ? nodeId->toUtf8StdString() : std::string()) + "' is gone");
    }
    return item;
}

// Stores a newly made inner node in its member, names it unless the name is null, and adds it to
// this virtual node. The member is set before the caller wires the inputs, so later requests find
// this same node.
template <class Node>
std::shared_ptr<Node> ItemNode::adopt(std::shared_ptr<Node>& kept, std::shared_ptr<Node> node, const char* name)
{
    kept = std::move(node);
    if (name)
        kept->setName(std::string(name));
    addNode(kept);
    return kept;
}

std::shared_ptr<BoolNode> ItemNode::visibilityFlagNode()
{
    if (m_visibilityFlagNode)
        return m_visibilityFlagNode;
    // The item's flag is read once, as the node's starting value; later calls return the kept node
    // without asking the item again.
    return adopt(m_visibilityFlagNode, std::make_shared<BoolNode>(item()->visibilityFlag()), "Item: visibilityFlag");
}

std::shared_ptr<RectangleNode> ItemNode::relBoundsNode()
{
    if (m_relBoundsNode)
        return m_relBoundsNode;
    return adopt(m_relBoundsNode, std::make_shared<RectangleNode>(item()->relBounds()), "Item: relBounds");
}

std::shared_ptr<Mat44Node> ItemNode::relTrafoNode()
{
    if (m_relTrafoNode)
        return m_relTrafoNode;
    return adopt(m_relTrafoNode, std::make_shared<Mat44Node>(item()->relTrafo()), "Item: relTrafo");
}

std::shared_ptr<ProductNode<Mat44, Mat44>> ItemNode::absTrafoNode()
{
    if (m_absTrafoNode)
        return m_absTrafoNode;
    // Multiplies the parent's absolute transformation, on the left, by the item's relative one, on
    // the right. Matrix products depend on the order, so the two inputs must not be swapped.
    adopt(m_absTrafoNode, std::make_shared<ProductNode<Mat44, Mat44>>(), "Item: absTrafo");
    addConnection(parentNode(), {"absTrafo"}, m_absTrafoNode, "left", false);
    addConnection(relTrafoNode(), {"value"}, m_absTrafoNode, "right", false);
    return m_absTrafoNode;
}

std::shared_ptr<ProductNode<Mat44, Rectangle>> ItemNode::absBoundsNode()
{
    if (m_absBoundsNode)
        return m_absBoundsNode;
    // Carries the relative bounds through the item's own absolute transformation, which already
    // includes the parent's. Asking for absTrafoNode() here also makes that node and its inputs if
    // they are missing.
    adopt(m_absBoundsNode, std::make_shared<ProductNode<Mat44, Rectangle>>(), "Item: absBounds");
    addConnection(absTrafoNode(), {"result"}, m_absBoundsNode, "left", false);
    addConnection(relBoundsNode(), {"value"}, m_absBoundsNode, "right", false);
    return m_absBoundsNode;
}

std::shared_ptr<AndNode> ItemNode::isVisibleNode()
{
    if (m_isVisibleNode)
        return m_isVisibleNode;
    // Both connections go to the same "input" slot: the item is visible when its own flag and its
    // parent's visibility hold together.
    adopt(m_isVisibleNode, std::make_shared<AndNode>(), "Item: isVisible");
    addConnection(visibilityFlagNode(), {"value"}, m_isVisibleNode, "input", false);
    addConnection(parentNode(), {"isVisible"}, m_isVisibleNode, "input", false);
    return m_isVisibleNode;
}

std::shared_ptr<IntNode> ItemNode::idNode()
{
    if (m_idNode)
        return m_idNode;
    // Cut to 32 bits: a page never holds that many items.
    const auto element = static_cast<std::int32_t>(item()->idxInFlattenedPage());
    return adopt(m_idNode, std::make_shared<IntNode>(element), nullptr);
}

// Looks up the item's z in the tree delivered by the parent, using the item's index in the
// flattened page from idNode().
std::shared_ptr<IndexNode<Tree<int>, int>> ItemNode::zNode()
{
    if (m_zNode)
        return m_zNode;
    adopt(m_zNode, std::make_shared<IndexNode<Tree<int>, int>>(), "Item: z");
    addConnection(parentNode(), {"zTree"}, m_zNode, "container", false);
    addConnection(idNode(), {"value"}, m_zNode, "value", false);
    return m_zNode;
}

std::shared_ptr<INode> ItemNode::parentNode()
{
    if (m_parentNode)
        return m_parentNode;
    // An item without a parent item lies directly on a page, so the builder is asked for a page
    // node instead of another item node. Both kinds are then used through the same output names,
    // such as "absTrafo" and "isVisible".
    const bool onPage = !item()->parentItem();
    std::shared_ptr<INode> parent = builder()->getNode<INode>(onPage ? "page" : NODE_TYPE_ID, parentNodeID());
    m_parentNode = parent;
    addNode(parent);
    return m_parentNode;
}

// Makes the z node even when nothing is connected to "z"; the returned pointer can be dropped
// because the member keeps it.
void ItemNode::addVariableZValueHandling() { zNode(); }

UniString ItemNode::parentNodeID() const
{
    const std::optional<UniString>& nodeId = id();
    return nodeId ? parentNodeID(*nodeId) : UniString();
}

// Drops the last path element: elements 0, 3, 2 give 0, 3. The path must have at least one element
// to remove.
UniString ItemNode::parentNodeID(const UniString& nodeID)
{
    ItemPath path = readItemPath(nodeID);
    path.pop_back();
    return UniString::fromUtf8(Utils::to_string(path));
}

void ItemNode::connect(const std::shared_ptr<Connection>& connection, const std::string& inputName)
{
    // The connection is registered with the outer slot first, then with the inner node that uses
    // it. "relTrafo" and "relTrans" both end at the same matrix node, the latter at its "trans"
    // input.
    AbstractNode::connect(connection, inputName);
    if (inputName == "visibilityFlag")
        visibilityFlagNode()->connect(connection, "value");
    else if (inputName == "relBounds")
        relBoundsNode()->connect(connection, "value");
    else if (inputName == "relTrafo")
        relTrafoNode()->connect(connection, "value");
    else if (inputName == "relTrans")
        relTrafoNode()->connect(connection, "trans");
    else
        KINETRA_THROW("ItemNode does not support input slot '" + inputName + "'");
}

void ItemNode::connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputPath)
{
    // Registered with the outer slot first, then passed on with the head renamed to the inner
    // node's output. The parent's values, such as "absParentTrafo", go straight to the parent's
    // node, and "zTree" keeps its name on the way up.
    AbstractNode::connect(connection, outputPath);
    const std::string& head = outputPath.front();
    if (head == "absTrafo")
        absTrafoNode()->connect(connection, replacedHead(outputPath, {"result"}));
    else if (head == "absBounds")
        absBoundsNode()->connect(connection, replacedHead(outputPath, {"result"}));
    else if (head == "absParentTrafo")
        parentNode()->connect(connection, replacedHead(outputPath, {"absTrafo"}));
    else if (head == "isPageVisible")
        // Climbs the parent items until one lying directly on a page hands it to the page's visibility.
        parentNode()->connect(connection,
                              item()->parentPage() ? replacedHead(outputPath, {"isVisible"}) : outputPath);
    else if (head == "isParentVisible")
        parentNode()->connect(connection, replacedHead(outputPath, {"isVisible"}));
    else if (head == "relBounds")
        relBoundsNode()->connect(connection, replacedHead(outputPath, {"value"}));
    else if (head == "relTrafo")
        relTrafoNode()->connect(connection, replacedHead(outputPath, {"value"}));
    else if (head == "relTrans")
        relTrafoNode()->connect(connection, replacedHead(outputPath, {"value", "trans"}));
    else if (head == "isVisible")
        isVisibleNode()->connect(connection, replacedHead(outputPath, {"result"}));
    else if (head == "visibilityFlag")
        visibilityFlagNode()->connect(connection, replacedHead(outputPath, {"value"}));
    else if (head == "z")
        zNode()->connect(connection, replacedHead(outputPath, {"result"}));
    else if (head == "zTree")
        parentNode()->connect(connection, outputPath);
    else
        KINETRA_THROW("ItemNode does not support output slot '" + head + "'");
}

namespace {

// The own input's default, when set, becomes the inner input's.
void copyDefault(const INode& from, const std::string& name, const std::function<std::shared_ptr<IInputSlot>()>& to)
{
    // A null JSON value means that no default is set. The target is passed as a function so that
    // the inner node is not made just to find there is nothing to copy.
    const Json value = from.inputSlot(name)->defaultValueToJson();
    if (!value.is_null())
        to()->setDefaultValue(value);
}

} // namespace

// Defaults set on the outer inputs have no effect on the inner nodes until copied here. The pairs
// match the input names in connect(), so a default and a connection reach the same inner slot.
void ItemNode::syncInputSlotDefaultValues()
{
    const INode& self = *this;
    copyDefault(self, "visibilityFlag", [this] { return visibilityFlagNode()->inputSlot("value"); });
    copyDefault(self, "relBounds", [this] { return relBoundsNode()->inputSlot("value"); });
    copyDefault(self, "relTrafo", [this] { return relTrafoNode()->inputSlot("value"); });
    copyDefault(self, "relTrans", [this] { return relTrafoNode()->inputSlot("trans"); });
}

} // namespace JXV::Kinetra
