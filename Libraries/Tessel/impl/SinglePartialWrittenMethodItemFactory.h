#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "SINGLEPARTIALWRITTENMETHOD_ITEM" nodes; nothing but the default components is added.
class JXV_TESSEL_EXPORT SinglePartialWrittenMethodItemFactory : public AbstractItemFactory
{
public:
    explicit SinglePartialWrittenMethodItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~SinglePartialWrittenMethodItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
