// IHundredNumberItem, a hundred-number board on a page: its grid, drawing flags and hidden cells.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/RowCol.h>
#include <Tessel/TesselExport.h>

#include <QSize>
#include <QString>

#include <vector>

namespace JXV::worksheet::model {

// A hundred-number board on a page: its grid in cells, three drawing flags and the cells it hides. It
// has no font of its own and holds no numbers. Hidden cells may lie outside the grid and repeat; their
// order counts.
class JXV_TESSEL_EXPORT IHundredNumberItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IHundredNumberItem() override = default;

    virtual QSize gridSize() const = 0;
    virtual void setGridSize(const QSize& size) = 0;
    virtual bool forceQuadraticCellSize() const = 0;
    virtual void setForceQuadraticCellSize(bool value) = 0;
    virtual bool showSolutionInManualMode() const = 0;
    virtual void setShowSolutionInManualMode(bool value) = 0;
    virtual bool grayOutHiddenCells() const = 0;
    virtual void setGrayOutHiddenCells(bool value) = 0;
    // A copy.
    virtual std::vector<RowCol> hiddenCells() const = 0;
    virtual void setHiddenCells(const std::vector<RowCol>& cells) = 0;
};

} // namespace JXV::worksheet::model
