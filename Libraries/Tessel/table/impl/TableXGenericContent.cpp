/*
 * Wraps an arbitrary item as table cell content and passes shapes between the table and that item.
 * The item is optional: without one, the shape is a default one and setShape records only the
 * ideal size. The node factory is held weakly and is needed only for cloning.
 */
#include <Tessel/table/TableXGenericContent.h>

#include <Tessel/BaseItem.h>
#include <Tessel/table/ShapeConversion.h>

#include <Plinth/INodeFactory.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::worksheet::model::tableX {

const std::string TableXGenericContent::s_objectTypeID = "TableXGenericContent";

static const serialization::SerializationFactoryRegistrator<TableXGenericContent>
    TableXGenericContentSerializationFactoryRegistrator;

TableXGenericContent::TableXGenericContent() = default;

TableXGenericContent::TableXGenericContent(const std::shared_ptr<INodeFactory>& nodeFactory,
                                           const std::shared_ptr<BaseItem>& baseItem)
    : m_nodeFactory(nodeFactory), m_baseItem(baseItem)
{
}

TableXGenericContent::~TableXGenericContent() = default;

const std::string& TableXGenericContent::objectTypeID() const
{
    return s_objectTypeID;
}

bool TableXGenericContent::operator==(const serialization::ISerializationObject& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

bool TableXGenericContent::operator!=(const serialization::ISerializationObject& other) const
{
    return !(*this == other);
}

std::shared_ptr<ITableXContent> TableXGenericContent::clone() const
{
    const std::shared_ptr<INodeFactory> factory = m_nodeFactory.lock();
    // Without a factory or an item there is nothing to copy, so the result is an empty content
    // rather than an exception.
    if (!factory || !m_baseItem)
        return std::make_shared<TableXGenericContent>();
    // The copy is created with the source item's own type and then adjusted to it, so the two
    // contents don't share an item.
    const std::shared_ptr<BaseItem> copy = INodeFactory::create<BaseItem>(factory, m_baseItem->type());
    copy->adjustTo(*m_baseItem);
    return std::make_shared<TableXGenericContent>(factory, copy);
}

std::string TableXGenericContent::contentType() const
{
    return "GENERIC";
}

bool TableXGenericContent::operator==(const ITableXContent& other) const
{
    // Compares the kind of content only; the wrapped items play no part.
    return dynamic_cast<const TableXGenericContent*>(&other) != nullptr;
}

Shape TableXGenericContent::shape() const
{
    if (!m_baseItem || !m_baseItem->shape())
        return Shape{};
    return toShape(m_baseItem->shape());
}

// The item always fills the box; the alignments have nothing to place.
void TableXGenericContent::setShape(const Shape& shape, HAlignment, VAlignment)
{
    const Rectangle& box = shape.rectangle;
    // Recorded even when there is no item, and without swapping the sides for a rotated shape.
    setIdealWidth(box.width());
    setIdealHeight(box.height());
    if (m_baseItem && m_baseItem->shape())
        applyShape(Shape{Rectangle(box.origin(), box.width(), box.height()), shape.rotation}, m_baseItem->shape());
}

} // namespace JXV::worksheet::model::tableX
