// INumberTriangleItem, a number triangle on a page.
#pragma once

#include <Exercise/ArithmeticOperation.h>

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A number triangle on a page: its operation and whether the solution shows in manual mode. It has
// no font of its own.
class JXV_TESSEL_EXPORT INumberTriangleItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~INumberTriangleItem() override = default;

    virtual exercise::ArithmeticOperation arithmeticOperation() const = 0;
    virtual void setArithmeticOperation(exercise::ArithmeticOperation value) = 0;
    virtual bool showSolutionInManualMode() const = 0;
    virtual void setShowSolutionInManualMode(bool value) = 0;
};

} // namespace JXV::worksheet::model
