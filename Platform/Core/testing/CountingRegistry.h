// Test support: an object registry that counts the lookups reaching it, per id.
#pragma once

#include <Core/impl/ObjectRegistry.h>

#include <map>
#include <memory>
#include <string>

namespace JXV {

// An object registry that counts the lookups reaching it, per id; for tests of cached lookups.
class CountingRegistry : public ObjectRegistry
{
public:
    std::shared_ptr<IRegisteredObject> getRegisteredObject(const std::string& id) const override
    {
        ++lookups[id];
        return ObjectRegistry::getRegisteredObject(id);
    }

    mutable std::map<std::string, int> lookups;
};

} // namespace JXV
