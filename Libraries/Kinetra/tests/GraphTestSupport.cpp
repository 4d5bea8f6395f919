/*
 * Gives the graph tests their node factories, so that JSON entries with the test type ids become
 * test nodes. The registrators at the end tie each type id to one of two factories, one for plain
 * kinds and one for the virtual kind.
 */
#include "GraphTestSupport.h"

#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/impl/VirtualNodeFactory.h>
#include <Kinetra/scene/IDocument.h>

namespace JXV::Kinetra::Testing {

namespace {

// Makes the test kind named by the entry's type id, with the entry's id.
class TestGraphKindFactory : public AbstractNodeFactory
{
protected:
    // The node JSON is ignored; type and id alone decide the result, and the system kind takes no
    // id either.
    std::shared_ptr<INode> internalCreateNode(const std::string& type, const std::optional<UniString>& id,
                                              const Json&) const override
    {
        if (type == TestSourceNode::NODE_TYPE_ID)
            return TestSourceNode::create(id);
        if (type == TestSinkNode::NODE_TYPE_ID)
            return TestSinkNode::create(id);
        if (type == TestForwardNode::NODE_TYPE_ID)
            return TestForwardNode::create(id);
        if (type == TestSystemNode::NODE_TYPE_ID)
            return TestSystemNode::create();
        // A registered kind whose factory succeeds without making a node.
        if (type == "testNothing")
            return nullptr;
        // Reached when a type id is registered below but has no branch here.
        KINETRA_THROW("Node type '" + type + "' is not a test kind");
    }
};

// The virtual test kind.
class TestVirtualKindFactory : public VirtualNodeFactory
{
public:
    using VirtualNodeFactory::VirtualNodeFactory;

protected:
    std::shared_ptr<INode> internalCreateNode(const std::string&, const std::optional<UniString>& id,
                                              const Json&) const override
    {
        // Unlike the plain kinds, a virtual node also receives the factory's builder.
        return TestVirtualNode::create(builder(), id);
    }
};

} // namespace

// A new plain kind needs its id in this list as well as a branch in the factory.
KINETRA_NODE_FACTORY_REGISTRATOR(TestGraphKindFactory, TestSourceNode::NODE_TYPE_ID, TestSinkNode::NODE_TYPE_ID,
                                 TestForwardNode::NODE_TYPE_ID, TestSystemNode::NODE_TYPE_ID, "testNothing")
KINETRA_NODE_FACTORY_REGISTRATOR(TestVirtualKindFactory, TestVirtualNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra::Testing
