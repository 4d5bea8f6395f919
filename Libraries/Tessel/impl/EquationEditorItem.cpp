/*
 * An item that adds its own type id and a same-kind comparison to the base item and has no data of
 * its own.
 */
#include <Tessel/impl/EquationEditorItem.h>

#include <Tessel/impl/NodeProperties.h>

namespace JXV::worksheet::model {

EquationEditorItem::EquationEditorItem() : BaseItem(NoGeneratorMode) {}

EquationEditorItem::~EquationEditorItem() = default;

const QString& EquationEditorItem::type() const
{
    return IEquationEditorItem::NODE_TYPE_ID;
}

bool EquationEditorItem::equals(const EquationEditorItem& other) const
{
    return BaseItem::equals(other) && nodeProperties::equal(*this, other);
}

} // namespace JXV::worksheet::model
