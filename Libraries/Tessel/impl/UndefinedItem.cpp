/*
 * Names the undefined item's node type and starts such items in NoGeneratorMode; the rest comes
 * from the base classes.
 */
#include <Tessel/impl/UndefinedItem.h>

namespace JXV::worksheet::model {

const QString IUndefinedItem::NODE_TYPE_ID = QStringLiteral("UNDEFINED_ITEM");

UndefinedItem::UndefinedItem() : KeepsUnknownKeys<BaseItem>(NoGeneratorMode) {}

UndefinedItem::~UndefinedItem() = default;

const QString& UndefinedItem::type() const
{
    return IUndefinedItem::NODE_TYPE_ID;
}

} // namespace JXV::worksheet::model
