#include <Plinth/KeepsUnknownKeys.h>

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace JXV::worksheet::model {

using serialization::Json;

Json mergeRetainedKeys(Json written, const Json& retained)
{
    if (!retained.is_object() || !written.is_object())
        return written;

    // Ordered JSON looks keys up linearly; index both sides so large objects stay linear.
    auto& writtenMembers = written.get_ref<Json::object_t&>();
    std::unordered_map<std::string_view, Json*> writtenByKey;
    writtenByKey.reserve(writtenMembers.size());
    for (auto& [key, value] : writtenMembers)
        writtenByKey.emplace(key, &value);

    const auto& retainedMembers = retained.get_ref<const Json::object_t&>();
    std::unordered_set<std::string_view> retainedKeys;
    retainedKeys.reserve(retainedMembers.size());

    Json merged = Json::object();
    auto& mergedMembers = merged.get_ref<Json::object_t&>();
    mergedMembers.reserve(retainedMembers.size() + writtenMembers.size());
    // Keys are unique on both sides, so members are appended without the map's own search.
    for (const auto& [key, value] : retainedMembers) {
        retainedKeys.insert(key);
        const auto found = writtenByKey.find(key);
        mergedMembers.push_back({key, found != writtenByKey.end() ? std::move(*found->second) : value});
    }
    for (auto& [key, value] : writtenMembers)
        if (!retainedKeys.contains(key))
            mergedMembers.push_back({key, std::move(value)});
    return merged;
}

} // namespace JXV::worksheet::model
