/*
 * Holds a crossing as two shared anchors and merges their moves into one signal. The anchors are
 * listened to only once that signal has been asked for; from then on, replacing an anchor also
 * moves its connection. Replacing one emits nothing by itself.
 */
#include <Tessel/table/AnchorCoords.h>

#include <utility>

namespace JXV::worksheet::model::tableX {

AnchorCoords::AnchorCoords(std::shared_ptr<XAnchor> x, std::shared_ptr<YAnchor> y) : m_x(std::move(x)), m_y(std::move(y)) {}

AnchorCoords::AnchorCoords(std::shared_ptr<YAnchor> y, std::shared_ptr<XAnchor> x)
    : AnchorCoords(std::move(x), std::move(y))
{
}

// The copy shares the anchors but not the signal: it starts with none and makes its own when
// asked.
AnchorCoords::AnchorCoords(const AnchorCoords& other) : AnchorCoords(other.m_x, other.m_y) {}

AnchorCoords& AnchorCoords::operator=(const AnchorCoords& other)
{
    // Going through the setters keeps this object's signal and its listeners, now fed by the
    // other's anchors.
    setX(other.m_x);
    setY(other.m_y);
    return *this;
}

AnchorCoords::~AnchorCoords() = default;

Signals::Signal<>& AnchorCoords::changedSignal() const
{
    if (!m_changedSignal) {
        m_changedSignal = std::make_shared<Signals::Signal<>>();
        listen(m_x, m_xConnection);
        listen(m_y, m_yConnection);
    }
    return *m_changedSignal;
}

template <class A>
void AnchorCoords::listen(const std::shared_ptr<A>& held, nod::scoped_connection& connection) const
{
    // Without an anchor the old connection must still go, or the former line would keep reporting
    // here.
    if (!held) {
        connection.disconnect();
        return;
    }
    // The new position itself does not matter: the crossing has moved.
    connection = held->positionChangedSignal().connect([this](double) { m_changedSignal->emit(); });
}

template <class A>
void AnchorCoords::follow(std::shared_ptr<A>& held, std::shared_ptr<A> anchor, nod::scoped_connection& connection)
{
    if (held == anchor)
        return;
    held = std::move(anchor);
    if (m_changedSignal)
        listen(held, connection);
}

void AnchorCoords::setX(std::shared_ptr<XAnchor> x)
{
    follow(m_x, std::move(x), m_xConnection);
}

void AnchorCoords::setY(std::shared_ptr<YAnchor> y)
{
    follow(m_y, std::move(y), m_yConnection);
}

} // namespace JXV::worksheet::model::tableX
