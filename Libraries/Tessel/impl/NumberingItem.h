#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/INumberingItem.h>
#include <Tessel/TesselExport.h>

#include <Plinth/Comparable.h>

#include <string>

namespace JXV::worksheet::model {

// A text box kind of its own, holding only the text box state.
class JXV_TESSEL_EXPORT NumberingItem : public virtual INumberingItem, public AbstractTextBoxItem, public Comparable<NumberingItem, INode>
{
public:
    using NodeInterface = INumberingItem;
    static const std::string s_objectTypeID;

    NumberingItem();
    ~NumberingItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    using AbstractTextBoxItem::equals;
    using Comparable<NumberingItem, INode>::operator==;
    using Comparable<NumberingItem, INode>::operator!=;
};

} // namespace JXV::worksheet::model
