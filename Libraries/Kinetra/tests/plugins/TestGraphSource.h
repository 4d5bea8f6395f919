#pragma once

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/Json.h>

#include <QString>

#include <Core/IRegisteredObject.h>

#include <memory>
#include <string>

namespace JXV::FileSystem {
class IPath;
}

namespace JXV::Kinetra {
class INode;
}

namespace JXV::Kinetra::Testing {

// Served by the test plugin: graphs whose nodes and slots were made in another library.
class TestGraphSource : public AbstractRegisteredObject
{
public:
    static inline const std::string ID = "KINETRA_TEST_GRAPH_SOURCE";

    // One node of the plugin's own kind, id "plugin": input "value" (int), output "flag" (bool).
    virtual std::shared_ptr<BehaviorGraph> makeGraph() const = 0;

    // The plugin registers a factory for its kind under "pluginNode" ("I:value", output "flag").
    // Makes a node through a generic factory initialised inside the plugin.
    virtual std::shared_ptr<INode> createNode(const Json& entry) const = 0;
    // The behaviour template folder as the plugin sees it, and set from the plugin.
    virtual std::string readTemplate(const QString& fileName) const = 0;
    virtual void setTemplateFolder(const std::shared_ptr<const FileSystem::IPath>& folder) const = 0;
};

} // namespace JXV::Kinetra::Testing
