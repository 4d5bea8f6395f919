/*
 * Picks the ProductNode instantiation that matches the operand types named in the entry's node
 * type text, and rejects any other combination.
 */
#include <Kinetra/nodes/ProductNodeFactory.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

// One instantiation for each type pair internalCreateNode can return. ProductNode declares type()
// without a general body, so a further pair also needs its own type() specialisation in the
// header.
template class ProductNode<Mat44, Vec2>;
template class ProductNode<Mat44, Rectangle>;
template class ProductNode<Mat44, Mat44>;

// "product:<left>:<right>"; the node keeps the entry's id.
std::shared_ptr<INode> ProductNodeFactory::internalCreateNode(const std::string& typeId,
                                                              const std::optional<UniString>& id,
                                                              const Json& entry) const
{
    requireNodeType(typeId, IProductNode::NODE_TYPE_ID);
    // Empty parts are kept, so "product::vec2" has three parts and a trailing colon adds one.
    const std::vector<std::string> parts = nodeTypeParts(entry);
    // Checked before parts[1] and parts[2] are read. "product:mat44:vec2" gives "product", "mat44"
    // and "vec2" and passes; plain "product" gives one part and fails.
    if (parts.size() != 3)
        KINETRA_THROW("Node type '" + nodeTypeText(entry) + "' is not valid for type 'product'.");
    if (parts[1] != "mat44")
        KINETRA_THROW("Left type '" + parts[1] + "' of product node ist not supported.");
    if (parts[2] == "vec2")
        return std::make_shared<ProductNode<Mat44, Vec2>>(id);
    if (parts[2] == "rectangle")
        return std::make_shared<ProductNode<Mat44, Rectangle>>(id);
    if (parts[2] == "mat44")
        return std::make_shared<ProductNode<Mat44, Mat44>>(id);
    KINETRA_THROW("Right type '" + parts[2] + "' of product node ist not supported.");
}

KINETRA_NODE_FACTORY_REGISTRATOR(ProductNodeFactory, IProductNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
