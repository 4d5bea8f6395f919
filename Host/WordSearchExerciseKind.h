// The word searches of the -exercise job: the teacher's words and the seed the grid comes from.
#pragma once

// Word searches for the host's -exercise job: -words a,b,c hides the teacher's words (without words
// and without a topic list in the configuration, the first built-in topic list of its language),
// -seed S is the seed text the grid is generated (and replayed) from. The grid prints with the hidden
// words' letters in brackets.

#include <Host/ExerciseJob.h>

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExercise.h>

#include <Serialization/SerializationProperty.h>

#include <Core/BaseException.h>

#include <ostream>
#include <sstream>
#include <stdexcept>

namespace JXV::Host {

namespace wordsearch {

// Takes the seed the command line gives, which no configuration holds.
class SeedOption : public exercise::AbstractExerciseConfig
{
public:
    std::int64_t seed = -1;
    serialization::SerializationProperty<std::int64_t, serialization::FieldAccess<std::int64_t>> property{
        this, "usedSeed", serialization::FieldAccess<std::int64_t>(seed)};
};

// "a,b,c" as three words; blanks around a word go.
inline std::vector<UniString> splitWords(const std::vector<UniString>& entries)
{
    std::vector<UniString> words;
    for (const UniString& entry : entries)
        for (UniString word : entry.split(UniString(",")))
            if (!word.trim().isEmpty())
                words.push_back(word);
    return words;
}

// Without words of its own the configuration takes the first built-in topic list of its language,
// so that the default prints a real puzzle.
inline void useBuiltInTopicWithoutWords(exercise::WordSearchPuzzleExerciseConfig& config,
                                        const std::shared_ptr<Wordling::IWordsByTopicDB>& topics)
{
    if (!topics || config.wordPoolID() || !config.customWordPool().empty())
        return;
    const std::string language = config.languageCode();
    for (const Wordling::WordListByTopic& list : topics->allLists(Wordling::LanguageCode(language)))
        if (list.source == Wordling::WordListByTopic::DataSource::Application) {
            config.setWordPoolID(std::pair{list.title, language});
            return;
        }
}

inline std::string gridFigure(const exercise::IExercise& exercise)
{
    const auto* puzzle = dynamic_cast<const exercise::IWordSearchPuzzleExercise*>(&exercise);
    if (!puzzle || !puzzle->actualConfig())
        return exerciseText(exercise);
    const exercise::GridSize size = puzzle->actualConfig()->gridSize();
    std::ostringstream text;
    for (std::size_t i = 0; i < puzzle->getElementCount(); ++i) {
        const exercise::IWordSearchPuzzleCell* cell = puzzle->cell(i);
        const std::string letter = cell && cell->letter() ? cell->letter()->toUtf8StdString() : "_";
        text << (cell && cell->isPartOfSolution() ? "[" + letter + "]" : " " + letter + " ");
        if (size.width > 0 && (i + 1) % static_cast<std::size_t>(size.width) == 0 && i + 1 < puzzle->getElementCount())
            text << '\n';
    }
    return text.str();
}

inline void describe(const exercise::IExercise& exercise, std::ostream& out)
{
    const auto* puzzle = dynamic_cast<const exercise::IWordSearchPuzzleExercise*>(&exercise);
    if (!puzzle || !puzzle->actualConfig())
        return;
    out << "seed: " << puzzle->usedSeed() << "\nwords:";
    for (const UniString& word : puzzle->actualConfig()->placedWordsWithAppliedSpelling())
        out << ' ' << word.toUtf8StdString();
    out << '\n';
}

} // namespace wordsearch

inline ExerciseKind wordSearchExerciseKind()
{
    ExerciseKind kind;
    kind.name = "WordSearch";
    kind.options = {{"-words", "customWordPool"}, {"-seed", "usedSeed"}};
    kind.figure = wordsearch::gridFigure;
    kind.describe = wordsearch::describe;
    kind.build = [](drillforge::DrillforgeManager& manager, const Configure& configure) {
        std::shared_ptr<const generator::IWordSearchPuzzleDrillforge> generator;
        std::shared_ptr<Wordling::IWordsByTopicDB> topics;
        try {
            generator = manager.generator<generator::IWordSearchPuzzleDrillforge>();
            topics = manager.registry()->getObjectIfAvailable<Wordling::IWordsByTopicDB>(Wordling::IWordsByTopicDB::ID);
        } catch (const BaseException&) {
            return std::shared_ptr<exercise::IExercise>();
        }
        auto config = std::make_shared<exercise::WordSearchPuzzleExerciseConfig>(topics);
        configure(*config);
        const std::vector<UniString> given = config->customWordPool();
        config->setCustomWordPool(wordsearch::splitWords(given));
        // Words that are all blank are no choice of words: the generator refuses them too.
        if (!given.empty() && config->customWordPool().empty())
            throw UnusableSettings::thrown(
                std::invalid_argument("the words (\"customWordPool\", -words) are all blank; expected at least one word"));
        wordsearch::useBuiltInTopicWithoutWords(*config, topics);
        wordsearch::SeedOption seed;
        configure(seed);
        auto exercise = std::make_shared<exercise::WordSearchPuzzleExercise>(config);
        if (seed.seed >= 0) {
            exercise->setUsedSeed(std::to_string(seed.seed));
            config->setWordFilterChanged(true);
        }
        if (generator)
            generator->updateValues(*exercise);
        // A grid without hidden words is no puzzle: the generation failed.
        if (!exercise->hasValidResult())
            return std::shared_ptr<exercise::IExercise>();
        return std::shared_ptr<exercise::IExercise>(exercise);
    };
    return kind;
}

} // namespace JXV::Host
