#include <Tessel/impl/WrittenMethodsItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

WrittenMethodsItem::WrittenMethodsItem()
    : BaseItem(ManualModeAndResultGenerator)
{
}

WrittenMethodsItem::~WrittenMethodsItem() = default;

const QString& WrittenMethodsItem::type() const
{
    return IWrittenMethodsItem::NODE_TYPE_ID;
}

int WrittenMethodsItem::numInputValues() const
{
    return m_numInputValues;
}

void WrittenMethodsItem::setNumInputValues(int count)
{
    setAndNotify(m_numInputValues, count, changedSignal());
}

bool WrittenMethodsItem::placeLinesCentered() const
{
    return m_placeLinesCentered;
}

void WrittenMethodsItem::setPlaceLinesCentered(bool centered)
{
    setAndNotify(m_placeLinesCentered, centered, changedSignal());
}

bool WrittenMethodsItem::showMathGrid() const
{
    return m_showMathGrid;
}

void WrittenMethodsItem::setShowMathGrid(bool show)
{
    setAndNotify(m_showMathGrid, show, changedSignal());
}

bool WrittenMethodsItem::showPlaceValueBoard() const
{
    return m_showPlaceValueBoard;
}

void WrittenMethodsItem::setShowPlaceValueBoard(bool show)
{
    setAndNotify(m_showPlaceValueBoard, show, changedSignal());
}

bool WrittenMethodsItem::showAllArithmeticOperators() const
{
    return m_showAllArithmeticOperators;
}

void WrittenMethodsItem::setShowAllArithmeticOperators(bool show)
{
    setAndNotify(m_showAllArithmeticOperators, show, changedSignal());
}

QColor WrittenMethodsItem::mathGridLineColor() const
{
    // Checked first: Qt warns about components out of range.
    return m_mathGridLineColor.isValid() ? m_mathGridLineColor.toQColor() : QColor();
}

void WrittenMethodsItem::setMathGridLineColor(const QColor& color)
{
    setAndNotify(m_mathGridLineColor, Color(color), changedSignal());
}

exercise::ArithmeticOperation WrittenMethodsItem::arithmeticOperation() const
{
    return m_arithmeticOperation;
}

void WrittenMethodsItem::setArithmeticOperation(exercise::ArithmeticOperation operation)
{
    setAndNotify(m_arithmeticOperation, operation, changedSignal());
}

SubtractionMethod WrittenMethodsItem::subtractionMethod() const
{
    return m_subtractionMethod;
}

void WrittenMethodsItem::setSubtractionMethod(SubtractionMethod method)
{
    setAndNotify(m_subtractionMethod, method, changedSignal());
}

int WrittenMethodsItem::cellWidth() const
{
    return m_cellWidth;
}

void WrittenMethodsItem::setCellWidth(int width)
{
    setAndNotify(m_cellWidth, width, changedSignal());
}

int WrittenMethodsItem::cellHeight() const
{
    return m_cellHeight;
}

void WrittenMethodsItem::setCellHeight(int height)
{
    setAndNotify(m_cellHeight, height, changedSignal());
}

bool WrittenMethodsItem::equals(const WrittenMethodsItem& other) const
{
    return BaseItem::equals(other) && m_numInputValues == other.m_numInputValues &&
           m_placeLinesCentered == other.m_placeLinesCentered && m_showMathGrid == other.m_showMathGrid &&
           m_showPlaceValueBoard == other.m_showPlaceValueBoard &&
           m_showAllArithmeticOperators == other.m_showAllArithmeticOperators &&
           m_mathGridLineColor == other.m_mathGridLineColor && m_arithmeticOperation == other.m_arithmeticOperation &&
           m_subtractionMethod == other.m_subtractionMethod && m_cellWidth == other.m_cellWidth &&
           m_cellHeight == other.m_cellHeight;
}

} // namespace JXV::worksheet::model
