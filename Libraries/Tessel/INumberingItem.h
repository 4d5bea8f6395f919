// INumberingItem, a text box kind of its own; the views decide what it shows.
#pragma once

#include <Tessel/ITextBoxItem.h>
#include <Tessel/TesselExport.h>

namespace JXV::worksheet::model {

// A text box kind of its own; the views decide what it shows.
class JXV_TESSEL_EXPORT INumberingItem : public virtual ITextBoxItem
{
public:
    static const QString NODE_TYPE_ID;

    ~INumberingItem() override = default;
};

} // namespace JXV::worksheet::model
