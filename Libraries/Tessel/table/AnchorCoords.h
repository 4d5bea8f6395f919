// AnchorCoords, the crossing of an x and a y grid line, reporting when either line moves.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/Anchor.h>

#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model::tableX {

// The crossing of an x and a y grid line, reporting when either line moves. It follows its lines
// only once its signal is asked for: lookups make many crossings that nobody listens to.
class JXV_TESSEL_EXPORT AnchorCoords
{
public:
    AnchorCoords(std::shared_ptr<XAnchor> x, std::shared_ptr<YAnchor> y);
    AnchorCoords(std::shared_ptr<YAnchor> y, std::shared_ptr<XAnchor> x);
    // The same anchors with a signal and connections of its own.
    AnchorCoords(const AnchorCoords& other);
    // Takes the other's anchors; the target keeps its signal.
    AnchorCoords& operator=(const AnchorCoords& other);
    ~AnchorCoords();

    // The held anchor stays connected; another one (or none) replaces it and its connection.
    void setX(std::shared_ptr<XAnchor> x);
    void setY(std::shared_ptr<YAnchor> y);
    const std::shared_ptr<XAnchor>& x() const { return m_x; }
    const std::shared_ptr<YAnchor>& y() const { return m_y; }

    Signals::Signal<>& changedSignal() const;

private:
    template <class A>
    void follow(std::shared_ptr<A>& held, std::shared_ptr<A> anchor, nod::scoped_connection& connection);
    template <class A>
    void listen(const std::shared_ptr<A>& held, nod::scoped_connection& connection) const;

    mutable std::shared_ptr<Signals::Signal<>> m_changedSignal;
    std::shared_ptr<XAnchor> m_x;
    std::shared_ptr<YAnchor> m_y;
    mutable nod::scoped_connection m_xConnection;
    mutable nod::scoped_connection m_yConnection;
};

} // namespace JXV::worksheet::model::tableX
