// AbstractBehavior, the base of every behaviour: the process-wide template folder and template expansion.
#pragma once

#include <Kinetra/Json.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/behaviors/IBehavior.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JXV::FileSystem {
class IPath;
}

namespace JXV::Kinetra {

// Base of every behaviour: reads the behaviour templates from one process-wide folder and expands
// them. A template is a behaviour graph JSON with value placeholders "$(0)", "$(1)", ... and entries
// marked for replication with "$(instances)".
class JXV_KINETRA_EXPORT AbstractBehavior : public virtual IBehavior
{
public:
    // The most copies one "$(instances)" may ask for.
    static constexpr std::int64_t MAX_INSTANCES = 10000;

    std::string behaviorId() const override;

    // An empty folder is stored like any other and makes the next read fail.
    static void setBehaviorTemplateFileFolder(const std::shared_ptr<const FileSystem::IPath>& folder);
    // Fails while no folder is stored.
    static std::shared_ptr<const FileSystem::IPath> behaviorTemplateFileFolder();

    // Replaces every "$(i)" with values[i], index by index, as plain text.
    void applyValuesForVariables(std::string& text, const std::vector<std::string>& values) const;
    // Replaces each entry of "nodes" (or "connections") that has "$(instances)" with that many copies,
    // "$(instance)" and "$(instanceAsNumber)" becoming the copy's index.
    void createInstancesOfNodes(Json& graph) const;
    void createInstancesOfConnections(Json& graph) const;

    // The bytes of a template file of the folder; fails when it cannot be read or is empty.
    static std::string readBehaviorTemplate(const QString& fileName);

private:
    static std::shared_ptr<const FileSystem::IPath> s_behaviorFolder;
};

} // namespace JXV::Kinetra
