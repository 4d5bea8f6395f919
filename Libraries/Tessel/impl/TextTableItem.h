#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/ITextTableItem.h>
#include <Tessel/TesselExport.h>

#include <Plinth/Comparable.h>

#include <string>

namespace JXV::worksheet::model {

// A text box of its own kind ("TextTableItem"): it holds what the text box base holds, and equals
// only another text table.
class JXV_TESSEL_EXPORT TextTableItem : public virtual ITextTableItem,
                                        public AbstractTextBoxItem,
                                        public Comparable<TextTableItem, INode>
{
public:
    using NodeInterface = ITextTableItem;
    static const std::string s_objectTypeID;

    TextTableItem();
    ~TextTableItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    using AbstractTextBoxItem::equals;
    using Comparable<TextTableItem, INode>::operator==;
    using Comparable<TextTableItem, INode>::operator!=;
};

} // namespace JXV::worksheet::model
