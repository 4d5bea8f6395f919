// TypedExerciseItemX, the base item of a kind that owns an exercise, written as "exercise".
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/ITypedExerciseItemX.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/SerializationProperty.h>

#include <Core/BaseException.h>

#include <memory>
#include <utility>

namespace JXV::worksheet::model {

// The base item of a kind that owns an exercise of interface I, written as "exercise" right after
// the base item's keys. The exercise is made before the item and never exchanged: reading and
// assigning copy into it. The item does not follow its exercise: the exercise signals its own
// changes.
template <class I>
class TypedExerciseItemX : public virtual ITypedExerciseItemX<I>, public BaseItem
{
public:
    ~TypedExerciseItemX() override = default;

    std::shared_ptr<JXV::exercise::IExercise> exercise() const override { return m_exercise; }
    std::shared_ptr<I> typedExercise() const override { return m_exercise; }
    std::shared_ptr<I> typedExercise() override { return m_exercise; }

protected:
    // exercise must not be empty.
    TypedExerciseItemX(std::shared_ptr<I> exercise, SupportedDrillforgeMode mode)
        : BaseItem(mode), m_exercise(std::move(exercise))
    {
    }

    // Copies the other's exercise into the held one.
    void assignExercise(const ITypedExerciseItemX<I>& other)
    {
        setExercise(other.typedExercise());
    }

    // Item is the concrete kind: the other node must be one, with an equal exercise, equal base
    // members and no differing property.
    template <class Item>
    static bool equalsExerciseItem(const Item& item, const AbstractNode& other)
    {
        const auto* same = dynamic_cast<const Item*>(&other);
        return same && *item.m_exercise == *same->m_exercise && item.BaseItem::equals(other) &&
               item.AbstractSerializationPropContainer::operator==(other);
    }

private:
    void setExercise(const std::shared_ptr<I>& exercise)
    {
        if (exercise && exercise != m_exercise)
            *m_exercise = *exercise;
    }

    // The stored exercise is read as an object of its own and copied into the held one. JSON that
    // makes no exercise (null, a "$(type)" nobody makes) keeps the held one, with a warning.
    bool readExercise(const serialization::JsonPointer& path, const serialization::Json& json,
                      serialization::DeSerializer& reader)
    {
        if (const std::shared_ptr<I> read = reader.template readSubObject<I>(path, json))
            setExercise(read);
        else
            JXV_WARN("No exercise read for the item at '" + path.parent_pointer().to_string() +
                     "': the item keeps its exercise");
        return true;
    }

    std::shared_ptr<I> m_exercise;
    // Compared by value; a document without the key keeps the exercise.
    serialization::HeldObjectProperty<&TypedExerciseItemX::m_exercise, &TypedExerciseItemX::setExercise,
                                      &TypedExerciseItemX::readExercise>
        m_propYexercise{this, "exercise"};
};

} // namespace JXV::worksheet::model
