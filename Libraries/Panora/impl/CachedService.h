#pragma once

#include <Core/IObjectRegistry.h>

#include <memory>
#include <string>

namespace JXV::worksheet::view {

// The service in the cache while it lives, else the registry's, which then fills the cache. Empty
// only when the registry is gone; the registry's lookup throws for a missing or mistyped service and
// leaves the cache as it was.
template <class Service>
std::shared_ptr<Service> cachedService(std::weak_ptr<Service>& cache, const std::weak_ptr<IObjectRegistry>& registry,
                                       const std::string& id)
{
    if (auto service = cache.lock())
        return service;
    const auto lockedRegistry = registry.lock();
    if (!lockedRegistry)
        return nullptr;
    auto service = lockedRegistry->getObject<Service>(id);
    cache = service;
    return service;
}

} // namespace JXV::worksheet::view
