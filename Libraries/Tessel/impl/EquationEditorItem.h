#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IEquationEditorItem.h>
#include <Tessel/TesselExport.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// The base item's keys only, no "$(type)"; never equal to an item of another kind.
class JXV_TESSEL_EXPORT EquationEditorItem : public virtual IEquationEditorItem,
                                             public BaseItem,
                                             public Comparable<EquationEditorItem, INode>
{
public:
    EquationEditorItem();
    ~EquationEditorItem() override;

    const QString& type() const override;

    bool equals(const EquationEditorItem& other) const;

    using Comparable<EquationEditorItem, INode>::operator==;
    using Comparable<EquationEditorItem, INode>::operator!=;
};

} // namespace JXV::worksheet::model
