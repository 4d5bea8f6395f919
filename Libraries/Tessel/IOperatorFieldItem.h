// IOperatorFieldItem, the presentation settings of an operator field on a page.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// The presentation settings of an operator field on a page: its own font and two drawing flags. It
// holds no numbers.
class JXV_TESSEL_EXPORT IOperatorFieldItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IOperatorFieldItem() override = default;

    virtual bool renderOperators() const = 0;
    virtual void setRenderOperators(bool render) = 0;
    virtual bool addCenterOperator() const = 0;
    virtual void setAddCenterOperator(bool add) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

} // namespace JXV::worksheet::model
