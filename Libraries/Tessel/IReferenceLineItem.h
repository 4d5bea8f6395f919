// IReferenceLineItem, a guide line on the page, horizontal or vertical, printed only when asked to.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A guide line on the page, horizontal or vertical, printed only when asked to.
class JXV_TESSEL_EXPORT IReferenceLineItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IReferenceLineItem() override = default;

    virtual bool horizontal() const = 0;
    virtual void setHorizontal(bool horizontal) = 0;
    virtual bool printable() const = 0;
    virtual void setPrintable(bool printable) = 0;
};

} // namespace JXV::worksheet::model
