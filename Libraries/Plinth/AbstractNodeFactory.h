// AbstractNodeFactory, the base of the model's node factories, which completes every node it makes.
#pragma once

#include <Plinth/INodeFactory.h>
#include <Plinth/PlinthExport.h>

#include <Core/IObjectRegistry.h>

#include <memory>

namespace JXV::worksheet::model {

class AbstractNode;

// Base of the node factories of the document model: keeps the object registry weakly and completes
// every node it makes.
class JXV_PLINTH_EXPORT AbstractNodeFactory : public virtual INodeFactory
{
public:
    explicit AbstractNodeFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~AbstractNodeFactory() override;

    // Empty once the registry is gone.
    std::shared_ptr<IObjectRegistry> objectRegistry() const;

    // Gives a freshly constructed node its own hierarchy, then a content-reference collector over it
    // (the collector listens to the hierarchy from the start). Factories that add components call
    // this first.
    void initDefaultComponents(const std::shared_ptr<AbstractNode>& node) const;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
};

} // namespace JXV::worksheet::model
