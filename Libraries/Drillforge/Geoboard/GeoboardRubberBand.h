// GeoboardRubberBand, the rubber band: a polygon cell with colours, a fill flag and two signals.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/Geoboard/IGeoboardRubberBand.h>
#include <Drillforge/PolygonElement.h>

#include <Serialization/SerializationProperty.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::exercise {

// The rubber band: a polygon cell ("GeoboardRubberBand" in JSON, a new band writing
// "defaultValue": []) with colours, a fill flag and two signals. Edits notify on every call; the
// transformations and the measurements work on the value, or for a solution band on its correct
// value. Used on the GUI thread only (the area cache is shared without a lock).
class JXV_DRILLFORGE_EXPORT GeoboardRubberBand : public virtual IGeoboardRubberBand, public PolygonElement
{
public:
    using PointList = std::vector<Point>;

    static const std::string s_objectTypeID;
    // The one-entry cache of computeArea, shared by all bands.
    static PointList s_lastComputedAreaPath;
    static double s_lastComputedArea;
    // Beyond this many pegs across, the area is 0 and scaling is refused.
    static constexpr std::int64_t kMaxMeasuredSpan = 1000;

    // An empty shown band, black line, no fill, light grey fill colour.
    GeoboardRubberBand();
    GeoboardRubberBand(const GeoboardRubberBand& other);
    // Takes the other's knots and role, then its colours and fill; notifies once more at the end. A
    // band with neither knots shown nor knots to find gives such a band.
    GeoboardRubberBand& operator=(const GeoboardRubberBand& other);
    using PolygonElement::operator=;
    ~GeoboardRubberBand() override;

    const std::string& objectTypeID() const override;
    serialization::Json toJson(const serialization::JsonPointer& path,
                               std::shared_ptr<serialization::ISerializationObjectManager> objectManager) const override;
    void writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                   const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager) const override;

    // Writes an empty list as the whole-list rule does, telling nobody.
    void initialize();

    std::shared_ptr<IGeoboardRubberBand> clone() const override;
    Signals::Signal<>& changedSignal() const override;
    Signals::Signal<>& optimizedSignal() const override;

    std::uint64_t coordsCount() const override;
    Point coords(std::uint64_t index) const override;
    const PointList& coordsList() const override;
    // Write access to the same list, without notification.
    PointList& coordsList();
    PointList coordsListClockwise() const override;
    void setCoordsList(const PointList& list) override;
    void appendCoords(const Point& point) override;
    void insertCoords(std::uint64_t index, const Point& point) override;
    void removeCoords(std::uint64_t index) override;
    void setCoords(std::uint64_t index, const Point& point) override;

    worksheet::model::Color color() const override;
    void setColor(const worksheet::model::Color& color) override;
    bool filled() const override;
    void setFilled(bool filled) override;
    worksheet::model::Color fillColor() const override;
    void setFillColor(const worksheet::model::Color& color) override;

    std::uint64_t nextIndex(std::uint64_t index) const override;
    std::uint64_t prevIndex(std::uint64_t index) const override;
    LineSegment lineSegmentInCoords(std::uint64_t index) const override;

    bool isSolution() const override;
    void markAsSolution() override;
    void markAsFixedValue() override;
    bool isFixedValue() const override;

    // Transformations.
    void clampToSize(std::uint64_t width, std::uint64_t height) override;
    void optimize() override;
    bool move(const Point& offset, std::optional<std::uint64_t> width, std::optional<std::uint64_t> height) override;
    void rotate(double angle, std::uint64_t width, std::uint64_t height) override;
    void mirror(geoboard::MirrorAxis axis, std::uint64_t width, std::uint64_t height) override;
    bool scale(std::uint64_t width, std::uint64_t height, bool enlarge, bool testOnly) override;
    bool canScale(std::uint64_t width, std::uint64_t height, bool enlarge) override;
    // Moves the band so that its bounds start at (0, 0) when a knot lies off the board and the band
    // fits; writes the list back (and notifies) in every case.
    bool moveIntoBounds(std::uint64_t width, std::uint64_t height);
    static bool moveIntoBounds(PointList& list, std::uint64_t width, std::uint64_t height);
    // Turns one point about the board centre; no check, no clamp, no signal.
    static void rotateKnot(Point& point, double angle, std::uint64_t width, std::uint64_t height);
    // What optimize leaves of a list.
    static PointList optimizedList(const PointList& list);

    // Measurements.
    static Size geoSize(const PointList& list);
    Size geoSize() const;
    static Rectangle rect(const PointList& list);
    Rectangle rect() const;
    Rectangle boundsRect() const override;
    bool isWithinBounds(std::uint64_t width, std::uint64_t height) const override;
    static bool isWithinBounds(const PointList& list, std::uint64_t width, std::uint64_t height);
    Point centerCoords() const override;
    PointF centerCoordsF() const;
    bool isKnotRightAngle(std::uint64_t index, bool innerOnly) const override;
    bool hasRightAngles(bool innerOnly) const override;
    bool hasDiagonalLines() const override;
    std::vector<std::uint64_t> findParallelLineSegments() const override;
    double computeArea() const override;
    double computePerimeter() const override;
    // Whether point lies inside the closed polygon list by the even-odd rule (a ray towards -x).
    static bool containsEvenOdd(const PointList& list, const PointF& point);

    bool operator==(const IElement& other) const override;
    bool operator!=(const IElement& other) const override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;
    using IGeoboardRubberBand::operator==;
    using IGeoboardRubberBand::operator!=;
    bool operator==(const GeoboardRubberBand& other) const { return *this == static_cast<const IElement&>(other); }
    bool operator!=(const GeoboardRubberBand& other) const { return !(*this == other); }

private:
    // Writes a whole list by the cell's value rule.
    void writeList(const PointList& list);
    void notify();

    std::shared_ptr<Signals::Signal<>> m_changedSignal = std::make_shared<Signals::Signal<>>();
    std::shared_ptr<Signals::Signal<>> m_optimizedSignal = std::make_shared<Signals::Signal<>>();
    worksheet::model::Color m_color{0, 0, 0, 255};
    serialization::SerializationProperty<worksheet::model::Color, serialization::FieldAccess<worksheet::model::Color>>
        m_propYcolor{this, "color", serialization::FieldAccess<worksheet::model::Color>(m_color)};
    bool m_filled = false;
    serialization::SerializationProperty<bool, serialization::FieldAccess<bool>> m_propYfilled{
        this, "filled", serialization::FieldAccess<bool>(m_filled)};
    worksheet::model::Color m_fillColor{174, 173, 172, 255};
    serialization::SerializationProperty<worksheet::model::Color, serialization::FieldAccess<worksheet::model::Color>>
        m_propYfillColor{this, "fillColor", serialization::FieldAccess<worksheet::model::Color>(m_fillColor)};
};

} // namespace JXV::exercise
