/*
 * Keeps a word search exercise's list of cells in step with its config. Each constructor ends up
 * subscribing to the config's change signal. A report then leads to a new grid, to a visibility
 * update or to nothing, depending on which properties it names. Cells are held as shared pointers
 * in one flat list, next to a read-only view that is rebuilt on demand, so code that adds or swaps
 * cells must mark that view stale. Assigning from another exercise holds a busy scope, which keeps
 * the config's own report from regenerating the cells just copied.
 */
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExercise.h>
#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleCell.h>

#include <Core/BaseException.h>
#include <Core/Signals/SignalDelayer.h>

#include <stdexcept>

namespace JXV::exercise {

namespace {

using Changed = WordSearchPuzzleExerciseConfig::ChangedProperty;

// The reports that change what the grid shows: the words, their filters, their count, the grid.
bool needsRegeneration(const WordSearchPuzzleExerciseConfig::ChangedProperties& changes)
{
    // PlacedWords, LanguageCode and HighlightInitials are absent, so a report with just those
    // keeps the present cells. Storing the placed words therefore does not start another
    // generation.
    for (const Changed id : {Changed::CustomWordPool, Changed::DifficultyOptions, Changed::GridSize,
                             Changed::MaxWordLength, Changed::NumWordsToUse, Changed::SpellingOption,
                             Changed::UmlautBehavior, Changed::WordPoolID})
        if (changes.count(id) != 0)
            return true;
    return false;
}

// Gives a copied exercise a config of its own, so that later setter calls on one exercise do not
// reach the other. A null config stays null.
std::shared_ptr<WordSearchPuzzleExerciseConfig> copyOf(const std::shared_ptr<const WordSearchPuzzleExerciseConfig>& config)
{
    return config ? std::make_shared<WordSearchPuzzleExerciseConfig>(*config) : nullptr;
}

} // namespace

const std::string WordSearchPuzzleExercise::s_objectTypeID = "WordSearchPuzzleExercise";

WordSearchPuzzleExercise::WordSearchPuzzleExercise(std::shared_ptr<WordSearchPuzzleExerciseConfig> config)
    : Base(std::move(config), nullptr)
{
    initAfterDeserialization();
}

WordSearchPuzzleExercise::WordSearchPuzzleExercise(
    std::shared_ptr<WordSearchPuzzleExerciseConfig> config,
    const std::shared_ptr<const generator::IWordSearchPuzzleDrillforge>& generator)
    : Base(std::move(config), generator)
{
    // Subscribing comes before the first generation, so config reports sent during createAnew()
    // already have a listener.
    initAfterDeserialization();
    createAnew();
}

// The config and the cells are duplicated, while the generator is shared with the source. Null
// cells are skipped, so the copy can hold fewer cells than the source.
WordSearchPuzzleExercise::WordSearchPuzzleExercise(const WordSearchPuzzleExercise& other)
    : IExercise(),
      Base(copyOf(other.actualConfig()), other.lockedGenerator()),
      m_highlightInitials(other.m_highlightInitials),
      m_usedSeed(other.m_usedSeed),
      m_resultComputationStatus(other.m_resultComputationStatus)
{
    initAfterDeserialization();
    std::vector<std::shared_ptr<IElement>> copies;
    copies.reserve(other.m_cells.size());
    for (const auto& cell : other.m_cells)
        if (cell)
            copies.push_back(std::make_shared<WordSearchPuzzleCell>(*cell));
    setElements(copies);
}

WordSearchPuzzleExercise::~WordSearchPuzzleExercise() = default;

const std::string& WordSearchPuzzleExercise::objectTypeID() const
{
    return s_objectTypeID;
}

// The listener captures this, so it is bound to one exercise and must be set up anew for a copy.
// Without a config an empty connection replaces the stored one.
void WordSearchPuzzleExercise::initAfterDeserialization()
{
    nod::connection connection;
    if (const auto configuration = actualConfig())
        connection = configuration->changedSignal().connect(
            [this](const WordSearchPuzzleExerciseConfig::ChangedProperties& changes) { onConfigChanged(changes); });
    m_configConnection = std::move(connection);
}

void WordSearchPuzzleExercise::createAnew()
{
    // A manual exercise goes on without a generator. Otherwise a missing generator leaves the
    // present cells as they are, with just a warning.
    if (!isManual() && !lockedGenerator()) {
        JXV_WARN("No word search generator: the grid is not generated");
        return;
    }
    Base::createAnew();
}

void WordSearchPuzzleExercise::onConfigChanged(const WordSearchPuzzleExerciseConfig::ChangedProperties& changes)
{
    const auto configuration = actualConfig();
    if (busyCounter() > 0 || !configuration)
        return;
    const auto delayer = Signals::SignalDelayer::create(exerciseChangedSignal());
    // The flag is raised before createAnew() so that code running inside it can read it, and
    // lowered again at the end. A report of MaxWordLength alone raises it; one of WordPoolID and
    // NumWordsToUse does not, because the pool itself is new.
    configuration->setWordFilterChanged(changes.count(Changed::WordPoolID) == 0);
    if (needsRegeneration(changes))
        createAnew();
    else if (changes.count(Changed::HighlightInitials) != 0)
        updateVisibility();
    configuration->setWordFilterChanged(false);
}

std::shared_ptr<IWordSearchPuzzleExercise> WordSearchPuzzleExercise::clone() const
{
    return std::make_shared<WordSearchPuzzleExercise>(*this);
}

IWordSearchPuzzleExercise& WordSearchPuzzleExercise::operator=(const IWordSearchPuzzleExercise& other)
{
    // The cast makes both sides pointers to the same interface type, so the comparison is between
    // like addresses.
    if (static_cast<const IWordSearchPuzzleExercise*>(this) == &other)
        return *this;
    // Must be in place before the config is assigned below: that assignment reports its changes,
    // and onConfigChanged() returns early while the busy counter is above zero.
    const BusyScope busy(*this);
    m_cellViewStale = true;
    const std::size_t count = other.getElementCount();
    if (m_cells.size() > count)
        shrinkToElementSize(count);
    const ConstCells& theirs = other.cells();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<const IWordSearchPuzzleCell>& cell = theirs[i];
        if (i >= m_cells.size()) {
            m_cells.push_back(cell ? cell->clone() : nullptr);
            continue;
        }
        // An existing cell object is updated in place, so pointers to it keep working. Going from
        // 4 cells to 9 updates 4 and appends 5 clones; going from 9 to 4 cuts the list first.
        std::shared_ptr<IWordSearchPuzzleCell>& own = m_cells[i];
        if (!own || !cell)
            own = cell ? cell->clone() : nullptr;
        else if (*own != *cell)
            *own = *cell;
    }
    const auto mine = actualConfig();
    const auto source = other.actualConfig();
    if (mine && source)
        *mine = *source;
    m_highlightInitials = other.highlightInitials();
    m_usedSeed = other.usedSeed();
    m_resultComputationStatus = other.resultComputationStatus();
    return *this;
}

// The cast selects the interface overload; without it the call would pick this same operator and
// recurse endlessly.
WordSearchPuzzleExercise& WordSearchPuzzleExercise::operator=(const WordSearchPuzzleExercise& other)
{
    *this = static_cast<const IWordSearchPuzzleExercise&>(other);
    return *this;
}

// Anything that is not a word search exercise is ignored, and this object stays unchanged.
WordSearchPuzzleExercise::Base& WordSearchPuzzleExercise::operator=(const Base& other)
{
    if (const auto* exercise = dynamic_cast<const IWordSearchPuzzleExercise*>(&other))
        *this = *exercise;
    return *this;
}

// An index past the end throws, while an empty slot yields null, so callers need to handle both.
// The list keeps ownership of the cell.
const IWordSearchPuzzleCell* WordSearchPuzzleExercise::cell(std::size_t index) const
{
    if (index >= m_cells.size())
        throw std::out_of_range("vector");
    return m_cells[index].get();
}

IWordSearchPuzzleCell* WordSearchPuzzleExercise::cell(std::size_t index)
{
    if (index >= m_cells.size())
        throw std::out_of_range("vector");
    return m_cells[index].get();
}

const WordSearchPuzzleExercise::ConstCells& WordSearchPuzzleExercise::cells() const
{
    // A vector of pointers to non-const cells cannot be returned as one of pointers to const
    // cells, hence this converted copy. It is kept until the list changes.
    if (m_cellViewStale) {
        m_cellView.assign(m_cells.begin(), m_cells.end());
        m_cellViewStale = false;
    }
    return m_cellView;
}

WordSearchPuzzleExercise::Cells& WordSearchPuzzleExercise::cells()
{
    // The caller can add or swap cells through the returned reference, so the view is given up in
    // advance. Fetch the reference anew for each change, as edits made after a later read of the
    // view go unnoticed.
    m_cellViewStale = true;
    return m_cells;
}

void WordSearchPuzzleExercise::clearResults()
{
    m_resultComputationStatus = ResultComputationStatus::NotComputed;
    resetAllCells();
}

// Replaces the cells with new default ones instead of resetting them in place as resetElements()
// does. Without a config the list ends up empty; above the limit the old cells stay.
void WordSearchPuzzleExercise::resetAllCells()
{
    m_cellViewStale = true;
    const auto configuration = actualConfig();
    const std::int64_t count = configuration ? configuration->gridSize().cellCount() : 0;
    if (count > kMaxCellCount) {
        JXV_WARN("A grid of " + std::to_string(count) + " cells is too large; the cells stay");
        return;
    }
    clearAndReserveElements(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        m_cells.push_back(std::make_shared<WordSearchPuzzleCell>());
}

bool WordSearchPuzzleExercise::operator==(const IWordSearchPuzzleExercise& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

void WordSearchPuzzleExercise::setUsedSeed(const std::string& seed)
{
    if (seed != m_usedSeed)
        m_usedSeed = seed;
}

void WordSearchPuzzleExercise::setResultComputationStatus(ResultComputationStatus status)
{
    m_resultComputationStatus = status;
}

std::shared_ptr<const IElement> WordSearchPuzzleExercise::element(std::size_t index) const
{
    if (index >= m_cells.size())
        throw std::out_of_range("vector");
    return m_cells[index];
}

std::shared_ptr<IElement> WordSearchPuzzleExercise::element(std::size_t index)
{
    if (index >= m_cells.size())
        throw std::out_of_range("vector");
    return m_cells[index];
}

void WordSearchPuzzleExercise::shrinkToElementSize(std::size_t count)
{
    if (count >= m_cells.size())
        return;
    m_cells.resize(count);
    // A current view is cut to the same length, which is cheaper than rebuilding it; a stale one
    // is rebuilt on the next read anyway.
    if (!m_cellViewStale)
        m_cellView.resize(count);
}

void WordSearchPuzzleExercise::clearAndReserveElements(std::size_t count)
{
    m_cellViewStale = true;
    m_cells.clear();
    m_cells.reserve(count);
}

// Entries that are null or of another element type are dropped. The cells are shared with the
// caller, not cloned, which is why the copy constructor clones them beforehand.
void WordSearchPuzzleExercise::setElements(const std::vector<std::shared_ptr<IElement>>& elements)
{
    Cells cells;
    cells.reserve(elements.size());
    for (const auto& element : elements)
        if (auto cell = std::dynamic_pointer_cast<IWordSearchPuzzleCell>(element))
            cells.push_back(std::move(cell));
    setCells(cells);
}

void WordSearchPuzzleExercise::setCells(const Cells& cells)
{
    m_cellViewStale = true;
    m_cells = cells;
}

void WordSearchPuzzleExercise::resetElements()
{
    bool changed = false;
    // The loop does not stop at the first change, as each cell has to be reset; at most one report
    // follows.
    for (const auto& cell : m_cells)
        if (cell && cell->reset())
            changed = true;
    if (changed)
        reportExerciseChange();
}

std::size_t WordSearchPuzzleExercise::elementCountBasedOnConfig() const
{
    const auto configuration = actualConfig();
    return configuration ? static_cast<std::size_t>(configuration->gridSize().cellCount()) : 0;
}

// Fits the list to the grid by count alone and keeps the leading cells: from 9 to 12 it appends 3
// new ones, from 12 to 9 it drops the last 3. Cells keep their flat index, whatever row that now
// falls in. Nothing is reported when the count already fits.
void WordSearchPuzzleExercise::syncElements()
{
    const std::size_t target = elementCountBasedOnConfig();
    if (m_cells.size() == target)
        return;
    if (target > static_cast<std::size_t>(kMaxCellCount)) {
        JXV_WARN("A grid of " + std::to_string(target) + " cells is too large; the cells stay");
        return;
    }
    if (m_cells.size() < target) {
        m_cells.reserve(target);
        while (m_cells.size() < target)
            m_cells.push_back(std::make_shared<WordSearchPuzzleCell>());
    } else {
        m_cells.resize(target);
    }
    m_cellViewStale = true;
    reportExerciseChange();
}

} // namespace JXV::exercise
