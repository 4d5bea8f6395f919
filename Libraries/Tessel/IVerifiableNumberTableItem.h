// IVerifiableNumberTableItem, a verifiable number table on a page: its background picture and font.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace JXV::worksheet::model {

// A verifiable number table on a page: the background picture it is drawn on and its own font. It
// holds no numbers.
class JXV_TESSEL_EXPORT IVerifiableNumberTableItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    // The mascot picture behind the table, by motif and rendering, or none.
    enum DisplayStyle : std::int32_t
    {
        DombrelOneColored = 0,
        DombrelOneBlackWhite = 1,
        DombrelOneContour = 2,
        DombrelSignPostColored = 3,
        DombrelSignPostBlackWhite = 4,
        DombrelSignPostContour = 5,
        NoBackgroundImage = 6
    };

    ~IVerifiableNumberTableItem() override = default;

    virtual DisplayStyle displayType() const = 0;
    virtual void setDisplayType(DisplayStyle style) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

JXV_SERIALIZATION_ENUM(IVerifiableNumberTableItem::DisplayStyle,
                       {{IVerifiableNumberTableItem::DombrelOneColored, "DombrelOneColored"},
                        {IVerifiableNumberTableItem::DombrelOneBlackWhite, "DombrelOneBlackWhite"},
                        {IVerifiableNumberTableItem::DombrelOneContour, "DombrelOneContour"},
                        {IVerifiableNumberTableItem::DombrelSignPostColored, "DombrelSignPostColored"},
                        {IVerifiableNumberTableItem::DombrelSignPostBlackWhite, "DombrelSignPostBlackWhite"},
                        {IVerifiableNumberTableItem::DombrelSignPostContour, "DombrelSignPostContour"},
                        {IVerifiableNumberTableItem::NoBackgroundImage, "NoBackgroundImage"}})

} // namespace JXV::worksheet::model
