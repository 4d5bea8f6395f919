/*
 * Declares a clock item whose state is a row of plain fields, each paired with a FieldProperty
 * that ties it to a JSON key. The accessors work on the same fields, so what is set through the
 * interface is what the properties describe. The font is not among them: it comes from
 * OwnedFontItem, and equals takes it into account together with the fields.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/ITimeItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT TimeItem : public virtual ITimeItem,
                                   public BaseItem,
                                   public OwnedFontItem<ITimeItem>,
                                   public Comparable<TimeItem, INode>
{
public:
    TimeItem();
    ~TimeItem() override;

    // The id TimeItemFactory is registered with, returned as a reference to the one shared string.
    const QString& type() const override;

    int hour() const override;
    void setHour(int hour) override;
    int minute() const override;
    void setMinute(int minute) override;
    LabelVisibility labelVisiblity() const override;
    void setLabelVisiblity(LabelVisibility visibility) override;
    bool displayWatchHands() const override;
    void setDisplayWatchHands(bool display) override;
    // Stored and compared apart from displayWatchHands; setting one leaves the other as it was.
    ItemVisibility watchHandsVisibilityInGenerator() const override;
    void setWatchHandsVisibilityInGenerator(ItemVisibility visibility) override;
    WatchNumberVisibility watchNumberVisibility() const override;
    void setWatchNumberVisibility(WatchNumberVisibility visibility) override;
    bool colorizeWatchHands() const override;
    void setColorizeWatchHands(bool colorize) override;
    // The custom colours are kept whatever colorizeWatchHands says, so switching the flag off and
    // on again brings back the same ones.
    QColor customHourWatchHandColor() const override;
    void setCustomHourWatchHandColor(const QColor& color) override;
    QColor customMinuteWatchHandColor() const override;
    void setCustomMinuteWatchHandColor(const QColor& color) override;

    // False for a node that is not a TimeItem, even when the base item's properties agree.
    bool equals(const AbstractNode& other) const;

    using Comparable<TimeItem, INode>::operator==;
    using Comparable<TimeItem, INode>::operator!=;

private:
    // Each field stands before its property because members are built in declaration order: the
    // property is handed a field that already has its default. Keep that order when adding a pair.
    int m_hour = 0;
    FieldProperty<int> m_propYhour{this, "hour", m_hour};
    int m_minute = 0;
    FieldProperty<int> m_propYminute{this, "minute", m_minute};
    LabelVisibility m_labelVisiblity = LvNone;
    // The key is part of the saved form, spelled like the accessor; with another spelling, values
    // saved under this one would no longer be found.
    FieldProperty<LabelVisibility> m_propYlabelVisiblity{this, "labelVisiblity", m_labelVisiblity};
    bool m_displayWatchHands = true;
    FieldProperty<bool> m_propYdisplayWatchHands{this, "displayWatchHands", m_displayWatchHands};
    ItemVisibility m_watchHandsVisibilityInGenerator = ItemVisibility::Always;
    FieldProperty<ItemVisibility> m_propYwatchHandsVisibilityInGenerator{this, "watchHandsVisibilityInGenerator",
                                                                         m_watchHandsVisibilityInGenerator};
    WatchNumberVisibility m_watchNumberVisibility = WvUpToTwelve;
    FieldProperty<WatchNumberVisibility> m_propYwatchNumberVisibility{this, "watchNumberVisibility",
                                                                      m_watchNumberVisibility};
    bool m_colorizeWatchHands = false;
    FieldProperty<bool> m_propYcolorizeWatchHands{this, "colorizeWatchHands", m_colorizeWatchHands};
    // Held as Color, the type its property is declared for; the accessors convert from and to
    // QColor.
    Color m_customHourWatchHandColor{214, 39, 22, 255};
    FieldProperty<Color> m_propYcustomHourWatchHandColor{this, "customHourWatchHandColor",
                                                         m_customHourWatchHandColor};
    Color m_customMinuteWatchHandColor{27, 146, 204, 255};
    FieldProperty<Color> m_propYcustomMinuteWatchHandColor{this, "customMinuteWatchHandColor",
                                                           m_customMinuteWatchHandColor};
};

} // namespace JXV::worksheet::model
