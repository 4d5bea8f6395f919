/*
 * Keeps a board's size, its list of shared rubber bands and the index of the selected one, and
 * turns what the bands report into signals of its own. A band's change is passed on as a change of
 * the board, and a band left without knots once it is optimized gets removed. These connections
 * are bound to the board, so they are rebuilt after copying or reading and dropped when it ends.
 */
#include <Tessel/Geoboard.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>
#include <Core/Signals/SignalDelayer.h>

#include <limits>
#include <stdexcept>

namespace JXV::worksheet::model {

namespace {

const serialization::SerializationFactoryRegistrator<Geoboard> GeoboardSerializationFactoryRegistrator("Geoboard");

// Accepts 1 to 2147483647, the positive range of a signed 32-bit integer; 0 and 2147483648 are
// refused.
bool isBoardSide(std::uint64_t side)
{
    return side != 0 && side <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
}

std::shared_ptr<Signals::SignalDelayer> delay(const std::shared_ptr<Signals::Signal<>>& signal)
{
    return Signals::SignalDelayer::create(std::shared_ptr<const Signals::AbstractSignal>(signal));
}

} // namespace

Geoboard::Geoboard() = default;

Geoboard::Geoboard(const Geoboard& other) : serialization::ISerializationObject(), AbstractSerializationPropContainer()
{
    *this = other;
}

Geoboard& Geoboard::operator=(const Geoboard& other)
{
    // Without this check a self-assignment would replace the bands by clones, and pointers held
    // outside would no longer be in the list.
    if (this == &other)
        return *this;
    m_boardWidth = other.m_boardWidth;
    m_boardHeight = other.m_boardHeight;
    m_rubberBands = exercise::cloneBands(other.m_rubberBands);
    m_selectedRubberBandIndex = other.m_selectedRubberBandIndex;
    m_axisVisibilities = other.m_axisVisibilities;
    m_rightAnglesAsResults = other.m_rightAnglesAsResults;
    m_parallelsVisibility = other.m_parallelsVisibility;
    connectSignals();
    return *this;
}

Geoboard::~Geoboard()
{
    // The slots capture this, and a band shared with someone else can outlive the board.
    disconnectAll();
}

std::shared_ptr<Geoboard> Geoboard::clone() const
{
    return std::make_shared<Geoboard>(*this);
}

// Once there are bands both sides are checked, since clamping uses both; an empty board takes any
// size. The throw comes before the assignment, so a refused size changes nothing.
void Geoboard::setBoardWidth(std::uint64_t width)
{
    if (!m_rubberBands.empty() && (!isBoardSide(width) || !isBoardSide(m_boardHeight)))
        throw BaseException("Invalid board size.");
    m_boardWidth = width;
    clampBandsToBoardSize();
}

void Geoboard::setBoardHeight(std::uint64_t height)
{
    if (!m_rubberBands.empty() && (!isBoardSide(m_boardWidth) || !isBoardSide(height)))
        throw BaseException("Invalid board size.");
    m_boardHeight = height;
    clampBandsToBoardSize();
}

void Geoboard::clampBandsToBoardSize()
{
    const auto held = delay(m_changedSignal);
    for (const auto& band : m_rubberBands)
        if (band)
            band->clampToSize(m_boardWidth, m_boardHeight);
}

std::shared_ptr<Geoboard::RubberBand> Geoboard::rubberBand(std::uint64_t index) const
{
    return m_rubberBands.at(index);
}

void Geoboard::setRubberBands(const RubberBands& bands)
{
    m_rubberBands = bands;
    connectSignals();
    m_changedSignal->emit();
}

void Geoboard::setRubberBand(std::uint64_t index, const std::shared_ptr<RubberBand>& band)
{
    m_rubberBands.at(index) = band;
    // All connections anew: the replaced band is no longer heard.
    connectSignals();
    m_changedSignal->emit();
}

// The band joins the end, so the selected index keeps its meaning and connecting this one band is
// enough. A null band is stored too, but neither clamped nor connected.
void Geoboard::appendRubberBand(const std::shared_ptr<RubberBand>& band)
{
    if (band)
        band->clampToSize(m_boardWidth, m_boardHeight);
    m_rubberBands.push_back(band);
    connectSignals(band);
    m_changedSignal->emit();
}

void Geoboard::removeRubberBand(const std::shared_ptr<const RubberBand>& band)
{
    const std::optional<std::uint64_t> position = index(band);
    if (!position)
        return;
    const auto held = delay(m_changedSignal);
    m_rubberBands.erase(m_rubberBands.begin() + static_cast<std::ptrdiff_t>(*position));
    connectSignals();
    // Keeps the selection on the same band: with index 2 selected, removing position 0 makes it 1,
    // removing position 2 clears it, and removing position 3 leaves it alone.
    if (m_selectedRubberBandIndex) {
        if (*position == *m_selectedRubberBandIndex) {
            m_selectedRubberBandIndex.reset();
            emitSelectionChanged();
        } else if (*position < *m_selectedRubberBandIndex) {
            --*m_selectedRubberBandIndex;
            emitSelectionChanged();
        }
    }
    m_changedSignal->emit();
}

void Geoboard::removeAllRubberBands()
{
    const auto held = delay(m_changedSignal);
    // Disconnected first, because bands still held elsewhere would otherwise go on reporting to
    // this board.
    disconnectAll();
    m_rubberBands.clear();
    if (m_selectedRubberBandIndex) {
        m_selectedRubberBandIndex.reset();
        emitSelectionChanged();
    }
    m_changedSignal->emit();
}

void Geoboard::markRubberBandAsSolution(std::uint64_t index)
{
    if (const auto& band = m_rubberBands.at(index))
        band->markAsSolution();
}

void Geoboard::markRubberBandAsFixedValue(std::uint64_t index)
{
    if (const auto& band = m_rubberBands.at(index))
        band->markAsFixedValue();
}

// Identity goes before equality, so among equal bands the very one passed in is found. A clone
// that is not in the list itself yields the first band equal to it.
std::optional<std::uint64_t> Geoboard::index(const std::shared_ptr<const RubberBand>& band) const
{
    if (!band)
        return std::nullopt;
    for (std::size_t i = 0; i < m_rubberBands.size(); ++i)
        if (m_rubberBands[i] == band)
            return i;
    for (std::size_t i = 0; i < m_rubberBands.size(); ++i)
        if (m_rubberBands[i] && *m_rubberBands[i] == *band)
            return i;
    return std::nullopt;
}

// The selected band comes first, then the whole list from last to first, so the selected one
// appears twice: bands A, B, C with index 1 give B, C, B, A. Without a selection the first entry
// is null.
Geoboard::RubberBands Geoboard::sortedRubberBands() const
{
    RubberBands sorted;
    if (m_rubberBands.empty())
        return sorted;
    sorted.reserve(m_rubberBands.size() + 1);
    sorted.push_back(selectedRubberBand());
    sorted.insert(sorted.end(), m_rubberBands.rbegin(), m_rubberBands.rend());
    return sorted;
}

void Geoboard::setSelectedRubberBandIndex(std::optional<std::uint64_t> index)
{
    m_selectedRubberBandIndex = index;
    emitSelectionChanged();
}

void Geoboard::setSelectedRubberBand(const std::shared_ptr<const RubberBand>& band)
{
    setSelectedRubberBandIndex(index(band));
}

std::shared_ptr<Geoboard::RubberBand> Geoboard::selectedRubberBand() const
{
    if (!m_selectedRubberBandIndex)
        return nullptr;
    return m_rubberBands.at(*m_selectedRubberBandIndex);
}

void Geoboard::connectSignals()
{
    disconnectAll();
    for (const auto& band : m_rubberBands)
        connectSignals(band);
}

void Geoboard::connectSignals(const std::shared_ptr<RubberBand>& band)
{
    if (!band)
        return;
    m_forwardingConnections.emplace_back(band->changedSignal().connect([this] { m_changedSignal->emit(); }));
    // A shared pointer captured here would let the band own itself through its own signal and
    // never be freed.
    const std::weak_ptr<const RubberBand> weak = band;
    m_degenerateCheckConnections.emplace_back(
        band->optimizedSignal().connect([this, weak] { removeIfDegenerate(weak); }));
}

void Geoboard::removeIfDegenerate(const std::weak_ptr<const RubberBand>& band)
{
    // Holds the band while it is taken out of the list, which may have been its last owner.
    const std::shared_ptr<const RubberBand> alive = band.lock();
    // Called from a band's signal: a band without knots of either kind is left to its owner.
    if (alive && alive->coordsCount() == 0)
        removeRubberBand(alive);
}

void Geoboard::initAfterDeserialization()
{
    // A stored index must point into the list just read: with three bands 2 stays and 3 is
    // dropped.
    if (m_selectedRubberBandIndex && *m_selectedRubberBandIndex >= m_rubberBands.size())
        m_selectedRubberBandIndex.reset();
    connectSignals();
}

void Geoboard::disconnectAll()
{
    m_forwardingConnections.clear();
    m_degenerateCheckConnections.clear();
}

void Geoboard::emitSelectionChanged()
{
    m_selectionSignal->emit();
    m_changedSignal->emit();
}

} // namespace JXV::worksheet::model
