#include <Tessel/table/TableXVertex.h>

namespace JXV::worksheet::model::tableX {

TableXVertex::TableXVertex(const AnchorCoords& coords)
    : m_changedSignal(std::make_shared<Signals::Signal<>>()), m_coords(coords.x(), coords.y())
{
    setCoords(coords);
}

TableXVertex::~TableXVertex() = default;

void TableXVertex::setCoords(const AnchorCoords& coords)
{
    m_coords.setX(coords.x());
    m_coords.setY(coords.y());
    m_coordsConnection = m_coords.changedSignal().connect([this] { m_changedSignal->emit(); });
}

} // namespace JXV::worksheet::model::tableX
