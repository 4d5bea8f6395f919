// AbstractColor, a colour object of a table: persistent, named, and read as a plain Color.
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/TesselExport.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <string>

namespace JXV::worksheet::model::tableX {

// A colour object of a table: persistent, named, and read as a plain Color.
class JXV_TESSEL_EXPORT AbstractColor : public serialization::AbstractSerializationPropContainer
{
public:
    ~AbstractColor() override;

    std::string id() const { return m_id; }
    void setID(const std::string& id) { m_id = id; }

    virtual operator Color() const = 0;
    Color color() const { return static_cast<Color>(*this); }

protected:
    AbstractColor();
    explicit AbstractColor(const std::string& id);
    // A property list of its own with the other's id.
    AbstractColor(const AbstractColor& other);
    AbstractColor& operator=(const AbstractColor& other);

private:
    std::string m_id;
    serialization::SerializationProperty<std::string, serialization::FieldAccess<std::string>> m_idProperty{
        this, "id", serialization::FieldAccess<std::string>(m_id)};
};

} // namespace JXV::worksheet::model::tableX
