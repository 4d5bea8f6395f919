#pragma once

#include <Tessel/TesselExport.h>

#include <Plinth/AbstractNodeFactory.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "DOCUMENT" nodes, with the output target Paper and the registry's assistance settings
// factory.
class JXV_TESSEL_EXPORT DocumentNodeFactory : public AbstractNodeFactory
{
public:
    explicit DocumentNodeFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~DocumentNodeFactory() override;

    // Empty for any other type id. A registry without "INTERACTIVE_ASSISTANCE_SETTINGS_FACTORY"
    // throws the lookup's BaseException.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
