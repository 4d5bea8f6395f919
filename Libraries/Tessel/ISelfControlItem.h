// ISelfControlItem, a field with which pupils check their results against other items' solutions.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::worksheet::model {

// A field with which pupils check their results: the items of the same worksheet whose solutions it
// presents (referred to, never owned), the solution values as texts, how many incorrect values to
// mix in, the figure and the seed of the values' places, with its own font. The host collects the
// values and draws the figure.
class JXV_TESSEL_EXPORT ISelfControlItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    // The figure the values are shown in.
    enum class DisplayStyle : std::int32_t
    {
        BoxOrdered = 0,
        BoxRandom = 1,
        Star = 2,
        Car = 3,
        HedgeHog = 4,
        SnakeColored = 5,
        SnakeBlackwhite = 6,
        SnakeContour = 7
    };

    ~ISelfControlItem() override = default;

    // Where the values are placed is drawn from this seed by the view.
    virtual int pointDistributionSeed() const = 0;
    virtual void setPointDistributionSeed(int seed) = 0;
    // Not range-checked: negative counts are kept as they are.
    virtual int numIncorrectSolutions() const = 0;
    virtual void setNumIncorrectSolutions(int count) = 0;
    virtual DisplayStyle displayStyle() const = 0;
    virtual void setDisplayStyle(DisplayStyle style) = 0;
    // A copy; an item destroyed since stays as an expired entry.
    virtual std::vector<std::weak_ptr<IItem>> solutionItems() const = 0;
    // Always signalled, also for an equal list.
    virtual void setSolutionItems(const std::vector<std::weak_ptr<IItem>>& items) = 0;
    virtual QStringList solutionValues() const = 0;
    // Stored and signalled only when a value differs from the stored one at its place (as Unicode
    // strings) or the length differs.
    virtual void setSolutionValues(const QStringList& values) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

JXV_SERIALIZATION_ENUM(ISelfControlItem::DisplayStyle,
                       {{ISelfControlItem::DisplayStyle::BoxOrdered, "boxOrdered"},
                        {ISelfControlItem::DisplayStyle::BoxRandom, "boxRandom"},
                        {ISelfControlItem::DisplayStyle::Star, "star"},
                        {ISelfControlItem::DisplayStyle::Car, "car"},
                        {ISelfControlItem::DisplayStyle::HedgeHog, "hedgeHog"},
                        {ISelfControlItem::DisplayStyle::SnakeColored, "snakeColored"},
                        {ISelfControlItem::DisplayStyle::SnakeBlackwhite, "snakeBlackwhite"},
                        {ISelfControlItem::DisplayStyle::SnakeContour, "snakeContour"}})

} // namespace JXV::worksheet::model
