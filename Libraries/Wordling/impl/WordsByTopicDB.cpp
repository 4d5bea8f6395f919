/*
 * Keeps the application's and the teacher's word lists in one sorted list, each marked with its
 * source. reload() fills it from both JSON files, the queries filter it by language code, and
 * replaceUserDefinedLists() changes it in memory until save() writes the teacher's part back.
 * Reading tolerates bad entries but remembers the file they came from, so that saving first copies
 * its bytes aside. The order set by sort() matters to the queries, because wordsForTopic() takes
 * the first match.
 */
#include <Wordling/impl/WordsByTopicDB.h>

#include <Serialization/Json.h>
#include <Serialization/JsonValue.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace JXV::Wordling {

namespace {

using serialization::Json;
using serialization::JsonPath;
using serialization::JsonPointer;

// Word-list files are small and four levels deep; anything far beyond is not one.
serialization::JsonLimits wordListLimits()
{
    serialization::JsonLimits limits;
    // 8 << 20 is 8,388,608 bytes, or 8 MiB.
    limits.maxBytes = std::size_t(8) << 20;
    limits.maxDepth = 32;
    return limits;
}

std::string text(const QString& path) { return path.toStdString(); }

// The warning names the operation, also where a helper or a loop of it reports.
void warnIn(const char* function, int line, const std::string& message)
{
    warnAt(__FILE__, std::to_string(line), function, message);
}

// Not symmetric: a list without a code matches "de", but a list for "de" does not match an empty
// code, which finds only lists without one.
bool matches(const WordListByTopic& list, const LanguageCode& code)
{
    return list.languageCode.isEmpty() || list.languageCode == code;
}

// The file's JSON; empty (after a warning) when it cannot be read or parsed. damaged tells
// whether there were bytes that did not parse.
std::optional<Json> readJsonFile(const FileSystem::IPath& file, bool& damaged)
{
    static const serialization::JsonLimits limits = wordListLimits();
    // Asks for one byte more than the limit, so a file that is too large shows itself by its size
    // below.
    const std::shared_ptr<QByteArray> bytes = file.readAll(std::int64_t(limits.maxBytes) + 1);
    if (!bytes) {
        warnIn("loadFromFile", __LINE__,
               "CWordSearchPuzzleListManager::loadFromFile: Failed to load JSON file from " + text(file.toString()));
        return std::nullopt;
    }
    try {
        // Thrown inside the try so that an oversized file takes the same way as a parse error: it
        // is marked damaged, and its bytes are copied before a save replaces them.
        if (std::size_t(bytes->size()) > limits.maxBytes)
            throw std::length_error("the file is larger than " + std::to_string(limits.maxBytes) + " bytes");
        return serialization::parseJson(std::string_view(bytes->constData(), std::size_t(bytes->size())), limits);
    } catch (const std::exception& error) {
        damaged = true;
        warnIn("loadFromFile", __LINE__,
               "CWordSearchPuzzleListManager::loadFromFile: Failed to parse JSON file " + text(file.toString()) + ": " +
                   error.what());
        return std::nullopt;
    }
}

// One entry of "wordLists"; throws when it is no object or lacks a string "title" or "langCode".
WordListByTopic readWordList(const Json& entry, const JsonPath& at, WordListByTopic::DataSource source)
{
    if (!entry.is_object())
        serialization::throwTypeError(entry, "object");
    WordListByTopic list;
    list.title = entry.at("title").get<UniString>();
    list.languageCode = entry.at("langCode").get<LanguageCode>();
    // A missing "words" is no error; the list is then kept with its title and no words.
    if (const auto words = entry.find("words"); words != entry.end()) {
        // The string-list form (array, object values, a single value, null for none), each word
        // built in place: moving a UniString costs an allocation.
        if (words->is_array())
            list.words.reserve(words->size());
        const JsonPath wordsAt(at, "words");
        serialization::detail::forEachElement(*words, wordsAt, [&list](const Json& word, const JsonPath&) {
            const auto* text = word.get_ptr<const std::string*>();
            // One word that is not a string rejects the whole list, since the exception leaves
            // readWordList and is caught for the entry in loadFromFile.
            if (!text)
                serialization::throwTypeError(word, "string");
            list.words.emplace_back(text->c_str());
        });
    }
    list.source = source;
    return list;
}

Json wordListJson(const WordListByTopic& list)
{
    Json entry = Json::object();
    entry["title"] = list.title;
    entry["langCode"] = list.languageCode;
    // The reference points into entry, whose keys are kept in a growing array; adding another key
    // may move the values. The words are therefore filled in before "source" is added.
    Json& words = entry["words"] = Json::array();
    for (const UniString& word : list.words)
        words.push_back(word);
    entry["source"] = static_cast<int>(list.source);
    return entry;
}

} // namespace

WordsByTopicDB::WordsByTopicDB(std::shared_ptr<FileSystem::IPath> applicationFile,
                               std::shared_ptr<FileSystem::IPath> userFile)
    : m_applicationFile(std::move(applicationFile)), m_userFile(std::move(userFile))
{
}

// A copy must be reloaded before it is saved: with no lists of its own, save() would replace the
// teacher's file by one without lists.
WordsByTopicDB::WordsByTopicDB(const WordsByTopicDB& other)
    : IRegisteredObject(), IWordsByTopicDB(), AbstractRegisteredObject(),
      m_applicationFile(other.m_applicationFile), m_userFile(other.m_userFile)
{
}

void WordsByTopicDB::reload()
{
    // Loading appends, so without clearing first a second reload would hold every list twice.
    m_lists.clear();
    if (!loadFromFile(m_applicationFile, DataSource::Application))
        JXV_WARN("CWordSearchPuzzleListManager::reload: Failed to load application word list");
    // A user file that does not exist yet is normal and passes without a warning; the
    // application's file is expected to be there.
    if (m_userFile && m_userFile->exists() && !loadFromFile(m_userFile, DataSource::UserDefined))
        JXV_WARN("CWordSearchPuzzleListManager::reload: Failed to load user word list");
    sort();
}

bool WordsByTopicDB::save() const { return saveToFile(m_userFile, DataSource::UserDefined); }

bool WordsByTopicDB::loadFromFile(std::shared_ptr<const FileSystem::IPath> file, DataSource source)
{
    if (!file)
        return false;
    const QString name = file->toString();
    // Each reading decides anew whether the file is damaged, so a mark from an earlier reading
    // must not survive a repaired file.
    m_damagedFiles.erase(name);
    if (!file->exists()) {
        JXV_WARN("CWordSearchPuzzleListManager::loadFromFile: Failed to load JSON file from " + text(name));
        return false;
    }
    bool damaged = false;
    const std::optional<Json> json = readJsonFile(*file, damaged);
    // Set only when bytes were there but did not parse. A file that could not be read at all is
    // not marked.
    if (damaged)
        m_damagedFiles.insert(name);
    if (!json)
        return false;
    // True for null, {} and []. Other values that are no object, such as a number, are turned away
    // by the next check.
    if (json->empty()) {
        JXV_WARN("CWordSearchPuzzleListManager::loadFromFile: Failed to parse JSON content");
        return false;
    }
    if (!json->is_object())
        return false;
    const auto wordLists = json->find("wordLists");
    if (wordLists == json->end() || wordLists->empty())
        return false;

    static const JsonPointer wordListsPointer("/wordLists");
    // The result compares sizes because m_lists may already hold lists from another file.
    const qsizetype before = m_lists.size();
    serialization::detail::forEachElement(*wordLists, JsonPath(wordListsPointer), [&](const Json& entry,
                                                                                       const JsonPath& at) {
        // Caught per entry, so a bad one costs only itself. If the second of three lists lacks its
        // title, the first and third are added, the file is marked and the result is still true.
        try {
            WordListByTopic list = readWordList(entry, at, source);
            // Moved in: appending would copy every word.
            m_lists.append(WordListByTopic());
            std::swap(m_lists.last(), list);
        } catch (const std::exception& error) {
            // The skipped entry exists only in the file, and the next save would drop it; the mark
            // makes saveToFile copy the old bytes first.
            m_damagedFiles.insert(name);
            warnIn("loadFromFile", __LINE__,
                   "CWordSearchPuzzleListManager::loadFromFile: Skipped the word list at " + at.text() + " of " +
                       text(name) + ": " + error.what());
        }
    });
    return m_lists.size() > before;
}

bool WordsByTopicDB::saveToFile(std::shared_ptr<const FileSystem::IPath> file, DataSource source) const
{
    if (!file)
        return false;
    QByteArray bytes;
    // The whole content is built before the file is touched, so a failure here leaves both the
    // file and its damage mark as they were.
    try {
        Json root = Json::object();
        root["version"] = 1;
        Json lists = Json::array();
        for (const WordListByTopic& list : m_lists)
            if (list.source == source)
                lists.push_back(wordListJson(list));
        if (!lists.empty())
            root["wordLists"] = std::move(lists);
        bytes = QByteArray::fromStdString(root.dump());
    } catch (const std::exception& error) {
        // A language code set by a caller may hold bytes that are not UTF-8.
        JXV_WARN("CWordSearchPuzzleListManager::saveToFile: Failed to write " + text(file->toString()) + ": " +
                 error.what());
        return false;
    }
    // Must come before the write, which replaces the bytes the copy is made from.
    if (!backUpIfDamaged(*file))
        return false;
    if (const auto written = file->writeChecked(bytes); !written) {
        JXV_WARN("CWordSearchPuzzleListManager::saveToFile: Failed to write " + text(file->toString()) + ": " +
                 text(written.cause()));
        return false;
    }
    return true;
}

// The bytes of a file whose last reading skipped something go to name.bad.json beside it before
// the file is overwritten; without that copy the file stays as it is.
bool WordsByTopicDB::backUpIfDamaged(const FileSystem::IPath& file) const
{
    // The same path text loadFromFile uses as its key; the mark is found only if both agree.
    const QString name = file.toString();
    if (!m_damagedFiles.contains(name))
        return true;
    if (const std::shared_ptr<QByteArray> bytes = file.readAll()) {
        const auto backup = file.parent()->child(file.baseName() + QStringLiteral(".bad.json"));
        if (!backup->write(*bytes)) {
            warnIn("saveToFile", __LINE__,
                   "CWordSearchPuzzleListManager::saveToFile: Failed to keep the unreadable " + text(name) + " as " +
                       text(backup->toString()) + "; it is not overwritten");
            return false;
        }
    }
    // With the mark gone, later saves make no further copy, which would overwrite the kept bytes
    // with the newly written content. The set is mutable because saving is const.
    m_damagedFiles.erase(name);
    return true;
}

void WordsByTopicDB::sort()
{
    // For a teacher's "Zoo" and "Auto" and the application's "Tiere", the order becomes "Auto",
    // "Zoo", "Tiere". Being stable, the sort leaves lists of equal source and title in the order
    // they were added.
    std::stable_sort(m_lists.begin(), m_lists.end(), [](const WordListByTopic& a, const WordListByTopic& b) {
        const bool aIsUsers = a.source == DataSource::UserDefined;
        const bool bIsUsers = b.source == DataSource::UserDefined;
        if (aIsUsers != bIsUsers)
            return aIsUsers;
        return a.title < b.title;
    });
}

std::vector<UniString> WordsByTopicDB::allTopicTitles(const LanguageCode& code) const
{
    std::vector<UniString> titles;
    for (const WordListByTopic& list : m_lists)
        if (matches(list, code))
            titles.push_back(list.title);
    return titles;
}

bool WordsByTopicDB::topicTitlesContain(const UniString& title, const LanguageCode& code) const
{
    // Compares the title exactly: with a list "Tiere", asking for "tiere" gives false here,
    // although wordsForTopic() finds its words.
    return std::any_of(m_lists.begin(), m_lists.end(),
                       [&](const WordListByTopic& list) { return matches(list, code) && list.title == title; });
}

std::vector<UniString> WordsByTopicDB::wordsForTopic(const UniString& title, const LanguageCode& code) const
{
    const UniString wanted = title.lower();
    // The teacher's lists are sorted first, so one of them hides an application list of the same
    // title. Only the first match is returned; words of equally titled lists are not merged.
    for (const WordListByTopic& list : m_lists)
        if (matches(list, code) && UniString(list.title.lower()) == wanted)
            return list.words;
    return {};
}

QList<WordListByTopic> WordsByTopicDB::allLists(const LanguageCode& code) const
{
    QList<WordListByTopic> lists;
    for (const WordListByTopic& list : m_lists)
        if (matches(list, code))
            lists.append(list);
    return lists;
}

void WordsByTopicDB::replaceUserDefinedLists(const QList<WordListByTopic>& lists, const LanguageCode& code)
{
    // Compares the code directly instead of using matches(), or replacing the lists for "de" would
    // also remove the teacher's lists that belong to every language.
    const auto isUsersOfCode = [&code](const WordListByTopic& list) {
        return list.source == DataSource::UserDefined && list.languageCode == code;
    };
    // Removal comes first, since the lists added below satisfy the same condition and would be
    // erased with the old ones.
    m_lists.erase(std::remove_if(m_lists.begin(), m_lists.end(), isUsersOfCode), m_lists.end());
    for (const WordListByTopic& list : lists)
        if (isUsersOfCode(list))
            m_lists.append(list);
    // The new lists were appended at the end, behind the application's; sorting puts them back in
    // front, where wordsForTopic() prefers them.
    sort();
}

} // namespace JXV::Wordling
