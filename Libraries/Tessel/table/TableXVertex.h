#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/AnchorCoords.h>

#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model::tableX {

// A crossing of the table grid that cells use as corners; it reports when either of its grid lines
// moves. Always held by shared pointer.
class JXV_TESSEL_EXPORT TableXVertex
{
public:
    explicit TableXVertex(const AnchorCoords& coords);
    TableXVertex(const TableXVertex&) = delete;
    TableXVertex& operator=(const TableXVertex&) = delete;
    ~TableXVertex();

    // Puts the vertex on the given anchors; emits nothing by itself.
    void setCoords(const AnchorCoords& coords);
    const AnchorCoords& coords() const { return m_coords; }
    // The point: the positions of the x and the y anchor.
    double x() const { return m_coords.x()->position(); }
    double y() const { return m_coords.y()->position(); }

    Signals::Signal<>& changedSignal() const { return *m_changedSignal; }

private:
    std::shared_ptr<Signals::Signal<>> m_changedSignal;
    AnchorCoords m_coords;
    nod::scoped_connection m_coordsConnection;
};

} // namespace JXV::worksheet::model::tableX
