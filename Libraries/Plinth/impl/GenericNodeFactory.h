#pragma once

#include <Plinth/AbstractNodeFactory.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/PlinthExport.h>

#include <Core/IRegisteredObject.h>

#include <QString>

#include <map>
#include <memory>

namespace JXV::worksheet::model {

// Builds one node factory per type id of the node factory registry when it is constructed (the last
// registration of a type id wins) and hands each request to the factory of its type id.
// Registrations made after construction are not seen.
class JXV_PLINTH_EXPORT GenericNodeFactory : public virtual IGenericNodeFactory,
                                             public AbstractNodeFactory,
                                             public AbstractRegisteredObject
{
public:
    explicit GenericNodeFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~GenericNodeFactory() override;

    // Type ids are matched exactly. An unknown one gives an undefined node that remembers it.
    std::shared_ptr<INode> createNode(QString type) const override;
    std::shared_ptr<INode> createDefaultNode() const override;

private:
    std::map<QString, std::shared_ptr<INodeFactory>> m_factories;
};

} // namespace JXV::worksheet::model
