#pragma once

#include <Kinetra/IBehaviorSource.h>
#include <Kinetra/KinetraExport.h>

#include <Core/IRegisteredObject.h>

#include <map>
#include <memory>
#include <string>

namespace JXV::FileSystem {
class IPath;
}

namespace JXV::Kinetra {

// The registry service "BEHAVIOR_SOURCE". Its prototype map starts empty and nothing fills it.
class JXV_KINETRA_EXPORT BehaviorSource : public virtual IBehaviorSource, public AbstractRegisteredObject
{
public:
    // Checks that the template folder exists; keeps nothing.
    void init(const std::shared_ptr<FileSystem::IPath>& path);
    std::shared_ptr<IBehavior> behavior(const std::string& behaviorId) const override;

private:
    std::map<std::string, std::shared_ptr<IBehavior>> m_prototypes;
};

} // namespace JXV::Kinetra
