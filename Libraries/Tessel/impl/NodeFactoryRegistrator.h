#pragma once

#include <Plinth/NodeFactoryRegistry.h>

#include <Core/IObjectRegistry.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A static object per node kind adds the kind's factory to the node factory registry while the
// library loads. The type id must be initialised before the registrator: define both in one unit.
template <class Factory>
class NodeFactoryRegistrator
{
public:
    explicit NodeFactoryRegistrator(const QString& type)
    {
        NodeFactoryRegistry::instance().emplace_back(
            type, [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<INodeFactory> {
                return std::make_shared<Factory>(registry);
            });
    }
};

} // namespace JXV::worksheet::model
