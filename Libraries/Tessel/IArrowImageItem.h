// IArrowImageItem, an arrow image on a page.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// An arrow image on a page: how many boxes, whether its arrows run both ways, whether operators are
// drawn, and its own font. It holds no numbers.
class JXV_TESSEL_EXPORT IArrowImageItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IArrowImageItem() override = default;

    virtual int numBoxes() const = 0;
    virtual void setNumBoxes(int value) = 0;
    virtual bool bothDirs() const = 0;
    virtual void setBothDirs(bool value) = 0;
    virtual bool renderOperators() const = 0;
    virtual void setRenderOperators(bool value) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

} // namespace JXV::worksheet::model
