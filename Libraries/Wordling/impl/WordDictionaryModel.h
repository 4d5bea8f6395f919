/*
 * Keeps all dictionaries in one flat list of words tagged with their ids, so that a single index
 * addresses a word and its dictionary alike.
 */
#pragma once

#include <Wordling/IWordDictionaryModel.h>
#include <Wordling/WordlingExport.h>

namespace JXV::Wordling {

class JXV_WORDLING_EXPORT WordDictionaryModel : public virtual IWordDictionaryModel, public AbstractRegisteredObject
{
public:
    bool loadDictionary(std::shared_ptr<const FileSystem::IPath> file, const std::string& id) override;
    std::vector<std::string> dictionaryList() const override;
    std::vector<UniString> allWords(std::size_t minimumSymbols, const std::string& languageCode) const override;
    void forEachWord(const std::string& languageCode, const std::function<void(const UniString&)>& visit) const override;
    std::size_t wordCount() const override;
    const UniString& word(std::size_t index) const override;
    const std::string& wordDictionaryID(std::size_t index) const override;

private:
    // The id is stored with every word, which lets the queries filter by dictionary without
    // knowing where one load ends and the next begins.
    struct Entry
    {
        UniString word;
        std::string dictionaryID;
    };

    // Ids of the loads that added words, repeated when an id is loaded again.
    std::vector<std::string> m_dictionaryList;
    // Every word of every dictionary in load order; never sorted or shortened.
    std::vector<Entry> m_words;
};

} // namespace JXV::Wordling
