/*
 * Turns a node entry into text for error messages, measuring its depth first with a stack on the
 * heap so that the recursive dump never runs on an entry nested too deep.
 */
#include <Kinetra/impl/NodeFactoryUtils.h>

#include <utility>
#include <vector>

namespace JXV::Kinetra {

bool nestsDeeperThan(const Json& value, std::size_t limit)
{
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        // Scalars add no level: with limit 1, [5] gives false and [[5]] gives true.
        if (!current->is_structured())
            continue;
        if (depth > limit)
            return true;
        for (const Json& child : *current)
            pending.emplace_back(&child, depth + 1);
    }
    return false;
}

std::string nodeJsonText(const Json& entry)
{
    if (nestsDeeperThan(entry, MAX_NODE_JSON_TEXT_DEPTH))
        return std::string("(") + entry.type_name() + " nested more than " +
               std::to_string(MAX_NODE_JSON_TEXT_DEPTH) + " levels deep)";
    return entry.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace JXV::Kinetra
