// WordSearchPuzzleDrillforge, the word searches' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/DrillforgeTraits.h>
#include <Drillforge/TypedDrillforgeX.h>
#include <Drillforge/WordSearchPuzzle/DiscretePoint.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/impl/DictionarySearch.h>

#include <Wordling/IWordDictionaryModel.h>

#include <Lexica/UniString.h>
#include <Lexica/UniSymbol.h>

#include <array>
#include <map>
#include <mutex>
#include <cstddef>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace JXV::generator {

class PlacementBoard;

using exercise::DiscretePoint;
using exercise::GridSize;
using exercise::IWordSearchPuzzleExercise;
using exercise::WordSearchPuzzle::PlacementMethod;

// Fills word searches: takes the pool words that pass the spelling, umlaut and length settings,
// chooses how many to hide, places them in the allowed directions (growing the grid up to 40 x 40
// when they do not fit) and fills the other cells with random letters until the fill letters spell
// no dictionary word (at most 200 fills). Every draw comes from the generator's own engine, seeded
// from the exercise's seed text, so a stored seed replays the same grid; the process-wide engine is
// never reseeded. One generator serves every word search; used on the GUI thread only.
class JXV_DRILLFORGE_EXPORT WordSearchPuzzleDrillforge : public IWordSearchPuzzleDrillforge,
                                                          public TypedDrillforgeX<IWordSearchPuzzleExercise>
{
public:
    using Config = exercise::WordSearchPuzzleExerciseConfig;

    static constexpr int kMaxWordSymbols = 40;
    static constexpr int kMaxGrownSide = 40;
    // A grid side above this fails at once (a stored size, never a grown one).
    static constexpr int kMaxGridSide = 100;
    static constexpr int kMaxFills = 200;

    explicit WordSearchPuzzleDrillforge(const std::shared_ptr<const Wordling::IWordDictionaryModel>& model);
    ~WordSearchPuzzleDrillforge() override;

    // Generates on a copy and assigns it back only when every chosen word was placed.
    void updateValues(IWordSearchPuzzleExercise& exercise) const override;
    // A word search hides nothing.
    void updateVisibility(IWordSearchPuzzleExercise& exercise) const override;

    // All chosen words were placed; the exercise's status says how it ended.
    bool execute(const std::shared_ptr<IWordSearchPuzzleExercise>& exercise) const;
    std::vector<UniString> allWordsAfterPropertyFiltersApplied(const IWordSearchPuzzleExercise& exercise) const;
    std::vector<UniString> chooseWordsToUse(const std::vector<UniString>& words, std::size_t count,
                                            const std::vector<UniString>& previous) const;
    bool placeAllWordsInCurrentGrid(IWordSearchPuzzleExercise& exercise) const;
    PlacementMethod randomPlacementMethod(const std::vector<PlacementMethod>& used, int difficultyOptions) const;
    static PlacementMethod nextPlacementMethod(PlacementMethod method, int difficultyOptions);
    static bool isPlacementMethodSupported(PlacementMethod method, int difficultyOptions);
    bool placeWordInPuzzle(IWordSearchPuzzleExercise& exercise, const UniString& word, PlacementMethod method) const;
    bool doesWordFitIntoPuzzle(const IWordSearchPuzzleExercise& exercise, const UniString& word, DiscretePoint start,
                               PlacementMethod method) const;
    bool placeWordAtCell(IWordSearchPuzzleExercise& exercise, const UniString& word, DiscretePoint start,
                         PlacementMethod method) const;
    std::vector<DiscretePoint> getOrthogonalNeighborCellsForPos(const IWordSearchPuzzleExercise& exercise,
                                                                DiscretePoint cell, GridSize step,
                                                                PlacementMethod method) const;
    // A letter whose case mapping is not one symbol stays as written.
    static UniSymbol applySpellingOptionToLetter(const UniSymbol& letter, Config::SpellingOption option);
    static int directionForPlacementMethod(PlacementMethod method);
    static int cellIdx(GridSize size, DiscretePoint cell) { return cellIdx(size, cell.x, cell.y); }
    static int cellIdx(GridSize size, int x, int y) { return y * size.width + x; }
    static bool isCellPosInPuzzle(DiscretePoint cell, GridSize size)
    {
        return cell.x >= 0 && cell.x < size.width && cell.y >= 0 && cell.y < size.height;
    }
    void fillEmptyCells(IWordSearchPuzzleExercise& exercise) const;
    bool isDictionaryWordInFillLetters(const IWordSearchPuzzleExercise& exercise) const;
    // The dictionary's words of at least 3 symbols, the last language's list kept; empty (and not
    // kept) when the dictionary model is gone. Valid until the next call. Generation reads the
    // dictionary's search instead.
    const std::vector<UniString>& wordDictionary(const std::string& languageCode) const;
    bool isWordInFillLettersAtCell(const IWordSearchPuzzleExercise& exercise, const UniString& word,
                                   DiscretePoint start) const;

    // The next grid to try when the words do not fit: the shorter side (both when equal) one
    // longer, each side within 2 to 40.
    static GridSize nextGridSize(GridSize current);
    // How many fills of the last fillEmptyCells spelled a dictionary word (at most 200).
    int refillCount() const { return m_refillCount; }
    // The fill alphabet of a spelling option: A-Z, a-z or both, then again the 17 less frequent.
    static std::vector<UniSymbol> fillAlphabet(Config::SpellingOption option);
    // The search of the dictionary the language code selects (DictionarySearch::shared): one per
    // dictionary in the process, kept by this generator once used, so that a lost model keeps the
    // dictionaries already searched; an empty search without either.
    const DictionarySearch& dictionarySearch(const std::string& languageCode) const;

private:
    using Letters = std::vector<UniSymbol>;
    std::shared_ptr<const DictionarySearch> searchOf(const std::string& languageCode) const;
    // Up to six cells inside the grid, without allocating.
    struct Neighbours
    {
        std::array<DiscretePoint, 6> cells{};
        std::size_t count = 0;
    };

    static Neighbours neighboursOf(GridSize size, DiscretePoint cell, GridSize step, PlacementMethod method);

    Letters spelledLetters(const UniString& word, Config::SpellingOption option) const;
    bool placeLetters(IWordSearchPuzzleExercise& exercise, PlacementBoard& board, const Letters& letters,
                      PlacementMethod method) const;
    void writeLetters(IWordSearchPuzzleExercise& exercise, PlacementBoard* board, const Letters& letters,
                      DiscretePoint start, PlacementMethod method) const;
    int draw(int a, int b) const;

    std::weak_ptr<const Wordling::IWordDictionaryModel> m_model;
    // The searches used, per dictionary (IWordDictionaryModel::dictionaryOfLanguage), and the last
    // word list asked for with its language code and the model's word count then. The lock keeps
    // them whole when generations run on several threads; a search is immutable.
    mutable std::mutex m_dictionaryMutex;
    mutable std::map<std::string, std::shared_ptr<const DictionarySearch>> m_searches;
    mutable std::optional<std::string> m_listedLanguage;
    mutable std::size_t m_listedWordCount = 0;
    mutable std::vector<UniString> m_listedWords;
    mutable int m_refillCount = 0;
    mutable std::minstd_rand m_engine;
};

} // namespace JXV::generator

namespace JXV::drillforge {

// Keyed by the interface; a request for the class reaches the same generator. Built with the word
// dictionary model of the registry.
template <>
struct DrillforgeTraits<generator::IWordSearchPuzzleDrillforge>
{
    using Key = generator::IWordSearchPuzzleDrillforge;
    using Created = generator::WordSearchPuzzleDrillforge;
    using HandedOut = generator::IWordSearchPuzzleDrillforge;

    static std::shared_ptr<Created> create(const DrillforgeManager& manager)
    {
        return std::make_shared<Created>(
            manager.registry()->getObject<Wordling::IWordDictionaryModel>(Wordling::IWordDictionaryModel::ID));
    }
};

template <>
struct DrillforgeTraits<generator::WordSearchPuzzleDrillforge> : DrillforgeTraits<generator::IWordSearchPuzzleDrillforge>
{
};

} // namespace JXV::drillforge
