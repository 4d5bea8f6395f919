#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/ITextBoxItem.h>
#include <Tessel/TesselExport.h>

#include <Plinth/Comparable.h>

#include <string>

namespace JXV::worksheet::model {

// The plain text box: everything it holds comes from the text box base.
class JXV_TESSEL_EXPORT TextBoxItem : public virtual ITextBoxItem, public AbstractTextBoxItem, public Comparable<TextBoxItem, INode>
{
public:
    using NodeInterface = ITextBoxItem;
    static const std::string s_objectTypeID;

    TextBoxItem();
    ~TextBoxItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    using AbstractTextBoxItem::equals;
    using Comparable<TextBoxItem, INode>::operator==;
    using Comparable<TextBoxItem, INode>::operator!=;
};

} // namespace JXV::worksheet::model
