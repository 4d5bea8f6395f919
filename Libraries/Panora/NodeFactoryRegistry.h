// NodeFactoryRegistry, the process-wide creators of view node factories by type name.
#pragma once

#include <Panora/INodeFactory.h>
#include <Panora/PanoraExport.h>

#include <Core/IObjectRegistry.h>

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace JXV::worksheet::view {

// The process-wide creators of view node factories by type name, filled by the host before the
// generic view node factory is built. Not locked: used on the GUI thread only.
class JXV_PANORA_EXPORT NodeFactoryRegistry
{
public:
    using Creator = std::function<std::shared_ptr<INodeFactory>(std::shared_ptr<IObjectRegistry>)>;

    // The one registry of the process: empty when the library loads, set by the first user.
    static std::shared_ptr<NodeFactoryRegistry> s_instance;
    // s_instance, made empty first when it is not set yet.
    static NodeFactoryRegistry& instance();

    std::map<QString, Creator> m_creators;
};

} // namespace JXV::worksheet::view
