/*
 * Declares a registry whose methods can be called from several threads, since each access to the
 * map takes the same mutex.
 */
#pragma once

#include <Core/CoreExport.h>
#include <Core/IObjectRegistry.h>

#include <map>
#include <mutex>

namespace JXV {

class JXV_CORE_EXPORT ObjectRegistry : public IObjectRegistry
{
public:
    std::shared_ptr<IRegisteredObject> getRegisteredObject(const std::string& id) const override;
    std::shared_ptr<IRegisteredObject> findRegisteredObject(const std::string& id) const noexcept override;
    void addRegisteredObject(const std::string& id, std::shared_ptr<IRegisteredObject> object) override;
    void releaseRegisteredObjects() override;
    std::vector<std::string> registeredObjectIds() const override;
    using IObjectRegistry::loadConfigurationFile;
    std::size_t loadConfigurationFile(const QString& path) override;

    // Configuration files larger than this are refused whole.
    static constexpr qint64 maxConfigurationFileSize = 16 * 1024 * 1024;

private:
    // Mutable so that const lookups can lock it. It is not recursive: code of a registered object
    // must not run while it is held.
    mutable std::mutex m_mutex;
    // A value may be null; registeredObjectIds leaves such ids out.
    std::map<std::string, std::shared_ptr<IRegisteredObject>, std::less<>> m_objects;
};

} // namespace JXV
