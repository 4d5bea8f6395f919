/*
 * Supplies the plain text box's two ids: the serialization id defined here and the node type id
 * taken from its interface.
 */
#include <Tessel/impl/TextBoxItem.h>

namespace JXV::worksheet::model {

const std::string TextBoxItem::s_objectTypeID = "TextBoxItem";

TextBoxItem::TextBoxItem() = default;

TextBoxItem::~TextBoxItem() = default;

const std::string& TextBoxItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& TextBoxItem::type() const
{
    return ITextBoxItem::NODE_TYPE_ID;
}

} // namespace JXV::worksheet::model
