/*
 * Keeps the position of a grid line and reports its changes to signal listeners and to the
 * vertices lying on the line. A new position is stored before it is emitted, so listeners already
 * read it; followers hear through one shared connection, made when the first arrives. Each
 * follower keeps its index in the list, so leaving blanks a slot instead of shifting the rest.
 */
#include <Tessel/table/Anchor.h>
#include <Tessel/table/TableXVertex.h>

#include <algorithm>
#include <utility>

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

std::uint32_t Anchor::addFollower(TableXVertex* vertex)
{
    if (!std::exchange(m_followed, true))
        m_followersConnection = m_positionChangedSignal->connect([this](double) { tellFollowers(); });
    m_followers.push_back(vertex);
    return static_cast<std::uint32_t>(m_followers.size() - 1);
}

void Anchor::removeFollower(std::uint32_t index)
{
    if (index >= m_followers.size() || !m_followers[index])
        return;
    m_followers[index] = nullptr;
    ++m_leftFollowers;
    // Compaction waits until over half the slots are blank: of 5 slots, 2 blanks (4 > 5 fails)
    // stay, 3 (6 > 5) trigger it. During a telling it would shift entries under the running loop.
    if (m_telling == 0 && 2 * std::size_t(m_leftFollowers) > m_followers.size())
        compactFollowers();
}

void Anchor::compactFollowers()
{
    std::erase(m_followers, nullptr);
    m_leftFollowers = 0;
    for (std::size_t i = 0; i < m_followers.size(); ++i) {
        TableXVertex& vertex = *m_followers[i];
        (vertex.m_coords.x().get() == this ? vertex.m_xFollowerIndex : vertex.m_yFollowerIndex) =
            static_cast<std::uint32_t>(i);
    }
}

void Anchor::tellFollowers()
{
    // Followers that arrive meanwhile hear of the next move; those that leave are not told any more.
    struct Telling
    {
        Anchor& anchor;
        explicit Telling(Anchor& a) : anchor(a) { ++anchor.m_telling; }
        Telling(const Telling&) = delete;
        Telling& operator=(const Telling&) = delete;
        ~Telling()
        {
            // A follower may move this line again while being told, so only the outermost telling
            // compacts.
            if (--anchor.m_telling == 0 && 2 * std::size_t(anchor.m_leftFollowers) > anchor.m_followers.size())
                anchor.compactFollowers();
        }
    };
    const Telling telling(*this);
    // Indexing up to a fixed count survives a reallocation when a follower adds others.
    const std::size_t count = m_followers.size();
    for (std::size_t i = 0; i < count; ++i)
        if (TableXVertex* vertex = m_followers[i])
            vertex->lineMoved();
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
