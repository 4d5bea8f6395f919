// ILetterCloudItem, letters scattered over a figure: the text, results and values of the exercise.
#pragma once

#include <Tessel/ColorVariant.h>
#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace JXV::worksheet::model {

// Letters scattered over a figure: the teacher's text, the results and all values of the exercise,
// how the letters are placed and drawn, with its own font. The model only keeps what the host's
// editors set; nothing here derives one list from another or from the text.
class JXV_TESSEL_EXPORT ILetterCloudItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    // The figure the letters are shown in.
    enum class DisplayStyle : std::int32_t
    {
        BoxOrdered = 0,
        BoxRandom = 1,
        Cloud = 2,
        Flower = 3,
        Fish = 4
    };

    ~ILetterCloudItem() override = default;

    virtual content::ColorVariant colorVariant() const = 0;
    virtual void setColorVariant(content::ColorVariant variant) = 0;
    virtual DisplayStyle displayStyle() const = 0;
    virtual void setDisplayStyle(DisplayStyle style) = 0;
    virtual bool drawBoxFrame() const = 0;
    virtual void setDrawBoxFrame(bool value) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
    virtual bool highlightFirstLetter() const = 0;
    virtual void setHighlightFirstLetter(bool value) = 0;
    virtual QStringList resultList() const = 0;
    // Stored and signalled only when a string differs from the stored one at its place (as Unicode
    // strings) or the length differs.
    virtual void setResultList(const QStringList& results) = 0;
    virtual QString textInput() const = 0;
    virtual void setTextInput(const QString& text) = 0;
    virtual bool firstLetterFirst() const = 0;
    virtual void setFirstLetterFirst(bool value) = 0;
    // Where the letters are placed is drawn from this seed by the view.
    virtual int pointDistributionSeed() const = 0;
    virtual void setPointDistributionSeed(int seed) = 0;
    virtual QStringList allExerciseValues() const = 0;
    // Compared as setResultList compares.
    virtual void setAllExerciseValues(const QStringList& values) = 0;
};

JXV_SERIALIZATION_ENUM(ILetterCloudItem::DisplayStyle, {{ILetterCloudItem::DisplayStyle::BoxOrdered, "boxOrdered"},
                                                       {ILetterCloudItem::DisplayStyle::BoxRandom, "boxRandom"},
                                                       {ILetterCloudItem::DisplayStyle::Cloud, "cloud"},
                                                       {ILetterCloudItem::DisplayStyle::Flower, "flower"},
                                                       {ILetterCloudItem::DisplayStyle::Fish, "fish"}})

} // namespace JXV::worksheet::model
