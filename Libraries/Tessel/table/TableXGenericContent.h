// TableXGenericContent, a cell content that shows any worksheet item, kept filling the cell's box.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/TableXAbstractContent.h>

#include <memory>
#include <string>

namespace JXV::worksheet::model {
class BaseItem;
class INodeFactory;
}

namespace JXV::worksheet::model::tableX {

// A cell content that shows any worksheet item, kept filling the box the cell gives it. Written as
// {"$(type)": "TableXGenericContent"} only: the item is not stored, so a content read back holds
// none, and then has a default shape, records only its ideal size and clones to an empty content.
class JXV_TESSEL_EXPORT TableXGenericContent : public TableXAbstractContent
{
public:
    static const std::string s_objectTypeID;

    TableXGenericContent();
    // The factory is held weakly: it makes the item's copies.
    TableXGenericContent(const std::shared_ptr<INodeFactory>& nodeFactory, const std::shared_ptr<BaseItem>& baseItem);
    ~TableXGenericContent() override;

    const std::string& objectTypeID() const override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;
    // A copy of the item made by the factory; without item or factory an empty content.
    std::shared_ptr<ITableXContent> clone() const override;
    std::string contentType() const override;
    // Per class: two generic contents are equal whatever their items.
    bool operator==(const ITableXContent& other) const override;
    using TableXAbstractContent::operator!=;
    Shape shape() const override;
    void setShape(const Shape& shape, HAlignment hAlignment, VAlignment vAlignment) override;

    const std::shared_ptr<BaseItem>& baseItem() const { return m_baseItem; }

private:
    std::weak_ptr<INodeFactory> m_nodeFactory;
    std::shared_ptr<BaseItem> m_baseItem;
};

} // namespace JXV::worksheet::model::tableX
