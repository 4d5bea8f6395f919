// DocumentTree, the host's file layout of a node tree.
#pragma once

#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/Json.h>

#include <cstddef>
#include <memory>
#include <string>

class QString;

namespace JXV::worksheet::model {
class INode;
class INodeFactory;
} // namespace JXV::worksheet::model

namespace JXV::Host {

// The host's file layout of a node tree. A node's own JSON holds only its properties;
// the tree around it is written by the host:
//   {"format": "VelmoraDocumentTree", "formatVersion": 1,
//    "root": {"type": "DOCUMENT", "node": {…}, "children": [{"type": "DOCUMENTPAGE", …}]}}
// Every node is registered with the object manager under its "node" path, so references
// to nodes resolve; reading hands the tree's own node out for a reference to that path, also
// to an entry further on.
class DocumentTree
{
public:
    static constexpr const char* FORMAT = "VelmoraDocumentTree";
    static constexpr int FORMAT_VERSION = 1;
    // Deeper trees are refused when reading (groups nest, but not without bound).
    static constexpr int MAX_DEPTH = 64;
    // Larger trees are refused when reading, and not saved: the model of one node costs far more
    // memory than its JSON text.
    static constexpr std::size_t MAX_NODES = 250000;

    // The document's JSON as the nodes' toJson builds it. Throws BaseException for a node that
    // cannot be written.
    static serialization::Json write(const std::shared_ptr<worksheet::model::INode>& root);
    // The same document as compact text, streamed while the tree is walked: the bytes of
    // write(root).dump(). Throws BaseException for a node that cannot be written and for a tree
    // beyond the read limits.
    static std::string writeText(const std::shared_ptr<worksheet::model::INode>& root);

    // Builds the tree through the node factory and reads each node's properties through one
    // reading context, which takes the document over (pass a temporary or move it in to spare a
    // copy). Throws BaseException for a file that is not such a tree.
    static std::shared_ptr<worksheet::model::INode>
    read(serialization::Json document,
         const std::shared_ptr<const serialization::ISerializationFactoryManager>& factoryManager,
         const std::shared_ptr<worksheet::model::INodeFactory>& nodeFactory);

    // Saves compact text through a temporary file beside the target, renamed over it once written
    // whole. A document that could not be read back (over the read limits) is refused with a
    // BaseException before the old file is touched.
    static void save(const std::shared_ptr<worksheet::model::INode>& root, const QString& fileName,
                     const serialization::JsonLimits& limits = {});
    // Reads a saved document; a file over the size limit is refused before it is read.
    static std::shared_ptr<worksheet::model::INode>
    load(const QString& fileName,
         const std::shared_ptr<const serialization::ISerializationFactoryManager>& factoryManager,
         const std::shared_ptr<worksheet::model::INodeFactory>& nodeFactory);

    // Whether the file opens as this layout does (its first bytes name FORMAT): a worksheet rather than
    // another JSON file beside one, such as the content copies' descriptions. The file is not read whole.
    static bool isDocumentFile(const QString& fileName);

    // Same nodes (by their own equality) in the same tree shape. Nodes that refer to other nodes
    // of their document are equal when they refer to the same places.
    static bool equal(const worksheet::model::INode& a, const worksheet::model::INode& b);
};

} // namespace JXV::Host
