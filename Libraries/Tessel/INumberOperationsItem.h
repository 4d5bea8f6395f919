// INumberOperationsItem, number operations laid out in columns, blocks and rows.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/INumberOperationsItemConfig.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Number operations laid out in columns, blocks and rows: only the layout, a spacing factor, the
// remainder symbol and the item's own font. It holds no numbers.
class JXV_TESSEL_EXPORT INumberOperationsItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~INumberOperationsItem() override = default;

    virtual float spacingFactor() const = 0;
    // Stored as given; a non-finite factor cannot be saved.
    virtual void setSpacingFactor(float factor) = 0;
    virtual bool alwaysShowRemSymbol() const = 0;
    virtual void setAlwaysShowRemSymbol(bool show) = 0;
    // The item's own font, separate from the base font: a change made through it is the item's.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's font; empty or the item's own font does nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
    // The item's own configuration: a change made through it is the item's.
    virtual std::shared_ptr<INumberOperationsItemConfig> config() const = 0;
};

} // namespace JXV::worksheet::model
