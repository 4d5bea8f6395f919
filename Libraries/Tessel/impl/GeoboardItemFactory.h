#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "GEOBOARD_ITEM" nodes, each with a new geoboard and its own font set to the user's text format
// from the application memory.
class JXV_TESSEL_EXPORT GeoboardItemFactory : public AbstractItemFactory
{
public:
    explicit GeoboardItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~GeoboardItemFactory() override;

    // Empty for any other type id. A registry without a usable application memory throws the
    // lookup's BaseException.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
