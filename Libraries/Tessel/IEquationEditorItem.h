// IEquationEditorItem, an equation the host edits.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// An equation the host edits; the item keeps only what every item keeps.
class JXV_TESSEL_EXPORT IEquationEditorItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IEquationEditorItem() override = default;
};

} // namespace JXV::worksheet::model
