// WordSearchPuzzleExercise, a word search grid bound to its configuration and the shared generator.
#pragma once

#include <Drillforge/AbstractExerciseX.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleExercise.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExerciseConfig.h>

#include <nod/nod.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JXV::exercise {

// A word search grid bound to its configuration and the shared generator: a change of the words,
// filters, word count or grid size regenerates it, a change of the highlighting runs the visibility
// step alone. Its cells are written under "cells".
class JXV_DRILLFORGE_EXPORT WordSearchPuzzleExercise
    : public AbstractExerciseX<IWordSearchPuzzleExercise, WordSearchPuzzleExerciseConfig,
                               generator::IWordSearchPuzzleDrillforge>
{
    using Base =
        AbstractExerciseX<IWordSearchPuzzleExercise, WordSearchPuzzleExerciseConfig, generator::IWordSearchPuzzleDrillforge>;

public:
    using Cells = std::vector<std::shared_ptr<IWordSearchPuzzleCell>>;
    using ConstCells = std::vector<std::shared_ptr<const IWordSearchPuzzleCell>>;

    static const std::string s_objectTypeID;
    // resetAllCells and syncElements make no more cells than this.
    static constexpr std::int64_t kMaxCellCount = 10000;

    // Without a generator: never generates.
    explicit WordSearchPuzzleExercise(std::shared_ptr<WordSearchPuzzleExerciseConfig> config);
    // Generates at once.
    WordSearchPuzzleExercise(std::shared_ptr<WordSearchPuzzleExerciseConfig> config,
                             const std::shared_ptr<const generator::IWordSearchPuzzleDrillforge>& generator);
    // Its own configuration and cells, the same generator; no generation.
    WordSearchPuzzleExercise(const WordSearchPuzzleExercise& other);
    ~WordSearchPuzzleExercise() override;

    const std::string& objectTypeID() const override;
    void initAfterDeserialization() override;
    // Without a generator that can still be locked: a warning, nothing else.
    void createAnew() override;

    std::shared_ptr<IWordSearchPuzzleExercise> clone() const override;
    IWordSearchPuzzleExercise& operator=(const IWordSearchPuzzleExercise& other) override;
    Base& operator=(const Base& other) override;
    // The assignment through the interface.
    WordSearchPuzzleExercise& operator=(const WordSearchPuzzleExercise& other);

    const IWordSearchPuzzleCell* cell(std::size_t index) const override;
    IWordSearchPuzzleCell* cell(std::size_t index) override;
    const ConstCells& cells() const override;
    // Handing the list out marks the read-only view stale.
    Cells& cells() override;
    void clearResults() override;
    void resetAllCells() override;
    bool operator==(const IWordSearchPuzzleExercise& other) const override;
    bool operator!=(const IWordSearchPuzzleExercise& other) const override { return !(*this == other); }

    bool highlightInitials() const override { return m_highlightInitials; }
    void setHighlightInitials(bool highlight) override { m_highlightInitials = highlight; }
    std::string usedSeed() const override { return m_usedSeed; }
    void setUsedSeed(const std::string& seed) override;
    ResultComputationStatus resultComputationStatus() const override { return m_resultComputationStatus; }
    bool hasValidResult() const override { return m_resultComputationStatus == ResultComputationStatus::ValidResult; }
    void setResultComputationStatus(ResultComputationStatus status) override;

    std::shared_ptr<const IElement> element(std::size_t index) const override;
    std::shared_ptr<IElement> element(std::size_t index) override;
    std::size_t getElementCount() const override { return m_cells.size(); }
    void shrinkToElementSize(std::size_t count) override;
    void clearAndReserveElements(std::size_t count) override;
    // Keeps the given word search cells in order; empty entries and other cells are skipped.
    void setElements(const std::vector<std::shared_ptr<IElement>>& elements) override;
    void resetElements() override;

    // Width x height of the configured grid (64-bit; 0 without a configuration or for a side <= 0).
    std::size_t elementCountBasedOnConfig() const;
    // Brings the cell count to elementCountBasedOnConfig(), reported once; a count above 10,000 is
    // refused with a warning.
    void syncElements();

private:
    void onConfigChanged(const WordSearchPuzzleExerciseConfig::ChangedProperties& changes);
    void setCells(const Cells& cells);

    Cells m_cells;
    serialization::SerializationProperty<Cells> m_propCells{
        this, "cells", [this] { return m_cells; }, [this](const Cells& cells) { setCells(cells); }, 0,
        serialization::EmptyList::AsArray};
    mutable ConstCells m_cellView;
    mutable bool m_cellViewStale = true;
    bool m_highlightInitials = false;
    serialization::SerializationProperty<bool, serialization::FieldAccess<bool>> m_propHighlightInitials{
        this, "highlightInitials", serialization::FieldAccess<bool>(m_highlightInitials)};
    std::string m_usedSeed = "42";
    serialization::SerializationProperty<std::string, serialization::FieldAccess<std::string>> m_propUsedSeed{
        this, "usedSeed", serialization::FieldAccess<std::string>(m_usedSeed)};
    ResultComputationStatus m_resultComputationStatus = ResultComputationStatus::NotComputed;
    serialization::SerializationProperty<ResultComputationStatus, serialization::FieldAccess<ResultComputationStatus>>
        m_propResultComputationStatus{this, "resultComputationStatus",
                                      serialization::FieldAccess<ResultComputationStatus>(m_resultComputationStatus)};
    nod::scoped_connection m_configConnection;
};

} // namespace JXV::exercise
