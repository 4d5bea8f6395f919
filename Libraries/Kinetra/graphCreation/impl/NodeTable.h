#pragma once

#include <Core/OpenTable.h>
#include <Lexica/UniString.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::Kinetra {

class INode;

// Nodes recorded under a key, a node id or a node type id. Keys are equal as the string type
// compares them (by the collator), so two keys that differ only in ways the collator ignores record
// one node. Each key is found through a hash of its collation sort key, which equal keys share,
// instead of a search through the collator's order; entries are only ever added.
class NodeTable
{
public:
    // The node recorded under the key, or null.
    std::shared_ptr<INode> find(const UniString& key) const;
    // Records the node unless the key is recorded already; returns the node the key then stands for.
    std::shared_ptr<INode> emplace(UniString key, const std::shared_ptr<INode>& node);

private:
    struct Entry
    {
        UniString key;
        std::shared_ptr<INode> node;
    };

    static std::size_t hash(const UniString& key);

    // In the order they were recorded, so that they are also let go in that order.
    std::vector<Entry> m_entries;
    // Each entry's position under the hash of its key.
    PositionTable m_positions;
};

} // namespace JXV::Kinetra
