#include <Kinetra/nodes/NodeFactoryChecks.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

namespace JXV::Kinetra {

namespace {

[[noreturn]] void throwFromFactory(int line, const std::string& message)
{
    throwAt<KinetraException>(__FILE__, std::to_string(line), "internalCreateNode", message);
}

} // namespace

void requireNodeType(const std::string& typeId, const std::string& kindId)
{
    if (typeId != kindId)
        throwFromFactory(__LINE__, "Node type '" + typeId + "' is not of expected type '" + kindId + "'.");
}

std::string valueTypeOf(const Json& entry, const std::string& kindId)
{
    // substr refuses a start past the end, which is what a bare kind id gives.
    return nodeTypeText(entry).substr(kindId.size() + 1);
}

void throwUnsupportedValueType(const std::string& valueType, const std::string& kindId)
{
    throwFromFactory(__LINE__, "Value type '" + valueType + "' is not supported for " + kindId + " node.");
}

} // namespace JXV::Kinetra
