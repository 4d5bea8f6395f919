/*
 * Puts a WordDictionaryModel behind a one-time load. Every override first goes through loaded(),
 * which reads the configured dictionaries on the first call and afterwards only hands back the
 * filled model. The constructor just stores the file and id pairs, so reading order, word indexes
 * and answers follow the order of that list.
 */
#include <Wordling/impl/DeferredWordDictionaryModel.h>

namespace JXV::Wordling {

DeferredWordDictionaryModel::DeferredWordDictionaryModel(std::vector<Dictionary> dictionaries)
    : m_dictionaries(std::move(dictionaries))
{
}

WordDictionaryModel& DeferredWordDictionaryModel::loaded() const
{
    // Callers arriving together wait here until one of them has read every dictionary. The result
    // of each load is ignored: a file that gives no words is left out and not tried again.
    std::call_once(m_loaded, [this] {
        for (const auto& [file, id] : m_dictionaries)
            m_model.loadDictionary(file, id);
    });
    return m_model;
}

bool DeferredWordDictionaryModel::loadDictionary(std::shared_ptr<const FileSystem::IPath> file, const std::string& id)
{
    // The configured dictionaries are loaded before this one, so its words always get the indexes
    // after theirs.
    return loaded().loadDictionary(std::move(file), id);
}

std::vector<std::string> DeferredWordDictionaryModel::dictionaryList() const { return loaded().dictionaryList(); }

std::vector<UniString> DeferredWordDictionaryModel::allWords(std::size_t minimumSymbols, const std::string& languageCode) const
{
    return loaded().allWords(minimumSymbols, languageCode);
}

void DeferredWordDictionaryModel::forEachWord(const std::string& languageCode,
                                              const std::function<void(const UniString&)>& visit) const
{
    loaded().forEachWord(languageCode, visit);
}

std::size_t DeferredWordDictionaryModel::wordCount() const { return loaded().wordCount(); }

const UniString& DeferredWordDictionaryModel::word(std::size_t index) const { return loaded().word(index); }

const std::string& DeferredWordDictionaryModel::wordDictionaryID(std::size_t index) const
{
    return loaded().wordDictionaryID(index);
}

} // namespace JXV::Wordling
