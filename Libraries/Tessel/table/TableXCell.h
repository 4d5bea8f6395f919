// TableXCell, a table cell.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/table/CellFormat.h>
#include <Tessel/table/ITableXCell.h>
#include <Tessel/table/TableXAbstractContent.h>
#include <Tessel/table/TableXTextSerializationFactory.h>
#include <Tessel/table/TableXVertex.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <Core/Signals/LazySignal.h>

#include <nod/nod.hpp>

#include <memory>
#include <string>

namespace JXV::worksheet::model::tableX {

// A table cell. Written as {"$(type)": "TableXCell", "format", "content", "contentLocked"}; its
// corners and factory come from the table (create, or init after reading). A cell without content
// answers ideal sizes 0, minimum width 0 and minimum height 0.5, and never asks for room.
class JXV_TESSEL_EXPORT TableXCell : public virtual ITableXCell,
                                     public serialization::AbstractSerializationPropContainer,
                                     public std::enable_shared_from_this<TableXCell>,
                                     private TableXAbstractContent::Owner,
                                     private CellFormat::Listener,
                                     private TableXVertex::Corner
{
public:
    static const std::string s_objectTypeID;

    using TextFactory = std::shared_ptr<const TableXTextSerializationFactory>;
    using VertexPtr = std::shared_ptr<TableXVertex>;

    // A new cell on the four vertices (any order) with a new text content from factory.
    static std::shared_ptr<ITableXCell> create(const TextFactory& factory, const VertexPtr& a, const VertexPtr& b,
                                               const VertexPtr& c, const VertexPtr& d);
    // The same, with the values of the template's format.
    static std::shared_ptr<ITableXCell> create(const TextFactory& factory, const VertexPtr& a, const VertexPtr& b,
                                               const VertexPtr& c, const VertexPtr& d, const ITableXCell& templateCell);

    // No corners, no content, no factory: as reading makes it.
    TableXCell();
    TableXCell(const TableXCell&) = delete;
    TableXCell& operator=(const TableXCell&) = delete;
    ~TableXCell() override;

    const std::string& objectTypeID() const override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;
    void initAfterDeserialization() override;

    // Corners and factory for a cell just read; the content stays.
    void init(const TextFactory& factory, const VertexPtr& a, const VertexPtr& b, const VertexPtr& c,
              const VertexPtr& d);
    void setTextSerializationFactory(const TextFactory& factory);

    void accept(const std::shared_ptr<ITableXCell>& other, int flags) override;
    void setTableOrigin(const Coords& origin) override;
    const Rectangle& shape() const override;
    Rectangle& shape() override;
    double minWidth() override;
    double idealWidth() override;
    double width() const override;
    double minHeight() override;
    double idealHeight() override;
    double height() const override;
    std::shared_ptr<YAnchor> top() const override;
    std::shared_ptr<XAnchor> right() const override;
    std::shared_ptr<YAnchor> bottom() const override;
    std::shared_ptr<XAnchor> left() const override;
    bool hasAnchor(const std::shared_ptr<const Anchor>& anchor) const override;
    bool coversAnchor(const std::shared_ptr<const Anchor>& anchor) const override;
    // The corners as held, for walks over many cells that need no copy of each pointer.
    const VertexPtr& heldTopLeft() const { return m_topLeft; }
    const VertexPtr& heldTopRight() const { return m_topRight; }
    const VertexPtr& heldBottomRight() const { return m_bottomRight; }
    VertexPtr topLeft() const override;
    VertexPtr topRight() const override;
    VertexPtr bottomLeft() const override;
    VertexPtr bottomRight() const override;
    bool hasVertex(const VertexPtr& vertex) const override;
    void setVertices(const VertexPtr& topLeft, const VertexPtr& topRight, const VertexPtr& bottomLeft,
                     const VertexPtr& bottomRight) override;
    void setVerticesUnordered(const VertexPtr& a, const VertexPtr& b, const VertexPtr& c, const VertexPtr& d) override;
    void setTopLeft(const VertexPtr& vertex) override;
    void setTopRight(const VertexPtr& vertex) override;
    void setBottomLeft(const VertexPtr& vertex) override;
    void setBottomRight(const VertexPtr& vertex) override;
    void replaceVertex(const VertexPtr& oldVertex, const VertexPtr& newVertex) override;
    void validAnchorInterval(const std::shared_ptr<const Anchor>& anchor, std::optional<double>& lower,
                             std::optional<double>& upper) override;
    void resetCellData() override;
    const CellFormat& format() const override;
    CellFormat& format() override;
    void resetFormat() override;
    void setContent(const std::shared_ptr<ITableXContent>& content) override;
    void resetContent() override;
    std::shared_ptr<ITableXContent> content() const override;
    void rotateContent(double angle) override;
    void resetContentRotation() override;
    bool isContentLocked() const override;
    void setContentLocked(bool locked) override;
    Signals::Signal<>& changedSignal() override;
    Signals::Signal<bool>& heightUpdateRequestedSignal() override;
    Signals::Signal<bool>& widthUpdateRequestedSignal() override;

    // The table the cell lies in, asked for room before the listeners of the request signals hear of
    // it: the table would otherwise need two connections per cell.
    class RoomListener
    {
    public:
        virtual void cellHeightRequested(const std::shared_ptr<ITableXCell>& cell, bool grown) = 0;
        virtual void cellWidthRequested(const std::shared_ptr<ITableXCell>& cell, bool grown) = 0;
        // The cell took another table origin.
        virtual void cellTableOriginChanged() = 0;

    protected:
        ~RoomListener() = default;
    };
    RoomListener* roomListener() const { return m_roomListener; }
    void setRoomListener(RoomListener* listener) { m_roomListener = listener; }

    // Asks the table for room (with false) where the minimum width or height exceeds the cell's.
    void ensureContentFits();
    void updateShape();
    void updateContentShape();
    void initContentConnections();

private:
    // Holds content, and owns it when it is a content of this model that no other cell owns.
    void takeContent(const std::shared_ptr<ITableXContent>& content);
    void contentShapeChanged() override;
    void contentIdealHeightExceeded() override;
    void contentMinWidthExceeded() override;
    void contentShapeUpdateRequested() override;
    void formatPaddingChanged() override;
    void formatAlignmentChanged() override;
    void vertexMoved() override;
    // Follows the vertex in place of the held one (top-left or bottom-right).
    void follow(VertexPtr& held, const VertexPtr& vertex);

    void requestHeight(bool grown);
    void requestWidth(bool grown);
    double padding(Side side) const;
    // A new text content from the factory, without the fit check.
    void resetContentObject();

    // What a move of a corner reads, first and together beside the links the vertices and the
    // content call the cell through: a large table's edits touch few cache lines per cell.
    Signals::LazySignal<> m_changedSignal;
    VertexPtr m_topLeft;
    VertexPtr m_topRight;
    VertexPtr m_bottomLeft;
    VertexPtr m_bottomRight;
    // The cell's place in the grid, kept as a rectangle keeps its values.
    Coords m_gridOrigin;
    double m_gridWidth = 0.0;
    double m_gridHeight = 0.0;
    std::shared_ptr<ITableXContent> m_content;
    // The held content when this cell is its owner; otherwise the cell listens to its signals.
    TableXAbstractContent* m_ownedContent = nullptr;
    // The held content when it is a text, whose shape is its own box: its rotation is read without a
    // copy of the box.
    const TableXTextContent* m_textContent = nullptr;
    Rectangle m_shape;
    CellFormat m_format;

    FieldProperty<CellFormat> m_formatProperty{this, "format", m_format};
    serialization::SerializationProperty<std::shared_ptr<ITableXContent>> m_contentProperty{
        this, "content", [this] { return m_content; },
        [this](const std::shared_ptr<ITableXContent>& content) { takeContent(content); }};
    bool m_contentLocked = false;
    FieldProperty<bool> m_contentLockedProperty{this, "contentLocked", m_contentLocked};
    Signals::LazySignal<bool> m_heightUpdateRequestedSignal;
    Signals::LazySignal<bool> m_widthUpdateRequestedSignal;
    RoomListener* m_roomListener = nullptr;
    // The connections to a content the cell does not own (most cells own theirs), made only then.
    struct ContentConnections
    {
        nod::scoped_connection shape;
        nod::scoped_connection idealHeight;
        nod::scoped_connection minWidth;
        nod::scoped_connection shapeUpdate;
    };
    std::unique_ptr<ContentConnections> m_contentConnections;
    TextFactory m_textSerializationFactory;
    // Last, beside the interface the table's walks over its cells call through.
    Coords m_tableOrigin;
};

} // namespace JXV::worksheet::model::tableX
