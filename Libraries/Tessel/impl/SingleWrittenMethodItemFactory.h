#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "SINGLEWRITTENMETHOD_ITEM" nodes; nothing but the default components is added.
class JXV_TESSEL_EXPORT SingleWrittenMethodItemFactory : public AbstractItemFactory
{
public:
    explicit SingleWrittenMethodItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~SingleWrittenMethodItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
