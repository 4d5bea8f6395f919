/*
 * Implements a worksheet item around a number pyramid exercise. Content, assignment and comparison
 * are left to the exercise helpers, and the element count is asked of the exercise on each call,
 * so no copy of it can go stale.
 */
#include <Tessel/impl/NumberPyramidItem.h>

namespace JXV::worksheet::model {

const std::string NumberPyramidItem::s_objectTypeID = "NumberPyramidItem";

// Bases are built in the order the class lists them, so the exercise part exists before the font
// part receives this pointer.
NumberPyramidItem::NumberPyramidItem(std::shared_ptr<exercise::INumberPyramidExercise> exercise)
    : TypedExerciseItemX(std::move(exercise), ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

NumberPyramidItem::~NumberPyramidItem() = default;

const QString& NumberPyramidItem::type() const
{
    return INumberPyramidItem::NODE_TYPE_ID;
}

const std::string& NumberPyramidItem::objectTypeID() const
{
    return s_objectTypeID;
}

INumberPyramidItem& NumberPyramidItem::operator=(const INumberPyramidItem& other)
{
    assignExercise(other);
    return *this;
}

std::size_t NumberPyramidItem::numElements() const
{
    // Counted in 64 bits from the configuration as it stands, whatever level count was stored.
    return typedExercise()->elementCountBasedOnConfig();
}

bool NumberPyramidItem::equals(const AbstractNode& other) const
{
    return equalsExerciseItem(*this, other);
}

} // namespace JXV::worksheet::model
