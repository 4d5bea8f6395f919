/*
 * Pairs a list of cell locations with one format and folds another rule into it, with holds and
 * formatAgrees as the tests that merge builds on.
 */
#include <Tessel/table/Rule.h>

#include <algorithm>

namespace JXV::worksheet::model::tableX {

Rule::Rule() = default;

Rule::Rule(const std::vector<FrameLocation>& locations, const std::shared_ptr<FrameFormat>& format)
    : m_locations(locations), m_format(format)
{
}

Rule::~Rule() = default;

bool Rule::holds(FrameLocation location) const
{
    return std::find(m_locations.begin(), m_locations.end(), location) != m_locations.end();
}

bool Rule::formatAgrees(const Rule& other) const
{
    // Two missing formats agree; a missing one never agrees with a present one.
    if (!m_format || !other.m_format)
        return !m_format && !other.m_format;
    return *m_format == static_cast<const serialization::ISerializationObject&>(*other.m_format);
}

bool Rule::merge(const Rule& other)
{
    if (formatAgrees(other)) {
        for (const FrameLocation location : other.m_locations)
            if (!holds(location))
                m_locations.push_back(location);
        return true;
    }
    // One occurrence given up per location of the other rule.
    for (const FrameLocation location : other.m_locations)
        if (const auto found = std::find(m_locations.begin(), m_locations.end(), location); found != m_locations.end())
            m_locations.erase(found);
    // With differing formats, {A, B} merged with {B} keeps {A} and returns false, its list already
    // reduced; {B} merged with {B} is left empty and becomes a copy of the other.
    if (!m_locations.empty())
        return false;
    m_locations = other.m_locations;
    m_format = other.m_format;
    return true;
}

} // namespace JXV::worksheet::model::tableX
