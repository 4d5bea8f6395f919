/*
 * Turns the nodes left on a cycle into the exception's message. The list is built before the base
 * class exists, which works because asNodeTypeList is static.
 */
#include <Kinetra/simulation/impl/CyclicGraphException.h>

#include <Kinetra/INode.h>

namespace JXV::Kinetra {

CyclicGraphException::CyclicGraphException(const std::vector<std::shared_ptr<INode>>& nodes)
    : KinetraException("Unbroken cycle detected: " + asNodeTypeList(nodes))
{
}

std::string CyclicGraphException::asNodeTypeList(const std::vector<std::shared_ptr<INode>>& nodes)
{
    std::string text;
    for (std::size_t index = 0; index < nodes.size(); ++index)
    {
        if (index > 0)
            text += ", ";
        const auto& node = nodes[index];
        if (!node)
            continue;
        // Binding to a const reference keeps the name alive even if name() returns it by value.
        const auto& name = node->name();
        text += name ? "'" + *name + "'" : node->type();
    }
    return text;
}

} // namespace JXV::Kinetra
