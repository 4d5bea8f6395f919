/*
 * Keeps three switches for an item's behaviour, each with a change signal of its own, so a
 * listener can follow one without hearing of the others. Copying takes over the values, not the
 * listeners.
 */
#include <Tessel/ZaptBehavior.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

ZaptBehavior::ZaptBehavior() = default;

ZaptBehavior::ZaptBehavior(const ZaptBehavior& other)
    : AbstractSerializationPropContainer(other),
      m_invisibleAtStart(other.m_invisibleAtStart),
      m_visibilityToggle(other.m_visibilityToggle),
      m_draggable(other.m_draggable)
{
}

// Goes through the setters so that this object's own listeners hear of values that differ. The
// signals go out one by one: a listener to the first still sees the old toggle and draggable
// values.
ZaptBehavior& ZaptBehavior::operator=(const ZaptBehavior& other)
{
    setInvisibleAtStart(other.m_invisibleAtStart);
    setVisibilityToggle(other.m_visibilityToggle);
    setDraggable(other.m_draggable);
    return *this;
}

ZaptBehavior::~ZaptBehavior() = default;

void ZaptBehavior::setInvisibleAtStart(bool value)
{
    setAndNotify(m_invisibleAtStart, value, *m_invisibleAtStartChangedSignal);
}

void ZaptBehavior::setVisibilityToggle(bool value)
{
    setAndNotify(m_visibilityToggle, value, *m_visibilityToggleChangedSignal);
}

void ZaptBehavior::setDraggable(bool value)
{
    setAndNotify(m_draggable, value, *m_draggableChangedSignal);
}

} // namespace JXV::worksheet::model
