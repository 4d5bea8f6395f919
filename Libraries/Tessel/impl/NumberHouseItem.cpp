/*
 * Implements an exercise node mostly through its bases: the constructor passes the exercise on to
 * TypedExerciseItemX, assignment goes to assignExercise and comparison to equalsExerciseItem.
 * type() names the node kind, objectTypeID() the serialized object.
 */
#include <Tessel/impl/NumberHouseItem.h>

namespace JXV::worksheet::model {

const std::string NumberHouseItem::s_objectTypeID = "NumberHouseItem";

NumberHouseItem::NumberHouseItem(std::shared_ptr<exercise::INumberHouseExercise> exercise)
    : TypedExerciseItemX(std::move(exercise), ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

NumberHouseItem::~NumberHouseItem() = default;

const QString& NumberHouseItem::type() const
{
    return INumberHouseItem::NODE_TYPE_ID;
}

const std::string& NumberHouseItem::objectTypeID() const
{
    return s_objectTypeID;
}

INumberHouseItem& NumberHouseItem::operator=(const INumberHouseItem& other)
{
    assignExercise(other);
    return *this;
}

bool NumberHouseItem::equals(const AbstractNode& other) const
{
    return equalsExerciseItem(*this, other);
}

} // namespace JXV::worksheet::model
