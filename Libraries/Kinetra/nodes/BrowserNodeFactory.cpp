/*
 * Makes the node that gathers hyperlinks for the host. The constructor adds the "link" slot and
 * gives the node its type id as its id, so the id of an entry is ignored. No output is computed
 * here: process is empty and resolve refuses to fold.
 */
#include <Kinetra/nodes/BrowserNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

BrowserNode::BrowserNode() : SystemNode<BrowserNode>(UniString(NODE_TYPE_ID.c_str())) { addInputSlot(m_link, "link"); }

BrowserNode::~BrowserNode() = default;

// Folding would turn the links of one step into links opened at every step.
bool BrowserNode::resolve() { return false; }

void BrowserNode::process() {}

std::string BrowserNode::type() const { return NODE_TYPE_ID; }

std::shared_ptr<INode> BrowserNodeFactory::internalCreateNode(const std::string& typeId,
                                                              const std::optional<UniString>& /*id*/,
                                                              const Json& /*json*/) const
{
    // The type id is checked before anything is made; the entry itself is not read.
    requireNodeType(typeId, BrowserNode::NODE_TYPE_ID);
    return std::make_shared<BrowserNode>();
}

KINETRA_NODE_FACTORY_REGISTRATOR(BrowserNodeFactory, BrowserNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
