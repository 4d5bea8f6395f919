#pragma once
// Word-list services of the benchmarks: a dictionary of given words and a database without topic
// lists, served under the ids the word search configuration and generator fetch.

#include <Wordling/IWordDictionaryModel.h>
#include <Wordling/IWordsByTopicDB.h>

#include <Lexica/UniString.h>

#include <Core/IRegisteredObject.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The words of a dictionary, served as the word dictionary model serves them.
class Dictionary : public JXV::Wordling::IWordDictionaryModel, public JXV::AbstractRegisteredObject
{
public:
    explicit Dictionary(std::vector<JXV::UniString> words) : m_words(std::move(words)) {}
    bool loadDictionary(std::shared_ptr<const JXV::FileSystem::IPath>, const std::string&) override { return false; }
    std::vector<std::string> dictionaryList() const override { return {"base_de"}; }
    std::vector<JXV::UniString> allWords(std::size_t minimumSymbols, const std::string&) const override
    {
        std::vector<JXV::UniString> result;
        for (const JXV::UniString& word : m_words)
            if (word.symbolCount() >= minimumSymbols)
                result.push_back(word);
        return result;
    }
    std::size_t wordCount() const override { return m_words.size(); }
    const JXV::UniString& word(std::size_t index) const override { return m_words.at(index); }
    const std::string& wordDictionaryID(std::size_t) const override { return m_id; }

private:
    std::vector<JXV::UniString> m_words;
    std::string m_id = "base_de";
};

// A words-by-topic database without lists.
class NoTopics : public JXV::Wordling::IWordsByTopicDB, public JXV::AbstractRegisteredObject
{
public:
    void reload() override {}
    bool save() const override { return true; }
    std::vector<JXV::UniString> allTopicTitles(const JXV::Wordling::LanguageCode&) const override { return {}; }
    bool topicTitlesContain(const JXV::UniString&, const JXV::Wordling::LanguageCode&) const override { return false; }
    std::vector<JXV::UniString> wordsForTopic(const JXV::UniString&, const JXV::Wordling::LanguageCode&) const override
    {
        return {};
    }
    QList<JXV::Wordling::WordListByTopic> allLists(const JXV::Wordling::LanguageCode&) const override { return {}; }
    void replaceUserDefinedLists(const QList<JXV::Wordling::WordListByTopic>&,
                                 const JXV::Wordling::LanguageCode&) override
    {
    }
};

} // namespace bench
