// ISinglePartialWrittenMethodItem, one partial written calculation.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <QColor>
#include <QSize>
#include <QString>

namespace JXV::worksheet::model {

// One partial written calculation. Its numbers are the texts of the child text lines the host
// fills; the text of the third item child is the item's solution.
class JXV_TESSEL_EXPORT ISinglePartialWrittenMethodItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ISinglePartialWrittenMethodItem() override = default;

    virtual exercise::ArithmeticOperation arithmeticOperation() const = 0;
    virtual void setArithmeticOperation(exercise::ArithmeticOperation operation) = 0;
    virtual QSize cellSizeLP() const = 0;
    virtual void setCellSizeLP(const QSize& size) = 0;
    virtual bool placeLinesCentered() const = 0;
    virtual void setPlaceLinesCentered(bool centered) = 0;
    virtual bool showPlaceValueBoard() const = 0;
    virtual void setShowPlaceValueBoard(bool show) = 0;
    virtual bool showAllArithmeticOperators() const = 0;
    virtual void setShowAllArithmeticOperators(bool show) = 0;
    virtual bool highlightSecondSummandBox() const = 0;
    virtual void setHighlightSecondSummandBox(bool highlight) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor highlightSecondSummandBoxColor() const = 0;
    virtual void setHighlightSecondSummandBoxColor(const QColor& color) = 0;
};

} // namespace JXV::worksheet::model
