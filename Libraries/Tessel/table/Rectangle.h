// Rectangle, an axis-parallel rectangle of the table geometry: its top-left origin, width and height.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/table/Coords.h>

#include <Serialization/AbstractSerializationPropContainer.h>

#include <Core/Signals/Signal.h>

#include <memory>

namespace JXV::worksheet::model::tableX {

// An axis-parallel rectangle of the table geometry: its top-left origin, width and height. Written
// without a type as {"origin", "width", "height"}; origins compare within 1e-8, sizes exactly.
class JXV_TESSEL_EXPORT Rectangle : public serialization::AbstractSerializationPropContainer
{
public:
    Rectangle();
    Rectangle(const Coords& origin, double width, double height);
    // The other's values with a change signal of its own, unconnected.
    Rectangle(const Rectangle& other);
    // Takes the values without a signal; the target keeps its signal and its connections.
    Rectangle& operator=(const Rectangle& other);
    ~Rectangle() override;

    const Coords& origin() const { return m_origin; }
    double width() const { return m_width; }
    double height() const { return m_height; }

    // Made at the first ask: a rectangle nobody listens to changes without one.
    Signals::Signal<>& changedSignal() const;

    // Each differing value is taken (a NaN always differs); the signal fires once if any was.
    void setSize(const double& width, const double& height);
    // The origin is taken when it differs by 1e-8 or more, width and height when they differ; one
    // emission at most.
    void set(const Rectangle& other);
    // The same with the values given, without a rectangle made for them.
    void set(const Coords& origin, double width, double height);

private:
    void emitChanged();

    // The values together, ahead of their properties: a table's many cells are read in few cache
    // lines.
    Coords m_origin;
    double m_width = 0.0;
    double m_height = 0.0;
    mutable std::shared_ptr<Signals::Signal<>> m_changedSignal;
    FieldProperty<Coords> m_originProperty{this, "origin", m_origin};
    FieldProperty<double> m_widthProperty{this, "width", m_width};
    FieldProperty<double> m_heightProperty{this, "height", m_height};
};

// A content's box and its rotation in degrees.
struct Shape
{
    Rectangle rectangle;
    double rotation = 0.0;
};

} // namespace JXV::worksheet::model::tableX
