// ITimeItem, a clock face on a page: its time, dial numbers, labels, hand colours and font.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/ItemVisibility.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>

namespace JXV::worksheet::model {

// A clock face on a page: the time its hands show, the numbers on its dial, its time labels, the
// hands' colours and its own font. Hour and minute are stored as given, also outside a day.
class JXV_TESSEL_EXPORT ITimeItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    // The numbers on the dial.
    enum WatchNumberVisibility : std::int32_t
    {
        WvNone = 0,
        WvUpToTwelve = 1,
        WvUpToTwentyFour = 2
    };

    // The time labels that go with the clock.
    enum LabelVisibility : std::int32_t
    {
        LvNone = 0,
        LvShowOneLabel = 1,
        LvShowTwoLabels = 2
    };

    ~ITimeItem() override = default;

    virtual int hour() const = 0;
    virtual void setHour(int hour) = 0;
    virtual int minute() const = 0;
    virtual void setMinute(int minute) = 0;
    // Spelled as stored documents spell the key.
    virtual LabelVisibility labelVisiblity() const = 0;
    virtual void setLabelVisiblity(LabelVisibility visibility) = 0;
    virtual bool displayWatchHands() const = 0;
    virtual void setDisplayWatchHands(bool display) = 0;
    virtual ItemVisibility watchHandsVisibilityInGenerator() const = 0;
    virtual void setWatchHandsVisibilityInGenerator(ItemVisibility visibility) = 0;
    virtual WatchNumberVisibility watchNumberVisibility() const = 0;
    virtual void setWatchNumberVisibility(WatchNumberVisibility visibility) = 0;
    virtual bool colorizeWatchHands() const = 0;
    virtual void setColorizeWatchHands(bool colorize) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor customHourWatchHandColor() const = 0;
    virtual void setCustomHourWatchHandColor(const QColor& color) = 0;
    virtual QColor customMinuteWatchHandColor() const = 0;
    virtual void setCustomMinuteWatchHandColor(const QColor& color) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

JXV_SERIALIZATION_ENUM(ITimeItem::WatchNumberVisibility, {{ITimeItem::WvNone, "WvNone"},
                                                          {ITimeItem::WvUpToTwelve, "WvUpToTwelve"},
                                                          {ITimeItem::WvUpToTwentyFour, "WvUpToTwentyFour"}})

JXV_SERIALIZATION_ENUM(ITimeItem::LabelVisibility, {{ITimeItem::LvNone, "LvNone"},
                                                    {ITimeItem::LvShowOneLabel, "LvShowOneLabel"},
                                                    {ITimeItem::LvShowTwoLabels, "LvShowTwoLabels"}})

} // namespace JXV::worksheet::model
