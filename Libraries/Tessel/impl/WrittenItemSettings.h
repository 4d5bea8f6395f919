#pragma once

#include <Tessel/impl/SetAndNotify.h>

#include <Drillforge/Color.h>
#include <Drillforge/Size.h>

#include <Exercise/ArithmeticOperation.h>

#include <QColor>
#include <QSize>

#include <utility>

namespace JXV::worksheet::model {

// How the written-method items lay out and draw their calculations: the settings all four share,
// held, read and set here once. Each item declares the properties over these fields itself, in the
// order its stored form lists them. The setters store a different value and emit the item's
// change signal.
template <class Interface>
class WrittenItemSettings : public virtual Interface
{
public:
    bool placeLinesCentered() const override { return m_placeLinesCentered; }
    void setPlaceLinesCentered(bool centered) override { notifying(m_placeLinesCentered, centered); }
    bool showPlaceValueBoard() const override { return m_showPlaceValueBoard; }
    void setShowPlaceValueBoard(bool show) override { notifying(m_showPlaceValueBoard, show); }
    bool showAllArithmeticOperators() const override { return m_showAllArithmeticOperators; }
    void setShowAllArithmeticOperators(bool show) override { notifying(m_showAllArithmeticOperators, show); }
    exercise::ArithmeticOperation arithmeticOperation() const override { return m_arithmeticOperation; }
    void setArithmeticOperation(exercise::ArithmeticOperation operation) override
    {
        notifying(m_arithmeticOperation, operation);
    }

protected:
    bool sameSettingsAs(const WrittenItemSettings& other) const
    {
        return m_placeLinesCentered == other.m_placeLinesCentered &&
               m_showPlaceValueBoard == other.m_showPlaceValueBoard &&
               m_showAllArithmeticOperators == other.m_showAllArithmeticOperators &&
               m_arithmeticOperation == other.m_arithmeticOperation;
    }

    template <class T, class U>
    void notifying(T& field, U&& value)
    {
        setAndNotify(field, std::forward<U>(value), this->changedSignal());
    }

    bool m_placeLinesCentered = false;
    bool m_showPlaceValueBoard = false;
    bool m_showAllArithmeticOperators = true;
    exercise::ArithmeticOperation m_arithmeticOperation = exercise::ArithmeticOperation::Addition;
};

// The block items' settings: those above and the math grid with its cells.
template <class Interface>
class WrittenBlockSettings : public WrittenItemSettings<Interface>
{
public:
    bool showMathGrid() const override { return m_showMathGrid; }
    void setShowMathGrid(bool show) override { this->notifying(m_showMathGrid, show); }
    // A stored component outside 0 to 255 gives an invalid colour (checked first: Qt warns about it).
    QColor mathGridLineColor() const override
    {
        return m_mathGridLineColor.isValid() ? m_mathGridLineColor.toQColor() : QColor();
    }
    void setMathGridLineColor(const QColor& color) override { this->notifying(m_mathGridLineColor, Color(color)); }
    int cellWidth() const override { return m_cellWidth; }
    void setCellWidth(int width) override { this->notifying(m_cellWidth, width); }
    int cellHeight() const override { return m_cellHeight; }
    void setCellHeight(int height) override { this->notifying(m_cellHeight, height); }

protected:
    bool sameSettingsAs(const WrittenBlockSettings& other) const
    {
        return WrittenItemSettings<Interface>::sameSettingsAs(other) && m_showMathGrid == other.m_showMathGrid &&
               m_mathGridLineColor == other.m_mathGridLineColor && m_cellWidth == other.m_cellWidth &&
               m_cellHeight == other.m_cellHeight;
    }

    bool m_showMathGrid = true;
    Color m_mathGridLineColor{160, 160, 164, 255};
    int m_cellWidth = 500;
    int m_cellHeight = 500;
};

// The single calculations' settings: those above and the size of one grid cell.
template <class Interface>
class WrittenTaskSettings : public WrittenItemSettings<Interface>
{
public:
    QSize cellSizeLP() const override { return QSize(m_cellSizeLP.width, m_cellSizeLP.height); }
    void setCellSizeLP(const QSize& size) override
    {
        this->notifying(m_cellSizeLP, exercise::Size{size.width(), size.height()});
    }

protected:
    exercise::Size m_cellSizeLP{500, 500};
};

} // namespace JXV::worksheet::model
