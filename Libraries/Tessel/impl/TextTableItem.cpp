/*
 * Supplies the text table's two identities: the object type id for serialized objects and the node
 * type id its factory is registered with.
 */
#include <Tessel/impl/TextTableItem.h>

namespace JXV::worksheet::model {

const std::string TextTableItem::s_objectTypeID = "TextTableItem";

TextTableItem::TextTableItem() = default;

TextTableItem::~TextTableItem() = default;

const std::string& TextTableItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& TextTableItem::type() const
{
    return ITextTableItem::NODE_TYPE_ID;
}

} // namespace JXV::worksheet::model
