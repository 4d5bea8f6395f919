/*
 * Turns a sensor entry into a click or drag sensor node bound to one item of the document. The
 * type id and the entry's shape are checked first, then the document, then the item its path text
 * leads to, so a node is built only once its item has been found.
 */
#include <Kinetra/nodes/SensorNodeFactory.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/ItemNodeFactory.h>
#include <Kinetra/nodes/SensorNode.h>
#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/IItem.h>

namespace JXV::Kinetra {

SensorNodeFactory::SensorNodeFactory(const std::shared_ptr<const IDocument>& document,
                                     const std::shared_ptr<const IGraphBuilder>& graphBuilder)
    : VirtualNodeFactory(document, graphBuilder)
{
    addIgnoredEntries({"item"});
}

std::shared_ptr<INode> SensorNodeFactory::internalCreateNode(const std::string& typeId,
                                                             const std::optional<UniString>& id,
                                                             const Json& entry) const
{
    if (typeId != ClickSensorNode::NODE_TYPE_ID && typeId != DragSensorNode::NODE_TYPE_ID)
        KINETRA_THROW("Node type '" + typeId + "' is expetced to be either of type 'clickSensor' or of type "
                      "'dragSensor'.");
    if (!entry.is_object() || !entry.contains("item"))
        KINETRA_THROW("Sensor node requires definition of its corresponding item");
    // Held in a local so that the pointer tested is the one used for the lookup, and the document
    // stays alive until the item is found.
    const std::shared_ptr<const IDocument> doc = document();
    if (!doc)
        KINETRA_THROW("Invalid document does not allow to create item nodes");
    const UniString itemText = entry.at("item").get<UniString>();
    const std::shared_ptr<const IItem> item = doc->item(readItemPath(itemText));
    if (!item)
        KINETRA_THROW("No item found for path '" + itemText.toUtf8StdString() + "'");
    if (typeId == ClickSensorNode::NODE_TYPE_ID)
        return std::make_shared<ClickSensorNode>(item, builder(), id);
    // Only the drag type can get here: the first check lets two types through and the click type
    // has already returned.
    return std::make_shared<DragSensorNode>(item, builder(), id);
}

KINETRA_NODE_FACTORY_REGISTRATOR(SensorNodeFactory, ClickSensorNode::NODE_TYPE_ID, DragSensorNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
