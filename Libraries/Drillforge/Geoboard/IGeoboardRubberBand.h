// IGeoboardRubberBand, one closed rubber band on a board of pegs.
#pragma once

#include <Drillforge/Geoboard/GeoboardEnumerations.h>
#include <Drillforge/GeometryTypes.h>

#include <Exercise/IElement.h>

#include <Drillforge/Color.h>

#include <Core/Signals/Signal.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace JXV::exercise {

// A line between two knots of a band: start and end.
using LineSegment = std::pair<Point, Point>;

// One closed rubber band on a board of pegs: its knots in drawing order (the last joins the first),
// its line colour and its optional fill. A shown band holds its knots as the cell's value, a band
// the pupil has to stretch as its correct value; queries and edits work on whichever is there. Board
// sizes are peg counts; (0, 0) is the top-left peg, x grows to the right and y downwards.
class IGeoboardRubberBand : public virtual IElement
{
public:
    ~IGeoboardRubberBand() override = default;

    // A complete copy: knots, role, colours and fill (not the incorrect values), with its own
    // signals. cloneElement instead gives a plain polygon cell without colours.
    virtual std::shared_ptr<IGeoboardRubberBand> clone() const = 0;
    // Emitted after every change of knots, colours or fill, without comparing.
    virtual Signals::Signal<>& changedSignal() const = 0;
    // Emitted when optimize removed a knot, before the change signal.
    virtual Signals::Signal<>& optimizedSignal() const = 0;

    virtual std::uint64_t coordsCount() const = 0;
    // An index at or past the count throws std::out_of_range.
    virtual Point coords(std::uint64_t index) const = 0;
    // A band with neither value nor correct value throws BaseException.
    virtual const std::vector<Point>& coordsList() const = 0;
    // The knots in clockwise order as seen from their mean (judged on the first side only).
    virtual std::vector<Point> coordsListClockwise() const = 0;
    virtual void setCoordsList(const std::vector<Point>& list) = 0;
    virtual void appendCoords(const Point& point) = 0;
    virtual void insertCoords(std::uint64_t index, const Point& point) = 0;
    virtual void removeCoords(std::uint64_t index) = 0;
    virtual void setCoords(std::uint64_t index, const Point& point) = 0;

    virtual worksheet::model::Color color() const = 0;
    virtual void setColor(const worksheet::model::Color& color) = 0;
    virtual bool filled() const = 0;
    virtual void setFilled(bool filled) = 0;
    virtual worksheet::model::Color fillColor() const = 0;
    virtual void setFillColor(const worksheet::model::Color& color) = 0;

    // Cyclic neighbours; 0 for a band without knots.
    virtual std::uint64_t nextIndex(std::uint64_t index) const = 0;
    virtual std::uint64_t prevIndex(std::uint64_t index) const = 0;
    // The side from knot index to the next; ((0, 0), (0, 0)) past the count, an error at it.
    virtual LineSegment lineSegmentInCoords(std::uint64_t index) const = 0;

    virtual void markAsSolution() = 0;
    virtual void markAsFixedValue() = 0;
    virtual bool isFixedValue() const = 0;

    // Pins every knot onto the board; a side of 0 or above 2^31 - 1 throws "Invalid board size.".
    virtual void clampToSize(std::uint64_t width, std::uint64_t height) = 0;
    // Removes repeated knots and knots on the straight line between their neighbours.
    virtual void optimize() = 0;
    // Shifts every knot when all stay on the board (a missing side is not checked).
    virtual bool move(const Point& offset, std::optional<std::uint64_t> width, std::optional<std::uint64_t> height) = 0;
    // Turns the band about the board centre; a positive angle (degrees) turns it clockwise.
    virtual void rotate(double angle, std::uint64_t width, std::uint64_t height) = 0;
    virtual void mirror(geoboard::MirrorAxis axis, std::uint64_t width, std::uint64_t height) = 0;
    // The nearest larger (or smaller) copy about knot 0 whose knots all fall on pegs and that fits
    // the board; testOnly leaves the band as it is.
    virtual bool scale(std::uint64_t width, std::uint64_t height, bool enlarge, bool testOnly) = 0;
    virtual bool canScale(std::uint64_t width, std::uint64_t height, bool enlarge) = 0;

    // Top-left knot extremes and the gaps between them (a unit square is 1 wide).
    virtual Rectangle boundsRect() const = 0;
    virtual bool isWithinBounds(std::uint64_t width, std::uint64_t height) const = 0;
    virtual Point centerCoords() const = 0;
    virtual bool isKnotRightAngle(std::uint64_t index, bool innerOnly) const = 0;
    virtual bool hasRightAngles(bool innerOnly) const = 0;
    virtual bool hasDiagonalLines() const = 0;
    // Every side that runs parallel to another side, ascending.
    virtual std::vector<std::uint64_t> findParallelLineSegments() const = 0;
    // An estimate by sampling each peg cell (exact for cells covered wholly or not at all); 0 for a
    // band spanning more than 1,000 pegs.
    virtual double computeArea() const = 0;
    virtual double computePerimeter() const = 0;

    // Property by property against any serializable object.
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;
    using IElement::operator==;
    using IElement::operator!=;
    bool operator==(const IGeoboardRubberBand& other) const { return *this == static_cast<const IElement&>(other); }
    bool operator!=(const IGeoboardRubberBand& other) const { return !(*this == other); }

protected:
    IGeoboardRubberBand() = default;
    IGeoboardRubberBand(const IGeoboardRubberBand&) = default;
};

// A list of complete copies of the bands; an empty entry stays empty.
inline std::vector<std::shared_ptr<IGeoboardRubberBand>> cloneBands(
    const std::vector<std::shared_ptr<IGeoboardRubberBand>>& bands)
{
    std::vector<std::shared_ptr<IGeoboardRubberBand>> copies;
    copies.reserve(bands.size());
    for (const auto& band : bands)
        copies.push_back(band ? band->clone() : nullptr);
    return copies;
}

} // namespace JXV::exercise
