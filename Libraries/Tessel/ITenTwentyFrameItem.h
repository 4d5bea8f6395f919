// ITenTwentyFrameItem, a ten or twenty frame on a page: a grid of points, with a font of its own.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/ITenTwentyFramePoint.h>
#include <Tessel/ItemVisibility.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::worksheet::model {

// A ten or twenty frame on a page: a grid of points, each of which can be coloured and crossed out,
// with a font of its own. The number of points is not tied to the rows and columns; only
// fillDefaultPoints makes exactly rows x columns of them. Every point's change is a change of the item.
class JXV_TESSEL_EXPORT ITenTwentyFrameItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;
    // The most points fillDefaultPoints makes.
    static constexpr std::int64_t MAX_DEFAULT_POINTS = 1000;

    using Points = std::vector<std::shared_ptr<ITenTwentyFramePoint>>;

    ~ITenTwentyFrameItem() override = default;

    virtual bool showExerciseRowInManualMode() const = 0;
    virtual void setShowExerciseRowInManualMode(bool value) = 0;
    virtual bool showDividingLines() const = 0;
    virtual void setShowDividingLines(bool value) = 0;
    // Changing the columns or rows leaves the points as they are.
    virtual int numColumns() const = 0;
    virtual void setNumColumns(int value) = 0;
    virtual int numRows() const = 0;
    virtual void setNumRows(int value) = 0;
    // Empty entries (read from null) are kept, and skipped by the operations below.
    virtual const Points& points() const = 0;
    // Keeps the given point objects and connects each to the item; emits once, always.
    virtual void setPoints(const Points& points) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
    // Replaces the points by columns x rows new ones: one emission. A negative count, or one above
    // MAX_DEFAULT_POINTS, throws std::length_error and changes nothing.
    virtual void fillDefaultPoints() = 0;
    // A new point with the defaults, not added to the item.
    virtual std::shared_ptr<ITenTwentyFramePoint> createPoint() const = 0;
    // Resets every point and gives it the visibility for colour and cross: at most one emission.
    virtual void resetPoints(ItemVisibility visibility) = 0;
    // Gives every point the visibility for colour and cross: at most one emission.
    virtual void setPointsVisibility(ItemVisibility visibility) = 0;
    // False as soon as one point is shown only on the solution sheet.
    virtual bool isInteractivelySolvable() const = 0;
};

} // namespace JXV::worksheet::model
