#pragma once

#include <Plinth/INodeCheckerFactory.h>
#include <Plinth/PlinthExport.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::worksheet::model {

// Builds the five checker kinds from their descriptions ("Type" "NodeCheckerAND", "NodeCheckerOR",
// "NodeComponentChecker", "NodePropertyChecker", "NodeTypeChecker", compared exactly) and hands
// descriptions of any other type to the special factory while that one exists. Wrongly typed
// values read as empty texts, arrays or objects.
class JXV_PLINTH_EXPORT NodeCheckerFactory : public AbstractRegisteredObject, public virtual INodeCheckerFactory
{
public:
    // The special factory may be empty; it is held weakly.
    explicit NodeCheckerFactory(const std::shared_ptr<INodeCheckerFactory>& specialFactory);
    ~NodeCheckerFactory() override;

    std::shared_ptr<INodeChecker> create(const QJsonObject& description) const override;

private:
    std::weak_ptr<INodeCheckerFactory> m_specialFactory;
};

} // namespace JXV::worksheet::model
