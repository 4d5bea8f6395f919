#pragma once

#include <Kinetra/impl/JsonValue.h>
#include <Kinetra/impl/SlotSources.h>

#include <optional>

namespace JXV::Kinetra {

// Takes the first value its connected sources hold, in connection order, else its own default.
template <class T>
class InputSlot : public AbstractInputSlot<T>
{
public:
    std::optional<T> value() const
    {
        std::optional<T> scratch;
        if (const T* value = m_sources.firstValue(*this, scratch))
            return *value;
        return m_default;
    }

    // value() without copying a value the source or the default keeps: the result points into the
    // source slot, the default or scratch, and holds until the next change of any of them.
    const T* valuePointer(std::optional<T>& scratch) const
    {
        if (const T* value = m_sources.firstValue(*this, scratch))
            return value;
        return m_default ? &*m_default : nullptr;
    }

    // See SlotSources::soleStoredSource: while that source holds no value, value() is the default.
    const OutputSlot<T>* soleStoredSource() const { return m_sources.soleStoredSource(*this); }

    bool equals(const IInputSlot& other) const override
    {
        const auto* slot = dynamic_cast<const InputSlot<T>*>(&other);
        return slot && slot->m_default == m_default;
    }

    // Only a slot fed by this connection alone bakes it; an unset source clears the default.
    bool resolve(const std::shared_ptr<Connection>& connection) override
    {
        if (this->connections().size() > 1 || !this->holds(connection))
            return false;
        m_default = sourceValue<T>(connection);
        ValueChanges::advance();
        connection->disconnect();
        return true;
    }

    // A refused value keeps the previous default.
    void setDefaultValue(const Json& value) override
    {
        m_default = JsonValue<T>::read(value);
        ValueChanges::advance();
    }

    Json defaultValueToJson() const override
    {
        return m_default ? JsonValue<T>::write(*m_default) : Json(nullptr);
    }

private:
    // First, so a step reads where the values lie next to the slot's type.
    SlotSources<T> m_sources;
    std::optional<T> m_default;
};

} // namespace JXV::Kinetra
