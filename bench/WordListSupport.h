/*
 * Supplies the word search benchmarks with in-memory word sources behind the two Wordling
 * interfaces. Dictionary hands out one given list whatever language is asked for, NoTopics answers
 * its queries with nothing, and TopicLists reads a JSON file once in its constructor and then
 * filters by language code and title. The data is set at construction, and the loading, reloading
 * and replacing calls change nothing, so answers stay the same and references into an object stay
 * valid for its lifetime.
 */
#pragma once
// Word-list services of the benchmarks: a dictionary of given words, a database without topic lists
// and one of a word-list file's lists, served under the ids the word search configuration and
// generator fetch.

#include <Wordling/IWordDictionaryModel.h>
#include <Wordling/IWordsByTopicDB.h>

#include <Lexica/UniString.h>

#include <Core/IRegisteredObject.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The words of a dictionary, served as the word dictionary model serves them.
class Dictionary : public JXV::Wordling::IWordDictionaryModel, public JXV::AbstractRegisteredObject
{
public:
    // The list is taken by value and moved in, so a caller passing a shared list pays for one copy
    // and keeps its own unchanged.
    explicit Dictionary(std::vector<JXV::UniString> words) : m_words(std::move(words)) {}
    bool loadDictionary(std::shared_ptr<const JXV::FileSystem::IPath>, const std::string&) override { return false; }
    std::vector<std::string> dictionaryList() const override { return {"base_de"}; }
    std::vector<JXV::UniString> allWords(std::size_t minimumSymbols, const std::string&) const override
    {
        std::vector<JXV::UniString> result;
        // The bound is inclusive: with a minimum of 4, a word of 4 symbols is kept and one of 3 is
        // dropped. List order and duplicates survive.
        for (const JXV::UniString& word : m_words)
            if (word.symbolCount() >= minimumSymbols)
                result.push_back(word);
        return result;
    }
    void forEachWord(const std::string&, const std::function<void(const JXV::UniString&)>& visit) const override
    {
        // Words are passed by reference without copying the list and without a length filter,
        // unlike allWords.
        for (const JXV::UniString& word : m_words)
            visit(word);
    }
    std::size_t wordCount() const override { return m_words.size(); }
    // An index of wordCount() or above throws std::out_of_range.
    const JXV::UniString& word(std::size_t index) const override { return m_words.at(index); }
    const std::string& wordDictionaryID(std::size_t) const override { return m_id; }

private:
    std::vector<JXV::UniString> m_words;
    // Kept as a member because wordDictionaryID returns a reference; it has to equal the entry of
    // dictionaryList().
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

// The application's topic lists of a word-list file in the host's form ("wordLists": title,
// "langCode", "words"), served as the words-by-topic database serves them, without a teacher's
// lists: the pools a word search with an empty word list of its own draws from.
class TopicLists : public JXV::Wordling::IWordsByTopicDB, public JXV::AbstractRegisteredObject
{
public:
    struct List
    {
        JXV::UniString title;
        std::string code;
        std::vector<JXV::UniString> words;
    };

    explicit TopicLists(const QString& path)
    {
        QFile file(path);
        // An unreadable file leaves the object without lists; the constructor reports no error, so
        // callers have to cope with an empty lists().
        if (!file.open(QIODevice::ReadOnly))
            return;
        // Qt turns invalid JSON or an absent key into an empty array here, which gives the same
        // empty result as an unreadable file.
        const QJsonArray lists = QJsonDocument::fromJson(file.readAll()).object().value("wordLists").toArray();
        for (const QJsonValue& value : lists) {
            const QJsonObject list = value.toObject();
            // An entry without a title or code is still stored, with empty strings in their place,
            // so positions in m_lists match those in the file.
            List read{list.value("title").toString().toUtf8().constData(),
                      list.value("langCode").toString().toStdString(),
                      {}};
            for (const QJsonValue& word : list.value("words").toArray())
                read.words.emplace_back(word.toString().toUtf8().constData());
            m_lists.push_back(std::move(read));
        }
    }

    // Callers may keep an index into this vector, since nothing adds, drops or reorders lists
    // after construction.
    const std::vector<List>& lists() const { return m_lists; }

    void reload() override {}
    bool save() const override { return true; }
    std::vector<JXV::UniString> allTopicTitles(const JXV::Wordling::LanguageCode& code) const override
    {
        std::vector<JXV::UniString> titles;
        // The code has to match exactly and file order is kept; two lists of the same title yield
        // that title twice.
        for (const List& list : m_lists)
            if (list.code == code.text())
                titles.push_back(list.title);
        return titles;
    }
    bool topicTitlesContain(const JXV::UniString& title, const JXV::Wordling::LanguageCode& code) const override
    {
        const std::vector<JXV::UniString> titles = allTopicTitles(code);
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    std::vector<JXV::UniString> wordsForTopic(const JXV::UniString& title, const JXV::Wordling::LanguageCode& code) const override
    {
        // The first match in file order wins, so a later list with the same title and code is not
        // reached. An unknown title gives an empty list.
        for (const List& list : m_lists)
            if (list.code == code.text() && list.title.compare(title, false) == 0)
                return list.words;
        return {};
    }
    QList<JXV::Wordling::WordListByTopic> allLists(const JXV::Wordling::LanguageCode&) const override { return {}; }
    void replaceUserDefinedLists(const QList<JXV::Wordling::WordListByTopic>&, const JXV::Wordling::LanguageCode&) override {}

private:
    std::vector<List> m_lists;
};

} // namespace bench
