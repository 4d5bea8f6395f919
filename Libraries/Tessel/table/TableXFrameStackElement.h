// TableXFrameStackElement, a frame application.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/ITableXCell.h>
#include <Tessel/table/ITableXFrameStackElement.h>
#include <Tessel/table/Rule.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::tableX {

// A frame application. Written as {"$(type)": "TableXFrameStackElement", "cells", "rules"}: the cells
// as references to where the table writes them (no key when none is alive), the rules in order.
class JXV_TESSEL_EXPORT TableXFrameStackElement : public virtual ITableXFrameStackElement,
                                                  public serialization::AbstractSerializationPropContainer
{
public:
    static const std::string s_objectTypeID;

    using CellRef = std::weak_ptr<ITableXCell>;

    TableXFrameStackElement();
    // Null cells are kept as references that never resolve; the selection is sorted.
    TableXFrameStackElement(const std::vector<std::shared_ptr<ITableXCell>>& cells, const std::vector<Rule>& rules);
    // References in their order, rules sharing their formats.
    TableXFrameStackElement(const TableXFrameStackElement& other);
    TableXFrameStackElement& operator=(const TableXFrameStackElement& other);
    ~TableXFrameStackElement() override;

    const std::string& objectTypeID() const override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;
    std::shared_ptr<ITableXFrameStackElement> clone() const override;
    std::optional<EdgeFormat> formatOfEdge(const std::shared_ptr<const ITableXCell>& cell, Side side,
                                           const std::shared_ptr<const ITableXCell>& otherCell) const override;
    bool merge(const std::shared_ptr<const ITableXFrameStackElement>& other) override;
    void addCellToSelection(const std::shared_ptr<ITableXCell>& newCell,
                            const std::shared_ptr<ITableXCell>& sourceCell) override;
    void removeCellFromSelection(const std::shared_ptr<ITableXCell>& cell) override;
    void updateStandardLineWidth(const std::optional<double>& width) override;
    void updateMinRenderedLineWidth(const double& width) override;
    bool isValid() const override;

    // Every reference that matches the cell goes, where removeCellFromSelection takes the first only.
    void removeEveryListing(const std::shared_ptr<ITableXCell>& cell);
    // Orders the references by the address of their cells, unresolved ones first.
    void sortCells();

    const std::vector<CellRef>& cells() const { return m_cells; }
    const std::vector<Rule>& rules() const { return m_rules; }

private:
    bool selects(const std::shared_ptr<const ITableXCell>& cell) const;
    bool sameSelection(const TableXFrameStackElement& other) const;

    std::vector<CellRef> m_cells;
    serialization::SerializationProperty<std::vector<CellRef>> m_cellsProperty{
        this, "cells", [this] { return m_cells; }, [this](const std::vector<CellRef>& cells) { m_cells = cells; }};
    std::vector<Rule> m_rules;
    serialization::SerializationProperty<std::vector<Rule>, serialization::FieldAccess<std::vector<Rule>>>
        m_rulesProperty{this, "rules", serialization::FieldAccess<std::vector<Rule>>(m_rules)};
};

} // namespace JXV::worksheet::model::tableX
