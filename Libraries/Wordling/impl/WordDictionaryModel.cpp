/*
 * Reads word lists line by line into one vector in which each word carries its dictionary id.
 * Loading only appends, so an index stays with its word, and the queries walk the vector from the
 * front, filtering by the dictionary the language code selects.
 */
#include <Wordling/impl/WordDictionaryModel.h>

#include <QByteArray>
#include <QTextStream>

namespace JXV::Wordling {

bool WordDictionaryModel::loadDictionary(std::shared_ptr<const FileSystem::IPath> file, const std::string& id)
{
    // A null file and a failed read end alike: false, with the model unchanged.
    const std::shared_ptr<QByteArray> bytes = file ? file->readAll() : nullptr;
    if (!bytes)
        return false;
    // UTF-8 whatever the locale says; a byte-order mark still selects its own encoding.
    QTextStream stream(*bytes, QIODevice::ReadOnly);
    stream.setCodec("UTF-8");
    stream.setAutoDetectUnicode(true);

    std::size_t added = 0;
    while (!stream.atEnd()) {
        // Trimming also removes the carriage return of Windows line ends. Lines holding only white
        // space are skipped, so "Hund", "" and " Katze " add the two words "Hund" and "Katze".
        // Duplicates are kept.
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty())
            continue;
        // Through UTF-8, which cannot carry a lone surrogate of a UTF-16 file into the word.
        const QByteArray utf8 = line.toUtf8();
        m_words.push_back({UniString::fromUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size()))), id});
        ++added;
    }
    // A file without words leaves no id behind, while an id loaded twice with words is listed
    // twice.
    if (added > 0)
        m_dictionaryList.push_back(id);
    return added > 0;
}

std::vector<std::string> WordDictionaryModel::dictionaryList() const { return m_dictionaryList; }

std::vector<UniString> WordDictionaryModel::allWords(std::size_t minimumSymbols, const std::string& languageCode) const
{
    // An empty name means no filter: "fr" gives the words of every dictionary, "de" only those of
    // "base_de".
    const std::string dictionary = IWordDictionaryModel::dictionaryOfLanguage(languageCode);
    std::vector<UniString> words;
    for (const Entry& entry : m_words) {
        if (!dictionary.empty() && entry.dictionaryID != dictionary)
            continue;
        // Symbols are counted only when a minimum is set. With a minimum of 4, "Ei" is dropped and
        // "Hund" is kept.
        if (minimumSymbols > 0 && entry.word.symbolCount() < minimumSymbols)
            continue;
        words.push_back(entry.word);
    }
    return words;
}

void WordDictionaryModel::forEachWord(const std::string& languageCode,
                                      const std::function<void(const UniString&)>& visit) const
{
    const std::string dictionary = IWordDictionaryModel::dictionaryOfLanguage(languageCode);
    // The visitor gets references into m_words, so it must not load a dictionary: growing the
    // vector can move the entries being walked.
    for (const Entry& entry : m_words)
        if (dictionary.empty() || entry.dictionaryID == dictionary)
            visit(entry.word);
}

std::size_t WordDictionaryModel::wordCount() const { return m_words.size(); }

// at() supplies the std::out_of_range the interface promises for an index past the end.
const UniString& WordDictionaryModel::word(std::size_t index) const { return m_words.at(index).word; }

const std::string& WordDictionaryModel::wordDictionaryID(std::size_t index) const
{
    return m_words.at(index).dictionaryID;
}

} // namespace JXV::Wordling
