// IPartialWrittenMethodsItem, how a block of partial written calculations is laid out and drawn.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <QColor>
#include <QString>

namespace JXV::worksheet::model {

// How a block of partial written calculations is laid out and drawn; it holds no numbers. Counts,
// sizes and colour components are stored as given.
class JXV_TESSEL_EXPORT IPartialWrittenMethodsItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IPartialWrittenMethodsItem() override = default;

    virtual int numRows() const = 0;
    virtual void setNumRows(int rows) = 0;
    virtual int numColumns() const = 0;
    virtual void setNumColumns(int columns) = 0;
    virtual bool showMathGrid() const = 0;
    virtual void setShowMathGrid(bool show) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor mathGridLineColor() const = 0;
    virtual void setMathGridLineColor(const QColor& color) = 0;
    virtual bool placeLinesCentered() const = 0;
    virtual void setPlaceLinesCentered(bool centered) = 0;
    virtual bool showPlaceValueBoard() const = 0;
    virtual void setShowPlaceValueBoard(bool show) = 0;
    virtual bool showAllArithmeticOperators() const = 0;
    virtual void setShowAllArithmeticOperators(bool show) = 0;
    virtual bool highlightSecondSummandBox() const = 0;
    virtual void setHighlightSecondSummandBox(bool highlight) = 0;
    virtual QColor highlightSecondSummandBoxColor() const = 0;
    virtual void setHighlightSecondSummandBoxColor(const QColor& color) = 0;
    virtual exercise::ArithmeticOperation arithmeticOperation() const = 0;
    virtual void setArithmeticOperation(exercise::ArithmeticOperation operation) = 0;
    virtual int cellWidth() const = 0;
    virtual void setCellWidth(int width) = 0;
    virtual int cellHeight() const = 0;
    virtual void setCellHeight(int height) = 0;
};

} // namespace JXV::worksheet::model
