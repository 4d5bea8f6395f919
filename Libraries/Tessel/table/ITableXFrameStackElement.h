// ITableXFrameStackElement, one frame application of a table: a selection of cells and its rules.
#pragma once

#include <Tessel/table/EdgeFormat.h>
#include <Tessel/table/Side.h>

#include <Serialization/ISerializationObject.h>

#include <memory>
#include <optional>

namespace JXV::worksheet::model::tableX {

class ITableXCell;

// One frame application of a table: a selection of cells, held weakly, and the rules that say which
// of its edges get which frame.
class ITableXFrameStackElement : public virtual serialization::ISerializationObject
{
public:
    ~ITableXFrameStackElement() override = default;

    // Property by property; cells by value.
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;
    virtual std::shared_ptr<ITableXFrameStackElement> clone() const = 0;
    // The format of the cell's side, when this application covers that edge; otherCell is the cell
    // across it, or null at the table's border.
    virtual std::optional<EdgeFormat> formatOfEdge(const std::shared_ptr<const ITableXCell>& cell, Side side,
                                                   const std::shared_ptr<const ITableXCell>& otherCell) const = 0;
    // Takes in the rules of an application to the same selection; false when the selections differ.
    virtual bool merge(const std::shared_ptr<const ITableXFrameStackElement>& other) = 0;
    // newCell joins the selection when sourceCell is in it.
    virtual void addCellToSelection(const std::shared_ptr<ITableXCell>& newCell,
                                    const std::shared_ptr<ITableXCell>& sourceCell) = 0;
    virtual void removeCellFromSelection(const std::shared_ptr<ITableXCell>& cell) = 0;
    virtual void updateStandardLineWidth(const std::optional<double>& width) = 0;
    virtual void updateMinRenderedLineWidth(const double& width) = 0;
    // It has cells, rules, a real location in every rule and a line in every format.
    virtual bool isValid() const = 0;
};

} // namespace JXV::worksheet::model::tableX
