#pragma once

#include <Kinetra/INode.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace JXV::Kinetra {

// One side of a connection entry, "<designation>:<slot path>", split at every ":".
//   N:<index>:slot...      the node at that position of the graph's node list
//   S:<type>:slot...       the builder's one node of that type
//   Name:<name>:slot...    the first node of that name
//   Id:<digits>[:<digits>...]:slot...   the first node of that id (the leading all-digit segments)
struct EndPoint
{
    enum class Form
    {
        Index,
        System,
        Name,
        Id,
        Unknown,
    };

    // Splits text; form and key (the index text, type, name or node id) are taken from the parts.
    static EndPoint parse(const std::string& text);

    // The parts from slotStart on.
    SlotPath slotPath() const;

    std::vector<std::string> parts;
    Form form = Form::Unknown;
    std::string key;
    // Position of the slot path's first part.
    std::size_t slotStart = 0;
};

// A node position written as std::stoi reads it (leading white space and a sign taken, characters after
// the number ignored); nothing when it does not begin with a number or leaves the int range.
std::optional<int> readNodeIndex(std::string_view text);

} // namespace JXV::Kinetra
