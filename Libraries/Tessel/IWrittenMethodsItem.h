// IWrittenMethodsItem, a block of written (column) calculations: its layout and drawing settings.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/SubtractionMethod.h>
#include <Tessel/TesselExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <QColor>
#include <QString>

namespace JXV::worksheet::model {

// A block of written (column) calculations: only the settings the block is laid out and drawn
// with. Counts and sizes are stored as given, unchecked.
class JXV_TESSEL_EXPORT IWrittenMethodsItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IWrittenMethodsItem() override = default;

    virtual int numInputValues() const = 0;
    virtual void setNumInputValues(int count) = 0;
    virtual bool placeLinesCentered() const = 0;
    virtual void setPlaceLinesCentered(bool centered) = 0;
    virtual bool showMathGrid() const = 0;
    virtual void setShowMathGrid(bool show) = 0;
    virtual bool showPlaceValueBoard() const = 0;
    virtual void setShowPlaceValueBoard(bool show) = 0;
    virtual bool showAllArithmeticOperators() const = 0;
    virtual void setShowAllArithmeticOperators(bool show) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor mathGridLineColor() const = 0;
    virtual void setMathGridLineColor(const QColor& color) = 0;
    virtual exercise::ArithmeticOperation arithmeticOperation() const = 0;
    virtual void setArithmeticOperation(exercise::ArithmeticOperation operation) = 0;
    virtual SubtractionMethod subtractionMethod() const = 0;
    virtual void setSubtractionMethod(SubtractionMethod method) = 0;
    virtual int cellWidth() const = 0;
    virtual void setCellWidth(int width) = 0;
    virtual int cellHeight() const = 0;
    virtual void setCellHeight(int height) = 0;
};

} // namespace JXV::worksheet::model
