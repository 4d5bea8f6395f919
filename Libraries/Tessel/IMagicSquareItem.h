// IMagicSquareItem, a magic square on a page: its size and its own font.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A magic square on a page: its size and its own font. The numbers are not the item's.
class JXV_TESSEL_EXPORT IMagicSquareItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IMagicSquareItem() override = default;

    virtual int size() const = 0;
    virtual void setSize(int value) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

} // namespace JXV::worksheet::model
