// Anchor, a grid line of a table at a position, shared by the axis, the vertices and the cells on it.
#pragma once

#include <Tessel/TesselExport.h>

#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::worksheet::model::tableX {

class TableXVertex;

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
    // The vertices on the line hear of a move through one slot of its signal, taken when the first
    // arrives, so that a block or a delay holds them back too: a table would otherwise pay a
    // connection per vertex and line. A vertex's place in the list is its key.
    friend class TableXVertex;
    std::uint32_t addFollower(TableXVertex* vertex);
    void removeFollower(std::uint32_t index);
    void tellFollowers();
    void compactFollowers();

    std::shared_ptr<Signals::Signal<double>> m_positionChangedSignal;
    double m_position;
    // Left places are emptied, and closed up once they are the most and no move is being told.
    std::vector<TableXVertex*> m_followers;
    std::uint32_t m_leftFollowers = 0;
    std::uint32_t m_telling = 0;
    bool m_followed = false;
    nod::scoped_connection m_followersConnection;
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
