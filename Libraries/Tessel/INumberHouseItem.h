// INumberHouseItem, a number house on a page.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/ITypedExerciseItemX.h>
#include <Tessel/TesselExport.h>

#include <Drillforge/NumberHouse/INumberHouseExercise.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A number house on a page. Its roof, its levels and their visibility are the exercise's; the item
// keeps only its own font.
class JXV_TESSEL_EXPORT INumberHouseItem : public virtual ITypedExerciseItemX<exercise::INumberHouseExercise>
{
public:
    static const QString NODE_TYPE_ID;

    ~INumberHouseItem() override = default;

    // Copies the other's exercise (configuration, then cells) into this item's; nothing else.
    virtual INumberHouseItem& operator=(const INumberHouseItem& other) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

} // namespace JXV::worksheet::model
