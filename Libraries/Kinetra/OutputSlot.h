// OutputSlot, a node's output slot of values of T, with its sub-slots and the count of their settings.
#pragma once

#include <Kinetra/Connection.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/AbstractInputSlot.h>
#include <Kinetra/impl/SourcesGeneration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

namespace JXV::Kinetra {

// Counts the settings of all output slots of T together, for a reader that keeps copies of many such
// values: while the count stays, none of them was set or reset. Off unless a value type turns it on
// with a specialisation beside its definition, holding current() and advance().
template <class T>
struct OutputSettings
{
    static void advance() {}
};

// The value a node produced in the current step, with the sub-slots of its value type: derived
// views (a negation, a component) that are recomputed from this slot's value on every read.
template <class T>
class OutputSlot : public virtual IOutputSlot, public AbstractSlot
{
protected:
    struct CreationKey
    {
        explicit CreationKey() = default;
    };

public:
    // Nodes pass true for their own outputs; the flag lets the self-similar sub-slots ("not" of a
    // bool) exist one level deep only.
    static std::shared_ptr<OutputSlot<T>> create(bool createSelfSimilarSubSlots)
    {
        auto slot = std::make_shared<OutputSlot<T>>(CreationKey());
        slot->m_selfSimilarSubSlots = createSelfSimilarSubSlots;
        slot->m_hasValueSubSlot = true;
        return slot;
    }

    explicit OutputSlot(CreationKey) {}
    // Input slots may keep where this slot's value lies.
    ~OutputSlot() override { SourcesGeneration::advance(); }
    OutputSlot(const OutputSlot&) = delete;
    OutputSlot& operator=(const OutputSlot&) = delete;

    // Compares the sub-slot trees seen from this slot; current values take no part.
    bool equals(const IOutputSlot& other) const override
    {
        const auto* slot = dynamic_cast<const OutputSlot<T>*>(&other);
        if (!slot)
            return false;
        makeSubSlots();
        slot->makeSubSlots();
        for (const auto& [name, subSlot] : m_subSlots)
        {
            const auto found = slot->m_subSlots.find(name);
            if (found == slot->m_subSlots.end() || !subSlot->equals(*found->second))
                return false;
        }
        return true;
    }

    bool isCompatible(const std::shared_ptr<IInputSlot>& input) const override
    {
        return dynamic_cast<const AbstractInputSlot<T>*>(input.get()) != nullptr;
    }

    void reset() override
    {
        if (m_value)
            ValueChanges::advance(this);
        m_value.reset();
        ++m_changes;
        OutputSettings<T>::advance();
    }

    virtual std::optional<T> value() const { return m_value; }
    // What setValue stored, without a copy; sub-slots compute theirs and store nothing.
    const std::optional<T>& storedValue() const { return m_value; }
    virtual void setValue(const std::optional<T>& value)
    {
        ValueChanges::note(m_value, value, this);
        m_value = value;
        ++m_changes;
        OutputSettings<T>::advance();
    }
    // Grows with every setValue and reset: a node can tell that its output still holds what it set.
    std::uint64_t changes() const { return m_changes; }

    std::shared_ptr<IOutputSlot> subSlot(const std::string& name) override
    {
        return std::const_pointer_cast<IOutputSlot>(std::as_const(*this).subSlot(name));
    }

    std::shared_ptr<const IOutputSlot> subSlot(const std::string& name) const override
    {
        makeSubSlots();
        const auto found = m_subSlots.find(name);
        if (found == m_subSlots.end())
            JXV_THROW(KinetraException, "No sub slot found for '" + name + "'");
        return found->second;
    }

    // The first sub-slot registered under a name stays.
    void addSubSlot(const std::shared_ptr<IOutputSlot>& subSlot, const std::string& name)
    {
        makeSubSlots();
        m_subSlots.emplace(name, subSlot);
    }

private:
    // First, so a step writes and reads them next to the slot's type.
    std::optional<T> m_value;
    std::uint64_t m_changes = 0;

protected:
    // The value type's sub-slots; none unless the type specialises it.
    void initSubSlots(bool /*createSelfSimilarSubSlots*/) {}

    // Top-level slots only: whether the slot holds a value, itself never unset.
    void initHasValueSubSlot();

    // Adds a sub-slot of type U whose value maps this slot's value when it has one.
    template <class U, class Map>
    void addMappedSubSlot(const std::string& name, Map map, bool createSelfSimilarSubSlots);

    // What the sub-slots are made with; set by the creating function.
    bool m_selfSimilarSubSlots = false;
    bool m_hasValueSubSlot = false;

private:
    // Sub-slots are made on first need, all at once: most outputs are never read through one, and a
    // placement's or rectangle's tree holds a dozen slots or more, each made for every such output.
    void makeSubSlots() const
    {
        if (m_subSlotsMade)
            return;
        m_subSlotsMade = true;
        // Slots are only ever made through the creating functions, never as const objects.
        auto& self = const_cast<OutputSlot<T>&>(*this);
        self.initSubSlots(m_selfSimilarSubSlots);
        if (m_hasValueSubSlot)
            self.initHasValueSubSlot();
    }

    std::map<std::string, std::shared_ptr<IOutputSlot>> m_subSlots;
    mutable bool m_subSlotsMade = false;
};

template <>
void OutputSlot<bool>::initSubSlots(bool createSelfSimilarSubSlots);

// A read-only view of part of its parent slot's value. The getter refers to the parent without
// owning it: the parent owns its sub-slots, so a sub-slot is never read after its parent is gone.
template <class T>
class OutputSubSlot : public OutputSlot<T>
{
public:
    using Getter = std::function<std::optional<T>()>;

    static std::shared_ptr<OutputSubSlot<T>> create(Getter getter, bool createSelfSimilarSubSlots)
    {
        auto slot = std::make_shared<OutputSubSlot<T>>(typename OutputSlot<T>::CreationKey(), std::move(getter));
        slot->m_selfSimilarSubSlots = createSelfSimilarSubSlots;
        return slot;
    }

    OutputSubSlot(typename OutputSlot<T>::CreationKey key, Getter getter)
        : OutputSlot<T>(key)
        , m_getter(std::move(getter))
    {
    }

    // Computed on every read; an empty getter raises the standard bad-function-call error.
    std::optional<T> value() const override { return m_getter(); }

    void setValue(const std::optional<T>& /*value*/) override
    {
        JXV_THROW(KinetraException, "'setValue' must not be called for sub-slots");
    }

private:
    Getter m_getter;
};

template <class T>
void OutputSlot<T>::initHasValueSubSlot()
{
    addSubSlot(OutputSubSlot<bool>::create([this]() -> std::optional<bool> { return value().has_value(); }, true),
               "hasValue");
}

template <class T>
template <class U, class Map>
void OutputSlot<T>::addMappedSubSlot(const std::string& name, Map map, bool createSelfSimilarSubSlots)
{
    auto getter = [this, map]() -> std::optional<U> {
        const std::optional<T> parent = value();
        if (!parent)
            return std::nullopt;
        return map(*parent);
    };
    addSubSlot(OutputSubSlot<U>::create(std::move(getter), createSelfSimilarSubSlots), name);
}

// bool: "not" (one level deep) and "int".
template <>
inline void OutputSlot<bool>::initSubSlots(bool createSelfSimilarSubSlots)
{
    if (createSelfSimilarSubSlots)
        addMappedSubSlot<bool>("not", [](bool value) { return !value; }, false);
    addMappedSubSlot<int>("int", [](bool value) { return value ? 1 : 0; }, true);
}

// The value arriving through a connection: its source slot's current value.
template <class T>
std::optional<T> slotValue(const IOutputSlot& source)
{
    // Most sources are plain output slots: their value is read without a search of the class tree.
    if (typeid(source) == typeid(OutputSlot<T>))
        return static_cast<const OutputSlot<T>*>(dynamic_cast<const void*>(&source))->OutputSlot<T>::value();
    // Sub-slots (a bool's "int") are the next most common: their exact type spares the search too.
    if (typeid(source) == typeid(OutputSubSlot<T>))
        return static_cast<const OutputSubSlot<T>*>(dynamic_cast<const void*>(&source))->OutputSubSlot<T>::value();
    const auto* slot = dynamic_cast<const OutputSlot<T>*>(&source);
    return slot ? slot->value() : std::nullopt;
}

template <class T>
std::optional<T> sourceValue(const Connection& connection)
{
    // Values are read every step: the remembered slot spares the lookup and the shares of node and slot.
    if (const IOutputSlot* source = connection.rememberedSourceSlot())
        return slotValue<T>(*source);
    const std::shared_ptr<IOutputSlot> source = connection.sourceSlot();
    return source ? slotValue<T>(*source) : std::nullopt;
}

template <class T>
std::optional<T> sourceValue(const std::shared_ptr<Connection>& connection)
{
    return sourceValue<T>(*connection);
}

} // namespace JXV::Kinetra

// The sub-slots of the value types, declared wherever output slots can be made.
#include <Kinetra/types/ValueSubSlots.h>
