// TableXGraphicsContent, one picture in a table cell or a graphics placeholder.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/GraphicsItem.h>
#include <Tessel/table/TableXAbstractContent.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>
#include <string>

namespace JXV::worksheet::model {
class INodeFactory;
}

namespace JXV::worksheet::model::tableX {

// One picture in a table cell or a graphics placeholder. The owner hands it a box, a rotation and two
// alignments; the picture is fitted in with its proportions (when it keeps them), placed by the
// alignments and written into the picture's own item shape, which is the content's shape. Anything
// that may change the picture's proportions asks the owner for a new box (shapeUpdateRequestedSignal).
// Written as {"$(type)": "TableXGraphicsContent", "baseItem": picture}; without a picture only the type.
// A content without a picture answers its own box and records only the ideal size it is given.
class JXV_TESSEL_EXPORT TableXGraphicsContent : public TableXAbstractContent
{
public:
    static const std::string s_objectTypeID;

    TableXGraphicsContent();
    // Anything but a GraphicsItem leaves the content without a picture. The factory, held weakly,
    // makes the pictures of clones and assignments.
    TableXGraphicsContent(const std::shared_ptr<INodeFactory>& nodeFactory, const std::shared_ptr<IGraphicsItem>& baseItem);
    ~TableXGraphicsContent() override;

    const std::string& objectTypeID() const override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;
    // A copy of the picture made by the node factory; a content with a picture but no living factory
    // throws BaseException "Node of type 'GRAPHICS_ITEM' could not be created".
    std::shared_ptr<ITableXContent> clone() const override;
    std::string contentType() const override;
    // Two contents without pictures are equal; else the pictures decide.
    bool operator==(const ITableXContent& other) const override;
    using TableXAbstractContent::operator!=;
    Shape shape() const override;
    void setShape(const Shape& shape, HAlignment hAlignment, VAlignment vAlignment) override;

    std::shared_ptr<IGraphicsItem> baseItem() const;
    // The ideal size of a box, its sides exchanged for a quarter turn.
    void setIdealSize(const Rectangle& rectangle, double rotation);

    // Receives a picture of its own equal to the other's (made by the factory when it has none), so
    // two contents never share one picture; then reconnects.
    void assignFrom(const serialization::ISerializationObject* other) override;
    void initAfterDeserialization() override;
    void initConnections();

private:
    bool equalPictures(const TableXGraphicsContent& other) const;
    std::shared_ptr<GraphicsItem> createPicture() const;

    nod::scoped_connection m_keepProportionsConnection;
    nod::scoped_connection m_cropConnection;
    nod::scoped_connection m_baseContentConnection;
    std::weak_ptr<INodeFactory> m_nodeFactory;
    std::shared_ptr<GraphicsItem> m_baseItem;
    serialization::SerializationProperty<std::shared_ptr<GraphicsItem>> m_propYbaseItem{
        this, "baseItem", [this] { return m_baseItem; },
        [this](const std::shared_ptr<GraphicsItem>& item) { m_baseItem = item; }};
};

} // namespace JXV::worksheet::model::tableX
