// ITextTableItem, a text box under node type and "$(type)" of its own.
#pragma once

#include <Tessel/ITextBoxItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A text box under node type and "$(type)" of its own; it adds no operation.
class JXV_TESSEL_EXPORT ITextTableItem : public virtual ITextBoxItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ITextTableItem() override = default;
};

} // namespace JXV::worksheet::model
