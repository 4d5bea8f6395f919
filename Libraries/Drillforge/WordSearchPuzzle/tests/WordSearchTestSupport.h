#pragma once

// Shared helpers of the word search tests: stand-ins for the word-list services and a registry that
// serves them with the generator manager.

#include "../../tests/FigureTestSupport.h"

#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleCell.h>
#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleExercise.h>
#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleExerciseConfig.h>

#include <Wordling/IWordDictionaryModel.h>
#include <Wordling/IWordsByTopicDB.h>

#include <map>
#include <memory>
#include <string>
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

} // namespace JXV::exercise::test
