/*
 * Presents a page as a single graph node whose slots are a front: a connection is first given to
 * the base class and then handed on to an inner node that holds or computes the value. Inner nodes
 * are obtained on first need, added through adopt and kept in members. The page is held weakly, so
 * code needing its data goes through livePage, which throws once the page has gone.
 */
#include <Kinetra/nodes/PageNode.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/graphCreation/IGraphBuilder.h>
#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/EqualsNodeFactory.h>
#include <Kinetra/nodes/Mat44NodeFactory.h>
#include <Kinetra/nodes/RectangleNodeFactory.h>
#include <Kinetra/nodes/TreeNodeFactory.h>
#include <Kinetra/scene/IPage.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>
#include <Kinetra/types/Tree.h>

#include <climits>

namespace JXV::Kinetra {

namespace {

const std::string kZTreeManipulations = "zTreeManipulations";

} // namespace

// The id is the page number as text, "3" for page 3. A null page is accepted and gives a node
// without an id; the first call that needs page data then throws.
PageNode::PageNode(const std::shared_ptr<const IPage>& page, const std::shared_ptr<IGraphBuilder>& graphBuilder)
    : VirtualNode(graphBuilder, page ? std::optional<UniString>(UniString::fromUtf8(std::to_string(page->pageNo())))
                                     : std::nullopt)
    , m_page(page)
{
    addInputSlot(std::make_shared<InputSlot<TreeManipulation<int>>>(), kZTreeManipulations);
    addOutputSlot(OutputSlot<Rectangle>::create(true), "absBounds");
    addOutputSlot(OutputSlot<Mat44>::create(true), "absTrafo");
    addOutputSlot(OutputSlot<bool>::create(true), "isVisible");
    addOutputSlot(OutputSlot<Tree<int>>::create(true), "zTree");
}

PageNode::~PageNode() = default;

// The returned pointer keeps the page alive while the caller holds it; in livePage()->bounds()
// that lasts until the whole expression is done.
std::shared_ptr<const IPage> PageNode::livePage() const
{
    std::shared_ptr<const IPage> page = m_page.lock();
    if (!page) {
        const std::string idText = id() ? id()->toUtf8StdString() : std::string();
        KINETRA_THROW("The page of page node '" + idText + "' no longer exists");
    }
    return page;
}

// Expects an empty member: a node kept there earlier would be replaced although it had already
// been added. A null name leaves the node's own name untouched, as for the camera, which comes
// from the builder. The result refers to the member itself.
std::shared_ptr<INode>& PageNode::adopt(std::shared_ptr<INode>& member, std::shared_ptr<INode> node, const char* name)
{
    member = std::move(node);
    if (name)
        member->setName(std::string(name));
    addNode(member);
    return member;
}

std::shared_ptr<INode> PageNode::cameraNode()
{
    if (!m_cameraNode)
        adopt(m_cameraNode, builder()->getNode("camera", UniString("camera")), nullptr);
    return m_cameraNode;
}

std::shared_ptr<INode> PageNode::boundsNode()
{
    // The page's bounds are read once, when the node is made, so the page must still exist at the
    // first call but not at later ones.
    if (!m_boundsNode)
        adopt(m_boundsNode, std::make_shared<RectangleNode>(livePage()->bounds()), "Page: bounds");
    return m_boundsNode;
}

std::shared_ptr<INode> PageNode::trafoNode()
{
    // Starts from a default Mat44 and asks nothing of the page, so this works even after the page
    // has gone.
    if (!m_trafoNode)
        adopt(m_trafoNode, std::make_shared<Mat44Node>(Mat44()), "Page: trafo");
    return m_trafoNode;
}

std::shared_ptr<INode> PageNode::zTreeNode()
{
    // The tree node works on its own copy: the scene's stored order never changes.
    if (!m_zTreeNode)
        adopt(m_zTreeNode, std::make_shared<TreeNode<int>>(livePage()->zTree()), "Page: zTree");
    return m_zTreeNode;
}

std::shared_ptr<INode> PageNode::visibilityNode()
{
    if (m_visibilityNode)
        return m_visibilityNode;
    // Read first, so a page that has gone leaves no half-built sub-node behind.
    const std::size_t pageNo = livePage()->pageNo();
    const std::shared_ptr<INode> equals =
        adopt(m_visibilityNode, std::make_shared<EqualsNode<int>>(), "Page: visibility");
    // The camera's index feeds "left", while "right" has the page number as its fixed default: for
    // page 2 the node compares activePageIdx with 2.
    addConnection(cameraNode(), {"activePageIdx"}, equals, "left", false);
    // A page number beyond the int range wraps as the camera's index would.
    equals->inputSlot<int>("right")->setDefaultValue(Json(static_cast<int>(static_cast<unsigned int>(pageNo))));
    return m_visibilityNode;
}

void PageNode::connect(const std::shared_ptr<Connection>& connection, const std::string& inputSlotName)
{
    AbstractNode::connect(connection, inputSlotName);
    // Matches the single input slot added in the constructor; a further input needs its own branch
    // here.
    if (inputSlotName != kZTreeManipulations)
        KINETRA_THROW("PageNode does not support input slot '" + inputSlotName + "'");
    zTreeNode()->connect(connection, std::string("manipulations"));
}

void PageNode::connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath)
{
    AbstractNode::connect(connection, outputSlotPath);
    // The path needs at least one part, for this line and for the begin() + 1 below.
    const std::string& first = outputSlotPath.front();
    std::shared_ptr<INode> subNode;
    std::string subOutput = "value";
    if (first == "absBounds")
        subNode = boundsNode();
    else if (first == "absTrafo")
        subNode = trafoNode();
    else if (first == "isVisible") {
        subNode = visibilityNode();
        subOutput = "result";
    } else if (first == "zTree")
        subNode = zTreeNode();
    else
        KINETRA_THROW("PageNode does not support output slot '" + first + "'");
    // The first part is swapped for the inner node's own output name and the rest is kept:
    // absTrafo followed by trans becomes value followed by trans, and isVisible alone becomes
    // result.
    SlotPath subNodePath{subOutput};
    subNodePath.insert(subNodePath.end(), outputSlotPath.begin() + 1, outputSlotPath.end());
    subNode->connect(connection, subNodePath);
}

void PageNode::syncInputSlotDefaultValues()
{
    // Null means that no default is set; returning then avoids creating the tree node for nothing.
    const Json manipulation = inputSlot<TreeManipulation<int>>(kZTreeManipulations)->defaultValueToJson();
    if (manipulation.is_null())
        return;
    // The inner slot takes a list of manipulations, so the single default is wrapped in an array
    // of one element.
    zTreeNode()->allInputSlot<TreeManipulation<int>>("manipulations")->setDefaultValue(Json::array({manipulation}));
}

bool PageNode::internalEquals(const INode& other) const
{
    // Nodes of another type give a null pointer and compare unequal; page nodes are compared by
    // page object, not by page number.
    const auto* page = dynamic_cast<const PageNode*>(&other);
    return page && m_page.lock() == page->m_page.lock();
}

} // namespace JXV::Kinetra
