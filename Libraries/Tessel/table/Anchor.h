#pragma once

#include <Tessel/TesselExport.h>

#include <Core/Signals/Signal.h>

#include <memory>

namespace JXV::worksheet::model::tableX {

// A grid line of a table at a position, shared by the axis, the vertices and the cells on it. Two
// anchors are the same line only when they are the same object.
class JXV_TESSEL_EXPORT Anchor
{
public:
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;
    virtual ~Anchor();

    double position() const { return m_position; }
    // An equal position changes nothing; any other (a NaN always) is stored and emitted.
    void setPosition(double position);
    Signals::Signal<double>& positionChangedSignal() const { return *m_positionChangedSignal; }

protected:
    explicit Anchor(const double& position);

private:
    std::shared_ptr<Signals::Signal<double>> m_positionChangedSignal;
    double m_position;
};

// The signal an anchor of type A would give when another anchor takes its place.
template <class A>
class ReplacementSignaler
{
public:
    Signals::Signal<std::shared_ptr<A>>& replacedSignal() const { return *m_replacedSignal; }

protected:
    ReplacementSignaler() : m_replacedSignal(std::make_shared<Signals::Signal<std::shared_ptr<A>>>()) {}
    ~ReplacementSignaler() = default;

private:
    std::shared_ptr<Signals::Signal<std::shared_ptr<A>>> m_replacedSignal;
};

// A vertical grid line at an x position.
class JXV_TESSEL_EXPORT XAnchor : public Anchor, public ReplacementSignaler<XAnchor>
{
public:
    explicit XAnchor(const double& position);
    ~XAnchor() override;

    // A new, unshared anchor at the distance between the two.
    XAnchor operator-(const XAnchor& other) const;
};

// A horizontal grid line at a y position.
class JXV_TESSEL_EXPORT YAnchor : public Anchor, public ReplacementSignaler<YAnchor>
{
public:
    explicit YAnchor(const double& position);
    ~YAnchor() override;

    YAnchor operator-(const YAnchor& other) const;
};

} // namespace JXV::worksheet::model::tableX
