/*
 * Implements a grid node described by cell width, cell height, line colour and cell style. The
 * setters pass the new value and the node's changed signal to setAndNotify, and equality covers
 * the base members and all four fields.
 */
#include <Tessel/impl/MathGridItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

MathGridItem::MathGridItem()
    : BaseItem(NoGeneratorMode)
{
}

MathGridItem::~MathGridItem() = default;

const QString& MathGridItem::type() const
{
    return IMathGridItem::NODE_TYPE_ID;
}

int MathGridItem::cellWidthLP() const
{
    return m_cellWidthLP;
}

void MathGridItem::setCellWidthLP(int width)
{
    setAndNotify(m_cellWidthLP, width, changedSignal());
}

int MathGridItem::cellHeightLP() const
{
    return m_cellHeightLP;
}

void MathGridItem::setCellHeightLP(int height)
{
    setAndNotify(m_cellHeightLP, height, changedSignal());
}

QColor MathGridItem::lineColor() const
{
    return m_lineColor.toQColor();
}

void MathGridItem::setLineColor(const QColor& color)
{
    // The field holds a Color, so the QColor is converted before it goes to setAndNotify;
    // lineColor() converts back on reading.
    setAndNotify(m_lineColor, Color(color), changedSignal());
}

IMathGridItem::CellStyle MathGridItem::cellStyle() const
{
    return m_cellStyle;
}

void MathGridItem::setCellStyle(CellStyle style)
{
    setAndNotify(m_cellStyle, style, changedSignal());
}

bool MathGridItem::equals(const AbstractNode& other) const
{
    const auto* grid = dynamic_cast<const MathGridItem*>(&other);
    // The order matters: grid is null for a node of another kind, and the short-circuiting tests
    // it before a field is read through it.
    return BaseItem::equals(other) && grid && m_cellWidthLP == grid->m_cellWidthLP &&
           m_cellHeightLP == grid->m_cellHeightLP && m_lineColor == grid->m_lineColor &&
           m_cellStyle == grid->m_cellStyle;
}

} // namespace JXV::worksheet::model
