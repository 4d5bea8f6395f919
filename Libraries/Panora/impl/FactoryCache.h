#pragma once

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>

#include <map>
#include <memory>
#include <string>

namespace JXV::worksheet::view {

// The lookup both generic factories share: the cached factory for the name, else one made by the
// registry's creator for it and cached under every name it reports. A creator that makes no factory
// counts as none for the name: nothing is cached and a warning names the name.
template <class Registry, class Factory, class Name>
std::shared_ptr<Factory> cachedFactory(std::map<Name, std::shared_ptr<Factory>>& cache,
                                       const std::weak_ptr<IObjectRegistry>& objectRegistry, const Name& name,
                                       const std::string& printableName)
{
    if (const auto cached = cache.find(name); cached != cache.end())
        return cached->second;
    // A copy: a creator may add creators while it runs.
    const auto creators = Registry::instance().m_creators;
    const auto creator = creators.find(name);
    if (creator == creators.end())
        return nullptr;
    std::shared_ptr<Factory> factory = creator->second(objectRegistry.lock());
    if (!factory) {
        warnAt(__FILE__, std::to_string(__LINE__), "getFactory", "The creator for '" + printableName + "' made no factory");
        return nullptr;
    }
    for (const Name& served : factory->supportedTypes())
        cache[served] = factory;
    return factory;
}

} // namespace JXV::worksheet::view
