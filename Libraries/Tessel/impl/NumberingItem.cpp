/*
 * Supplies the two ids of a numbering item, one for serialized objects and one for nodes, and
 * leaves the rest to the text box base.
 */
#include <Tessel/impl/NumberingItem.h>

namespace JXV::worksheet::model {

const std::string NumberingItem::s_objectTypeID = "NumberingItem";

NumberingItem::NumberingItem() = default;

NumberingItem::~NumberingItem() = default;

const std::string& NumberingItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& NumberingItem::type() const
{
    return INumberingItem::NODE_TYPE_ID;
}

} // namespace JXV::worksheet::model
