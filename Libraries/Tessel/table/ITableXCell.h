// ITableXCell, one cell of a table: its four grid vertices, its content, padding and rotation.
#pragma once

#include <Tessel/table/Anchor.h>
#include <Tessel/table/Coords.h>
#include <Tessel/table/ITableXContent.h>
#include <Tessel/table/Rectangle.h>
#include <Tessel/table/TableXVertex.h>

#include <Serialization/ISerializationObject.h>

#include <Core/Signals/Signal.h>

#include <memory>
#include <optional>

namespace JXV::worksheet::model::tableX {

class CellFormat;

// One cell of a table: spans four grid vertices, lays out and turns its content inside its padding,
// and asks the table for more width or height.
class ITableXCell : public virtual serialization::ISerializationObject
{
public:
    // What accept takes over from the other cell.
    enum AcceptFlags : int
    {
        AcceptContent = 1,
        AcceptFormat = 2
    };

    ~ITableXCell() override = default;

    // Property by property.
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;
    virtual void accept(const std::shared_ptr<ITableXCell>& other, int flags) = 0;
    virtual void setTableOrigin(const Coords& origin) = 0;
    // The cell in absolute coordinates: its grid rectangle moved by the table's origin.
    virtual const Rectangle& shape() const = 0;
    virtual Rectangle& shape() = 0;
    virtual double minWidth() = 0;
    virtual double idealWidth() = 0;
    virtual double width() const = 0;
    virtual double minHeight() = 0;
    virtual double idealHeight() = 0;
    virtual double height() const = 0;
    virtual std::shared_ptr<YAnchor> top() const = 0;
    virtual std::shared_ptr<XAnchor> right() const = 0;
    virtual std::shared_ptr<YAnchor> bottom() const = 0;
    virtual std::shared_ptr<XAnchor> left() const = 0;
    // The anchor is one of the four borders (the same object).
    virtual bool hasAnchor(const std::shared_ptr<const Anchor>& anchor) const = 0;
    // The anchor runs through the cell, borders excluded.
    virtual bool coversAnchor(const std::shared_ptr<const Anchor>& anchor) const = 0;
    virtual std::shared_ptr<TableXVertex> topLeft() const = 0;
    virtual std::shared_ptr<TableXVertex> topRight() const = 0;
    virtual std::shared_ptr<TableXVertex> bottomLeft() const = 0;
    virtual std::shared_ptr<TableXVertex> bottomRight() const = 0;
    virtual bool hasVertex(const std::shared_ptr<TableXVertex>& vertex) const = 0;
    // A null vertex keeps that corner.
    virtual void setVertices(const std::shared_ptr<TableXVertex>& topLeft, const std::shared_ptr<TableXVertex>& topRight,
                             const std::shared_ptr<TableXVertex>& bottomLeft,
                             const std::shared_ptr<TableXVertex>& bottomRight) = 0;
    // Sorted by y, then x, into top-left, top-right, bottom-left, bottom-right.
    virtual void setVerticesUnordered(const std::shared_ptr<TableXVertex>& a, const std::shared_ptr<TableXVertex>& b,
                                      const std::shared_ptr<TableXVertex>& c,
                                      const std::shared_ptr<TableXVertex>& d) = 0;
    virtual void setTopLeft(const std::shared_ptr<TableXVertex>& vertex) = 0;
    virtual void setTopRight(const std::shared_ptr<TableXVertex>& vertex) = 0;
    virtual void setBottomLeft(const std::shared_ptr<TableXVertex>& vertex) = 0;
    virtual void setBottomRight(const std::shared_ptr<TableXVertex>& vertex) = 0;
    // The first corner holding oldVertex takes newVertex.
    virtual void replaceVertex(const std::shared_ptr<TableXVertex>& oldVertex,
                               const std::shared_ptr<TableXVertex>& newVertex) = 0;
    // How far the border that is anchor may move before the cell gets smaller than its minimum: one
    // of the bounds is written, the other left as given.
    virtual void validAnchorInterval(const std::shared_ptr<const Anchor>& anchor, std::optional<double>& lower,
                                     std::optional<double>& upper) = 0;
    virtual void resetCellData() = 0;
    virtual const CellFormat& format() const = 0;
    virtual CellFormat& format() = 0;
    virtual void resetFormat() = 0;
    virtual void setContent(const std::shared_ptr<ITableXContent>& content) = 0;
    virtual void resetContent() = 0;
    virtual std::shared_ptr<ITableXContent> content() const = 0;
    // Turns the content by angle degrees, snapped to a quarter turn.
    virtual void rotateContent(double angle) = 0;
    virtual void resetContentRotation() = 0;
    virtual bool isContentLocked() const = 0;
    virtual void setContentLocked(bool locked) = 0;
    // Content, content layout or rotation changed.
    virtual Signals::Signal<>& changedSignal() = 0;
    // The table is asked to check the cell's height (true: the content outgrew its box).
    virtual Signals::Signal<bool>& heightUpdateRequestedSignal() = 0;
    // The table is asked to check the cell's width (true: the content outgrew its box).
    virtual Signals::Signal<bool>& widthUpdateRequestedSignal() = 0;
};

} // namespace JXV::worksheet::model::tableX
