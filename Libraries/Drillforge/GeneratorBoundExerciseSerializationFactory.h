// The serialization factory of a generator-bound kind, which hands its exercises the kind's generator.
#pragma once

#include <Drillforge/DrillforgeManager.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/IObjectRegistry.h>

#include <any>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace JXV::exercise {

// The serialization factory of a generator-bound kind: it fetches the kind's generator from the
// generator manager once, when it is made, and gives it to every exercise it creates, also to one
// that is being read. Exercise is built from a default Config and the generator; Drillforge is the
// generator class the manager is asked for.
//
// Without a registry (tools and tests build the factory manager without one), or without the
// generator manager in it, the factory keeps no generator and its exercises never regenerate
// themselves: every factory manager of a process that loads this library builds this factory, so
// throwing here would make every document unreadable where no generator manager is served.
template <class Exercise, class Config, class Drillforge>
class GeneratorBoundExerciseSerializationFactory : public serialization::ISerializationFactory
{
public:
    using Generator = typename drillforge::DrillforgeTraits<Drillforge>::HandedOut;

    GeneratorBoundExerciseSerializationFactory(std::string typeId, const std::shared_ptr<IObjectRegistry>& registry)
        : m_typeId(std::move(typeId))
    {
        if (!registry)
            return;
        if (const auto manager =
                registry->getObjectIfAvailable<drillforge::DrillforgeManager>(drillforge::DrillforgeManager::ID))
            m_generator = manager->template generator<Drillforge>();
    }

    bool isTypeSupported(const std::string& type) const override
    {
        return type == m_typeId || type == typeid(Exercise).name();
    }

    std::any createDefaultObject(const std::type_info&, const serialization::Json&) const override
    {
        return std::make_shared<Exercise>(std::make_shared<Config>(), m_generator.lock());
    }

    // A value that does not hold a shared pointer to Exercise throws std::bad_any_cast.
    std::shared_ptr<serialization::ISerializationObject> extractObject(const std::type_info&, const serialization::Json&,
                                                                       const std::any& value) const override
    {
        return std::any_cast<const std::shared_ptr<Exercise>&>(value);
    }

    std::shared_ptr<serialization::ISerializationObject> deserialize(const std::type_info&, const std::any& value,
                                                                     const serialization::JsonPointer& path,
                                                                     const serialization::Json& json,
                                                                     serialization::DeSerializer* deserializer) const override
    {
        const std::shared_ptr<Exercise>& exercise = std::any_cast<const std::shared_ptr<Exercise>&>(value);
        if (exercise)
            exercise->fromJson(path, json, deserializer);
        return exercise;
    }

    // The generator the factory hands out, null when it has none (or it is gone).
    std::shared_ptr<const Generator> generator() const { return m_generator.lock(); }

private:
    std::string m_typeId;
    std::weak_ptr<const Generator> m_generator;
};

// Adds a creator of Factory (constructed from the object registry) to the process-wide registry.
template <class Factory>
void addGeneratorBoundFactoryCreator()
{
    serialization::SerializationFactoryRegistry::instance().addCreator(
        [](std::shared_ptr<IObjectRegistry> registry) { return std::make_shared<Factory>(registry); });
}

} // namespace JXV::exercise
