// Geoboard, the board behind a geoboard item: size, rubber bands, the selection and what is shown.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Drillforge/Geoboard/GeoboardEnumerations.h>
#include <Drillforge/Geoboard/IGeoboardRubberBand.h>

#include <Exercise/ItemVisibility.h>

#include <Serialization/AbstractSerializationPropContainer.h>

#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace JXV::worksheet::model {

// The geoboard behind a geoboard item: board size, rubber bands, the selected band and how axes,
// right angles and parallels are shown. It keeps appended bands on the board, forwards their changes
// to its own change signal and drops a band whose optimization left no knot. Written without
// "$(type)"; read by its class name. GUI thread only.
class JXV_TESSEL_EXPORT Geoboard : public serialization::AbstractSerializationPropContainer
{
public:
    using RubberBand = exercise::IGeoboardRubberBand;
    using RubberBands = std::vector<std::shared_ptr<RubberBand>>;
    using AxisVisibilities = std::vector<std::pair<exercise::geoboard::MirrorAxis, exercise::ItemVisibility>>;

    // A 5 x 5 board without bands, nothing selected, parallels never shown.
    Geoboard();
    Geoboard(const Geoboard& other);
    // Copies every value and clones the bands, then connects them; emits nothing.
    Geoboard& operator=(const Geoboard& other);
    ~Geoboard() override;

    std::shared_ptr<Geoboard> clone() const;

    Signals::Signal<>& changedSignal() const { return *m_changedSignal; }
    Signals::Signal<>& selectedRubberBandChangedSignal() const { return *m_selectionSignal; }

    std::uint64_t boardWidth() const { return m_boardWidth; }
    std::uint64_t boardHeight() const { return m_boardHeight; }
    bool isSquareSize() const { return m_boardWidth == m_boardHeight; }
    // Stores the side and clamps the bands onto the board (one change signal when there are bands).
    // With bands, a side no board can have throws "Invalid board size." and stores nothing.
    void setBoardWidth(std::uint64_t width);
    void setBoardHeight(std::uint64_t height);
    void clampBandsToBoardSize();

    std::uint64_t rubberBandCount() const { return m_rubberBands.size(); }
    RubberBands rubberBands() const { return m_rubberBands; }
    // An index at or past the count throws std::out_of_range.
    std::shared_ptr<RubberBand> rubberBand(std::uint64_t index) const;
    void setRubberBands(const RubberBands& bands);
    // An index at or past the count throws std::out_of_range and changes nothing.
    void setRubberBand(std::uint64_t index, const std::shared_ptr<RubberBand>& band);
    // Clamps the band onto the board first.
    void appendRubberBand(const std::shared_ptr<RubberBand>& band);
    // Removes the given band (else the first equal one) and keeps the selection on the band it named.
    // A band that is not there changes nothing and emits nothing.
    void removeRubberBand(const std::shared_ptr<const RubberBand>& band);
    void removeAllRubberBands();
    void markRubberBandAsSolution(std::uint64_t index);
    void markRubberBandAsFixedValue(std::uint64_t index);
    // The position of the given band, else of the first equal one; none for an empty pointer.
    std::optional<std::uint64_t> index(const std::shared_ptr<const RubberBand>& band) const;
    // The selected band (empty when none), then every band from the last to the first.
    RubberBands sortedRubberBands() const;

    std::optional<std::uint64_t> selectedRubberBandIndex() const { return m_selectedRubberBandIndex; }
    // Stored unchecked; the selection signal, then the change signal, on every call.
    void setSelectedRubberBandIndex(std::optional<std::uint64_t> index);
    void setSelectedRubberBand(const std::shared_ptr<const RubberBand>& band);
    // A stored index at or past the count throws std::out_of_range.
    std::shared_ptr<RubberBand> selectedRubberBand() const;

    // Display settings, stored without a signal.
    AxisVisibilities axisVisibilities() const { return m_axisVisibilities; }
    void setAxisVisibilities(const AxisVisibilities& visibilities) { m_axisVisibilities = visibilities; }
    std::optional<exercise::geoboard::RightAngleTypes> rightAnglesAsResults() const { return m_rightAnglesAsResults; }
    void setRightAnglesAsResults(std::optional<exercise::geoboard::RightAngleTypes> types)
    {
        m_rightAnglesAsResults = types;
    }
    exercise::ItemVisibility parallelsVisibility() const { return m_parallelsVisibility; }
    void setParallelsVisibility(exercise::ItemVisibility visibility) { m_parallelsVisibility = visibility; }

    // Rebuilds both connections of every band.
    void connectSignals();
    void connectSignals(const std::shared_ptr<RubberBand>& band);
    // Removes the band when it still exists and has no knot left.
    void removeIfDegenerate(const std::weak_ptr<const RubberBand>& band);

    // Drops a read selection that names no band, then connects the bands.
    void initAfterDeserialization() override;

private:
    void disconnectAll();
    void emitSelectionChanged();

    std::shared_ptr<Signals::Signal<>> m_changedSignal = std::make_shared<Signals::Signal<>>();
    std::shared_ptr<Signals::Signal<>> m_selectionSignal = std::make_shared<Signals::Signal<>>();

    std::uint64_t m_boardWidth = 5;
    FieldProperty<std::uint64_t> m_propYboardWidth{this, "boardWidth", m_boardWidth};
    std::uint64_t m_boardHeight = 5;
    FieldProperty<std::uint64_t> m_propYboardHeight{this, "boardHeight", m_boardHeight};
    RubberBands m_rubberBands;
    serialization::SerializationProperty<RubberBands> m_propYrubberBands{
        this,
        "rubberBands",
        [this] { return m_rubberBands; },
        [this](const RubberBands& bands) { m_rubberBands = bands; },
        0,
        serialization::EmptyList::AsArray};
    std::optional<std::uint64_t> m_selectedRubberBandIndex;
    FieldProperty<std::optional<std::uint64_t>> m_propYselectedRubberBandIndex{this, "selectedRubberBandIndex",
                                                                               m_selectedRubberBandIndex};
    AxisVisibilities m_axisVisibilities;
    FieldProperty<AxisVisibilities> m_propYaxisVisibilities{this, "axisVisibilities", m_axisVisibilities,
                                                            serialization::EmptyList::AsArray};
    std::optional<exercise::geoboard::RightAngleTypes> m_rightAnglesAsResults;
    FieldProperty<std::optional<exercise::geoboard::RightAngleTypes>> m_propYrightAnglesAsResults{
        this, "rightAnglesAsResults", m_rightAnglesAsResults};
    exercise::ItemVisibility m_parallelsVisibility = exercise::ItemVisibility::Never;
    FieldProperty<exercise::ItemVisibility> m_propYparallelsVisibility{this, "parallelsVisibility",
                                                                       m_parallelsVisibility};

    std::vector<nod::scoped_connection> m_forwardingConnections;
    std::vector<nod::scoped_connection> m_degenerateCheckConnections;
};

} // namespace JXV::worksheet::model
