/*
 * Gives a colour its identity as a string id, set at construction and carried over to the target
 * by both copy construction and assignment.
 */
#include <Tessel/table/AbstractColor.h>

namespace JXV::worksheet::model::tableX {

AbstractColor::AbstractColor() = default;

AbstractColor::AbstractColor(const std::string& id) : m_id(id) {}

AbstractColor::AbstractColor(const AbstractColor& other) : AbstractSerializationPropContainer(other), m_id(other.m_id) {}

AbstractColor& AbstractColor::operator=(const AbstractColor& other)
{
    m_id = other.m_id;
    return *this;
}

AbstractColor::~AbstractColor() = default;

} // namespace JXV::worksheet::model::tableX
