/*
 * Implements a node that keeps a placement in a property, and the factory that makes it. Each
 * process call starts from the kept placement, lays the arriving inputs over it and writes the
 * result both to the property and to the output, so the next call builds on it.
 */
#include <Kinetra/nodes/Mat44NodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

Mat44Node::Mat44Node(Mat44 initial) : Mat44Node(std::nullopt, initial) {}

Mat44Node::Mat44Node(std::optional<UniString> id, Mat44 initial)
    : AtomicNode<Mat44Node>(std::move(id))
    , m_value(std::make_shared<Property<Mat44>>(initial))
{
    addInputSlot(m_valueInput, "value");
    addInputSlot(m_transInput, "trans");
    addInputSlot(m_rotInput, "rot");
    addOutputSlot(m_output, "value");
    addProperty(m_value, "value");
}

void Mat44Node::process()
{
    Mat44 current = m_value->value();
    // A whole placement wins; the parts are then not even read.
    if (std::optional<Mat44> value = m_valueInput->value()) {
        current = *value;
    } else {
        // The two parts are tested independently. If the kept rot is 0.5 and only trans (3, 4)
        // arrives, the result is (3, 4) with 0.5.
        if (std::optional<Vec2> trans = m_transInput->value())
            current.trans = *trans;
        if (std::optional<double> rot = m_rotInput->value())
            current.rot = *rot;
    }
    // Without this write an arriving part would be lost at the next call, which reads its starting
    // point from here.
    m_value->setValue(current);
    m_output->setValue(current);
}

// Anything after the kind's colon is ignored: "mat44:vec2" makes a plain placement node.
std::shared_ptr<INode> Mat44NodeFactory::internalCreateNode(const std::string& typeId,
                                                            const std::optional<UniString>& id, const Json&) const
{
    requireNodeType(typeId, Mat44Node::NODE_TYPE_ID);
    return std::make_shared<Mat44Node>(id, Mat44());
}

KINETRA_NODE_FACTORY_REGISTRATOR(Mat44NodeFactory, Mat44Node::NODE_TYPE_ID)

} // namespace JXV::Kinetra
