// What the node kinds' factories read from and check in a node entry beyond the runtime's generic pass.
#pragma once

// What the node kinds' factories read from and check in a node entry beyond the runtime's generic
// pass. Failures are KinetraExceptions recorded as thrown by "internalCreateNode", where they belong.

#include <Kinetra/INode.h>
#include <Kinetra/Json.h>
#include <Kinetra/types/Vec2.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra {

// The entry's whole "type" text, suffixes included.
std::string nodeTypeText(const Json& json);

// The "type" text split at every ":", empty parts kept.
std::vector<std::string> nodeTypeParts(const Json& json);

// Fails, in the name of a factory's internalCreateNode, with "Node type '<type text>' is not valid for
// type '<kindId>'." unless the type text has exactly one more part than valueTypeParts and its parts
// after the first are those. The first part, the kind, was matched when the factory was chosen.
void requireValueTypeParts(const Json& json, const std::string& kindId,
                           const std::vector<std::string>& valueTypeParts);

// The most inputs or outputs one node may be given by its entry.
inline constexpr std::size_t MAX_NODE_SLOT_COUNT = 4096;

// A slot count as a signed 64-bit number (a float cut toward zero, a boolean 1 or 0); no value when it
// lies outside 0…MAX_NODE_SLOT_COUNT. Any other JSON kind fails with the JSON library's type error.
std::optional<std::size_t> readNodeSlotCount(const Json& value);

// The slot count a factory's internalCreateNode reads under key, failing in that function's name with
// "Missing node property '<key>'." when the entry lacks it and "Invalid node property '<key>'." when
// readNodeSlotCount refuses it.
std::size_t requireNodeSlotCount(const Json& json, const std::string& key);

// Fails with "Node type '<typeId>' is not of expected type '<kindId>'." unless both are the same.
void requireNodeType(const std::string& typeId, const std::string& kindId);

// The entry's "type" after "<kindId>:" (possibly empty). A bare kind id, shorter than the prefix,
// fails with std::out_of_range.
std::string valueTypeOf(const Json& entry, const std::string& kindId);

// "Value type '<valueType>' is not supported for <kindId> node."
[[noreturn]] void throwUnsupportedValueType(const std::string& valueType, const std::string& kindId);

// A new Node<double> for the value type "double", a Node<Vec2> for "vec2"; other value types fail.
template <template <class> class Node>
std::shared_ptr<INode> makeNumberOrVectorNode(const Json& entry, const std::string& kindId)
{
    const std::string valueType = valueTypeOf(entry, kindId);
    if (valueType == "double")
        return std::make_shared<Node<double>>();
    if (valueType == "vec2")
        return std::make_shared<Node<Vec2>>();
    throwUnsupportedValueType(valueType, kindId);
}

} // namespace JXV::Kinetra
