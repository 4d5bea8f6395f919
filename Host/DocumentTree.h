#pragma once

#include <Serialization/ISerializationFactoryManager.h>
#include <Serialization/Json.h>

#include <memory>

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
// to nodes resolve.
class DocumentTree
{
public:
    static constexpr const char* FORMAT = "VelmoraDocumentTree";
    static constexpr int FORMAT_VERSION = 1;
    // Deeper trees are refused when reading (groups nest, but not without bound).
    static constexpr int MAX_DEPTH = 64;

    // Throws BaseException for a node that cannot be written.
    static serialization::Json write(const std::shared_ptr<worksheet::model::INode>& root);

    // Builds the tree through the node factory and reads each node's properties through one
    // reading context, which takes the document over (pass a temporary or move it in to spare a
    // copy). Throws BaseException for a file that is not such a tree.
    static std::shared_ptr<worksheet::model::INode>
    read(serialization::Json document,
         const std::shared_ptr<const serialization::ISerializationFactoryManager>& factoryManager,
         const std::shared_ptr<worksheet::model::INodeFactory>& nodeFactory);

    // Same nodes (by their own equality) in the same tree shape.
    static bool equal(const worksheet::model::INode& a, const worksheet::model::INode& b);
};

} // namespace JXV::Host
