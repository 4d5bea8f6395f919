#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/LegacyJsonMigration.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactory.h>

#include <QString>

#include <any>
#include <memory>
#include <string>
#include <typeinfo>

namespace JXV::worksheet::model {

// An item factory that is also the serialization factory of its kind.
class SerializingItemFactory : public AbstractItemFactory, public serialization::ISerializationFactory
{
public:
    using AbstractItemFactory::AbstractItemFactory;
};

// The JSON an item reads: a copy brought to the current layout, or the JSON itself for a kind without
// migration.
template <void (*migrate)(serialization::Json&)>
struct Migration
{
    static const serialization::Json& apply(const serialization::Json& json, serialization::Json& copy)
    {
        copy = json;
        migrate(copy);
        return copy;
    }
};

template <>
struct Migration<nullptr>
{
    static const serialization::Json& apply(const serialization::Json& json, serialization::Json&) { return json; }
};

// The serialization face of an item kind whose factory is also its serialization factory: it accepts
// exactly the kind's "$(type)", makes documents' items through the factory's createNode (so they
// start with the factory's defaults and wiring) and reads them from a copy of their JSON that migrate
// has brought to the current layout, or from their JSON itself for a kind without migration. The
// std::any holds a shared_ptr<Item>.
template <class Item, class Base, void (*migrate)(serialization::Json&) = nullptr>
class ItemSerializationFace : public Base
{
public:
    explicit ItemSerializationFace(const std::shared_ptr<IObjectRegistry>& registry) : Base(registry) {}

    bool isTypeSupported(const std::string& typeKey) const override { return typeKey == Item::s_objectTypeID; }

    std::any createDefaultObject(const std::type_info&, const serialization::Json&) const override
    {
        return std::dynamic_pointer_cast<Item>(this->createNode(nodeType()));
    }

    // A value that holds no shared pointer to the kind throws std::bad_any_cast.
    std::shared_ptr<serialization::ISerializationObject> extractObject(const std::type_info&, const serialization::Json&,
                                                                       const std::any& value) const override
    {
        return std::any_cast<const std::shared_ptr<Item>&>(value);
    }

    // The caller's JSON is left as it is: the migration works on a copy.
    std::shared_ptr<serialization::ISerializationObject> deserialize(const std::type_info&, const std::any& value,
                                                                     const serialization::JsonPointer& path,
                                                                     const serialization::Json& json,
                                                                     serialization::DeSerializer* deserializer) const override
    {
        const auto& item = std::any_cast<const std::shared_ptr<Item>&>(value);
        if (!item)
            return nullptr;
        serialization::Json migrated;
        item->fromJson(path, Migration<migrate>::apply(json, migrated), deserializer);
        return item;
    }

protected:
    static const QString& nodeType() { return Item::NodeInterface::NODE_TYPE_ID; }
};

// The node and serialization faces every text box kind's factory shares: the face above, and new
// items by the kind's node type id with the default components.
template <class Item, class Base,
          void (*migrate)(serialization::Json&) = legacyJsonMigration::migrateTextBoxItemJson>
class TextBoxFamilyFactory : public ItemSerializationFace<Item, Base, migrate>
{
public:
    explicit TextBoxFamilyFactory(const std::shared_ptr<IObjectRegistry>& registry)
        : ItemSerializationFace<Item, Base, migrate>(registry)
    {
    }

    std::shared_ptr<INode> createNode(QString type) const override
    {
        if (type != this->nodeType())
            return nullptr;
        auto item = std::make_shared<Item>();
        this->initDefaultComponents(item);
        return item;
    }
};

} // namespace JXV::worksheet::model
