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

// The node and serialization faces every text box kind's factory shares: it makes the kind by its
// node type id, accepts exactly the kind's "$(type)", makes documents' items through createNode (so
// they start with the factory's defaults) and reads them from a copy of their JSON that migrate has
// brought to the current layout.
template <class Item, class Base,
          void (*migrate)(serialization::Json&) = legacyJsonMigration::migrateTextBoxItemJson>
class TextBoxFamilyFactory : public Base
{
public:
    explicit TextBoxFamilyFactory(const std::shared_ptr<IObjectRegistry>& registry) : Base(registry) {}

    std::shared_ptr<INode> createNode(QString type) const override
    {
        if (type != nodeType())
            return nullptr;
        auto item = std::make_shared<Item>();
        this->initDefaultComponents(item);
        return item;
    }

    bool isTypeSupported(const std::string& typeKey) const override { return typeKey == Item::s_objectTypeID; }

    std::any createDefaultObject(const std::type_info&, const serialization::Json&) const override
    {
        return std::dynamic_pointer_cast<Item>(createNode(nodeType()));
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
        serialization::Json migrated(json);
        migrate(migrated);
        item->fromJson(path, migrated, deserializer);
        return item;
    }

private:
    static const QString& nodeType() { return Item::NodeInterface::NODE_TYPE_ID; }
};

} // namespace JXV::worksheet::model
