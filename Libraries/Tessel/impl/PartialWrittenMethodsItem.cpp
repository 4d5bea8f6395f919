#include <Tessel/impl/PartialWrittenMethodsItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

PartialWrittenMethodsItem::PartialWrittenMethodsItem()
    : BaseItem(ManualModeAndResultGenerator)
{
}

PartialWrittenMethodsItem::~PartialWrittenMethodsItem() = default;

const QString& PartialWrittenMethodsItem::type() const
{
    return IPartialWrittenMethodsItem::NODE_TYPE_ID;
}

int PartialWrittenMethodsItem::numRows() const
{
    return m_numRows;
}

void PartialWrittenMethodsItem::setNumRows(int rows)
{
    setAndNotify(m_numRows, rows, changedSignal());
}

int PartialWrittenMethodsItem::numColumns() const
{
    return m_numColumns;
}

void PartialWrittenMethodsItem::setNumColumns(int columns)
{
    setAndNotify(m_numColumns, columns, changedSignal());
}

bool PartialWrittenMethodsItem::showMathGrid() const
{
    return m_showMathGrid;
}

void PartialWrittenMethodsItem::setShowMathGrid(bool show)
{
    setAndNotify(m_showMathGrid, show, changedSignal());
}

QColor PartialWrittenMethodsItem::mathGridLineColor() const
{
    return m_mathGridLineColor.toQColor();
}

void PartialWrittenMethodsItem::setMathGridLineColor(const QColor& color)
{
    setAndNotify(m_mathGridLineColor, Color(color), changedSignal());
}

bool PartialWrittenMethodsItem::placeLinesCentered() const
{
    return m_placeLinesCentered;
}

void PartialWrittenMethodsItem::setPlaceLinesCentered(bool centered)
{
    setAndNotify(m_placeLinesCentered, centered, changedSignal());
}

bool PartialWrittenMethodsItem::showPlaceValueBoard() const
{
    return m_showPlaceValueBoard;
}

void PartialWrittenMethodsItem::setShowPlaceValueBoard(bool show)
{
    setAndNotify(m_showPlaceValueBoard, show, changedSignal());
}

bool PartialWrittenMethodsItem::showAllArithmeticOperators() const
{
    return m_showAllArithmeticOperators;
}

void PartialWrittenMethodsItem::setShowAllArithmeticOperators(bool show)
{
    setAndNotify(m_showAllArithmeticOperators, show, changedSignal());
}

bool PartialWrittenMethodsItem::highlightSecondSummandBox() const
{
    return m_highlightSecondSummandBox;
}

void PartialWrittenMethodsItem::setHighlightSecondSummandBox(bool highlight)
{
    setAndNotify(m_highlightSecondSummandBox, highlight, changedSignal());
}

QColor PartialWrittenMethodsItem::highlightSecondSummandBoxColor() const
{
    return m_highlightSecondSummandBoxColor.toQColor();
}

void PartialWrittenMethodsItem::setHighlightSecondSummandBoxColor(const QColor& color)
{
    setAndNotify(m_highlightSecondSummandBoxColor, Color(color), changedSignal());
}

exercise::ArithmeticOperation PartialWrittenMethodsItem::arithmeticOperation() const
{
    return m_arithmeticOperation;
}

void PartialWrittenMethodsItem::setArithmeticOperation(exercise::ArithmeticOperation operation)
{
    setAndNotify(m_arithmeticOperation, operation, changedSignal());
}

int PartialWrittenMethodsItem::cellWidth() const
{
    return m_cellWidth;
}

void PartialWrittenMethodsItem::setCellWidth(int width)
{
    setAndNotify(m_cellWidth, width, changedSignal());
}

int PartialWrittenMethodsItem::cellHeight() const
{
    return m_cellHeight;
}

void PartialWrittenMethodsItem::setCellHeight(int height)
{
    setAndNotify(m_cellHeight, height, changedSignal());
}

bool PartialWrittenMethodsItem::equals(const AbstractNode& other) const
{
    const auto* block = dynamic_cast<const PartialWrittenMethodsItem*>(&other);
    return BaseItem::equals(other) && block && m_numRows == block->m_numRows &&
           m_numColumns == block->m_numColumns && m_placeLinesCentered == block->m_placeLinesCentered &&
           m_showMathGrid == block->m_showMathGrid && m_mathGridLineColor == block->m_mathGridLineColor &&
           m_showPlaceValueBoard == block->m_showPlaceValueBoard &&
           m_showAllArithmeticOperators == block->m_showAllArithmeticOperators &&
           m_highlightSecondSummandBox == block->m_highlightSecondSummandBox &&
           m_highlightSecondSummandBoxColor == block->m_highlightSecondSummandBoxColor &&
           m_arithmeticOperation == block->m_arithmeticOperation && m_cellWidth == block->m_cellWidth &&
           m_cellHeight == block->m_cellHeight;
}

} // namespace JXV::worksheet::model
