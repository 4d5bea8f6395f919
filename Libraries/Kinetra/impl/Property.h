#pragma once

#include <Kinetra/IProperty.h>
#include <Kinetra/impl/JsonValue.h>
#include <Kinetra/impl/SourcesGeneration.h>

#include <cstdint>
#include <utility>

namespace JXV::Kinetra {

// A node setting of type T; the owning node reads and writes it directly.
template <class T>
class Property : public virtual IProperty
{
public:
    explicit Property(T initial = T()) : m_value(std::move(initial)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const T& value() const { return m_value; }
    void setValue(T value)
    {
        ValueChanges::note(m_value, value);
        m_value = std::move(value);
        ++m_changes;
    }
    // Grows with every setValue and fromJson: a node can tell that its setting stayed as it was.
    std::uint64_t changes() const { return m_changes; }

    bool equals(const IProperty& other) const override
    {
        const auto* property = dynamic_cast<const Property<T>*>(&other);
        return property && property->m_value == m_value;
    }

    // A refused value keeps the previous one.
    void fromJson(const Json& value) override
    {
        m_value = JsonValue<T>::read(value);
        ValueChanges::advance();
        ++m_changes;
    }
    Json toJson() const override { return JsonValue<T>::write(m_value); }

private:
    T m_value;
    std::uint64_t m_changes = 0;
};

} // namespace JXV::Kinetra
