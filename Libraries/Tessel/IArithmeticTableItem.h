// IArithmeticTableItem, the settings of an arithmetic table on a page.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/IItemColorTheme.h>
#include <Tessel/TesselExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// The settings of an arithmetic table on a page: its operation, how many values run along each axis,
// whether manual mode shows the solution, and its colour theme. It holds no numbers.
class JXV_TESSEL_EXPORT IArithmeticTableItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IArithmeticTableItem() override = default;

    virtual exercise::ArithmeticOperation arithmeticOperation() const = 0;
    virtual void setArithmeticOperation(exercise::ArithmeticOperation operation) = 0;
    virtual int xValueCount() const = 0;
    virtual void setXValueCount(int count) = 0;
    virtual int yValueCount() const = 0;
    virtual void setYValueCount(int count) = 0;
    virtual bool showSolutionInManualMode() const = 0;
    virtual void setShowSolutionInManualMode(bool show) = 0;
    // The item's own theme: a change made through it is a change of the item.
    virtual std::shared_ptr<IItemColorTheme> colorTheme() const = 0;
};

} // namespace JXV::worksheet::model
