// ValueRange, an inclusive integer range.
#pragma once

#include <Drillforge/RecordJson.h>

#include <cstdint>

namespace JXV::generator {

// An inclusive integer range.
struct ValueRange
{
    std::int32_t min = 0;
    std::int32_t max = 0;

    bool operator==(const ValueRange&) const = default;
};

} // namespace JXV::generator

namespace nlohmann {

// [min, max]; read from elements 0 and 1 (integers keep their low 32 bits, floating numbers are
// truncated, booleans give 0 or 1).
template <>
struct adl_serializer<JXV::generator::ValueRange>
{
    template <class BasicJsonType>
    static void to_json(BasicJsonType& json, const JXV::generator::ValueRange& range)
    {
        json = BasicJsonType::array({range.min, range.max});
    }

    template <class BasicJsonType>
    static void from_json(const BasicJsonType& json, JXV::generator::ValueRange& range)
    {
        const auto& array = JXV::drillforge::recordJson::elements(json, 2);
        range = {JXV::drillforge::recordJson::integer(array[0]), JXV::drillforge::recordJson::integer(array[1])};
    }
};

} // namespace nlohmann
