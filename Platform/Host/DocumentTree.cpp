/*
 * Converts a tree of nodes to a JSON document and back, and compares two trees. Writing walks the
 * tree recursively into nested entries, each holding a type, the node's own JSON and an optional
 * list of children, then resolves references once the whole tree is in place. Reading checks the
 * header first, then rebuilds the nodes parent before child through a factory. Both directions
 * build the same JSON pointer for an entry, so paths recorded while writing match those used while
 * reading.
 */
#include <Host/DocumentTree.h>

#include <Core/BaseException.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>
#include <Plinth/KeepsUnknownKeys.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/SerializationObjectManager.h>

namespace JXV::Host {

using serialization::Json;
using serialization::JsonPointer;
using worksheet::model::INode;

namespace {

// Decides the type id stored in the file. A node that keeps unknown keys but has an empty unknown
// type id falls through to its ordinary type.
QString typeOf(const INode& node)
{
    // A placeholder writes back the type id it was read with.
    if (const auto* unknown = dynamic_cast<const worksheet::model::IKeepsUnknownKeys*>(&node))
        if (!unknown->unknownTypeId().isEmpty())
            return unknown->unknownTypeId();
    return node.type();
}

// Writes one node and, recursively, its subtree. The path must be the place where the returned
// entry will sit in the document, because it is registered for the node: the first child of the
// root is registered at "/root/children/0/node".
Json writeEntry(const std::shared_ptr<INode>& node, const JsonPointer& path,
                const std::shared_ptr<serialization::SerializationObjectManager>& manager)
{
    const auto object = std::dynamic_pointer_cast<serialization::ISerializationObject>(node);
    if (!object)
        JXV_THROW(BaseException, "Node of type '" + node->type().toStdString() + "' cannot be written");

    Json entry = Json::object();
    entry["type"] = typeOf(*node).toStdString();
    const JsonPointer nodePath = path / "node";
    // Registered before toJson, so the manager already knows this node's path while the node and
    // its descendants are being written.
    manager->registerObjectPath(object, nodePath);
    entry["node"] = object->toJson(nodePath, manager);

    const auto hierarchy = node->hierarchy();
    const std::size_t count = hierarchy ? hierarchy->childCount() : 0;
    // A node without a hierarchy and one with an empty hierarchy are written alike, with no
    // "children" key.
    if (count > 0) {
        Json children = Json::array();
        for (std::size_t i = 0; i < count; ++i)
            children.push_back(writeEntry(hierarchy->child(i), path / "children" / i, manager));
        entry["children"] = std::move(children);
    }
    return entry;
}

class TreeReader
{
public:
    TreeReader(serialization::DeSerializer& deserializer, const std::shared_ptr<worksheet::model::INodeFactory>& factory)
        : m_deserializer(deserializer), m_factory(factory)
    {
    }

    // Rebuilds one entry and its subtree, throwing a BaseException that names the entry's path
    // when the structure is wrong. The root has depth 0, so an entry at exactly MAX_DEPTH is still
    // accepted; the limit bounds the recursion on deeply nested input.
    std::shared_ptr<INode> readEntry(const Json& entry, const JsonPointer& path, int depth)
    {
        if (depth > DocumentTree::MAX_DEPTH)
            fail(path, "nests too deeply");
        if (!entry.is_object())
            fail(path, "is not an object");
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
            fail(path, "has no \"type\" text");
        const auto nodeJson = entry.find("node");
        if (nodeJson == entry.end() || !nodeJson->is_object())
            fail(path, "has no \"node\" object");

        const std::shared_ptr<INode> node = m_factory->createNode(QString::fromStdString(type->get<std::string>()));
        const auto object = std::dynamic_pointer_cast<serialization::ISerializationObject>(node);
        // Also catches a null node from the factory, since casting a null pointer yields null.
        if (!object)
            fail(path, "names a type that cannot be read");
        object->fromJson(path / "node", *nodeJson, &m_deserializer);

        // A missing or null "children" means a leaf.
        const auto children = entry.find("children");
        if (children == entry.end() || children->is_null())
            return node;
        if (!children->is_array())
            fail(path, "has \"children\" that are not a list");
        // Each child is read completely, with its own descendants, before it is appended, and file
        // order becomes child order.
        for (std::size_t i = 0; i < children->size(); ++i)
            node->hierarchy()->appendChild(readEntry((*children)[i], path / "children" / i, depth + 1));
        return node;
    }

private:
    [[noreturn]] static void fail(const JsonPointer& path, const std::string& what)
    {
        JXV_THROW(BaseException, "The document tree entry at '" + path.to_string() + "' " + what);
    }

    serialization::DeSerializer& m_deserializer;
    std::shared_ptr<worksheet::model::INodeFactory> m_factory;
};

} // namespace

Json DocumentTree::write(const std::shared_ptr<INode>& root)
{
    auto manager = std::make_shared<serialization::SerializationObjectManager>();
    Json document = Json::object();
    document["format"] = FORMAT;
    document["formatVersion"] = FORMAT_VERSION;
    document["root"] = writeEntry(root, JsonPointer("/root"), manager);
    // Must follow writeEntry, since only then has every node in the tree registered its path.
    manager->fillInReferences(document);
    return document;
}

std::shared_ptr<INode> DocumentTree::read(const Json& document,
                                          const std::shared_ptr<const serialization::ISerializationFactoryManager>& factoryManager,
                                          const std::shared_ptr<worksheet::model::INodeFactory>& nodeFactory)
{
    // Guards against input such as a top-level array. A "format" that is not a string compares
    // unequal to FORMAT and is rejected too.
    const auto format = document.is_object() ? document.find("format") : document.end();
    if (!document.is_object() || format == document.end() || *format != FORMAT)
        JXV_THROW(BaseException, std::string("The file is not a ") + FORMAT + " document");
    const auto version = document.find("formatVersion");
    // Only versions above FORMAT_VERSION are refused, so lower ones pass; text such as "1" fails
    // the integer test.
    if (version == document.end() || !version->is_number_integer() || version->get<std::int64_t>() > FORMAT_VERSION)
        JXV_THROW(BaseException, "The document's format version is missing or newer than this application reads");
    const auto root = document.find("root");
    if (root == document.end())
        JXV_THROW(BaseException, "The document has no \"root\" entry");

    serialization::DeSerializer deserializer(factoryManager, document);
    TreeReader reader(deserializer, nodeFactory);
    return reader.readEntry(deserializer.root().at("root"), JsonPointer("/root"), 0);
}

// Compares the nodes themselves first, then their children pairwise by position, stopping at the
// first difference. The same children in another order therefore make unequal trees, while a
// missing hierarchy equals an empty one.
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
