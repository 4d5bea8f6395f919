// ITextGridItem, text in a grid of equal character cells.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/IUserDataString.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <QSize>
#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Text in a grid of equal character cells. The model keeps the content's buffer, metadata list and
// grid size, and the text position, unrelated to each other as stored files may hold them: code
// that shows the item checks them against each other before it indexes.
class JXV_TESSEL_EXPORT ITextGridItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    enum FontSizeAdjustmentMode : int
    {
        AutoAdjustFontSize = 0,
        AutoAdjustGridSize = 1,
        NoAutomaticAdjustment = 2
    };

    ~ITextGridItem() override = default;

    virtual QSize charSizeLP() const = 0;
    virtual void setCharSizeLP(const QSize& size) = 0;
    virtual int posInText() const = 0;
    virtual void setPosInText(int position) = 0;
    virtual int currentAutoFontSizePt() const = 0;
    virtual void setCurrentAutoFontSizePt(int size) = 0;
    virtual FontSizeAdjustmentMode fontSizeAdjustMode() const = 0;
    virtual void setFontSizeAdjustMode(FontSizeAdjustmentMode mode) = 0;
    // The held object itself; the setter copies values into it.
    virtual std::shared_ptr<IUserDataString> content() const = 0;
    virtual void setContent(const std::shared_ptr<IUserDataString>& content) = 0;
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

JXV_SERIALIZATION_ENUM(ITextGridItem::FontSizeAdjustmentMode,
                       {{ITextGridItem::AutoAdjustFontSize, "AutoAdjustFontSize"},
                        {ITextGridItem::AutoAdjustGridSize, "AutoAdjustGridSize"},
                        {ITextGridItem::NoAutomaticAdjustment, "NoAutomaticAdjustment"}})

} // namespace JXV::worksheet::model
