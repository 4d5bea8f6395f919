#pragma once

#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/SourcesGeneration.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <vector>

namespace JXV::Kinetra {

// Where an input slot of T finds the value of each of its connections, in connection order. Found
// through the connections on the first read and kept while the sources generation stays, so that a
// step reads each value where its source slot stores it. The first source is kept in place: most
// input slots have one connection, and its value is then one step away from the slot.
template <class T>
class SlotSources
{
public:
    // The first set value of the sources, in connection order: a pointer into the source slot, or
    // into scratch for a value computed on reading; null when no source holds one.
    const T* firstValue(const AbstractSlot& slot, std::optional<T>& scratch) const
    {
        refresh(slot);
        for (std::size_t index = 0; index < m_count; ++index) {
            if (const T* value = read(source(index), scratch))
                return value;
        }
        return nullptr;
    }

    // The one source when the slot has exactly one and it is a plain output slot of T, which stores
    // its value; else null. Holds while the sources generation stays.
    const OutputSlot<T>* soleStoredSource(const AbstractSlot& slot) const
    {
        refresh(slot);
        if (m_count != 1 || m_first.kind != Kind::Stored)
            return nullptr;
        return static_cast<const OutputSlot<T>*>(m_first.at);
    }

    // Hands each set value to visit, in connection order.
    template <class Visit>
    void visitValues(const AbstractSlot& slot, Visit&& visit) const
    {
        refresh(slot);
        std::optional<T> scratch;
        for (std::size_t index = 0; index < m_count; ++index) {
            if (const T* value = read(source(index), scratch))
                visit(*value);
        }
    }

private:
    enum class Kind : std::uint8_t
    {
        Stored,   // a plain output slot of T, which stores its value: at is the slot
        Computed, // another output slot of T (a sub-slot): at is the slot, asked on each read
        Searched, // a source that cannot be kept: at is the connection, asked on each read
        None      // a source of another type: never a value
    };

    struct Source
    {
        Kind kind = Kind::None;
        const void* at = nullptr;
    };

    const Source& source(std::size_t index) const { return index == 0 ? m_first : m_more[index - 1]; }

    static const T* read(const Source& source, std::optional<T>& scratch)
    {
        switch (source.kind) {
        case Kind::Stored: {
            const auto& stored = static_cast<const OutputSlot<T>*>(source.at)->storedValue();
            return stored ? &*stored : nullptr;
        }
        case Kind::Computed:
            scratch = static_cast<const OutputSlot<T>*>(source.at)->value();
            break;
        case Kind::Searched:
            scratch = sourceValue<T>(*static_cast<const Connection*>(source.at));
            break;
        case Kind::None:
            return nullptr;
        }
        return scratch ? &*scratch : nullptr;
    }

    static Source find(const Connection& connection)
    {
        const IOutputSlot* slot = connection.rememberedSourceSlot();
        if (!slot)
            return {Kind::Searched, &connection};
        if (typeid(*slot) == typeid(OutputSlot<T>))
            return {Kind::Stored, static_cast<const OutputSlot<T>*>(dynamic_cast<const void*>(slot))};
        if (const auto* typed = dynamic_cast<const OutputSlot<T>*>(slot))
            return {Kind::Computed, typed};
        return {};
    }

    void refresh(const AbstractSlot& slot) const
    {
        const std::uint64_t generation = SourcesGeneration::current();
        if (m_generation == generation)
            return;
        const auto& connections = slot.connections();
        m_more.clear();
        m_count = connections.size();
        for (std::size_t index = 0; index < connections.size(); ++index) {
            const Source found = find(*connections[index]);
            if (index == 0)
                m_first = found;
            else
                m_more.push_back(found);
        }
        m_generation = generation;
    }

    mutable std::uint64_t m_generation = 0;
    mutable std::size_t m_count = 0;
    mutable Source m_first;
    mutable std::vector<Source> m_more;
};

} // namespace JXV::Kinetra
