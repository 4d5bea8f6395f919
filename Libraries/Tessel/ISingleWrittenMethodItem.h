// ISingleWrittenMethodItem, one written (column) calculation.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/SubtractionMethod.h>
#include <Tessel/TesselExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <QSize>
#include <QString>

namespace JXV::worksheet::model {

// One written (column) calculation. Its numbers are the texts of the child text lines the host
// fills; the text of the result line is the item's solution.
class JXV_TESSEL_EXPORT ISingleWrittenMethodItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ISingleWrittenMethodItem() override = default;

    virtual int numExerciseValues() const = 0;
    virtual void setNumExerciseValues(int count) = 0;
    virtual bool placeLinesCentered() const = 0;
    virtual void setPlaceLinesCentered(bool centered) = 0;
    virtual bool showPlaceValueBoard() const = 0;
    virtual void setShowPlaceValueBoard(bool show) = 0;
    virtual bool showAllArithmeticOperators() const = 0;
    virtual void setShowAllArithmeticOperators(bool show) = 0;
    virtual exercise::ArithmeticOperation arithmeticOperation() const = 0;
    virtual void setArithmeticOperation(exercise::ArithmeticOperation operation) = 0;
    virtual SubtractionMethod subtractionMethod() const = 0;
    virtual void setSubtractionMethod(SubtractionMethod method) = 0;
    virtual QSize cellSizeLP() const = 0;
    virtual void setCellSizeLP(const QSize& size) = 0;
};

} // namespace JXV::worksheet::model
