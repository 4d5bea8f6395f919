// NodeComponentFactoryRegistry, the process-wide creators of node-component factories by type name.
#pragma once

#include <Panora/INodeComponentFactory.h>
#include <Panora/PanoraExport.h>

#include <Core/IObjectRegistry.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace JXV::worksheet::view {

// The process-wide creators of node-component factories by type name, filled by the host before the
// generic node-component factory is built. Not locked: used on the GUI thread only.
class JXV_PANORA_EXPORT NodeComponentFactoryRegistry
{
public:
    using Creator = std::function<std::shared_ptr<INodeComponentFactory>(std::shared_ptr<IObjectRegistry>)>;

    // The one registry of the process: empty when the library loads, set by the first user.
    static std::shared_ptr<NodeComponentFactoryRegistry> s_instance;
    // s_instance, made empty first when it is not set yet.
    static NodeComponentFactoryRegistry& instance();

    std::map<std::string, Creator> m_creators;
};

} // namespace JXV::worksheet::view
