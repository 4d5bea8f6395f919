#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "TENTWENTYFRAME_ITEM" nodes without points, each with its own font set to the user's text format
// from the application memory.
class JXV_TESSEL_EXPORT TenTwentyFrameItemFactory : public AbstractItemFactory
{
public:
    explicit TenTwentyFrameItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~TenTwentyFrameItemFactory() override;

    // Empty for any other type id. A registry without a usable application memory throws the
    // lookup's BaseException.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
