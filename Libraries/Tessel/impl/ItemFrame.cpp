/*
 * Holds whether an item's frame is visible and its colour, converting between QColor outside and
 * Color inside. Both setters report through the one changed signal, which the assignment delays
 * while it copies the two values.
 */
#include <Tessel/impl/ItemFrame.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

const std::string ItemFrame::s_objectTypeID = "ItemFrame";

static const serialization::SerializationFactoryRegistrator<ItemFrame> ItemFrameSerializationFactoryRegistrator;

ItemFrame::ItemFrame() = default;

ItemFrame::~ItemFrame() = default;

const std::string& ItemFrame::objectTypeID() const
{
    return s_objectTypeID;
}

ItemFrame& ItemFrame::operator=(const IItemFrame& other)
{
    // Must live across both setters, so that listeners do not see the new visibility with the old
    // colour.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setIsVisible(other.isVisible());
    setColor(other.color());
    return *this;
}

bool ItemFrame::isVisible() const
{
    return m_isVisible;
}

void ItemFrame::setIsVisible(bool visible)
{
    setAndNotify(m_isVisible, visible, changedSignal());
}

QColor ItemFrame::color() const
{
    return m_color.toQColor();
}

void ItemFrame::setColor(const QColor& color)
{
    setAndNotify(m_color, Color(color), changedSignal());
}

} // namespace JXV::worksheet::model
