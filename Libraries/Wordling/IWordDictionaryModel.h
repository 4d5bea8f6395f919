// IWordDictionaryModel, plain-text word lists, each loaded under a dictionary id (header-only).
#pragma once

// Header-only: the word search generator uses the model without linking Wordling.

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <Lexica/UniString.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV::Wordling {

// Plain-text word lists, one word per line, each loaded under a dictionary id ("base_de",
// "base_nrw", "base_en"). Read-only once loaded.
class IWordDictionaryModel : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "WORD_DICTIONARY_MODEL";

    ~IWordDictionaryModel() override = default;

    // Appends the file's words under id; true when at least one word was added.
    virtual bool loadDictionary(std::shared_ptr<const FileSystem::IPath> file, const std::string& id) = 0;
    // The ids of the loads that added words, in load order.
    virtual std::vector<std::string> dictionaryList() const = 0;
    // The words of at least minimumSymbols symbols, in load order: only "base_de" for "de", only
    // "base_en" for "en", every dictionary for any other code.
    virtual std::vector<UniString> allWords(std::size_t minimumSymbols, const std::string& languageCode) const = 0;
    // Visits the words allWords(0, languageCode) gives, in the same order, read in place where the
    // model can (the default asks allWords). The references last for the visit.
    virtual void forEachWord(const std::string& languageCode, const std::function<void(const UniString&)>& visit) const
    {
        for (const UniString& word : allWords(0, languageCode))
            visit(word);
    }
    // The one dictionary a language code selects in allWords; empty for every other code, which
    // selects every dictionary.
    static std::string dictionaryOfLanguage(const std::string& languageCode)
    {
        if (languageCode == "de")
            return "base_de";
        if (languageCode == "en")
            return "base_en";
        return {};
    }
    virtual std::size_t wordCount() const = 0;
    // Both throw std::out_of_range for an index not below wordCount(). The references stay valid
    // until the next loadDictionary.
    virtual const UniString& word(std::size_t index) const = 0;
    virtual const std::string& wordDictionaryID(std::size_t index) const = 0;
};

} // namespace JXV::Wordling
