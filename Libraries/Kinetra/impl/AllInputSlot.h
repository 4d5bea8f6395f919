#pragma once

#include <Kinetra/impl/JsonValue.h>
#include <Kinetra/impl/SlotSources.h>

#include <vector>

namespace JXV::Kinetra {

// Takes every value: its default list followed by each connected source's value that is set.
template <class T>
class AllInputSlot : public AbstractInputSlot<T>
{
public:
    std::vector<T> values() const
    {
        std::vector<T> result = m_defaults;
        m_sources.visitValues(*this, [&result](const T& value) { result.push_back(value); });
        return result;
    }

    // values() in the same order, each handed to visit, without building the list.
    template <class Visit>
    void visitValues(Visit&& visit) const
    {
        for (const T& value : m_defaults)
            visit(value);
        m_sources.visitValues(*this, visit);
    }

    bool equals(const IInputSlot& other) const override
    {
        const auto* slot = dynamic_cast<const AllInputSlot<T>*>(&other);
        return slot && slot->m_defaults == m_defaults;
    }

    // Appends the source's value to the defaults, whatever the number of connections.
    bool resolve(const std::shared_ptr<Connection>& connection) override
    {
        if (!this->holds(connection))
            return false;
        if (auto value = sourceValue<T>(connection))
            m_defaults.push_back(std::move(*value));
        ValueChanges::advance();
        connection->disconnect();
        return true;
    }

    // Replaces the whole list, and only when every element reads; a null is refused like any
    // other value that is no array.
    void setDefaultValue(const Json& value) override
    {
        const Json& array = requireJsonArray(value);
        // Grown as elements read, so a long array of wrong elements fails before taking memory.
        std::vector<T> defaults;
        for (const Json& element : array)
            defaults.push_back(JsonValue<T>::read(element));
        m_defaults = std::move(defaults);
        ValueChanges::advance();
    }

    // Null for an empty list.
    Json defaultValueToJson() const override
    {
        if (m_defaults.empty())
            return Json(nullptr);
        Json array = Json::array();
        for (const T& value : m_defaults)
            array.push_back(JsonValue<T>::write(value));
        return array;
    }

private:
    SlotSources<T> m_sources;
    std::vector<T> m_defaults;
};

} // namespace JXV::Kinetra
