// INumberComparisonItem, a grid of number comparison tasks, numRows by numColumns.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A grid of number comparison tasks, numRows by numColumns. The tasks' texts live in the child
// items, three to a task, which the host fills; the item keeps the layout only.
class JXV_TESSEL_EXPORT INumberComparisonItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~INumberComparisonItem() override = default;

    virtual int numRows() const = 0;
    virtual void setNumRows(int count) = 0;
    virtual int numColumns() const = 0;
    virtual void setNumColumns(int count) = 0;
    virtual bool showSolutionInManualMode() const = 0;
    virtual void setShowSolutionInManualMode(bool show) = 0;
    virtual double rowSpacingFactor() const = 0;
    // Stored as given; a non-finite factor cannot be saved.
    virtual void setRowSpacingFactor(double factor) = 0;
};

} // namespace JXV::worksheet::model
