// DrillforgeManager ("EXERCISE_GENERATOR_MANAGER"), one shared generator per generator class.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/DrillforgeTraits.h>
#include <Drillforge/IDrillforge.h>

#include <Core/IObjectRegistry.h>
#include <Core/IRegisteredObject.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace JXV::drillforge {

// The registry service "EXERCISE_GENERATOR_MANAGER": one shared generator per generator class for
// the whole process, built on its first request. Callers keep generators weakly; the manager holds
// the one strong reference. Used on the GUI thread only.
class JXV_DRILLFORGE_EXPORT DrillforgeManager : public AbstractRegisteredObject
{
public:
    static constexpr const char* ID = "EXERCISE_GENERATOR_MANAGER";

    // Keeps the registry weakly.
    explicit DrillforgeManager(const std::shared_ptr<IObjectRegistry>& registry);
    ~DrillforgeManager() override;

    // The shared generator for T as DrillforgeTraits<T> describes it. An entry holding a generator of
    // another class gives an empty pointer. A failing construction (a missing dependency) throws and
    // leaves no entry, so the next request tries again. Defined here, so that every library that
    // asks compiles it and finds the same entry by the key's run-time type name.
    template <class T>
    std::shared_ptr<typename DrillforgeTraits<T>::HandedOut> generator();

    // The registry, for generators that fetch a dependency while they are built; throws
    // BaseException when it is gone.
    std::shared_ptr<IObjectRegistry> registry() const;

    // The number of cached generators.
    std::size_t generatorCount() const { return m_generators.size(); }

private:
    std::weak_ptr<IObjectRegistry> m_registry;
    std::map<std::string, std::shared_ptr<generator::IDrillforge>> m_generators;
};

template <class T>
std::shared_ptr<typename DrillforgeTraits<T>::HandedOut> DrillforgeManager::generator()
{
    using Traits = DrillforgeTraits<T>;
    const std::string key = typeid(typename Traits::Key).name();
    if (const auto found = m_generators.find(key); found != m_generators.end())
        return std::dynamic_pointer_cast<typename Traits::Created>(found->second);
    std::shared_ptr<typename Traits::Created> created = Traits::create(*this);
    m_generators[key] = created;
    return created;
}

} // namespace JXV::drillforge
