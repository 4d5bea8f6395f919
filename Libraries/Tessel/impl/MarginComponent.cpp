/*
 * Holds four integer margins as one serializable value and reports changes through one signal.
 * Assignment and set() both end in the four single setters, so a change takes the same path
 * whichever way it arrives. get() and toMargins() build fresh values from the fields.
 */
#include <Tessel/impl/MarginComponent.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

const std::string MarginComponent::s_objectTypeID = "MarginComponent";

static const serialization::SerializationFactoryRegistrator<MarginComponent>
    MarginComponentSerializationFactoryRegistrator;

MarginComponent::MarginComponent() = default;

MarginComponent::~MarginComponent() = default;

const std::string& MarginComponent::objectTypeID() const
{
    return s_objectTypeID;
}

MarginComponent& MarginComponent::operator=(const IMarginComponent& other)
{
    set(other.get());
    // Assigning the component to itself changes nothing: its own margins come back from get(),
    // match the fields and make set() return early.
    return *this;
}

int MarginComponent::left() const
{
    return m_left;
}

void MarginComponent::setLeft(int left)
{
    setAndNotify(m_left, left, changedSignal());
}

int MarginComponent::right() const
{
    return m_right;
}

void MarginComponent::setRight(int right)
{
    setAndNotify(m_right, right, changedSignal());
}

int MarginComponent::top() const
{
    return m_top;
}

void MarginComponent::setTop(int top)
{
    setAndNotify(m_top, top, changedSignal());
}

int MarginComponent::bottom() const
{
    return m_bottom;
}

void MarginComponent::setBottom(int bottom)
{
    setAndNotify(m_bottom, bottom, changedSignal());
}

void MarginComponent::set(const Margin& margin)
{
    // Nothing would be emitted: no signal is made for it (a read page copies its margins here).
    if (margin.left == m_left && margin.right == m_right && margin.top == m_top && margin.bottom == m_bottom)
        return;
    // Lives until the function returns and so spans all four setters, which run even if one margin
    // differs: going from 0, 0, 0, 0 to 5, 0, 0, 0 still calls each of them.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setLeft(margin.left);
    setRight(margin.right);
    setTop(margin.top);
    setBottom(margin.bottom);
}

Margin MarginComponent::get() const
{
    return Margin(m_left, m_right, m_top, m_bottom);
}

QMargins MarginComponent::toMargins() const
{
    // QMargins takes left, top, right, bottom, unlike Margin in get(). With left 1, right 2, top 3
    // and bottom 4 the arguments here are 1, 3, 2, 4.
    return QMargins(m_left, m_top, m_right, m_bottom);
}

} // namespace JXV::worksheet::model
