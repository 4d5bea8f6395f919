#include <Tessel/table/Anchor.h>

namespace JXV::worksheet::model::tableX {

Anchor::Anchor(const double& position)
    : m_positionChangedSignal(std::make_shared<Signals::Signal<double>>()), m_position(position)
{
}

Anchor::~Anchor() = default;

void Anchor::setPosition(double position)
{
    if (m_position == position)
        return;
    m_position = position;
    m_positionChangedSignal->emit(position);
}

XAnchor::XAnchor(const double& position) : Anchor(position) {}

XAnchor::~XAnchor() = default;

XAnchor XAnchor::operator-(const XAnchor& other) const
{
    return XAnchor(position() - other.position());
}

YAnchor::YAnchor(const double& position) : Anchor(position) {}

YAnchor::~YAnchor() = default;

YAnchor YAnchor::operator-(const YAnchor& other) const
{
    return YAnchor(position() - other.position());
}

} // namespace JXV::worksheet::model::tableX
