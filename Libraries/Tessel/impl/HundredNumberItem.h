/*
 * Declares an item that stores a grid size, display flags and a list of hidden cells, each exposed
 * to serialization through a property bound to this object. Most properties refer straight to
 * their field, while the grid size goes through a pair of conversion functions. New items start
 * with a 10 by 10 grid and no hidden cells.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IHundredNumberItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <Drillforge/Size.h>

#include <vector>

namespace JXV::worksheet::model {

// Writes no "$(type)"; its grid size is stored as [width, height]. Compared property by property.
class JXV_TESSEL_EXPORT HundredNumberItem : public virtual IHundredNumberItem,
                                            public BaseItem,
                                            public Comparable<HundredNumberItem, INode>
{
public:
    HundredNumberItem();
    ~HundredNumberItem() override;

    const QString& type() const override;

    QSize gridSize() const override;
    void setGridSize(const QSize& size) override;
    bool forceQuadraticCellSize() const override;
    void setForceQuadraticCellSize(bool value) override;
    bool showSolutionInManualMode() const override;
    void setShowSolutionInManualMode(bool value) override;
    bool grayOutHiddenCells() const override;
    void setGrayOutHiddenCells(bool value) override;
    std::vector<RowCol> hiddenCells() const override;
    void setHiddenCells(const std::vector<RowCol>& cells) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<HundredNumberItem, INode>::operator==;
    using Comparable<HundredNumberItem, INode>::operator!=;

private:
    QSize m_gridSize{10, 10};
    // QSize is translated to and from exercise::Size for storage. The reading function assigns the
    // field directly, bypassing setGridSize, so it emits no change signal itself and checks no
    // range. Both lambdas capture this, which ties the property to this one object.
    serialization::SerializationProperty<exercise::Size> m_propYgridSize{
        this, "gridSize", [this] { return exercise::Size{m_gridSize.width(), m_gridSize.height()}; },
        [this](const exercise::Size& size) { m_gridSize = QSize(size.width, size.height); }};
    bool m_forceQuadraticCellSize = true;
    FieldProperty<bool> m_propYforceQuadraticCellSize{this, "forceQuadraticCellSize", m_forceQuadraticCellSize};
    bool m_showSolutionInManualMode = true;
    FieldProperty<bool> m_propYshowSolutionInManualMode{this, "showSolutionInManualMode", m_showSolutionInManualMode};
    bool m_grayOutHiddenCells = false;
    FieldProperty<bool> m_propYgrayOutHiddenCells{this, "grayOutHiddenCells", m_grayOutHiddenCells};
    // An empty list means that no cell is hidden; the positions are kept apart from the grid size,
    // so changing one leaves the other alone.
    std::vector<RowCol> m_hiddenCells;
    FieldProperty<std::vector<RowCol>> m_propYhiddenCells{this, "hiddenCells", m_hiddenCells};
};

} // namespace JXV::worksheet::model
