/*
 * Keeps the state of a clock item: the time, the label and the look of its hands and numbers. Each
 * setter here hands its field, the new value and the item's changed signal to setAndNotify, so
 * storing and notifying are done in one way. Equality covers the base item, the font and all of
 * these fields.
 */
#include <Tessel/impl/TimeItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

// Bases are built before members, so OwnedFontItem receives the item while the clock fields do not
// exist yet; BaseItem is complete by then.
TimeItem::TimeItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

TimeItem::~TimeItem() = default;

const QString& TimeItem::type() const
{
    return ITimeItem::NODE_TYPE_ID;
}

int TimeItem::hour() const
{
    return m_hour;
}

// Applies no range of its own: 25 is passed on as 25.
void TimeItem::setHour(int hour)
{
    setAndNotify(m_hour, hour, changedSignal());
}

int TimeItem::minute() const
{
    return m_minute;
}

void TimeItem::setMinute(int minute)
{
    setAndNotify(m_minute, minute, changedSignal());
}

ITimeItem::LabelVisibility TimeItem::labelVisiblity() const
{
    return m_labelVisiblity;
}

void TimeItem::setLabelVisiblity(LabelVisibility visibility)
{
    setAndNotify(m_labelVisiblity, visibility, changedSignal());
}

bool TimeItem::displayWatchHands() const
{
    return m_displayWatchHands;
}

void TimeItem::setDisplayWatchHands(bool display)
{
    setAndNotify(m_displayWatchHands, display, changedSignal());
}

ItemVisibility TimeItem::watchHandsVisibilityInGenerator() const
{
    return m_watchHandsVisibilityInGenerator;
}

void TimeItem::setWatchHandsVisibilityInGenerator(ItemVisibility visibility)
{
    setAndNotify(m_watchHandsVisibilityInGenerator, visibility, changedSignal());
}

ITimeItem::WatchNumberVisibility TimeItem::watchNumberVisibility() const
{
    return m_watchNumberVisibility;
}

void TimeItem::setWatchNumberVisibility(WatchNumberVisibility visibility)
{
    setAndNotify(m_watchNumberVisibility, visibility, changedSignal());
}

bool TimeItem::colorizeWatchHands() const
{
    return m_colorizeWatchHands;
}

void TimeItem::setColorizeWatchHands(bool colorize)
{
    setAndNotify(m_colorizeWatchHands, colorize, changedSignal());
}

QColor TimeItem::customHourWatchHandColor() const
{
    return m_customHourWatchHandColor.toQColor();
}

void TimeItem::setCustomHourWatchHandColor(const QColor& color)
{
    // Converted first, because the field and its JSON property work with Color and only the
    // interface uses QColor.
    setAndNotify(m_customHourWatchHandColor, Color(color), changedSignal());
}

QColor TimeItem::customMinuteWatchHandColor() const
{
    return m_customMinuteWatchHandColor.toQColor();
}

void TimeItem::setCustomMinuteWatchHandColor(const QColor& color)
{
    setAndNotify(m_customMinuteWatchHandColor, Color(color), changedSignal());
}

bool TimeItem::equals(const AbstractNode& other) const
{
    const auto* clock = dynamic_cast<const TimeItem*>(&other);
    // The null test must stay ahead of the font comparison, which dereferences clock. Fonts are
    // compared by content, so two clocks with separate but equal records can still be equal.
    if (!BaseItem::equals(other) || !clock || *m_fontProperties != *clock->m_fontProperties)
        return false;
    // A new field has to be added to this chain, or clocks that differ only in it would count as
    // equal.
    return m_hour == clock->m_hour && m_minute == clock->m_minute && m_labelVisiblity == clock->m_labelVisiblity &&
           m_displayWatchHands == clock->m_displayWatchHands &&
           m_watchHandsVisibilityInGenerator == clock->m_watchHandsVisibilityInGenerator &&
           m_watchNumberVisibility == clock->m_watchNumberVisibility &&
           m_colorizeWatchHands == clock->m_colorizeWatchHands &&
           m_customHourWatchHandColor == clock->m_customHourWatchHandColor &&
           m_customMinuteWatchHandColor == clock->m_customMinuteWatchHandColor;
}

} // namespace JXV::worksheet::model
