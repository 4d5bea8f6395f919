#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/Json.h>
#include <Kinetra/types/Vec2.h>

#include <memory>
#include <string>

namespace JXV::Kinetra {

// The checks the node kinds' factories share. Failures are KinetraExceptions recorded as thrown by
// "internalCreateNode", where they belong.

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
