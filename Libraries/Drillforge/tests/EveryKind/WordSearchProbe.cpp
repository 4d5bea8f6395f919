#include "KindProbe.h"
#include "ProbeDraws.h"

#include "../../WordSearchPuzzle/tests/WordSearchTestSupport.h"

#include <Core/Signals/SignalBlocker.h>

#include <algorithm>
#include <sstream>

namespace JXV::generator::test::everykind {

using exercise::IWordSearchPuzzleExercise;
using exercise::WordSearchPuzzleExercise;
using exercise::WordSearchPuzzleExerciseConfig;

namespace {

using exercise::test::words;
using PuzzleSpelling = WordSearchPuzzleExerciseConfig::SpellingOption;
using PuzzleUmlauts = WordSearchPuzzleExerciseConfig::UmlautBehaviorOption;
using PuzzleStatus = IWordSearchPuzzleExercise::ResultComputationStatus;

const std::vector<UniString>& germanPuzzleWords()
{
    static const std::vector<UniString> pool = words({"Hund", "Katze", "Maus", "Bär", "Öl", "Straße", "Tür", "Igel",
                                                      "Schildkröte", "Apfel", "Ei", "Fuß", "Ähre", "Übung", "Zug",
                                                      "Rad", "Löwe", "Haus", "Esel", "Rose", "Ast", "See", "Otto"});
    return pool;
}

const std::vector<UniString>& englishPuzzleWords()
{
    static const std::vector<UniString> pool =
        words({"dog", "cat", "mouse", "apple", "pear", "bird", "horse", "rabbit", "tiger", "lion", "zebra", "ox"});
    return pool;
}

// The topic lists the drawn configurations may take their words from.
std::shared_ptr<exercise::test::StubTopics> puzzleTopics()
{
    static const auto topics = [] {
        auto made = std::make_shared<exercise::test::StubTopics>();
        made->lists["Tiere"] = words({"Hund", "Katze", "Maus", "Igel", "Löwe", "Esel"});
        made->lists["Animals"] = words({"dog", "cat", "horse", "tiger"});
        return made;
    }();
    return topics;
}

// The dictionaries the fill letters are checked against.
std::shared_ptr<exercise::test::StubDictionary> puzzleDictionary()
{
    static const auto dictionary = [] {
        auto made = std::make_shared<exercise::test::StubDictionary>();
        made->byLanguage["de"] = words({"und", "der", "die", "das", "ein", "eis", "rot", "tal", "nase", "tor"});
        made->byLanguage["en"] = words({"the", "and", "sea", "tea", "ten", "net", "rat", "art", "sun", "hen"});
        return made;
    }();
    return dictionary;
}

// A configuration on the probe's topic lists; a pinned round starts from its defaults.
class PuzzleConfig : public WordSearchPuzzleExerciseConfig
{
public:
    PuzzleConfig() : WordSearchPuzzleExerciseConfig(puzzleTopics()) {}
};

// A few words of the language's pool, now and then an empty, a repeated or an overlong one.
std::vector<UniString> puzzlePool(std::mt19937& settings, bool german)
{
    const std::vector<UniString>& pool = german ? germanPuzzleWords() : englishPuzzleWords();
    std::vector<UniString> chosen;
    const int count = drawBetween(settings, drawChance(settings, 5) ? 0 : 1, 7);
    for (int i = 0; i < count; ++i)
        chosen.push_back(pool[static_cast<std::size_t>(drawBetween(settings, 0, static_cast<int>(pool.size()) - 1))]);
    if (drawChance(settings, 4))
        chosen.emplace_back("");
    if (drawChance(settings, 3))
        chosen.emplace_back("Donaudampfschifffahrtsgesellschaftskapitaensmuetze");
    return chosen;
}

int puzzleSide(std::mt19937& settings)
{
    return drawChance(settings, 85) ? drawBetween(settings, 2, 10) : drawBetween(settings, 11, 18);
}

// A teacher's settings through the setters; now and then values as a document may hold them.
PuzzleConfig drawPuzzle(std::mt19937& settings)
{
    PuzzleConfig config;
    const int language = drawBetween(settings, 0, 19);
    const bool german = language < 14;
    const std::string code = german ? "de" : language < 19 ? "en" : "xx";
    if (drawChance(settings, 15)) {
        std::vector<std::string> pool;
        for (const UniString& word : puzzlePool(settings, german))
            pool.push_back(word.toUtf8StdString());
        const int width = drawChance(settings, 10) ? drawBetween(settings, -2, 102) : puzzleSide(settings);
        const serialization::Json stored{{"languageCode", code},
                                         {"gridSize", {width, puzzleSide(settings)}},
                                         {"spellingOption", drawBetween(settings, 0, 3)},
                                         {"difficultyOptions", drawBetween(settings, -1, 16)},
                                         {"numWordsToUse", drawBetween(settings, -1, 9)},
                                         {"maxWordLength", drawBetween(settings, -1, 20)},
                                         {"umlautBehavior", drawBetween(settings, 0, 3)},
                                         {"customWordPool", pool}};
        config.fromJson(serialization::JsonPointer(), stored, nullptr);
        return config;
    }
    config.setLanguageCode(code);
    if (drawChance(settings, 20))
        config.setWordPoolID(std::pair{UniString(german ? "Tiere" : "Animals"), code});
    else
        config.setCustomWordPool(puzzlePool(settings, german));
    config.setGridSize({puzzleSide(settings), puzzleSide(settings)});
    config.setSpellingOption(static_cast<PuzzleSpelling>(drawBetween(settings, 0, 2)));
    config.setDifficultyOptions(drawBetween(settings, 0, 15));
    config.setUmlautBehavior(static_cast<PuzzleUmlauts>(drawBetween(settings, 0, 2)));
    config.setMaxWordLength(drawBetween(settings, 2, 20));
    config.setNumWordsToUse(drawBetween(settings, 0, 6));
    config.setHighlightInitials(drawChance(settings, 30));
    return config;
}

// One or two settings a teacher changes, each one that makes a new grid. The word list stays: a new
// list draws a seed of its own.
void changePuzzle(PuzzleConfig& config, std::mt19937& settings)
{
    const int changes = drawBetween(settings, 1, 2);
    for (int i = 0; i < changes; ++i) {
        switch (drawBetween(settings, 0, 5)) {
        case 0: config.setGridSize({puzzleSide(settings), puzzleSide(settings)}); break;
        case 1: config.setSpellingOption(static_cast<PuzzleSpelling>(drawBetween(settings, 0, 2))); break;
        case 2: config.setDifficultyOptions(drawBetween(settings, 0, 15)); break;
        case 3: config.setUmlautBehavior(static_cast<PuzzleUmlauts>(drawBetween(settings, 0, 2))); break;
        case 4: config.setMaxWordLength(drawBetween(settings, 2, 20)); break;
        default: config.setNumWordsToUse(drawBetween(settings, 0, 6)); break;
        }
    }
}

// The round's seed, which the shared engine holds while nothing has drawn from it yet: the seed
// text of the grid, as the host takes it from -seed.
std::string roundSeedText()
{
    std::ostringstream text;
    text << sharedEngine();
    return text.str();
}

// A grid is made on a grid side up to 100, of at least one word that is not empty, none longer
// than 40 letters.
bool puzzleAccepts(const WordSearchPuzzleDrillforge& drillforge, const WordSearchPuzzleExerciseConfig& config)
{
    const GridSize size = config.gridSize();
    if (size.width > WordSearchPuzzleDrillforge::kMaxGridSide || size.height > WordSearchPuzzleDrillforge::kMaxGridSide)
        return false;
    const WordSearchPuzzleExercise bare(std::make_shared<WordSearchPuzzleExerciseConfig>(config));
    bool someWord = false;
    for (const UniString& word : drillforge.allWordsAfterPropertyFiltersApplied(bare)) {
        if (word.symbolCount() > static_cast<std::size_t>(WordSearchPuzzleDrillforge::kMaxWordSymbols))
            return false;
        someWord = someWord || !word.isEmpty();
    }
    return someWord;
}

// Built as an item builds it, on a configuration without words (its first fill fails at once); the
// teacher's settings and the round's seed go in, and the exercise creates its grid anew.
std::shared_ptr<IWordSearchPuzzleExercise> madePuzzle(const std::shared_ptr<const IWordSearchPuzzleDrillforge>& generator,
                                                      const WordSearchPuzzleExerciseConfig& settings)
{
    const std::string seed = roundSeedText();
    auto config = std::make_shared<WordSearchPuzzleExerciseConfig>(puzzleTopics());
    config->setWordFilterChanged(true);
    auto exercise = std::make_shared<WordSearchPuzzleExercise>(config, generator);
    {
        const auto blocker = Signals::SignalBlocker::create(config->sharedChangedSignal());
        *config = settings;
    }
    exercise->setUsedSeed(seed);
    config->setWordFilterChanged(true);
    exercise->createAnew();
    return exercise->hasValidResult() ? exercise : nullptr;
}

// A copy of the grid hears of the teacher's change and follows it with a new grid from its seed; a
// grid it keeps because the new one failed is no new exercise.
std::shared_ptr<IWordSearchPuzzleExercise> adjustedPuzzle(const WordSearchPuzzleExerciseConfig& changed,
                                                          const IWordSearchPuzzleExercise& made)
{
    const std::shared_ptr<IWordSearchPuzzleExercise> exercise = made.clone();
    exercise->setResultComputationStatus(PuzzleStatus::NotComputed);
    WordSearchPuzzleExerciseConfig settings(changed);
    settings.setPlacedWords(exercise->actualConfig()->placedWords());
    *exercise->actualConfig() = settings;
    return exercise->hasValidResult() ? exercise : nullptr;
}

// The rules of a made grid (see gridFaults), a word hidden and each placed word readable with the
// cells before and after it free of placed letters.
bool puzzleKeepsItsRules(const WordSearchPuzzleDrillforge& drillforge, const IWordSearchPuzzleExercise& puzzle)
{
    const std::vector<UniString> placed = puzzle.actualConfig()->placedWords();
    const bool someWord = std::any_of(placed.begin(), placed.end(), [](const UniString& word) { return !word.isEmpty(); });
    const auto& dictionary = puzzleDictionary()->byLanguage;
    const auto language = dictionary.find(puzzle.actualConfig()->languageCode());
    return puzzle.hasValidResult() && someWord &&
           exercise::test::gridFaults(drillforge, puzzle, language == dictionary.end() ? std::vector<UniString>{}
                                                                                       : language->second)
               .empty() &&
           exercise::test::wordsWithoutClearEnds(puzzle).empty();
}

} // namespace

KindProbe wordSearchProbe()
{
    return kindProbe<PuzzleConfig, IWordSearchPuzzleExercise>(
        "WordSearch",
        [](drillforge::DrillforgeManager& manager) {
            const auto registry = manager.registry();
            if (!registry->findRegisteredObject(Wordling::IWordDictionaryModel::ID))
                registry->addRegisteredObject(Wordling::IWordDictionaryModel::ID, puzzleDictionary());
            const std::shared_ptr<const IWordSearchPuzzleDrillforge> generator =
                manager.generator<IWordSearchPuzzleDrillforge>();
            const auto drillforge = std::dynamic_pointer_cast<const WordSearchPuzzleDrillforge>(generator);
            KindRules<PuzzleConfig, IWordSearchPuzzleExercise> rules;
            rules.draw = drawPuzzle;
            rules.change = changePuzzle;
            rules.accepts = [drillforge](const PuzzleConfig& config) { return puzzleAccepts(*drillforge, config); };
            rules.fillsWhatItAccepts = true;
            rules.make = [generator](const PuzzleConfig& config) { return madePuzzle(generator, config); };
            rules.adjust = adjustedPuzzle;
            // Every letter is shown: what a pupil finds is where each placed word lies, which the
            // rules check (each placed word readable, with free cells before and after it). The kind's
            // placement does not keep a word from also reading across the letters of crossing words.
            rules.validate = [drillforge](const IWordSearchPuzzleExercise& puzzle) {
                return puzzleKeepsItsRules(*drillforge, puzzle);
            };
            return rules;
        },
        {{262, "WordSearchPuzzle/tests/data/word-search-word-end.json", ""},
         {1, "WordSearchPuzzle/tests/data/config-default.json", ""}});
}

} // namespace JXV::generator::test::everykind
