// IExerciseItem, an item that owns a generated exercise.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Drillforge/IExercise.h>

#include <Serialization/ISerializationObject.h>

#include <memory>

namespace JXV::worksheet::model {

// An item that owns a generated exercise. The exercise is the item's for good: what is read or
// assigned is copied into it, so whoever follows the exercise's own signal keeps following it.
class JXV_TESSEL_EXPORT IExerciseItem : public virtual IItem, public virtual serialization::ISerializationObject
{
public:
    ~IExerciseItem() override = default;

    // Never empty; shared with the item, so a change made through it is a change of the item's
    // exercise (which the item itself does not signal).
    virtual std::shared_ptr<JXV::exercise::IExercise> exercise() const = 0;
};

} // namespace JXV::worksheet::model
