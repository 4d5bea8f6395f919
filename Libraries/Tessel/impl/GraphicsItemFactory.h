#pragma once

#include <Tessel/ILegacyContentSerializer.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/GraphicsItem.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// The one factory of picture items, in two roles: node factory of "GRAPHICS_ITEM" and serialization
// factory of "GraphicsItem" (that text only). Documents' pictures are made through createNode, so a
// picture read is wired like a new one. The node and the serialization registries each make their
// own instance.
class JXV_TESSEL_EXPORT GraphicsItemFactory : public ItemSerializationFace<GraphicsItem, SerializingItemFactory>
{
public:
    explicit GraphicsItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~GraphicsItemFactory() override;

    // Empty for any other type id. A new picture: the registry's legacy content serializer (fetched
    // before anything is made, a missing one throws the lookup's BaseException), the default
    // components, its wrapper bound to the content reference factory and listed by the item's
    // collector, and the shape 0, 0, 2000 x 2000.
    std::shared_ptr<INode> createNode(QString type) const override;

    // The picture createNode completes; a derived factory makes a derived picture here.
    virtual std::shared_ptr<GraphicsItem> createGraphicsItem(const std::shared_ptr<ILegacyContentSerializer>& serializer) const;
};

} // namespace JXV::worksheet::model
