#include <Host/DocumentTree.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/FileWriting.h>
#include <Core/IHierarchy.h>
#include <Plinth/INode.h>
#include <Plinth/AbstractNodeFactory.h>
#include <Plinth/INodeFactory.h>
#include <Plinth/KeepsUnknownKeys.h>
#include <Plinth/NodeFactoryRegistry.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationObjectManager.h>
#include <Tessel/table/ITableXItem.h>

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <any>
#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace JXV::Host {

using serialization::Json;
using serialization::JsonPointer;
using serialization::ISerializationObject;
using worksheet::model::IKeepsUnknownKeys;
using worksheet::model::INode;

namespace {

const ISerializationObject& serializable(const INode& node)
{
    const auto* object = dynamic_cast<const ISerializationObject*>(&node);
    if (!object)
        JXV_THROW(BaseException, "Node of type '" + node.type().toStdString() + "' cannot be written");
    return *object;
}

// The walk both writers share: the entry path grows and shrinks as the tree is walked, every node
// is registered with the object manager under its "node" path (so references to nodes resolve),
// and a tree beyond the read limits is refused.
class TreeWalk
{
public:
    explicit TreeWalk(std::shared_ptr<serialization::ISerializationObjectManager> manager =
                          std::make_shared<serialization::SerializationObjectManager>())
        : m_manager(std::move(manager))
    {
    }

    const std::shared_ptr<serialization::ISerializationObjectManager>& manager() const { return m_manager; }
    const JsonPointer& path() const { return m_path; }
    // The same place, with the text that places below it start with.
    serialization::JsonPath place() const { return serialization::JsonPath(m_path, m_pathText); }

    // The node as it is written.
    const ISerializationObject& object(const INode& node)
    {
        const NodeClass& known = nodeClass(node);
        const void* whole = dynamic_cast<const void*>(&node);
        if (known.object && offsetIn(whole, &node) == known.nodeOffset)
            return *static_cast<const ISerializationObject*>(
                static_cast<const void*>(static_cast<const char*>(whole) + known.objectOffset));
        return serializable(node);
    }

    // The node's type id as stored: a placeholder writes back the type id it was read with.
    const QString& storedType(const INode& node)
    {
        if (nodeClass(node).placeholder) {
            const auto& unknown = dynamic_cast<const IKeepsUnknownKeys&>(node);
            if (!unknown.unknownTypeId().isEmpty())
                return unknown.unknownTypeId();
        }
        return node.type();
    }

    // Registers the node under its "node" path, which path() is while visit runs.
    template <class Visit>
    void node(const serialization::ObjectKey& node, int depth, Visit&& visit)
    {
        if (depth > DocumentTree::MAX_DEPTH)
            JXV_THROW(BaseException, "The document nests deeper than " + std::to_string(DocumentTree::MAX_DEPTH) +
                                         " levels (MAX_DEPTH) and could not be read back");
        if (++m_nodes > DocumentTree::MAX_NODES)
            JXV_THROW(BaseException, "The document has more than " + std::to_string(DocumentTree::MAX_NODES) +
                                         " nodes (MAX_NODES) and could not be read back");
        push("node");
        // Kept as text: most nodes are never referred to, and a pointer would cost an allocation a token.
        m_manager->placeForWriting(node, place());
        visit();
        pop();
    }

    // The node's children, or nothing for a node without any.
    static std::shared_ptr<IHierarchy<INode>> childrenOf(const INode& node)
    {
        auto hierarchy = node.hierarchy();
        return hierarchy && hierarchy->childCount() > 0 ? hierarchy : nullptr;
    }

    // Calls visit(child) for each child, with path() at the child's entry.
    template <class Visit>
    void children(const IHierarchy<INode>& hierarchy, Visit&& visit)
    {
        const std::size_t count = hierarchy.childCount();
        push("children");
        for (std::size_t i = 0; i < count; ++i) {
            push(std::to_string(i));
            visit(hierarchy.child(i));
            pop();
        }
        pop();
    }

private:
    // What the walk needs of a node's class, asked once per class, since a cross-cast searches the
    // whole class hierarchy: where the serialization object lies in a whole object of the class
    // (the layout of a class is fixed), and whether the class can be a placeholder.
    struct NodeClass
    {
        const std::type_info* type = nullptr;
        bool object = false;
        std::ptrdiff_t nodeOffset = 0;
        std::ptrdiff_t objectOffset = 0;
        bool placeholder = false;
    };

    static std::ptrdiff_t offsetIn(const void* whole, const void* part)
    {
        return static_cast<const char*>(part) - static_cast<const char*>(whole);
    }

    const NodeClass& nodeClass(const INode& node)
    {
        // Siblings are mostly of one class.
        const std::type_info& type = typeid(node);
        if (m_lastClass && m_lastClass->type == &type)
            return *m_lastClass;
        const auto [known, isNew] = m_classes.try_emplace(std::type_index(type));
        NodeClass& found = known->second;
        if (isNew) {
            found.type = &type;
            const void* whole = dynamic_cast<const void*>(&node);
            const auto* object = dynamic_cast<const ISerializationObject*>(&node);
            found.object = object != nullptr;
            found.nodeOffset = offsetIn(whole, &node);
            found.objectOffset = object ? offsetIn(whole, object) : 0;
            found.placeholder = dynamic_cast<const IKeepsUnknownKeys*>(&node) != nullptr;
        }
        m_lastClass = &found;
        return found;
    }

    // Tokens of the tree's own layout need no escapes.
    void push(std::string token)
    {
        m_pathText += '/';
        m_pathText += token;
        m_path.push_back(std::move(token));
    }
    void pop()
    {
        m_pathText.resize(m_pathText.size() - m_path.back().size() - 1);
        m_path.pop_back();
    }

    std::shared_ptr<serialization::ISerializationObjectManager> m_manager;
    JsonPointer m_path{"/root"};
    std::string m_pathText = "/root";
    std::size_t m_nodes = 0;
    std::unordered_map<std::type_index, NodeClass> m_classes;
    const NodeClass* m_lastClass = nullptr;
};

// The document as a JSON tree, through the nodes' toJson.
class TreeWriter
{
public:
    Json document(const INode& root)
    {
        Json document = Json::object();
        document["format"] = DocumentTree::FORMAT;
        document["formatVersion"] = DocumentTree::FORMAT_VERSION;
        document["root"] = entry(root, 0);
        m_walk.manager()->fillInReferences(document);
        return document;
    }

private:
    // The caller holds the tree for the whole pass.
    Json entry(const INode& node, int depth)
    {
        const ISerializationObject& object = m_walk.object(node);
        Json entry = Json::object();
        entry["type"] = m_walk.storedType(node).toStdString();
        m_walk.node(&node, depth, [&] { entry["node"] = object.toJson(m_walk.path(), m_walk.manager()); });
        if (const auto hierarchy = TreeWalk::childrenOf(node)) {
            Json& children = entry["children"] = Json::array();
            m_walk.children(*hierarchy, [&](const std::shared_ptr<INode>& child) {
                children.push_back(this->entry(*child, depth + 1));
            });
        }
        return entry;
    }

    TreeWalk m_walk;
};

// The same document streamed as compact text.
class TreeTextWriter
{
public:
    TreeTextWriter(serialization::JsonWriter& out, std::shared_ptr<serialization::ISerializationObjectManager> manager)
        : m_out(out), m_walk(std::move(manager))
    {
    }

    void document(const std::shared_ptr<INode>& root)
    {
        m_out.beginObject();
        m_out.key("format");
        m_out.value(DocumentTree::FORMAT);
        m_out.key("formatVersion");
        m_out.value(std::int64_t(DocumentTree::FORMAT_VERSION));
        m_out.key("root");
        entry(root, 0);
        m_out.endObject();
    }

private:
    void entry(const std::shared_ptr<INode>& node, int depth)
    {
        const ISerializationObject& object = m_walk.object(*node);
        m_out.beginObject();
        m_out.key("type");
        m_out.value(typeText(m_walk.storedType(*node)));
        m_walk.node(node, depth, [&] {
            m_out.key("node");
            object.writeJson(m_out, m_walk.place(), m_walk.manager());
        });
        if (const auto hierarchy = TreeWalk::childrenOf(*node)) {
            m_out.key("children");
            m_out.beginArray();
            m_walk.children(*hierarchy, [&](const std::shared_ptr<INode>& child) { entry(child, depth + 1); });
            m_out.endArray();
        }
        m_out.endObject();
    }

    // Siblings are mostly of one type, so the last text is kept.
    const std::string& typeText(const QString& type)
    {
        if (type != m_lastType) {
            m_lastType = type;
            m_lastTypeText = type.toStdString();
        }
        return m_lastTypeText;
    }

    serialization::JsonWriter& m_out;
    TreeWalk m_walk;
    QString m_lastType;
    std::string m_lastTypeText;
};

// The number of entries of a tree's JSON, counted no further than one past the limit and no deeper
// than the reader goes, so that a tree too large to read is refused before any node is made.
std::size_t countEntries(const Json& entry, int depth, std::size_t counted)
{
    ++counted;
    if (counted > DocumentTree::MAX_NODES || depth > DocumentTree::MAX_DEPTH || !entry.is_object())
        return counted;
    const auto children = entry.find("children");
    if (children == entry.end() || !children->is_array())
        return counted;
    for (const Json& child : *children) {
        counted = countEntries(child, depth + 1, counted);
        if (counted > DocumentTree::MAX_NODES)
            break;
    }
    return counted;
}

// Reads the entries of one tree, with the entry path kept as the writers keep it. Each node is
// recorded with the reading context under its "node" path, so that references to it (from items that
// refer to others, such as self-control fields) resolve to the tree's own node; a node first reached
// through a reference, on a later page, is made then and read when its entry is reached.
class TreeReader
{
public:
    TreeReader(serialization::DeSerializer& deserializer, const std::shared_ptr<worksheet::model::INodeFactory>& factory)
        : m_deserializer(deserializer), m_factory(factory)
    {
        m_deserializer.setReferencedObjectMaker(
            [this](const JsonPointer& place) { return makeReferencedNode(place); });
    }
    ~TreeReader() { m_deserializer.setReferencedObjectMaker(nullptr); }
    TreeReader(const TreeReader&) = delete;
    TreeReader& operator=(const TreeReader&) = delete;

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

        m_path.push_back("node");
        const std::shared_ptr<INode> node = readNode(typeId(type->get_ref<const Json::string_t&>()), *nodeJson);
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
            // A wide document would otherwise hold its whole JSON beside the model it became.
            m_deserializer.releaseRead(m_path);
            m_path.pop_back();
        }
        m_path.pop_back();
        return node;
    }

private:
    // A node made but not yet read, and the face that reads it where its kind's factory reads its
    // "$(type)" (the made value is the face's).
    struct MadeNode
    {
        std::shared_ptr<INode> node;
        // The node as what is read, taken once: a cross-cast searches the whole class hierarchy.
        ISerializationObject* object = nullptr;
        const serialization::ISerializationFactory* face = nullptr;
        std::any made;
    };

    // The node of the entry at the current path: the one a reference made, else a new one; then read.
    std::shared_ptr<INode> readNode(const QString& type, const Json& nodeJson)
    {
        MadeNode made;
        const auto referenced =
            m_referencedNodes.empty() ? m_referencedNodes.end() : m_referencedNodes.find(m_path.to_string());
        if (referenced != m_referencedNodes.end()) {
            made = std::move(referenced->second);
            m_referencedNodes.erase(referenced);
        } else {
            made = makeNode(type, nodeJson);
            if (!made.node)
                fail("names a type that cannot be read");
            m_deserializer.recordObject(m_path, std::shared_ptr<ISerializationObject>(made.node, made.object));
        }
        if (made.face) {
            auto node = std::dynamic_pointer_cast<INode>(
                made.face->deserialize(typeid(INode), made.made, m_path, nodeJson, &m_deserializer));
            if (!node)
                fail("names a type that cannot be read");
            return node;
        }
        made.object->fromJson(m_path, nodeJson, &m_deserializer);
        return made.node;
    }

    // A node whose factory also reads its kind's "$(type)" is made through that face, which migrates
    // older layouts when it reads; every other node by the node factory. Empty for a node that
    // cannot be read.
    MadeNode makeNode(const QString& type, const Json& nodeJson)
    {
        MadeNode made;
        if (const auto* face = serializationFace(type, nodeJson)) {
            made.face = face;
            made.made = face->createDefaultObject(typeid(INode), nodeJson);
            made.node = std::dynamic_pointer_cast<INode>(face->extractObject(typeid(INode), nodeJson, made.made));
            made.object = dynamic_cast<ISerializationObject*>(made.node.get());
            return made;
        }
        made.node = m_factory->createNode(type);
        made.object = dynamic_cast<ISerializationObject*>(made.node.get());
        if (!made.object)
            made.node = nullptr;
        return made;
    }

    // The node of an entry of the tree not read yet, made for a reference to its "node" place and kept
    // until the entry is reached; nothing for any other place (the context then reads what is there).
    std::shared_ptr<ISerializationObject> makeReferencedNode(const JsonPointer& place)
    {
        const Json* entry = entryOfNodePlace(place);
        if (!entry)
            return nullptr;
        const auto type = entry->find("type");
        const auto nodeJson = entry->find("node");
        if (type == entry->end() || !type->is_string() || nodeJson == entry->end() || !nodeJson->is_object())
            return nullptr;
        MadeNode made = makeNode(typeId(type->get_ref<const Json::string_t&>()), *nodeJson);
        auto object = std::dynamic_pointer_cast<ISerializationObject>(made.node);
        if (object)
            m_referencedNodes.emplace(place.to_string(), std::move(made));
        return object;
    }

    // The entry whose "node" place is place, where place is "/root", then "/children/<i>" pairs
    // within the depth the reader goes, then "/node"; null for any other place.
    const Json* entryOfNodePlace(const JsonPointer& place) const
    {
        const std::string text = place.to_string();
        constexpr std::string_view root = "/root";
        constexpr std::string_view node = "/node";
        if (text.size() < root.size() + node.size() || !text.starts_with(root) || !text.ends_with(node))
            return nullptr;
        const Json* entry = &m_deserializer.root().at("root");
        std::string_view rest(text);
        rest = rest.substr(root.size(), rest.size() - root.size() - node.size());
        int depth = 0;
        while (!rest.empty()) {
            constexpr std::string_view children = "/children/";
            if (!rest.starts_with(children) || ++depth > DocumentTree::MAX_DEPTH)
                return nullptr;
            rest.remove_prefix(children.size());
            const std::size_t end = std::min(rest.find('/'), rest.size());
            const std::optional<std::size_t> index = arrayIndex(rest.substr(0, end));
            rest.remove_prefix(end);
            if (!index || !entry->is_object())
                return nullptr;
            const auto list = entry->find("children");
            if (list == entry->end() || !list->is_array() || *index >= list->size())
                return nullptr;
            entry = &(*list)[*index];
        }
        return entry->is_object() ? entry : nullptr;
    }

    // An array index as the JSON pointer writes it: digits without a leading zero.
    static std::optional<std::size_t> arrayIndex(std::string_view token)
    {
        if (token.empty() || token.size() > 9 || (token.size() > 1 && token.front() == '0'))
            return std::nullopt;
        std::size_t index = 0;
        for (const char c : token) {
            if (c < '0' || c > '9')
                return std::nullopt;
            index = index * 10 + std::size_t(c - '0');
        }
        return index;
    }

    // The node factory registered last for the type, made once per read, when it is a serialization
    // factory that accepts the node's "$(type)".
    const serialization::ISerializationFactory* serializationFace(const QString& type, const Json& nodeJson)
    {
        const auto typeText = nodeJson.find("$(type)");
        if (typeText == nodeJson.end() || !typeText->is_string())
            return nullptr;
        auto found = m_kindFactories.find(type);
        if (found == m_kindFactories.end()) {
            std::shared_ptr<worksheet::model::INodeFactory> made;
            const auto* base = dynamic_cast<const worksheet::model::AbstractNodeFactory*>(m_factory.get());
            const auto registry = base ? base->objectRegistry() : nullptr;
            if (registry)
                for (const auto& [entryType, creator] : worksheet::model::NodeFactoryRegistry::instance().entries())
                    if (entryType == type)
                        made = creator(registry);
            found = m_kindFactories.emplace(type, std::move(made)).first;
        }
        const auto* face = dynamic_cast<const serialization::ISerializationFactory*>(found->second.get());
        if (!face || !face->isTypeSupported(typeText->get_ref<const Json::string_t&>()))
            return nullptr;
        return face;
    }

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
    std::map<QString, std::shared_ptr<worksheet::model::INodeFactory>> m_kindFactories;
    // Nodes made for references, by the pointer text of their "node" place, until their entry is read.
    std::unordered_map<std::string, MadeNode> m_referencedNodes;
    JsonPointer m_path{"/root"};
    std::string m_lastTypeText;
    QString m_lastTypeId;
};

// Two trees node by node. A node that refers to other nodes of its document compares them by
// identity, and two documents share no node: such a pair also counts as equal when both nodes write
// the same JSON, where each reference is the place of its node in the tree.
class TreeComparison
{
public:
    TreeComparison(const INode& a, const INode& b) : m_a(a), m_b(b) {}

    bool equal() { return sameTrees(m_a, m_b, JsonPointer("/root")); }

private:
    bool sameTrees(const INode& a, const INode& b, const JsonPointer& entry)
    {
        if (!sameNodes(a, b, entry))
            return false;
        const auto ha = a.hierarchy();
        const auto hb = b.hierarchy();
        const std::size_t count = ha ? ha->childCount() : 0;
        if (count != (hb ? hb->childCount() : 0))
            return false;
        const JsonPointer children = serialization::childPointer(entry, "children");
        for (std::size_t i = 0; i < count; ++i)
            if (!sameTrees(*ha->child(i), *hb->child(i), serialization::childPointer(children, i)))
                return false;
        return true;
    }

    bool sameNodes(const INode& a, const INode& b, const JsonPointer& entry)
    {
        // A table's own equality leaves out its grid, cells and their contents: its written form
        // decides.
        const bool table = dynamic_cast<const worksheet::model::tableX::ITableXItem*>(&a) != nullptr;
        if (!table && a == b)
            return true;
        if (!m_written) {
            try {
                m_written.emplace(TreeWriter().document(m_a), TreeWriter().document(m_b));
            } catch (const BaseException&) {
                m_written.emplace(Json(), Json());
            }
        }
        const JsonPointer node = serialization::childPointer(entry, "node");
        if (!m_written->first.contains(node) || !m_written->second.contains(node))
            return false;
        const Json& left = m_written->first.at(node);
        return (table || holdsReference(left)) && left == m_written->second.at(node);
    }

    static bool holdsReference(const Json& json)
    {
        if (json.is_object() && json.contains("$(ref)"))
            return true;
        if (json.is_structured())
            for (const Json& value : json)
                if (holdsReference(value))
                    return true;
        return false;
    }

    const INode& m_a;
    const INode& m_b;
    std::optional<std::pair<Json, Json>> m_written;
};

} // namespace

Json DocumentTree::write(const std::shared_ptr<INode>& root)
{
    return TreeWriter().document(*root);
}

std::string DocumentTree::writeText(const std::shared_ptr<INode>& root)
{
    return serialization::streamText(
        [&root](serialization::JsonWriter& out,
                const std::shared_ptr<serialization::ISerializationObjectManager>& manager) {
            TreeTextWriter(out, manager).document(root);
        });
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

    if (countEntries(*root, 0, 0) > MAX_NODES)
        JXV_THROW(BaseException, "The document has more than " + std::to_string(MAX_NODES) +
                                     " nodes, the limit this application reads (MAX_NODES)");

    serialization::DeSerializer deserializer(factoryManager, std::move(document));
    TreeReader reader(deserializer, nodeFactory);
    return reader.readEntry(deserializer.root().at("root"), 0);
}

void DocumentTree::save(const std::shared_ptr<INode>& root, const QString& fileName,
                        const serialization::JsonLimits& limits)
{
    const std::string text = writeText(root);
    if (text.size() > limits.maxBytes)
        JXV_THROW(BaseException, "The document would take " + std::to_string(text.size()) +
                                     " bytes, more than the limit of " + std::to_string(limits.maxBytes) +
                                     " bytes that can be read back; '" + fileName.toStdString() +
                                     "' was left unchanged");
    // Written to a temporary file beside the target and renamed over it only when complete.
    const auto written = FileSystem::writeFile(fileName, [&text](QIODevice& file) {
        return file.write(text.data(), qint64(text.size())) == qint64(text.size()) ? QString() : file.errorString();
    });
    if (!written)
        JXV_THROW(BaseException, "The document could not be saved to '" + fileName.toStdString() + "': " +
                                     written.cause().toStdString());
}

std::shared_ptr<INode> DocumentTree::load(const QString& fileName,
                                          const std::shared_ptr<const serialization::ISerializationFactoryManager>& factoryManager,
                                          const std::shared_ptr<worksheet::model::INodeFactory>& nodeFactory)
{
    return read(serialization::readJsonFile(fileName), factoryManager, nodeFactory);
}

bool DocumentTree::isDocumentFile(const QString& fileName)
{
    // Written by this layout the format comes first; a hand-made file may put some keys before it.
    constexpr qint64 headLength = 4096;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression named(QStringLiteral("\"format\"\\s*:\\s*\"%1\"").arg(QLatin1String(FORMAT)));
    return named.match(QString::fromUtf8(file.read(headLength))).hasMatch();
}

bool DocumentTree::equal(const INode& a, const INode& b)
{
    return TreeComparison(a, b).equal();
}

} // namespace JXV::Host
