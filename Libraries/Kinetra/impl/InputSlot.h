#pragma once

#include <Kinetra/impl/JsonValue.h>
#include <Kinetra/impl/OutputSlot.h>

#include <algorithm>
#include <optional>
#include <typeinfo>

namespace JXV::Kinetra {

// Takes the first value its connected sources hold, in connection order, else its own default.
template <class T>
class InputSlot : public AbstractInputSlot<T>
{
public:
    std::optional<T> value() const
    {
        for (const auto& connection : this->connections())
            if (auto value = sourceValue<T>(connection))
                return value;
        return m_default;
    }

    // value() without copying a value the source or the default keeps: the result points into the
    // source slot, the default or scratch, and holds until the next change of any of them.
    const T* valuePointer(std::optional<T>& scratch) const
    {
        for (const auto& connection : this->connections())
        {
            const IOutputSlot* source = connection->rememberedSourceSlot();
            if (source && typeid(*source) == typeid(OutputSlot<T>))
            {
                const auto& stored =
                    static_cast<const OutputSlot<T>*>(dynamic_cast<const void*>(source))->storedValue();
                if (stored)
                    return &*stored;
                continue;
            }
            if ((scratch = sourceValue<T>(connection)))
                return &*scratch;
        }
        return m_default ? &*m_default : nullptr;
    }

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
        connection->disconnect();
        return true;
    }

    // A refused value keeps the previous default.
    void setDefaultValue(const Json& value) override { m_default = JsonValue<T>::read(value); }

    Json defaultValueToJson() const override
    {
        return m_default ? JsonValue<T>::write(*m_default) : Json(nullptr);
    }

private:
    std::optional<T> m_default;
};

} // namespace JXV::Kinetra
