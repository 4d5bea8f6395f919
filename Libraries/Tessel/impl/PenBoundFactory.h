#pragma once

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/IAppStateParam.h>
#include <Core/IApplicationConfiguration.h>
#include <Core/IObjectRegistry.h>

#include <any>
#include <memory>
#include <string>
#include <typeinfo>

namespace JXV::worksheet::model {

// The application's "PenThicknessLP" parameter as an int parameter; empty when the configuration
// has none of that name or type. A missing configuration, or a registry that has gone, throws the
// lookup's BaseException.
inline std::shared_ptr<Hostwork::IAppStateParam<int>> penThicknessParam(const std::weak_ptr<IObjectRegistry>& registry)
{
    const auto locked = registry.lock();
    if (!locked)
        throwAt("Core/IObjectRegistry.h", "81", "getObject",
                std::string("Object '") + IApplicationConfiguration::ID + "' is registered but empty");
    const auto configuration = locked->getObject<IApplicationConfiguration>(IApplicationConfiguration::ID);
    return std::dynamic_pointer_cast<Hostwork::IAppStateParam<int>>(
        configuration->appStateParam(IApplicationConfiguration::PEN_THICKNESS_LP));
}

// The current minimum pen thickness; a parameter that is empty or gone counts as 0.
inline int penThicknessValue(const std::weak_ptr<Hostwork::IAppStateParam<int>>& param)
{
    const auto locked = param.lock();
    return locked ? locked->value() : 0;
}

// A registry service that makes objects bound to the pen thickness parameter and is also their
// serialization factory, so objects read from a document are bound as well. It holds the registry
// weakly and looks the configuration up for every object it makes.
template <class Object, class Interface, class FactoryInterface>
class PenBoundFactory : public virtual FactoryInterface,
                        public AbstractRegisteredObject,
                        public serialization::ISerializationFactory
{
public:
    explicit PenBoundFactory(const std::shared_ptr<IObjectRegistry>& registry) : m_registry(registry) {}

    std::shared_ptr<Interface> create() const override { return createObject(); }
    std::shared_ptr<Object> createObject() const { return std::make_shared<Object>(penThicknessParam(m_registry)); }

    // The type id and the class's run-time name, exactly.
    bool isTypeSupported(const std::string& typeKey) const override
    {
        return typeKey == Object::s_objectTypeID || typeKey == typeid(Object).name();
    }
    std::any createDefaultObject(const std::type_info&, const serialization::Json&) const override
    {
        return createObject();
    }
    // A value that holds no shared pointer to Object throws std::bad_any_cast.
    std::shared_ptr<serialization::ISerializationObject> extractObject(const std::type_info&, const serialization::Json&,
                                                                       const std::any& value) const override
    {
        return std::any_cast<const std::shared_ptr<Object>&>(value);
    }
    std::shared_ptr<serialization::ISerializationObject> deserialize(const std::type_info&, const std::any& value,
                                                                     const serialization::JsonPointer& path,
                                                                     const serialization::Json& json,
                                                                     serialization::DeSerializer* deserializer) const override
    {
        const auto& object = std::any_cast<const std::shared_ptr<Object>&>(value);
        if (object)
            object->fromJson(path, json, deserializer);
        return object;
    }

private:
    std::weak_ptr<IObjectRegistry> m_registry;
};

// Adds a factory of that kind to the serialization factory registry while the library loads.
template <class Factory>
struct PenBoundFactoryRegistrator
{
    PenBoundFactoryRegistrator()
    {
        serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<serialization::ISerializationFactory> {
                return std::make_shared<Factory>(registry);
            });
    }
};

} // namespace JXV::worksheet::model
