// INodeCheckerFactory ("NODE_CHECKER_FACTORY"), which builds node checkers from their JSON descriptions.
#pragma once

#include <Plinth/INodeChecker.h>

#include <Core/IRegisteredObject.h>

#include <QJsonObject>

#include <memory>

namespace JXV::worksheet::model {

// Builds node checkers from their JSON descriptions ("NODE_CHECKER_FACTORY").
class INodeCheckerFactory : public virtual IRegisteredObject
{
public:
    ~INodeCheckerFactory() override = default;

    // Empty when nothing can be made of the description.
    virtual std::shared_ptr<INodeChecker> create(const QJsonObject& description) const = 0;
};

} // namespace JXV::worksheet::model
