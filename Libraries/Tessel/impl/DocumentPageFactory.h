#pragma once

#include <Tessel/TesselExport.h>

#include <Plinth/AbstractNodeFactory.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "DOCUMENTPAGE" nodes; looks nothing up in the registry.
class JXV_TESSEL_EXPORT DocumentPageFactory : public AbstractNodeFactory
{
public:
    explicit DocumentPageFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~DocumentPageFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
