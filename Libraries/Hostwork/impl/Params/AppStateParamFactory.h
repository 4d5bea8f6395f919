#pragma once

#include <Hostwork/HostworkExport.h>

#include <Core/IGenericAppStateParam.h>

#include <QString>

#include <memory>
#include <string>

namespace JXV {
class IApplicationMemory;
class IObjectRegistry;
} // namespace JXV

namespace JXV::Hostwork::Params {

// Makes application-state parameters by id, stored in the application memory.
class JXV_HOSTWORK_EXPORT AppStateParamFactory
{
public:
    // Fetches "APPLICATION_MEMORY_ID"; throws BaseException when it is missing.
    explicit AppStateParamFactory(const std::shared_ptr<IObjectRegistry>& registry);

    // A known id gets its own parameter, any other id a plain boolean one (default false).
    // With a storage key the value is loaded from the application memory.
    std::shared_ptr<IGenericAppStateParam> createParam(const std::string& id, const QString& storageKey) const;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
    std::weak_ptr<IApplicationMemory> m_applicationMemory;
};

} // namespace JXV::Hostwork::Params
