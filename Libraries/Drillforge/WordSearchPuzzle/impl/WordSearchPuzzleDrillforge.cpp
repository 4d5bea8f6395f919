/*
 * Generates word search puzzles and checks grids for words that arise by chance. execute seeds the
 * engine, filters and thins the word pool, then calls placeAllWordsInCurrentGrid on ever larger
 * grids until every chosen word has a place; the cells left over are filled with random letters
 * that are tested against the dictionary. Apart from the fresh seed itself, the choices come from
 * draw on the one shared m_engine, so adding, dropping or reordering a draw changes what a stored
 * seed produces. The dictionary searches and the word list are cached in members under
 * m_dictionaryMutex.
 */
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleDrillforge.h>

#include <Drillforge/MathUtils.h>
#include <Drillforge/WordSearchPuzzle/impl/PlacementBoard.h>
#include <Drillforge/WordSearchPuzzle/impl/PuzzleQuickLookup.h>

#include <Core/Signals/SignalBlocker.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace JXV::generator {

namespace {

using Spelling = exercise::WordSearchPuzzleExerciseConfig::SpellingOption;
using Umlauts = exercise::WordSearchPuzzleExerciseConfig::UmlautBehaviorOption;
using Status = IWordSearchPuzzleExercise::ResultComputationStatus;
using Config = exercise::WordSearchPuzzleExerciseConfig;

int valueOf(PlacementMethod method)
{
    return static_cast<int>(method);
}

// Relies on the numbering of the enum: of the values 1 to 8, the even ones run backwards.
// Renumbering the methods would also upset nextPlacementMethod.
bool isReversed(PlacementMethod method)
{
    return valueOf(method) >= 1 && valueOf(method) <= 8 && valueOf(method) % 2 == 0;
}

// Relative weights, which need not add up to 1 because randomPlacementMethod draws over their sum.
// A reversed direction has a sixth of its forward partner's weight: 1/2 against 1/12 for straight
// lines, 1/12 against 1/72 for diagonals.
float weightOf(PlacementMethod method)
{
    constexpr float twelfth = 1.0f / 12.0f;
    switch (method) {
    case PlacementMethod::Horizontal:
    case PlacementMethod::Vertical: return 0.5f;
    case PlacementMethod::HorizontalReversed:
    case PlacementMethod::VerticalReversed: return 0.5f / 6.0f;
    case PlacementMethod::DiagonalUlLr:
    case PlacementMethod::DiagonalLlUr: return twelfth;
    default: return twelfth / 6.0f;
    }
}

// Direction bits as the configuration's setter leaves them: at least AllowHorizontal.
int effectiveOptions(int options)
{
    constexpr int directions = Config::AllowHorizontal | Config::AllowVertical | Config::AllowDiagonal;
    // AllowReversed alone therefore becomes horizontal in both senses. At least one method is
    // supported afterwards, which the direction loop in placeAllWordsInCurrentGrid needs in order
    // to end.
    return (options & directions) == 0 ? options | Config::AllowHorizontal : options;
}

// Any spelling but upper and lower case writes the words as they are.
Spelling effectiveSpelling(Spelling spelling)
{
    return spelling == Spelling::UpperCase || spelling == Spelling::LowerCase ? spelling : Spelling::AsWritten;
}

// The seed sequence of the seed text's bytes, each a signed 8-bit value widened to 32 bits.
void seedFromText(std::minstd_rand& engine, const std::string& seed)
{
    // Going through int8_t gives the same seed whether the platform's char is signed or not: the
    // byte 0xE4 becomes 0xFFFFFFE4, the digit '1' becomes 49.
    std::vector<std::uint32_t> values;
    values.reserve(seed.size());
    for (const char c : seed)
        values.push_back(static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(c))));
    std::seed_seq sequence(values.begin(), values.end());
    engine.seed(sequence);
}

} // namespace

// The model is not kept alive here; it is locked at each use, and once it is gone searchOf and
// wordDictionary answer from what they last held.
WordSearchPuzzleDrillforge::WordSearchPuzzleDrillforge(const std::shared_ptr<const Wordling::IWordDictionaryModel>& model)
    : m_model(model)
{
}

WordSearchPuzzleDrillforge::~WordSearchPuzzleDrillforge() = default;

int WordSearchPuzzleDrillforge::draw(int a, int b) const
{
    // Callers pass the last valid index as b, so both ends must be possible results.
    return MathUtils::randomValue(a, b, m_engine);
}

void WordSearchPuzzleDrillforge::updateValues(IWordSearchPuzzleExercise& exercise) const
{
    // Works on a clone because execute changes the status and clears results even when it fails;
    // the caller's exercise is assigned only after a success.
    const std::shared_ptr<IWordSearchPuzzleExercise> copy = exercise.clone();
    if (execute(copy))
        exercise = *copy;
}

void WordSearchPuzzleDrillforge::updateVisibility(IWordSearchPuzzleExercise&) const {}

bool WordSearchPuzzleDrillforge::execute(const std::shared_ptr<IWordSearchPuzzleExercise>& exercise) const
{
    const std::shared_ptr<Config> config = exercise ? exercise->actualConfig() : nullptr;
    if (!config)
        return false;
    // Reset before the first check that can fail, so that a status from an earlier run does not
    // survive.
    exercise->setResultComputationStatus(Status::NotComputed);
    const GridSize configured = config->gridSize();
    if (configured.width > kMaxGridSide || configured.height > kMaxGridSide) {
        exercise->setResultComputationStatus(Status::ComputationFailed);
        return false;
    }

    // The seed: the stored one while a filter changed (the same words come out again), else new.
    std::string seed;
    if (config->wordFilterChanged()) {
        seed = exercise->usedSeed();
    } else {
        // The engine is first seeded from the random device just to draw a number. Its decimal
        // text becomes the seed, and the engine is seeded again from that text, so the stored text
        // alone is enough to repeat the run.
        m_engine.seed(MathUtils::DefaultRandomEngineProvider::instance().randomDevice()());
        seed = std::to_string(draw(0, std::numeric_limits<std::int32_t>::max()));
    }
    seedFromText(m_engine, seed);
    exercise->setUsedSeed(seed);

    const std::vector<UniString> words = allWordsAfterPropertyFiltersApplied(*exercise);
    for (const UniString& word : words)
        if (word.symbolCount() > static_cast<std::size_t>(kMaxWordSymbols)) {
            // One overlong word fails the whole run, even if the selection below would not have
            // picked it, since the check covers the complete filtered pool.
            exercise->clearResults();
            exercise->setResultComputationStatus(Status::ComputationFailed);
            return false;
        }

    // After a filter change there is nothing to differ from, so the first selection stands and the
    // stored seed can repeat it. Otherwise the words placed last are passed on, to get a different
    // selection.
    const std::vector<UniString> previous = config->wordFilterChanged() ? std::vector<UniString>{} : config->placedWords();
    // A negative number becomes 0, which chooseWordsToUse takes as a request for all words.
    const int count = std::max(config->numWordsToUse(), 0);
    config->setPlacedWords(chooseWordsToUse(words, static_cast<std::size_t>(count), previous));
    // Without a word to hide the grid would be random letters only: no puzzle.
    const std::vector<UniString> chosen = config->placedWords();
    // all_of is true for an empty list, so a pool that was filtered down to nothing ends here as
    // well.
    if (std::all_of(chosen.begin(), chosen.end(), [](const UniString& word) { return word.isEmpty(); })) {
        exercise->clearResults();
        exercise->setResultComputationStatus(Status::ComputationFailed);
        return false;
    }

    // Each round starts again from cleared results, as words placed in the smaller grid are not
    // carried over.
    while (!placeAllWordsInCurrentGrid(*exercise)) {
        const GridSize current = config->gridSize();
        const GridSize next = nextGridSize(current);
        // nextGridSize returns its argument once both sides are at the cap, which is what ends the
        // loop when the words never fit.
        if (next == current) {
            exercise->setResultComputationStatus(Status::ComputationFailed);
            return false;
        }
        // Keeps the configuration's changed signal quiet while the size is set; the blocker lasts
        // for this one round.
        const auto blocker = Signals::SignalBlocker::create(config->sharedChangedSignal());
        config->setGridSize(next);
    }
    exercise->setResultComputationStatus(Status::ValidResult);
    // Cleared only on success. After a failed run a set flag stays set, and the next run uses the
    // stored seed again.
    config->setWordFilterChanged(false);
    return true;
}

// The shorter side grows by one, and equal sides grow together: 10x12 gives 11x12, then 12x12,
// then 13x13.
GridSize WordSearchPuzzleDrillforge::nextGridSize(GridSize current)
{
    std::int64_t width = current.width;
    std::int64_t height = current.height;
    if (width <= height)
        ++width;
    // Compares with the old width, not the one just increased; otherwise 10x11 would become 11x12
    // instead of 11x11.
    if (height <= static_cast<std::int64_t>(current.width))
        ++height;
    // A result below 3 becomes 2, so 0x0 leads to 2x2 and then 3x3. The 64-bit sides keep the
    // increment from overflowing before the cap applies.
    const auto clamp = [](std::int64_t side) { return static_cast<int>(side < 3 ? 2 : std::min<std::int64_t>(side, kMaxGrownSide)); };
    return GridSize{clamp(width), clamp(height)};
}

std::vector<UniString> WordSearchPuzzleDrillforge::allWordsAfterPropertyFiltersApplied(
    const IWordSearchPuzzleExercise& exercise) const
{
    static const std::array<std::pair<UniString, UniString>, 6> umlauts{
        {{"Ä", "Ae"}, {"ä", "ae"}, {"Ö", "Oe"}, {"ö", "oe"}, {"Ü", "Ue"}, {"ü", "ue"}}};
    const auto config = exercise.actualConfig();
    if (!config)
        return {};
    const Umlauts behavior = config->umlautBehavior();
    const int maxLength = config->maxWordLength();
    std::vector<UniString> result;
    // Each word is taken by value, because the replacements below must not reach the
    // configuration's pool.
    for (UniString word : config->usedWordPool()) {
        bool dropped = false;
        if (behavior != Umlauts::Keep)
            for (const auto& [umlaut, replacement] : umlauts) {
                if (!word.firstIndexOf(umlaut, true))
                    continue;
                // Any behaviour other than Keep and Replace drops a word at its first umlaut.
                if (behavior != Umlauts::Replace) {
                    dropped = true;
                    break;
                }
                word.replace(umlaut, replacement, true);
            }
        if (dropped)
            continue;
        // Upper-casing works letter by letter and leaves a letter alone if its upper form is
        // longer than one symbol, so ß has to be written out beforehand.
        if (config->spellingOption() == Spelling::UpperCase)
            word.replace("ß", "ss", true);
        // The length is measured after the replacements: "Bär" counts 4 once it is "Baer", and
        // "Spaß" counts 5 in upper case. A negative maximum drops every word.
        if (maxLength >= 0 && word.symbolCount() <= static_cast<std::size_t>(maxLength))
            result.push_back(std::move(word));
    }
    return result;
}

std::vector<UniString> WordSearchPuzzleDrillforge::chooseWordsToUse(const std::vector<UniString>& words,
                                                                    std::size_t count,
                                                                    const std::vector<UniString>& previous) const
{
    // These cases use no draw, so the engine goes on to the placement untouched.
    if (count == 0 || count >= words.size())
        return words;
    std::vector<UniString> chosen;
    // Words are struck out at random until count remain, which keeps the pool's order; 5 words
    // with count 3 take two draws, from 0 to 4 and from 0 to 3. If ten tries all repeat the
    // previous selection, the last one is used anyway.
    for (int attempt = 0; attempt < 10; ++attempt) {
        chosen = words;
        while (chosen.size() > count)
            chosen.erase(chosen.begin() + draw(0, static_cast<int>(chosen.size()) - 1));
        if (chosen.size() != previous.size() || !std::equal(chosen.begin(), chosen.end(), previous.begin()))
            return chosen;
    }
    return chosen;
}

// Each symbol is converted on its own and yields exactly one entry, so the number of letters
// equals the number of cells the word needs.
WordSearchPuzzleDrillforge::Letters WordSearchPuzzleDrillforge::spelledLetters(const UniString& word,
                                                                               Config::SpellingOption option) const
{
    Letters letters;
    for (const UniString& symbol : word.split(UniString()))
        letters.push_back(applySpellingOptionToLetter(UniSymbol(symbol.toUtf8StdString().c_str()), option));
    return letters;
}

bool WordSearchPuzzleDrillforge::placeAllWordsInCurrentGrid(IWordSearchPuzzleExercise& exercise) const
{
    // Removes what a failed attempt on a smaller grid left behind, as this method returns false
    // without undoing the words already placed.
    exercise.clearResults();
    const auto config = exercise.actualConfig();
    const int options = effectiveOptions(config->difficultyOptions());
    const Spelling spelling = config->spellingOption();
    std::vector<PlacementMethod> used;
    PlacementBoard board(exercise, config->gridSize());
    for (const UniString& word : config->placedWords()) {
        const Letters letters = spelledLetters(word, spelling);
        const PlacementMethod first = randomPlacementMethod(used, options);
        PlacementMethod method = first;
        // Tries the drawn direction first and then the other allowed ones in turn. Coming back to
        // the first means that no direction has room, and execute moves on to a larger grid.
        while (!placeLetters(exercise, board, letters, method)) {
            method = nextPlacementMethod(method, options);
            if (method == first)
                return false;
        }
        // Records the direction that worked, not the one drawn, because randomPlacementMethod
        // steers the next word away from it.
        used.push_back(method);
    }
    fillEmptyCells(exercise);
    return true;
}

bool WordSearchPuzzleDrillforge::isPlacementMethodSupported(PlacementMethod method, int options)
{
    using P = PlacementMethod;
    if ((method == P::Horizontal || method == P::HorizontalReversed) && !(options & Config::AllowHorizontal))
        return false;
    if ((method == P::Vertical || method == P::VerticalReversed) && !(options & Config::AllowVertical))
        return false;
    if (isDiagonalPlacement(method) && !(options & Config::AllowDiagonal))
        return false;
    // A reversed method needs two bits, that of its line and AllowReversed. With AllowHorizontal
    // and AllowDiagonal only, both forward diagonals pass and HorizontalReversed does not.
    if (isReversed(method) && !(options & Config::AllowReversed))
        return false;
    return true;
}

PlacementMethod WordSearchPuzzleDrillforge::nextPlacementMethod(PlacementMethod method, int options)
{
    int value = valueOf(method);
    // Steps through 1 to 8 and wraps to 1. Nine steps are enough to reach every value, including
    // method itself, which is the answer when no other direction is allowed.
    for (int step = 0; step < 9; ++step) {
        value = value >= 8 || value < 1 ? 1 : value + 1;
        const auto candidate = static_cast<PlacementMethod>(value);
        if (isPlacementMethodSupported(candidate, options))
            return candidate;
    }
    return method;
}

PlacementMethod WordSearchPuzzleDrillforge::randomPlacementMethod(const std::vector<PlacementMethod>& used,
                                                                  int options) const
{
    std::vector<PlacementMethod> candidates;
    for (const PlacementMethod method : exercise::WordSearchPuzzle::allPlacementMethods)
        if (isPlacementMethodSupported(method, options))
            candidates.push_back(method);
    // Horizontal and vertical each rule out only themselves once used, whereas one reversed word
    // rules out all reversed methods and one diagonal word all diagonals.
    const auto usedAny = [&used](auto test) { return std::any_of(used.begin(), used.end(), test); };
    const bool horizontal = usedAny([](PlacementMethod m) { return m == PlacementMethod::Horizontal; });
    const bool vertical = usedAny([](PlacementMethod m) { return m == PlacementMethod::Vertical; });
    const bool reversed = usedAny([](PlacementMethod m) { return isReversed(m); });
    const bool diagonal = usedAny([](PlacementMethod m) { return isDiagonalPlacement(m); });
    std::vector<PlacementMethod> pool;
    for (const PlacementMethod method : candidates) {
        if ((horizontal && method == PlacementMethod::Horizontal) ||
            (vertical && method == PlacementMethod::Vertical) || (reversed && isReversed(method)) ||
            (diagonal && isDiagonalPlacement(method)))
            continue;
        pool.push_back(method);
    }
    // When every allowed kind has been used, the choice falls back to all candidates and only the
    // weights decide.
    if (pool.empty())
        pool = candidates;
    if (pool.empty())
        return PlacementMethod::Horizontal;
    float sum = 0.0f;
    for (const PlacementMethod method : pool)
        sum += weightOf(method);
    // Draws in steps of 1/10000 and walks the weights until they use up the drawn value. With
    // Horizontal and Vertical in the pool, in that order, the sum is 1.0: a draw of 5000 takes
    // Horizontal, and 6000 leaves 0.1 after it and takes Vertical.
    const int scaled = static_cast<int>(sum * 10000.0f);
    const int r = scaled != 0 ? draw(0, scaled) : 0;
    float s = static_cast<float>(r) / 10000.0f;
    for (const PlacementMethod method : pool) {
        s -= weightOf(method);
        if (s <= 0.0f)
            return method;
    }
    // Reached only if float rounding leaves a small rest above zero after the last weight.
    return pool.back();
}

bool WordSearchPuzzleDrillforge::placeWordInPuzzle(IWordSearchPuzzleExercise& exercise, const UniString& word,
                                                   PlacementMethod method) const
{
    const auto config = exercise.actualConfig();
    // Builds a board for this single word; placeAllWordsInCurrentGrid keeps one board for all of
    // its words instead.
    PlacementBoard board(exercise, config->gridSize());
    return placeLetters(exercise, board, spelledLetters(word, config->spellingOption()), method);
}

bool WordSearchPuzzleDrillforge::placeLetters(IWordSearchPuzzleExercise& exercise, PlacementBoard& board,
                                              const Letters& letters, PlacementMethod method) const
{
    const GridSize size = board.size();
    if (size.height <= 0 || size.width <= 0)
        return false;
    // Has to come before the fits calls, which test the letters and direction set here.
    board.prepare(letters, method);
    std::vector<DiscretePoint> candidates;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (board.fits(DiscretePoint{x, y}))
                candidates.push_back(DiscretePoint{x, y});
    // Nothing has been written at this point, so the caller can try another direction on the same
    // board.
    if (candidates.empty())
        return false;
    // Every fitting start is equally likely. A single candidate uses no draw, which is part of the
    // sequence a seed produces.
    const std::size_t pick = candidates.size() == 1 ? 0 : static_cast<std::size_t>(draw(0, static_cast<int>(candidates.size()) - 1));
    writeLetters(exercise, &board, letters, candidates[pick], method);
    board.markEnds(letters.size(), candidates[pick], method);
    return true;
}

bool WordSearchPuzzleDrillforge::doesWordFitIntoPuzzle(const IWordSearchPuzzleExercise& exercise, const UniString& word,
                                                       DiscretePoint start, PlacementMethod method) const
{
    const auto config = exercise.actualConfig();
    PlacementBoard board(exercise, config->gridSize());
    // Tests the fit without writing to the exercise.
    board.prepare(spelledLetters(word, config->spellingOption()), method);
    return board.fits(start);
}

bool WordSearchPuzzleDrillforge::placeWordAtCell(IWordSearchPuzzleExercise& exercise, const UniString& word,
                                                 DiscretePoint start, PlacementMethod method) const
{
    // Writes without a fit test and replaces letters already there; doesWordFitIntoPuzzle answers
    // that question beforehand. Without a board there is none to keep in step.
    writeLetters(exercise, nullptr, spelledLetters(word, exercise.actualConfig()->spellingOption()), start, method);
    return true;
}

void WordSearchPuzzleDrillforge::writeLetters(IWordSearchPuzzleExercise& exercise, PlacementBoard* board,
                                              const Letters& letters, DiscretePoint start, PlacementMethod method) const
{
    const GridSize size = exercise.actualConfig()->gridSize();
    const PlacementStep step = placementStep(method);
    const std::size_t n = letters.size();
    for (std::size_t i = 0; i < n; ++i) {
        // From (2, 3) with step (1, 1) the third letter, i = 2, lands on (4, 5).
        const DiscretePoint p{start.x + static_cast<int>(i) * step.dx, start.y + static_cast<int>(i) * step.dy};
        exercise::IWordSearchPuzzleCell* cell = exercise.cell(static_cast<std::size_t>(cellIdx(size, p)));
        if (!cell)
            continue;
        cell->setLetter(letters[i]);
        cell->setPartOfSolution(true);
        // Flags and direction are overwritten each time, so a cell shared by two words describes
        // the one written last. The letter of a one-letter word is both initial and last.
        cell->setIsInitialLetter(i == 0);
        cell->setIsFirstOrLastLetterInWord(i == 0 || i + 1 == n);
        cell->setPlacementMethod(method);
        if (board)
            board->take(static_cast<std::size_t>(cellIdx(size, p)), cell);
    }
}

std::vector<DiscretePoint> WordSearchPuzzleDrillforge::getOrthogonalNeighborCellsForPos(
    const IWordSearchPuzzleExercise& exercise, DiscretePoint cell, GridSize step, PlacementMethod method) const
{
    const Neighbours found = neighboursOf(exercise.actualConfig()->gridSize(), cell, step, method);
    return std::vector<DiscretePoint>(found.cells.begin(), found.cells.begin() + found.count);
}

WordSearchPuzzleDrillforge::Neighbours WordSearchPuzzleDrillforge::neighboursOf(GridSize size, DiscretePoint cell,
                                                                                GridSize step, PlacementMethod method)
{
    const int dx = step.width;
    const int dy = step.height;
    // The first two candidates lie across the writing direction, and their position in the array
    // matters because straight words use only these. At (4, 4), step (1, 0) gives (4, 3) and (4,
    // 5); the diagonal step (1, 1) gives (5, 3) and (3, 5), followed by the four side neighbours.
    const std::array<DiscretePoint, 6> candidates{DiscretePoint{cell.x + dy, cell.y - dx},
                                                  DiscretePoint{cell.x - dy, cell.y + dx},
                                                  DiscretePoint{cell.x + 1, cell.y},
                                                  DiscretePoint{cell.x - 1, cell.y},
                                                  DiscretePoint{cell.x, cell.y + 1},
                                                  DiscretePoint{cell.x, cell.y - 1}};
    Neighbours inside;
    const std::size_t considered = isDiagonalPlacement(method) ? 6 : 2;
    // Cells outside the grid are skipped and the rest packed at the front, so only the first count
    // entries are meaningful.
    for (std::size_t i = 0; i < considered; ++i)
        if (isCellPosInPuzzle(candidates[i], size))
            inside.cells[inside.count++] = candidates[i];
    return inside;
}

UniSymbol WordSearchPuzzleDrillforge::applySpellingOptionToLetter(const UniSymbol& letter, Config::SpellingOption option)
{
    const Spelling spelling = effectiveSpelling(option);
    if (spelling == Spelling::AsWritten)
        return letter;
    const UniString mapped = spelling == Spelling::UpperCase ? letter.upper() : letter.lower();
    // A letter whose other case is not a single symbol stays as it is, since a cell holds one
    // symbol: ß would become "SS".
    if (mapped.symbolCount() != 1)
        return letter;
    return UniSymbol(mapped.toUtf8StdString().c_str());
}

int WordSearchPuzzleDrillforge::directionForPlacementMethod(PlacementMethod method)
{
    return placementLine(method);
}

std::vector<UniSymbol> WordSearchPuzzleDrillforge::fillAlphabet(Config::SpellingOption option)
{
    static const std::string frequent = "enisratdh";
    const Spelling spelling = effectiveSpelling(option);
    std::vector<UniSymbol> alphabet;
    const auto add = [&alphabet, spelling](char lower) {
        if (spelling != Spelling::LowerCase)
            alphabet.emplace_back(static_cast<char>(lower - 'a' + 'A'));
        if (spelling != Spelling::UpperCase)
            alphabet.emplace_back(lower);
    };
    for (char c = 'a'; c <= 'z'; ++c)
        add(c);
    // Letters outside the list are added a second time, so those in it come up half as often. One
    // case gives 26 + 17 = 43 entries, both cases 86.
    for (char c = 'a'; c <= 'z'; ++c)
        if (frequent.find(c) == std::string::npos)
            add(c);
    return alphabet;
}

void WordSearchPuzzleDrillforge::fillEmptyCells(IWordSearchPuzzleExercise& exercise) const
{
    const std::vector<UniSymbol> alphabet = fillAlphabet(exercise.actualConfig()->spellingOption());
    std::vector<exercise::IWordSearchPuzzleCell*> fillCells;
    // Maps a cell index to its place in fillCells; -1 marks solution cells and positions without a
    // cell object.
    std::vector<int> fillOrdinal(exercise.getElementCount(), -1);
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        if (exercise::IWordSearchPuzzleCell* cell = exercise.cell(i); cell && !cell->isPartOfSolution()) {
            fillOrdinal[i] = static_cast<int>(fillCells.size());
            fillCells.push_back(cell);
        }
    m_refillCount = 0;
    if (alphabet.empty())
        return;
    // Every fill letter is one ASCII byte, lowered as the lookup lowers it: the grid's text is built
    // once, with a stand-in letter on the fill cells, and each fill only rewrites their bytes.
    std::vector<char> lowered;
    for (const UniSymbol& letter : alphabet) {
        const std::string text = letter.toUtf8StdString();
        const char c = text.size() == 1 ? text[0] : '\0';
        lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    // Must happen before the lookup is built, because its constructor reads the letters from the
    // grid.
    for (exercise::IWordSearchPuzzleCell* cell : fillCells)
        cell->setLetter(alphabet.front());
    const PuzzleQuickLookup lookup(exercise, PuzzleQuickLookup::Everything);
    // The text is a copy to be rewritten, while the positions are a reference into lookup, which
    // therefore has to live as long as they are used.
    std::string text = lookup.stlLetterList(true);
    const std::vector<DiscretePoint>& bytes = lookup.bytePositions(true);
    const GridSize size = exercise.actualConfig()->gridSize();
    // Per byte: a fill letter's ordinal, or kSolution for a letter of a placed word (or a cell
    // without object), or kOutside for a separator.
    constexpr int kSolution = -1;
    constexpr int kOutside = -2;
    // A cell appears in the text several times, in its row, column and diagonals and their
    // reversals. All its bytes get the same ordinal, so one drawn letter reaches each of those
    // places.
    std::vector<int> byteOwner(bytes.size(), kOutside);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const DiscretePoint cell = bytes[k];
        if (!cell.isValid() || !isCellPosInPuzzle(cell, size))
            continue;
        const auto index = static_cast<std::size_t>(cellIdx(size, cell));
        if (index < fillOrdinal.size())
            byteOwner[k] = fillOrdinal[index] >= 0 ? fillOrdinal[index] : kSolution;
    }
    const auto held = searchOf(exercise.actualConfig()->languageCode());
    const DictionarySearch& search = *held;
    std::vector<std::size_t> drawn(fillCells.size(), 0);
    // A fill's letters go into the text only as far as the search reads it: most fills spell a
    // word near the text's start.
    std::size_t written = 0;
    const auto writeUpTo = [&](std::size_t end) {
        if (end <= written)
            return;
        // Writes at least 1024 bytes ahead: a request up to byte 10 on a fresh fill writes to
        // 1024, or to the end of a shorter text.
        end = std::min(text.size(), std::max(end, written + 1024));
        for (std::size_t k = written; k < end; ++k)
            if (byteOwner[k] >= 0)
                text[k] = lowered[drawn[static_cast<std::size_t>(byteOwner[k])]];
        written = end;
    };
    const auto spellsWord = [&] {
        return search.anyMatch(
            text, writeUpTo, [&bytes](std::size_t index) { return !bytes[index].isValid(); },
            [&byteOwner](std::size_t begin, std::size_t end) {
                // A match counts only if it contains a fill letter. Words made up entirely of
                // solution letters are accepted, as the placed words themselves would otherwise
                // reject every fill.
                bool fill = false;
                for (std::size_t k = begin; k < end; ++k) {
                    if (byteOwner[k] == kOutside)
                        return false;
                    fill = fill || byteOwner[k] >= 0;
                }
                return fill;
            });
    };

    const int last = static_cast<int>(alphabet.size()) - 1;
    // Stops at the first fill that spells no word. If none of the kMaxFills attempts passes, the
    // last one is kept and m_refillCount equals kMaxFills.
    for (int fill = 1; fill <= kMaxFills; ++fill) {
        for (std::size_t& letter : drawn)
            letter = static_cast<std::size_t>(draw(0, last));
        // The text still holds the previous fill, so writing has to begin again from the start.
        written = 0;
        if (!spellsWord())
            break;
        ++m_refillCount;
    }
    // The cells receive their letters only now, in the alphabet's own case; rejected fills existed
    // just in the lower-cased text.
    for (std::size_t i = 0; i < fillCells.size(); ++i)
        fillCells[i]->setLetter(alphabet[drawn[i]]);
}

bool WordSearchPuzzleDrillforge::isDictionaryWordInFillLetters(const IWordSearchPuzzleExercise& exercise) const
{
    const PuzzleQuickLookup lookup(exercise, PuzzleQuickLookup::Everything);
    const auto held = searchOf(exercise.actualConfig()->languageCode());
    const DictionarySearch& search = *held;
    // Text and positions must both be the lower-cased variant, as must the one given to
    // touchesFillCellOnly, because the match offsets are byte offsets into that text.
    const std::string& text = lookup.stlLetterList(true);
    const std::vector<DiscretePoint>& bytes = lookup.bytePositions(true);
    return search.anyMatch(
        text, [&bytes](std::size_t index) { return !bytes[index].isValid(); },
        [&lookup](std::size_t begin, std::size_t end) { return lookup.touchesFillCellOnly(true, begin, end); });
}

// Returns shared ownership so that a caller can finish its search even if another call replaces
// the cached entry meanwhile.
std::shared_ptr<const DictionarySearch> WordSearchPuzzleDrillforge::searchOf(const std::string& languageCode) const
{
    static const auto none = std::make_shared<const DictionarySearch>();
    const std::string dictionary = Wordling::IWordDictionaryModel::dictionaryOfLanguage(languageCode);
    const auto model = m_model.lock();
    const std::lock_guard<std::mutex> lock(m_dictionaryMutex);
    std::shared_ptr<const DictionarySearch>& held = m_searches[dictionary];
    // With the model gone, the search cached last for this dictionary is kept; if there never was
    // one, the default-constructed search is returned.
    if (model)
        held = DictionarySearch::shared(model, languageCode);
    return held ? held : none;
}

const std::vector<UniString>& WordSearchPuzzleDrillforge::wordDictionary(const std::string& languageCode) const
{
    static const std::vector<UniString> none;
    const auto model = m_model.lock();
    const std::lock_guard<std::mutex> lock(m_dictionaryMutex);
    if (!model)
        return m_listedLanguage == languageCode ? m_listedWords : none;
    // Only one language is cached at a time, and the list is fetched again when the language or
    // the model's word count differs. The returned reference shows the new content after that.
    if (m_listedLanguage != languageCode || m_listedWordCount != model->wordCount()) {
        m_listedWords = model->allWords(3, languageCode);
        m_listedLanguage = languageCode;
        m_listedWordCount = model->wordCount();
    }
    return m_listedWords;
}

const DictionarySearch& WordSearchPuzzleDrillforge::dictionarySearch(const std::string& languageCode) const
{
    // The reference relies on the entry in m_searches, or on the static default, to stay alive
    // after the temporary pointer is gone.
    return *searchOf(languageCode);
}

bool WordSearchPuzzleDrillforge::isWordInFillLettersAtCell(const IWordSearchPuzzleExercise& exercise,
                                                           const UniString& word, DiscretePoint start) const
{
    const GridSize size = exercise.actualConfig()->gridSize();
    std::vector<std::string> letters;
    for (const UniString& symbol : word.split(UniString()))
        letters.push_back(symbol.lower().toUtf8StdString());
    // Tries every direction, whatever the configuration allows, since a reader of the grid may
    // find the word in any of them.
    for (const PlacementMethod method : exercise::WordSearchPuzzle::allPlacementMethods) {
        const PlacementStep step = placementStep(method);
        bool walked = true;
        bool throughFill = false;
        for (std::size_t i = 0; i < letters.size() && walked; ++i) {
            const DiscretePoint p{start.x + static_cast<int>(i) * step.dx, start.y + static_cast<int>(i) * step.dy};
            if (!isCellPosInPuzzle(p, size)) {
                walked = false;
                break;
            }
            const exercise::IWordSearchPuzzleCell* cell = exercise.cell(static_cast<std::size_t>(cellIdx(size, p)));
            // A missing cell or one without a letter matches anything; only a different letter
            // ends the walk. Both sides are lower-cased, so case does not matter.
            if (cell && cell->letter() && cell->letter()->lower().toUtf8StdString() != letters[i])
                walked = false;
            if (!cell || !cell->isPartOfSolution())
                throughFill = true;
        }
        // Requires at least one cell outside the solution, so a placed word is not reported, and
        // neither is an empty one.
        if (walked && throughFill)
            return true;
    }
    return false;
}

} // namespace JXV::generator
