// INumberWheelItem, a number wheel on a page: its segments and rings, and its own font.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A number wheel on a page: its segments and rings, written as unsigned numbers, and its own font.
class JXV_TESSEL_EXPORT INumberWheelItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~INumberWheelItem() override = default;

    virtual unsigned int numSegments() const = 0;
    virtual void setNumSegments(unsigned int value) = 0;
    virtual unsigned int numRings() const = 0;
    virtual void setNumRings(unsigned int value) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

} // namespace JXV::worksheet::model
