#pragma once

#include <Tessel/table/Anchor.h>

#include <Serialization/SerializationProperty.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::tableX {

// One axis of a table as the positions of its anchors, [p0, p1, ...], or null when empty. Reading
// makes new anchors, sorted by position; two axes are equal when they hold the same anchor objects.
template <class A>
class TableAxisProperty
    : public serialization::AccessSerializationProperty<std::vector<std::shared_ptr<A>>,
                                                        serialization::FunctionAccess<std::vector<std::shared_ptr<A>>>>
{
public:
    using Axis = std::vector<std::shared_ptr<A>>;
    using Access = serialization::FunctionAccess<Axis>;

    // More anchors than this on one axis is no table that was saved by this model.
    static constexpr std::size_t maxAnchors = 1000;
    // Positions beyond it cannot come from a worksheet and would overflow the item's shape.
    static constexpr double maxMagnitude = 1e9;

    TableAxisProperty(serialization::AbstractSerializationPropContainer* owner, std::string_view name,
                      std::function<Axis()> getter, std::function<void(const Axis&)> setter)
        : serialization::AccessSerializationProperty<Axis, Access>(owner, std::move(name),
                                                                   Access(std::move(getter), std::move(setter)))
    {
    }

    void toJson(serialization::Json& target, const serialization::JsonPointer& path,
                const serialization::ObjectManagerPtr&) const override
    {
        serialization::Json& slot = serialization::detail::memberSlot(target, this->m_name);
        slot = nullptr;
        for (const auto& anchor : this->get())
            slot.push_back(checkedPosition(*anchor, path));
    }

    void writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                   const serialization::ObjectManagerPtr&) const override
    {
        const Axis axis = this->get();
        out.key(this->m_name);
        if (axis.empty()) {
            out.null();
            return;
        }
        out.beginArray();
        for (const auto& anchor : axis)
            out.value(checkedPosition(*anchor, path.pointer()));
        out.endArray();
    }

    // The key must hold an array of finite numbers (the landed list reading would also take an
    // object's values or a lone value); a missing key keeps the axis.
    void fromJson(const serialization::JsonPointer&, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override
    {
        const serialization::Json* member = serialization::detail::findMember(json, this->m_name, deserializer);
        if (!member)
            return;
        this->set(read(*member));
    }

    static Axis read(const serialization::Json& value)
    {
        if (!value.is_array())
            serialization::throwTypeError(value, "array");
        if (value.size() > maxAnchors)
            throw std::length_error("more than " + std::to_string(maxAnchors) + " anchors");
        Axis axis;
        axis.reserve(value.size());
        for (const serialization::Json& entry : value) {
            if (!entry.is_number())
                serialization::throwTypeError(entry, "number");
            const double position = entry.get<double>();
            if (!std::isfinite(position) || std::abs(position) > maxMagnitude)
                throw std::out_of_range("anchor position " + entry.dump() + " is out of range");
            axis.push_back(std::make_shared<A>(position));
        }
        std::stable_sort(axis.begin(), axis.end(),
                         [](const auto& a, const auto& b) { return a->position() < b->position(); });
        return axis;
    }

    bool equals(const serialization::ISerializationProperty* other) const override
    {
        const auto* same = this->sameKind(other);
        return same && this->get() == same->value();
    }

private:
    double checkedPosition(const Anchor& anchor, const serialization::JsonPointer& path) const
    {
        const double position = anchor.position();
        if (!std::isfinite(position)) {
            const serialization::JsonPath owner(path);
            const serialization::JsonPath at(owner, this->m_name);
            serialization::detail::throwNotFinite(position, at);
        }
        return position;
    }
};

} // namespace JXV::worksheet::model::tableX
