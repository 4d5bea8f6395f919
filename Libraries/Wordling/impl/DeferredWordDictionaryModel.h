#pragma once

#include <Wordling/impl/WordDictionaryModel.h>

#include <mutex>
#include <utility>
#include <vector>

namespace JXV::Wordling {

// The registered dictionary model: its dictionaries are read when the first word is asked for, so a
// program that never builds a word search never reads the lists (most of its start-up otherwise).
// Every answer is the one the model gives with the dictionaries loaded at once, in the same order.
class JXV_WORDLING_EXPORT DeferredWordDictionaryModel : public virtual IWordDictionaryModel, public AbstractRegisteredObject
{
public:
    using Dictionary = std::pair<std::shared_ptr<const FileSystem::IPath>, std::string>;

    explicit DeferredWordDictionaryModel(std::vector<Dictionary> dictionaries);

    bool loadDictionary(std::shared_ptr<const FileSystem::IPath> file, const std::string& id) override;
    std::vector<std::string> dictionaryList() const override;
    std::vector<UniString> allWords(std::size_t minimumSymbols, const std::string& languageCode) const override;
    void forEachWord(const std::string& languageCode, const std::function<void(const UniString&)>& visit) const override;
    std::size_t wordCount() const override;
    const UniString& word(std::size_t index) const override;
    const std::string& wordDictionaryID(std::size_t index) const override;

private:
    WordDictionaryModel& loaded() const;

    std::vector<Dictionary> m_dictionaries;
    mutable std::once_flag m_loaded;
    mutable WordDictionaryModel m_model;
};

} // namespace JXV::Wordling
