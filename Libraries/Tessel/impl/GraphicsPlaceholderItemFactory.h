#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/GraphicsPlaceholderItem.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

#include <Plinth/INodeFactory.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Node factory of "GRAPHICSPLACEHOLDERITEM" and serialization factory of "GraphicsPlaceholderItem"
// (that text only). A new placeholder holds a new content around a new picture made by the generic
// node factory, is connected and has the start shape 0, 0, 6000 x 4000; documents' placeholders are
// made the same way and then read.
class JXV_TESSEL_EXPORT GraphicsPlaceholderItemFactory
    : public ItemSerializationFace<GraphicsPlaceholderItem, SerializingItemFactory>
{
public:
    GraphicsPlaceholderItemFactory();
    explicit GraphicsPlaceholderItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~GraphicsPlaceholderItemFactory() override;

    // Empty for any other type id. Without a generic node factory, or when it makes no picture, a
    // BaseException "Node of type 'GRAPHICS_ITEM' could not be created"; a node that is no picture
    // item throws the typed creation's mismatch.
    std::shared_ptr<INode> createNode(QString type) const override;

    // The registry's "GENERIC_MODEL_NODE_FACTORY", cached weakly; empty when there is none. Never throws.
    std::shared_ptr<INodeFactory> nodeFactory() const;

private:
    mutable std::weak_ptr<INodeFactory> m_nodeFactory;
};

} // namespace JXV::worksheet::model
