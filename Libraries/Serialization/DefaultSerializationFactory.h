// DefaultSerializationFactory, the factory of a class with a default constructor, and its registrator.
#pragma once

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

namespace JXV::serialization {

// The factory of a class C with a default constructor: accepts C's type text and C's run-time type
// name, makes a default C and lets it read itself.
template <class C>
class DefaultSerializationFactory : public ISerializationFactory
{
public:
    explicit DefaultSerializationFactory(std::optional<std::string> typeText = std::nullopt)
        : m_typeText(std::move(typeText))
    {
    }

    bool isTypeSupported(const std::string& typeKey) const override
    {
        if (m_typeText && *m_typeText == typeKey)
            return true;
        return typeKey == typeid(C).name();
    }

    std::any createDefaultObject(const std::type_info&, const Json&) const override
    {
        return std::make_shared<C>();
    }

    // A value that does not hold a shared pointer to C throws std::bad_any_cast.
    std::shared_ptr<ISerializationObject> extractObject(const std::type_info&, const Json&,
                                                        const std::any& value) const override
    {
        return std::any_cast<const std::shared_ptr<C>&>(value);
    }

    std::shared_ptr<ISerializationObject> deserialize(const std::type_info&, const std::any& value,
                                                      const JsonPointer& path, const Json& json,
                                                      DeSerializer* deserializer) const override
    {
        const std::shared_ptr<C>& object = std::any_cast<const std::shared_ptr<C>&>(value);
        if (object)
            object->fromJson(path, json, deserializer);
        return object;
    }

private:
    std::optional<std::string> m_typeText;
};

// Reads json, the value at path, into object, which its owner holds and keeps, where the reading
// context would make a new C for it (the factory of its "$(type)" is C's default factory, object is
// exactly a C) and nothing of this pass refers to its place; false, with nothing read, otherwise. It
// counts as a level of sub-objects being read. object.readInPlace(path, json, reader) must leave the
// object as reading a new C and assigning it would.
template <class C>
bool readInPlace(DeSerializer& reader, const std::type_info& type, const JsonPointer& path, const Json& json,
                 C& object)
{
    if (typeid(object) != typeid(C) || !reader.mayReadInPlace(path, json) || !reader.factoryManager())
        return false;
    const std::shared_ptr<ISerializationFactory> factory = reader.factoryManager()->getFactory(type, json);
    if (!factory || typeid(*factory) != typeid(DefaultSerializationFactory<C>))
        return false;
    const DeSerializer::Nesting nesting(reader, path);
    object.readInPlace(path, json, &reader);
    return true;
}

// A static object per class adds the class's DefaultSerializationFactory to the registry while its
// library loads:
//   static const serialization::SerializationFactoryRegistrator<ItemShape> ItemShapeSerializationFactoryRegistrator;
// The type text is the class's s_objectTypeID (read when the factory is made, after static
// initialisation), or the text given to the constructor; a class with neither has only its run-time
// type name.
template <class C>
class SerializationFactoryRegistrator
{
public:
    SerializationFactoryRegistrator()
    {
        SerializationFactoryRegistry::instance().addCreator([](std::shared_ptr<IObjectRegistry>) {
            return std::make_shared<DefaultSerializationFactory<C>>(defaultTypeText());
        });
    }

    explicit SerializationFactoryRegistrator(const char* typeText)
    {
        SerializationFactoryRegistry::instance().addCreator(
            [text = std::string(typeText)](std::shared_ptr<IObjectRegistry>) {
                return std::make_shared<DefaultSerializationFactory<C>>(text);
            });
    }

private:
    static std::optional<std::string> defaultTypeText()
    {
        if constexpr (requires { std::string(C::s_objectTypeID); })
            return std::string(C::s_objectTypeID);
        else
            return std::nullopt;
    }
};

} // namespace JXV::serialization
