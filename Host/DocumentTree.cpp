#include <Host/DocumentTree.h>

#include <Core/BaseException.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>
#include <Plinth/KeepsUnknownKeys.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/SerializationObjectManager.h>

#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

namespace JXV::Host {

using serialization::Json;
using serialization::JsonPointer;
using worksheet::model::INode;

namespace {

using serialization::ISerializationObject;
using worksheet::model::IKeepsUnknownKeys;

// The cross-casts the tree needs on every node. A dynamic_cast between unrelated bases searches the
// whole class hierarchy, which costs more than writing a small node. In every object of one class,
// though, a base lies at the same offset from the start of the whole object, so each class is
// searched once and the offset reused.
class NodeClasses
{
public:
    ISerializationObject* serializationObject(INode& node)
    {
        const Class& known = classOf(node);
        if (!known.serializable)
            return nullptr;
        auto* whole = static_cast<char*>(dynamic_cast<void*>(&node));
        return reinterpret_cast<ISerializationObject*>(whole + known.objectOffset);
    }

    const ISerializationObject* serializationObject(const INode& node)
    {
        return serializationObject(const_cast<INode&>(node));
    }

    // A placeholder of an unknown node type, which keeps that type id.
    const IKeepsUnknownKeys* placeholder(const INode& node)
    {
        return classOf(node).placeholder ? dynamic_cast<const IKeepsUnknownKeys*>(&node) : nullptr;
    }

private:
    struct Class
    {
        const std::type_info* type;
        std::ptrdiff_t objectOffset;
        bool serializable;
        bool placeholder;
    };

    const Class& classOf(INode& node)
    {
        const std::type_info* type = &typeid(node);
        for (const Class& known : m_classes)
            if (known.type == type)
                return known;
        auto* object = dynamic_cast<ISerializationObject*>(&node);
        const auto* whole = static_cast<char*>(dynamic_cast<void*>(&node));
        const std::ptrdiff_t offset = object ? reinterpret_cast<char*>(object) - whole : 0;
        return m_classes.emplace_back(
            Class{type, offset, object != nullptr, dynamic_cast<IKeepsUnknownKeys*>(&node) != nullptr});
    }

    const Class& classOf(const INode& node) { return classOf(const_cast<INode&>(node)); }

    std::vector<Class> m_classes;
};

// Writes the entries of one tree. The entry path grows and shrinks as the tree is walked, so no
// pointer is copied on the way down.
class TreeWriter
{
public:
    explicit TreeWriter(std::shared_ptr<serialization::SerializationObjectManager> manager)
        : m_manager(std::move(manager))
    {
    }

    Json writeEntry(const std::shared_ptr<INode>& node)
    {
        const ISerializationObject* object = m_classes.serializationObject(std::as_const(*node));
        if (!object)
            JXV_THROW(BaseException, "Node of type '" + node->type().toStdString() + "' cannot be written");

        Json entry = Json::object();
        auto& members = entry.get_ref<Json::object_t&>();
        members.reserve(3);
        members.emplace_back("type", typeText(*node));
        m_path.push_back("node");
        m_manager->registerObjectPath(node, m_path);
        members.emplace_back("node", object->toJson(m_path, m_manager));
        m_path.pop_back();

        const auto hierarchy = node->hierarchy();
        const std::size_t count = hierarchy ? hierarchy->childCount() : 0;
        if (count > 0) {
            Json& children = members.emplace_back("children", Json::array()).second;
            auto& list = children.get_ref<Json::array_t&>();
            list.reserve(count);
            m_path.push_back("children");
            for (std::size_t i = 0; i < count; ++i) {
                m_path.push_back(std::to_string(i));
                list.push_back(writeEntry(hierarchy->child(i)));
                m_path.pop_back();
            }
            m_path.pop_back();
        }
        return entry;
    }

private:
    // The node's type id as stored; siblings are mostly of one type, so the last text is kept.
    const std::string& typeText(const INode& node)
    {
        // A placeholder writes back the type id it was read with.
        const QString* type = &node.type();
        if (const IKeepsUnknownKeys* unknown = m_classes.placeholder(node))
            if (!unknown->unknownTypeId().isEmpty())
                type = &unknown->unknownTypeId();
        if (*type != m_lastType) {
            m_lastType = *type;
            m_lastTypeText = type->toStdString();
        }
        return m_lastTypeText;
    }

    std::shared_ptr<serialization::SerializationObjectManager> m_manager;
    NodeClasses m_classes;
    JsonPointer m_path{"/root"};
    QString m_lastType;
    std::string m_lastTypeText;
};

// Reads the entries of one tree, with the entry path kept as the writer keeps it.
class TreeReader
{
public:
    TreeReader(serialization::DeSerializer& deserializer, const std::shared_ptr<worksheet::model::INodeFactory>& factory)
        : m_deserializer(deserializer), m_factory(factory)
    {
    }

    std::shared_ptr<INode> readEntry(const Json& entry, int depth)
    {
        if (depth > DocumentTree::MAX_DEPTH)
            fail("nests too deeply");
        if (!entry.is_object())
            fail("is not an object");
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
            fail("has no \"type\" text");
        const auto nodeJson = entry.find("node");
        if (nodeJson == entry.end() || !nodeJson->is_object())
            fail("has no \"node\" object");

        const std::shared_ptr<INode> node = m_factory->createNode(typeId(type->get_ref<const Json::string_t&>()));
        ISerializationObject* object = node ? m_classes.serializationObject(*node) : nullptr;
        if (!object)
            fail("names a type that cannot be read");
        m_path.push_back("node");
        object->fromJson(m_path, *nodeJson, &m_deserializer);
        m_path.pop_back();

        const auto children = entry.find("children");
        if (children == entry.end() || children->is_null())
            return node;
        if (!children->is_array())
            fail("has \"children\" that are not a list");
        const auto hierarchy = node->hierarchy();
        m_path.push_back("children");
        for (std::size_t i = 0; i < children->size(); ++i) {
            m_path.push_back(std::to_string(i));
            hierarchy->appendChild(readEntry((*children)[i], depth + 1));
            m_path.pop_back();
        }
        m_path.pop_back();
        return node;
    }

private:
    // Siblings are mostly of one type, so the last id is kept.
    const QString& typeId(const std::string& text)
    {
        if (text != m_lastTypeText) {
            m_lastTypeText = text;
            m_lastTypeId = QString::fromStdString(text);
        }
        return m_lastTypeId;
    }

    // The entry being read is the one at the current path.
    [[noreturn]] void fail(const std::string& what) const
    {
        JXV_THROW(BaseException, "The document tree entry at '" + m_path.to_string() + "' " + what);
    }

    serialization::DeSerializer& m_deserializer;
    std::shared_ptr<worksheet::model::INodeFactory> m_factory;
    NodeClasses m_classes;
    JsonPointer m_path{"/root"};
    std::string m_lastTypeText;
    QString m_lastTypeId;
};

} // namespace

Json DocumentTree::write(const std::shared_ptr<INode>& root)
{
    auto manager = std::make_shared<serialization::SerializationObjectManager>();
    Json document = Json::object();
    document["format"] = FORMAT;
    document["formatVersion"] = FORMAT_VERSION;
    document["root"] = TreeWriter(manager).writeEntry(root);
    manager->fillInReferences(document);
    return document;
}

std::shared_ptr<INode> DocumentTree::read(Json document,
                                          const std::shared_ptr<const serialization::ISerializationFactoryManager>& factoryManager,
                                          const std::shared_ptr<worksheet::model::INodeFactory>& nodeFactory)
{
    const auto format = document.is_object() ? document.find("format") : document.end();
    if (!document.is_object() || format == document.end() || *format != FORMAT)
        JXV_THROW(BaseException, std::string("The file is not a ") + FORMAT + " document");
    const auto version = document.find("formatVersion");
    if (version == document.end() || !version->is_number_integer() || version->get<std::int64_t>() > FORMAT_VERSION)
        JXV_THROW(BaseException, "The document's format version is missing or newer than this application reads");
    const auto root = document.find("root");
    if (root == document.end())
        JXV_THROW(BaseException, "The document has no \"root\" entry");

    serialization::DeSerializer deserializer(factoryManager, std::move(document));
    TreeReader reader(deserializer, nodeFactory);
    return reader.readEntry(deserializer.root().at("root"), 0);
}

bool DocumentTree::equal(const INode& a, const INode& b)
{
    if (a != b)
        return false;
    const auto ha = a.hierarchy();
    const auto hb = b.hierarchy();
    const std::size_t count = ha ? ha->childCount() : 0;
    if (count != (hb ? hb->childCount() : 0))
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!equal(*ha->child(i), *hb->child(i)))
            return false;
    return true;
}

} // namespace JXV::Host
