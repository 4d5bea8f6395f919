/*
 * Checks a template path and hands out behaviors by id, each one a clone of a stored prototype.
 */
#include <Kinetra/impl/BehaviorSource.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/behaviors/IBehavior.h>

#include <Core/FileSystem/IPath.h>

namespace JXV::Kinetra {

void BehaviorSource::init(const std::shared_ptr<FileSystem::IPath>& path)
{
    if (!path || !path->exists())
        KINETRA_THROW("Invalid file path");
}

std::shared_ptr<IBehavior> BehaviorSource::behavior(const std::string& behaviorId) const
{
    const auto prototype = m_prototypes.find(behaviorId);
    if (prototype == m_prototypes.end())
        KINETRA_THROW("No behavior for id: '" + behaviorId + "' found.");
    // The caller gets the clone, so the map's own prototype is not handed out for changing.
    return prototype->second->clone();
}

} // namespace JXV::Kinetra
