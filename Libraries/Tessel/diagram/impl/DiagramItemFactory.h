#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/diagram/impl/DiagramItem.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model::diagram {

// The one factory of chart items, in two roles: node factory of "DIAGRAM_ITEM" and serialization
// factory of "DiagramItem" (that text only). Charts read from a document are made through
// createNode first, so they start with the same services, rectangle and fonts as new ones.
class JXV_TESSEL_EXPORT DiagramItemFactory : public ItemSerializationFace<DiagramItem, SerializingItemFactory>
{
public:
    static const std::string VIEW_FONT_METRICS_PROVIDER_ID;

    explicit DiagramItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~DiagramItemFactory() override;

    // Empty for any other type id. A chart with one default row, its legend on, the graph at
    // (0, 0, 10000, 6000), graph and legend in the font manager's font. A service missing from the
    // registry throws the lookup's BaseException and nothing is made.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model::diagram
