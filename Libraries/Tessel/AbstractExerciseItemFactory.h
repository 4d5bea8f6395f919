// AbstractExerciseItemFactory, the node and serialization factory of an item kind that owns an exercise.
#pragma once

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/GeneratorBoundExerciseSerializationFactory.h>

#include <Plinth/IEditableNode.h>

#include <QString>

#include <any>
#include <memory>
#include <string>
#include <typeinfo>

namespace JXV::worksheet::model {

// The generator class the generator manager builds for a kind's generator interface; each kind
// names its own beside its factory.
template <class GeneratorInterface>
struct ExerciseItemDrillforge;

// The generator manager's shared instance of Drillforge, remembered weakly in cache: registry (which
// may throw) is asked only while the remembered one is gone.
template <class Drillforge, class Generator, class RegistryOf>
std::shared_ptr<Generator> rememberedGenerator(std::weak_ptr<Generator>& cache, const RegistryOf& registry)
{
    if (auto remembered = cache.lock())
        return remembered;
    std::shared_ptr<Generator> generator =
        registry()->template getObject<drillforge::DrillforgeManager>(drillforge::DrillforgeManager::ID)
            ->template generator<Drillforge>();
    cache = generator;
    return generator;
}

// The node factory and, as the same object, the serialization factory of an item kind that owns a
// generated exercise. Every item it makes gets a new exercise, of a default Config, bound to the
// kind's one shared generator. The generator is fetched from the generator manager on the first
// creation and then remembered weakly by this factory object alone. Not for use across threads.
template <class ItemInterface, class Item, class Exercise, class Config, class GeneratorInterface>
class AbstractExerciseItemFactory : public SerializingItemFactory
{
public:
    explicit AbstractExerciseItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
        : SerializingItemFactory(registry)
    {
    }
    ~AbstractExerciseItemFactory() override = default;

    // Empty for another type id. A missing generator manager or application memory throws the
    // lookup's BaseException; nothing is made then.
    std::shared_ptr<INode> createNode(QString type) const override
    {
        if (type != ItemInterface::NODE_TYPE_ID)
            return nullptr;
        auto exercise = std::make_shared<Exercise>(std::make_shared<Config>(), generator());
        auto item = createItemOfType<Item>(type, std::move(exercise));
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
        return item;
    }

    // The kind's class name only, not its run-time type name.
    bool isTypeSupported(const std::string& typeKey) const override { return typeKey == Item::s_objectTypeID; }

    // A complete new item, as createNode makes it, held as an editable node.
    std::any createDefaultObject(const std::type_info&, const serialization::Json&) const override
    {
        return std::dynamic_pointer_cast<IEditableNode>(createNode(ItemInterface::NODE_TYPE_ID));
    }

    // A value that holds no shared pointer to an editable node throws std::bad_any_cast.
    std::shared_ptr<serialization::ISerializationObject> extractObject(const std::type_info&, const serialization::Json&,
                                                                       const std::any& value) const override
    {
        return std::dynamic_pointer_cast<serialization::ISerializationObject>(editableNode(value));
    }

    // Reads a copy of json brought to the current layout; the caller's JSON is left as it is.
    std::shared_ptr<serialization::ISerializationObject> deserialize(const std::type_info&, const std::any& value,
                                                                     const serialization::JsonPointer& path,
                                                                     const serialization::Json& json,
                                                                     serialization::DeSerializer* deserializer) const override
    {
        const auto object = std::dynamic_pointer_cast<serialization::ISerializationObject>(editableNode(value));
        if (!object)
            return nullptr;
        serialization::Json migrated(json);
        legacyJsonMigration::migrateItemSubObjectsJson(migrated);
        object->fromJson(path, migrated, deserializer);
        return object;
    }

    // The kind's shared generator. Looked up through the registry only while the remembered one is
    // gone: a registry that has gone itself throws BaseException naming the kind.
    std::shared_ptr<GeneratorInterface> generator() const
    {
        return rememberedGenerator<typename ExerciseItemDrillforge<GeneratorInterface>::Class>(
            m_generator, [this] { return registryForNewItem(ItemInterface::NODE_TYPE_ID); });
    }

private:
    // Anything else throws std::bad_any_cast. The type is compared before the cast: GCC 12 takes the
    // cast's failure path for a read out of bounds wherever a caller's value is known.
    static const std::shared_ptr<IEditableNode>& editableNode(const std::any& value)
    {
        if (value.type() != typeid(std::shared_ptr<IEditableNode>))
            throw std::bad_any_cast();
        return *std::any_cast<std::shared_ptr<IEditableNode>>(&value);
    }

    mutable std::weak_ptr<GeneratorInterface> m_generator;
};

// Adds a kind's factory, made with the factory manager's registry, to the serialization factory
// registry while the library loads; every creation makes a factory with its own generator cache.
template <class Factory>
class ExerciseItemSerializationFactoryRegistrator
{
public:
    ExerciseItemSerializationFactoryRegistrator() { exercise::addGeneratorBoundFactoryCreator<Factory>(); }
};

} // namespace JXV::worksheet::model
