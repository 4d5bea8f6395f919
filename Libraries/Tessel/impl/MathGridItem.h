/*
 * Declares a grid node whose four settings are plain fields, each paired with a named property.
 * Callers see the line colour as a QColor, while the field and its property use Color.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/IMathGridItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// Writes no "$(type)".
class JXV_TESSEL_EXPORT MathGridItem : public virtual IMathGridItem,
                                       public BaseItem,
                                       public Comparable<MathGridItem, INode>
{
public:
    MathGridItem();
    ~MathGridItem() override;

    const QString& type() const override;

    int cellWidthLP() const override;
    void setCellWidthLP(int width) override;
    int cellHeightLP() const override;
    void setCellHeightLP(int height) override;
    QColor lineColor() const override;
    void setLineColor(const QColor& color) override;
    CellStyle cellStyle() const override;
    void setCellStyle(CellStyle style) override;

    // Takes any node, so a comparison with a different kind is allowed and yields false.
    bool equals(const AbstractNode& other) const;

    using Comparable<MathGridItem, INode>::operator==;
    using Comparable<MathGridItem, INode>::operator!=;

private:
    // A new grid starts with cells of 500 by 500, black lines and the Box style. As with the other
    // fields, the value comes before its property because the property's initialiser names it.
    int m_cellWidthLP = 500;
    FieldProperty<int> m_propYcellWidthLP{this, "cellWidthLP", m_cellWidthLP};
    int m_cellHeightLP = 500;
    FieldProperty<int> m_propYcellHeightLP{this, "cellHeightLP", m_cellHeightLP};
    Color m_lineColor = colors::black;
    FieldProperty<Color> m_propYlineColor{this, "lineColor", m_lineColor};
    CellStyle m_cellStyle = Box;
    FieldProperty<CellStyle> m_propYcellStyle{this, "cellStyle", m_cellStyle};
};

} // namespace JXV::worksheet::model
