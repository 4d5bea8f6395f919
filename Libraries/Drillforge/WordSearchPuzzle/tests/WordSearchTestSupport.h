#pragma once

// Shared helpers of the word search tests: stand-ins for the word-list services and a registry that
// serves them with the generator manager.

#include "../../tests/FigureTestSupport.h"

#include <Drillforge/WordSearchPuzzle/impl/PuzzleQuickLookup.h>
#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleCell.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExercise.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExerciseConfig.h>

#include <Wordling/IWordDictionaryModel.h>
#include <Wordling/IWordsByTopicDB.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::exercise::test {

using Config = WordSearchPuzzleExerciseConfig;
using Changed = Config::ChangedProperty;
using Changes = Config::ChangedProperties;
using Spelling = Config::SpellingOption;
using Umlauts = Config::UmlautBehaviorOption;
using Status = IWordSearchPuzzleExercise::ResultComputationStatus;
using WordSearchPuzzle::PlacementMethod;

inline std::vector<UniString> words(std::initializer_list<const char*> texts)
{
    std::vector<UniString> list;
    for (const char* text : texts)
        list.emplace_back(text);
    return list;
}

inline std::vector<std::string> texts(const std::vector<UniString>& list)
{
    std::vector<std::string> result;
    for (const UniString& word : list)
        result.push_back(word.toUtf8StdString());
    return result;
}

// Topic lists by title (compared exactly here); counts the questions.
class StubTopics : public Wordling::IWordsByTopicDB, public AbstractRegisteredObject
{
public:
    void reload() override {}
    bool save() const override { return true; }
    std::vector<UniString> allTopicTitles(const Wordling::LanguageCode&) const override { return {}; }
    bool topicTitlesContain(const UniString&, const Wordling::LanguageCode&) const override { return false; }
    std::vector<UniString> wordsForTopic(const UniString& title, const Wordling::LanguageCode&) const override
    {
        ++questions;
        const auto found = lists.find(title.toUtf8StdString());
        return found == lists.end() ? std::vector<UniString>{} : found->second;
    }
    QList<Wordling::WordListByTopic> allLists(const Wordling::LanguageCode&) const override { return {}; }
    void replaceUserDefinedLists(const QList<Wordling::WordListByTopic>&, const Wordling::LanguageCode&) override {}

    std::map<std::string, std::vector<UniString>> lists;
    mutable int questions = 0;
};

// Dictionaries by language code; counts the requests.
class StubDictionary : public Wordling::IWordDictionaryModel, public AbstractRegisteredObject
{
public:
    bool loadDictionary(std::shared_ptr<const FileSystem::IPath>, const std::string&) override { return false; }
    std::vector<std::string> dictionaryList() const override { return {}; }
    std::vector<UniString> allWords(std::size_t minimumSymbols, const std::string& code) const override
    {
        ++requests;
        std::vector<UniString> result;
        const auto found = byLanguage.find(code);
        if (found != byLanguage.end())
            for (const UniString& word : found->second)
                if (word.symbolCount() >= minimumSymbols)
                    result.push_back(word);
        return result;
    }
    std::size_t wordCount() const override { return 0; }
    const UniString& word(std::size_t) const override { throw std::out_of_range("word"); }
    const std::string& wordDictionaryID(std::size_t) const override { throw std::out_of_range("word"); }

    std::map<std::string, std::vector<UniString>> byLanguage;
    mutable int requests = 0;
};

// The registry a host sets up for word searches: generator manager, topic lists, dictionaries.
struct WordSearchServices : generator::test::GeneratorServices
{
    WordSearchServices()
    {
        registry->addRegisteredObject(Wordling::IWordsByTopicDB::ID, topics);
        registry->addRegisteredObject(Wordling::IWordDictionaryModel::ID, dictionary);
    }

    std::shared_ptr<const generator::IWordSearchPuzzleDrillforge> generator()
    {
        return manager->generator<generator::IWordSearchPuzzleDrillforge>();
    }
    const generator::WordSearchPuzzleDrillforge& drillforge()
    {
        return dynamic_cast<const generator::WordSearchPuzzleDrillforge&>(*generator());
    }
    std::shared_ptr<Config> config() const { return std::make_shared<Config>(topics); }

    std::shared_ptr<StubTopics> topics = std::make_shared<StubTopics>();
    std::shared_ptr<StubDictionary> dictionary = std::make_shared<StubDictionary>();
};

// The grid's letters row by row ("." for a cell without a letter), rows joined by "/".
inline std::string gridText(const IWordSearchPuzzleExercise& exercise)
{
    const GridSize size = exercise.actualConfig()->gridSize();
    std::string text;
    for (int y = 0; y < size.height; ++y) {
        if (y > 0)
            text += '/';
        for (int x = 0; x < size.width; ++x) {
            const IWordSearchPuzzleCell* cell = exercise.cell(static_cast<std::size_t>(y * size.width + x));
            text += cell && cell->letter() ? cell->letter()->toUtf8StdString() : ".";
        }
    }
    return text;
}

// Sets every cell's letter from rows of text; a "." leaves the cell without a letter.
inline void setGridLetters(IWordSearchPuzzleExercise& exercise, const std::vector<std::string>& rows)
{
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::vector<UniString> letters = UniString(rows[y].c_str()).split(UniString());
        for (std::size_t x = 0; x < letters.size(); ++x) {
            IWordSearchPuzzleCell* cell = exercise.cell(y * letters.size() + x);
            const std::string letter = letters[x].toUtf8StdString();
            cell->setLetter(letter == "." ? std::nullopt : std::optional<UniSymbol>(UniSymbol(letter.c_str())));
        }
    }
}

// The grid step of a placement method, (dx, dy) with y growing downwards.
inline std::pair<int, int> stepOf(PlacementMethod method)
{
    static const std::map<PlacementMethod, std::pair<int, int>> steps{
        {PlacementMethod::Horizontal, {1, 0}},    {PlacementMethod::HorizontalReversed, {-1, 0}},
        {PlacementMethod::Vertical, {0, 1}},      {PlacementMethod::VerticalReversed, {0, -1}},
        {PlacementMethod::DiagonalUlLr, {1, 1}},  {PlacementMethod::DiagonalUlLrReversed, {-1, -1}},
        {PlacementMethod::DiagonalLlUr, {1, -1}}, {PlacementMethod::DiagonalLlUrReversed, {-1, 1}}};
    return steps.at(method);
}

// Whether the cell at (x, y) lies in the grid and holds a placed word's letter.
inline bool isSolutionAt(const IWordSearchPuzzleExercise& exercise, int x, int y)
{
    const GridSize size = exercise.actualConfig()->gridSize();
    if (x < 0 || y < 0 || x >= size.width || y >= size.height)
        return false;
    const IWordSearchPuzzleCell* cell = exercise.cell(static_cast<std::size_t>(y * size.width + x));
    return cell && cell->isPartOfSolution();
}

// The cells whose flags show a word's first letter with a placed letter just before it, or a last
// letter with one just after it, along the word's direction. Cheap; blind to ends a crossing word
// took over.
inline std::vector<std::size_t> flaggedEndsNotClear(const IWordSearchPuzzleExercise& exercise)
{
    const GridSize size = exercise.actualConfig()->gridSize();
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < exercise.getElementCount() && size.width > 0; ++i) {
        const IWordSearchPuzzleCell* cell = exercise.cell(i);
        if (!cell->isPartOfSolution() || !cell->isFirstOrLastLetterInWord() || !cell->placementMethod())
            continue;
        auto [dx, dy] = stepOf(*cell->placementMethod());
        if (cell->isInitialLetter()) {
            dx = -dx;
            dy = -dy;
        }
        const int x = static_cast<int>(i) % size.width;
        const int y = static_cast<int>(i) / size.width;
        if (isSolutionAt(exercise, x + dx, y + dy))
            found.push_back(i);
    }
    return found;
}

// The placed words (in grid spelling) that read nowhere along solution cells with a cell before
// and after them that holds no placed letter.
inline std::vector<std::string> wordsWithoutClearEnds(const IWordSearchPuzzleExercise& exercise)
{
    const GridSize size = exercise.actualConfig()->gridSize();
    const auto letterAt = [&](int x, int y) {
        const IWordSearchPuzzleCell* cell = exercise.cell(static_cast<std::size_t>(y * size.width + x));
        return cell->letter() ? cell->letter()->toUtf8StdString() : std::string();
    };
    std::vector<std::string> found;
    for (const UniString& word : exercise.actualConfig()->placedWordsWithAppliedSpelling()) {
        const std::vector<std::string> letters = texts(word.split(UniString()));
        const int n = static_cast<int>(letters.size());
        bool clear = letters.empty();
        for (const PlacementMethod method : WordSearchPuzzle::allPlacementMethods) {
            const auto [dx, dy] = stepOf(method);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    bool reads = true;
                    for (int i = 0; i < n && reads; ++i)
                        reads = isSolutionAt(exercise, x + i * dx, y + i * dy) &&
                                letterAt(x + i * dx, y + i * dy) == letters[static_cast<std::size_t>(i)];
                    clear = clear || (reads && !isSolutionAt(exercise, x - dx, y - dy) &&
                                      !isSolutionAt(exercise, x + n * dx, y + n * dy));
                }
        }
        if (!clear)
            found.push_back(word.toUtf8StdString());
    }
    return found;
}

// A grid's solution letters row by row, "" for a fill cell or a cell without a letter.
class SolutionLetters
{
public:
    explicit SolutionLetters(const IWordSearchPuzzleExercise& exercise) : m_size(exercise.actualConfig()->gridSize())
    {
        for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
            const IWordSearchPuzzleCell* cell = exercise.cell(i);
            m_letters.push_back(cell->isPartOfSolution() && cell->letter() ? cell->letter()->toUtf8StdString() : "");
        }
    }

    // Marks the cells of every place where word (in grid spelling) reads along method, each of its
    // cells a solution cell; whether there is one.
    bool markPlaces(const std::vector<std::string>& word, PlacementMethod method, std::set<std::size_t>& covered) const
    {
        const auto [dx, dy] = stepOf(method);
        bool found = false;
        for (int y = 0; y < m_size.height; ++y)
            for (int x = 0; x < m_size.width; ++x)
                if (m_letters[static_cast<std::size_t>(y * m_size.width + x)] == word.front())
                    found = readsAlong(word, x, y, dx, dy, covered) || found;
        return found;
    }

private:
    bool readsAlong(const std::vector<std::string>& word, int x, int y, int dx, int dy,
                    std::set<std::size_t>& covered) const
    {
        std::vector<std::size_t> cells;
        for (const std::string& letter : word) {
            if (x < 0 || y < 0 || x >= m_size.width || y >= m_size.height)
                return false;
            const std::size_t index = static_cast<std::size_t>(y * m_size.width + x);
            if (m_letters[index] != letter)
                return false;
            cells.push_back(index);
            x += dx;
            y += dy;
        }
        covered.insert(cells.begin(), cells.end());
        return true;
    }

    GridSize m_size;
    std::vector<std::string> m_letters;
};

// What a successful generation's grid breaks of its rules, each named: every placed word reads along
// solution cells in an allowed direction, every solution cell belongs to such a reading, the ends the
// cells' flags show stay clear (a pass over the cells, no search), every cell holds a letter, fill
// letters come from the fill alphabet and, unless the generator gave up refilling, spell no word of
// the dictionary.
inline std::vector<std::string> gridFaults(const generator::WordSearchPuzzleDrillforge& drillforge,
                                           const IWordSearchPuzzleExercise& exercise,
                                           const std::vector<UniString>& dictionary)
{
    using generator::WordSearchPuzzleDrillforge;
    const auto config = exercise.actualConfig();
    const GridSize size = config->gridSize();
    if (exercise.getElementCount() != static_cast<std::size_t>(size.cellCount()))
        return {"the grid holds " + std::to_string(exercise.getElementCount()) + " cells"};
    std::vector<std::string> faults;
    int options = config->difficultyOptions();
    if ((options & 7) == 0)
        options |= 1;
    const SolutionLetters grid(exercise);
    std::set<std::size_t> covered;
    for (const UniString& word : config->placedWords()) {
        std::vector<std::string> letters;
        for (const UniString& symbol : word.split(UniString()))
            letters.push_back(WordSearchPuzzleDrillforge::applySpellingOptionToLetter(
                                  UniSymbol(symbol.toUtf8StdString().c_str()), config->spellingOption())
                                  .toUtf8StdString());
        bool found = false;
        for (const PlacementMethod method : WordSearchPuzzle::allPlacementMethods)
            if (!letters.empty() && WordSearchPuzzleDrillforge::isPlacementMethodSupported(method, options))
                found = grid.markPlaces(letters, method, covered) || found;
        if (!found && !letters.empty())
            faults.push_back("the word " + word.toUtf8StdString() + " reads nowhere");
    }
    if (!flaggedEndsNotClear(exercise).empty())
        faults.push_back("a flagged end of a word has a placed letter beside it");
    std::set<std::string> alphabet;
    for (const UniSymbol& letter : WordSearchPuzzleDrillforge::fillAlphabet(config->spellingOption()))
        alphabet.insert(letter.toUtf8StdString());
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const IWordSearchPuzzleCell* cell = exercise.cell(i);
        if (!cell->letter())
            faults.push_back("cell " + std::to_string(i) + " holds no letter");
        else if (cell->isPartOfSolution() && covered.count(i) == 0)
            faults.push_back("solution cell " + std::to_string(i) + " belongs to no placed word");
        else if (!cell->isPartOfSolution() && alphabet.count(cell->letter()->toUtf8StdString()) == 0)
            faults.push_back("fill " + cell->letter()->toUtf8StdString() + " is outside the fill alphabet");
    }
    if (drillforge.refillCount() < WordSearchPuzzleDrillforge::kMaxFills) {
        const generator::PuzzleQuickLookup lookup(exercise, generator::PuzzleQuickLookup::Everything);
        for (const UniString& word : dictionary)
            if (lookup.hasWordWithFillLetters(word, false))
                faults.push_back("the fill letters spell " + word.toUtf8StdString());
    }
    return faults;
}

} // namespace JXV::exercise::test
