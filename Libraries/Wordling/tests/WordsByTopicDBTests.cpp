/*
 * Covers the database of word lists by topic, which joins an application file with the teacher's
 * own file. A new database holds no lists: reload fills it from both files, queries and
 * replacements work on what is in memory, and save writes the user's lists back. The fixture gives
 * each test its own temporary folder. Lists and warnings are turned into short text lines, so that
 * one comparison covers order, content and source together.
 */
#include "WordlingTestSupport.h"

#include <Wordling/impl/WordsByTopicDB.h>

#include <Core/LogCapture.h>

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace JXV;
using namespace JXV::Wordling;
using namespace JXV::Wordling::test;

namespace {

using DataSource = WordListByTopic::DataSource;

const QString kUserFileName = QStringLiteral("WordSearchPuzzleUserDatabase.json");
const QString kBackupName = QStringLiteral("WordSearchPuzzleUserDatabase.bad.json");

WordListByTopic wordList(const char* title, const char* code, const std::vector<const char*>& words,
                         DataSource source = DataSource::UserDefined)
{
    WordListByTopic list;
    list.title = title;
    list.languageCode = code;
    for (const char* word : words)
        list.words.emplace_back(word);
    list.source = source;
    return list;
}

// "title|code|word,word|source", one line per list.
std::vector<std::string> summary(const QList<WordListByTopic>& lists)
{
    std::vector<std::string> lines;
    for (const WordListByTopic& list : lists) {
        std::string line = list.title.toUtf8StdString() + "|" + list.languageCode.text() + "|";
        for (std::size_t i = 0; i < list.words.size(); ++i) {
            // The comma goes before each word but the first, so a list without words leaves its
            // field empty, as in "Äpfel|de||1".
            if (i > 0)
                line += ',';
            line += list.words[i].toUtf8StdString();
        }
        lines.push_back(line + "|" + std::to_string(static_cast<int>(list.source)));
    }
    return lines;
}

// Warnings without their source location: "[function] message".
std::vector<std::string> messages(const LogCapture& log)
{
    std::vector<std::string> result;
    for (const std::string& warning : log.warnings()) {
        const auto start = warning.find("): [");
        // Skips the three characters "): " and keeps the bracket, so "...): [reload] text" gives
        // "[reload] text". A warning without the marker is kept whole, so that it still shows up
        // in a comparison.
        result.push_back(start == std::string::npos ? warning : warning.substr(start + 3));
    }
    return result;
}

class WordsByTopicDBTest : public ::testing::Test
{
protected:
    // Hands over the two paths only; the database has no lists until reload or loadFromFile is
    // called.
    WordsByTopicDB database() const { return WordsByTopicDB(applicationFile, userFile); }
    std::shared_ptr<FileSystem::IPath> writeUserFile(const QByteArray& bytes) const
    {
        return data.write(kUserFileName, bytes);
    }

    // Has to stay the first member, since the two paths below are built from it and members are
    // initialised in declaration order. GoogleTest makes a new fixture for each test, so each
    // starts with an empty folder.
    UserData data;
    std::shared_ptr<FileSystem::IPath> applicationFile =
        data.path(QStringLiteral(":/WordSearchPuzzle/WordSearchPuzzle/wordsearchpuzzle_wordlist_global.json"));
    std::shared_ptr<FileSystem::IPath> userFile = data.file(kUserFileName);
};

// Zahlen has no language code and so turns up under de, en and fr alike. The order is collated:
// Ämter comes first and obst stands before Tiere, where byte order would put both after Zoo.
const std::vector<std::string> kApplicationListsOfGerman = {
    "Ämter|de|Rathaus,Straßenamt|0", "obst|de|Apfel,Birne|0", "Tiere|de|Hund,Katze,Maus|0",
    "Zahlen||eins,zwei|0",           "Zoo|de|Löwe,Giraffe,Eisbär|0",
};

} // namespace

TEST_F(WordsByTopicDBTest, ReloadPutsTheTeachersListsFirstEachGroupByCollatedTitle)
{
    writeUserFile(R"({"version":1,"wordLists":[
        {"title":"Zirkus","langCode":"de","words":["Clown"],"source":0},
        {"title":"Äpfel","langCode":"de","words":[]},
        {"title":"apps","langCode":"en","words":["x"],"source":7}]})");
    auto db = database();
    LogCapture log;
    db.reload();
    EXPECT_TRUE(log.warnings().empty());

    // "source" in either file is ignored; the file decides.
    std::vector<std::string> german = {"Äpfel|de||1", "Zirkus|de|Clown|1"};
    german.insert(german.end(), kApplicationListsOfGerman.begin(), kApplicationListsOfGerman.end());
    EXPECT_EQ(summary(db.allLists("de")), german);
    // The user's group goes first as a whole: in one merged order Animals would precede apps.
    EXPECT_EQ(texts(db.allTopicTitles("en")), (std::vector<std::string>{"apps", "Animals", "Zahlen"}));
    EXPECT_TRUE(db.allLists("fr").size() == 1 && db.allLists("fr").front().title == "Zahlen");
}

TEST_F(WordsByTopicDBTest, MissingFilesAreReportedExceptTheTeachersOwn)
{
    {
        auto db = database();
        LogCapture log;
        db.reload();
        EXPECT_TRUE(log.warnings().empty());
        EXPECT_EQ(summary(db.allLists("de")), kApplicationListsOfGerman) << "the application lists only";
    }
    writeUserFile(R"({"wordLists":[{"title":"Eigene","langCode":"de","words":["a"]}]})");
    WordsByTopicDB db(data.file("missing.json"), userFile);
    LogCapture log;
    db.reload();
    // The loader names the file, then reload says which of the two sources failed. Reload does not
    // stop there, and the user's lists are still read.
    EXPECT_EQ(messages(log),
              (std::vector<std::string>{
                  "[loadFromFile] CWordSearchPuzzleListManager::loadFromFile: Failed to load JSON file from " +
                      data.file("missing.json")->toString().toStdString(),
                  "[reload] CWordSearchPuzzleListManager::reload: Failed to load application word list"}));
    EXPECT_EQ(summary(db.allLists("de")), std::vector<std::string>{"Eigene|de|a|1"});
}

TEST_F(WordsByTopicDBTest, ReadsTheFileFormat)
{
    const std::string parseWarning =
        "[loadFromFile] CWordSearchPuzzleListManager::loadFromFile: Failed to parse JSON content";
    struct Case
    {
        const char* content;
        bool loaded;
        std::vector<std::string> lists;
        std::vector<std::string> warnings;
    };
    // An empty top-level value ([], {} or null) is reported as a parse failure, while JSON that
    // parses but yields no list is refused without a warning. wordLists may also be an object,
    // whose values are taken and whose keys are dropped. Missing or null words make an empty list,
    // and a bare string makes a list of one word.
    const Case cases[] = {
        {R"({"version":1})", false, {}, {}},
        {R"({"version":1,"wordLists":[]})", false, {}, {}},
        {R"({"wordLists":{}})", false, {}, {}},
        {R"({"wordLists":null})", false, {}, {}},
        {R"([{"title":"A","langCode":"de","words":["x"]}])", false, {}, {}},
        {"[]", false, {}, {parseWarning}},
        {"{}", false, {}, {parseWarning}},
        {"null", false, {}, {parseWarning}},
        {R"({"wordLists":{"first":{"title":"A","langCode":"de","words":["x"]},
                          "second":{"title":"B","langCode":"de","words":["y","y"]}}})",
         true, {"A|de|x|1", "B|de|y,y|1"}, {}},
        {R"({"wordLists":[{"title":"A","langCode":"de","words":null},{"title":"B","langCode":"de"},
                          {"title":"C","langCode":"de","words":"Haus","other":true}]})",
         true, {"A|de||1", "B|de||1", "C|de|Haus|1"}, {}},
        {"\xef\xbb\xbf{\"wordLists\":[{\"title\":\"Bär\",\"langCode\":\"\",\"words\":[\"Fuß\"]}]}", true,
         {"Bär||Fuß|1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        auto db = database();
        LogCapture log;
        EXPECT_EQ(db.loadFromFile(writeUserFile(c.content), DataSource::UserDefined), c.loaded);
        EXPECT_EQ(summary(db.allLists("de")), c.lists);
        EXPECT_EQ(messages(log), c.warnings);
    }
}

TEST_F(WordsByTopicDBTest, TitleQueriesDifferInCase)
{
    auto db = database();
    db.reload();
    struct Case
    {
        const char* title;
        const char* code;
        bool contained;
        std::vector<std::string> words;
    };
    // topicTitlesContain wants the exact title, while wordsForTopic ignores its case, also for Ä.
    // Both take the language code literally, so DE does not find Tiere, yet a list without a code
    // answers to fr and en. The title has to match in full: Tier does not find Tiere.
    const Case cases[] = {
        {"Tiere", "de", true, {"Hund", "Katze", "Maus"}},
        {"TIERE", "de", false, {"Hund", "Katze", "Maus"}},
        {"ÄMTER", "de", false, {"Rathaus", "Straßenamt"}},
        {"Tiere", "en", false, {}},
        {"Tiere", "DE", false, {}},
        {"zahlen", "en", false, {"eins", "zwei"}},
        {"Zahlen", "fr", true, {"eins", "zwei"}},
        {"Tier", "de", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.code);
        EXPECT_EQ(db.topicTitlesContain(c.title, c.code), c.contained);
        EXPECT_EQ(texts(db.wordsForTopic(c.title, c.code)), c.words);
    }
}

TEST_F(WordsByTopicDBTest, ReplacingMatchesTheCodeStrictlyAndWritesNothing)
{
    const QByteArray userBytes = R"({"wordLists":[{"title":"Zirkus","langCode":"de","words":["Clown"]},
        {"title":"Leer","langCode":"","words":[]},{"title":"apps","langCode":"en","words":["x"]}]})";
    writeUserFile(userBytes);
    auto db = database();
    db.reload();

    // Of the new lists Neu and Auch are taken; Other has another code, App belongs to the
    // application and Egal is not coded de, so these three are passed over. Of the old ones Zirkus
    // goes, and Leer stays although it is shown for German, because its code is not de.
    db.replaceUserDefinedLists({wordList("Neu", "de", {"a"}), wordList("Other", "en", {"b"}),
                                wordList("App", "de", {"c"}, DataSource::Application), wordList("Egal", "", {}),
                                wordList("Auch", "de", {"d"})},
                               "de");
    std::vector<std::string> german = {"Auch|de|d|1", "Leer|||1", "Neu|de|a|1"};
    german.insert(german.end(), kApplicationListsOfGerman.begin(), kApplicationListsOfGerman.end());
    EXPECT_EQ(summary(db.allLists("de")), german);
    EXPECT_EQ(texts(db.allTopicTitles("en")), (std::vector<std::string>{"apps", "Leer", "Animals", "Zahlen"}));

    // Takes out Leer and nothing else; Zahlen has no code either but is the application's, which a
    // replacement does not touch.
    db.replaceUserDefinedLists({}, "");
    EXPECT_EQ(texts(db.allTopicTitles("en")), (std::vector<std::string>{"apps", "Animals", "Zahlen"}));
    EXPECT_EQ(data.read(kUserFileName), userBytes);
}

TEST_F(WordsByTopicDBTest, CopyHoldsNoListsUntilItsReload)
{
    writeUserFile(R"({"wordLists":[{"title":"Eigene","langCode":"de","words":["a"]}]})");
    auto db = database();
    db.setObjectID("WORDS_BY_TOPIC_DB");
    db.reload();
    WordsByTopicDB copy(db);
    // A copy takes over neither the object id nor the lists, just the paths, which its own reload
    // then reads.
    EXPECT_EQ(copy.objectID(), "");
    EXPECT_TRUE(copy.allLists("de").isEmpty());
    copy.reload();
    EXPECT_EQ(summary(copy.allLists("de")), summary(db.allLists("de")));
}

TEST_F(WordsByTopicDBTest, SaveWritesTheGoldenFileThatReadsBack)
{
    auto db = database();
    db.reload();
    ASSERT_TRUE(db.save());
    EXPECT_EQ(data.read(kUserFileName), R"({"version":1})") << "no teacher's list: no \"wordLists\"";

    // One call for each code, because a call takes in only the lists of the code it is given.
    db.replaceUserDefinedLists({wordList("Tiere", "de", {"Bär", "Straße", "Möwe"}), wordList("Leer", "de", {})}, "de");
    db.replaceUserDefinedLists({wordList("Colours", "en", {"red"})}, "en");
    db.replaceUserDefinedLists({wordList("Zahlen", "", {"1", "2"})}, "");
    ASSERT_TRUE(db.save());
    // Compared byte for byte, so key order, spacing and the encoding of umlauts are fixed as well.
    EXPECT_EQ(data.read(kUserFileName), readFixture("WordSearchPuzzleUserDatabase.golden.json"));

    auto again = database();
    again.reload();
    for (const char* code : {"de", "en"})
        EXPECT_EQ(summary(again.allLists(code)), summary(db.allLists(code))) << code;
}

TEST_F(WordsByTopicDBTest, FailedSaveIsReportedAndLeavesTheOldFileWhole)
{
    const QByteArray oldBytes = R"({"wordLists":[{"title":"Alt","langCode":"de","words":["a"]}]})";
    writeUserFile(oldBytes);
    auto db = database();
    db.reload();
    // 4000 words of 21 bytes are 84000 bytes before quotes and commas, far beyond the 16384 bytes
    // allowed below.
    std::vector<const char*> manyWords(4000, "Donaudampfschifffahrt");
    db.replaceUserDefinedLists({wordList("Lang", "de", manyWords)}, "de");

    // The file system refuses to let a file grow past 16 KB while the save runs.
    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG instead,
    // whose system text is the "File too large" expected below.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
    // limit again.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    const bool saved = db.save();
    // The limit and the signal handler are process-wide, so both go back before the first
    // expectation: other output could hit the limit, and a failure must not leave it in place.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(messages(log), std::vector<std::string>{"[saveToFile] CWordSearchPuzzleListManager::saveToFile: "
                                                      "Failed to write " +
                                                      userFile->toString().toStdString() + ": File too large"});
    EXPECT_EQ(data.read(kUserFileName), oldBytes);
    EXPECT_EQ(QDir(data.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kUserFileName})
        << "no temporary file is left behind";

    // An ordinary file used as a folder in the path, so that nothing can be created below it.
    data.write(QStringLiteral("plain-file"), "x");
    WordsByTopicDB unwritable(applicationFile, data.file(QStringLiteral("plain-file/") + kUserFileName));
    LogCapture log2;
    EXPECT_FALSE(unwritable.save());
    EXPECT_EQ(log2.warnings().size(), 1u);
}

TEST_F(WordsByTopicDBTest, DamagedUserFileIsKeptBesideBeforeItIsOverwritten)
{
    const std::string file = userFile->toString().toStdString();
    const std::string loading = "[loadFromFile] CWordSearchPuzzleListManager::loadFromFile: ";
    const std::string nothingRead = "[reload] CWordSearchPuzzleListManager::reload: Failed to load user word list";
    struct Case
    {
        const char* name;
        QByteArray content;
        std::vector<std::string> kept;
        std::vector<std::string> warnings; // their beginnings
    };
    // Text that does not parse loses everything and brings three warnings, from parser, loader and
    // reload. Single bad entries are skipped one by one, named by a JSON pointer counted from 0:
    // /wordLists/1 is the second entry, and Gut before it is kept.
    const Case cases[] = {
        {"not JSON",
         "{\"wordLists\": [{\"title\": \"Gut\"",
         {},
         {"[parseJson] Exception thrown! Invalid JSON: ",
          loading + "Failed to parse JSON file " + file + ": Invalid JSON: [json.exception.parse_error.101]",
          nothingRead}},
        {"unreadable entries",
         R"({"wordLists":[{"title":"Gut","langCode":"de","words":["a"]},{"title":5,"langCode":"de"},"kaputt"]})",
         {"Gut|de|a|1"},
         {loading + "Skipped the word list at /wordLists/1 of " + file +
              ": [json.exception.type_error.302] type must be string, but is number",
          loading + "Skipped the word list at /wordLists/2 of " + file +
              ": [json.exception.type_error.302] type must be object, but is string"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(data.dir.filePath(kBackupName));
        writeUserFile(c.content);
        auto db = database();
        LogCapture log;
        db.reload();
        const auto warnings = messages(log);
        ASSERT_EQ(warnings.size(), c.warnings.size());
        // rfind with position 0 looks at the start alone, which makes it a test for a prefix; the
        // details that follow in the message are left open.
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_EQ(warnings[i].rfind(c.warnings[i], 0), 0u) << warnings[i];
        std::vector<std::string> german = c.kept;
        german.insert(german.end(), kApplicationListsOfGerman.begin(), kApplicationListsOfGerman.end());
        EXPECT_EQ(summary(db.allLists("de")), german);

        // What reload found decides what save does: the damaged bytes are copied aside first, then
        // the file is replaced.
        ASSERT_TRUE(db.save());
        EXPECT_EQ(data.read(kBackupName), c.content);
        EXPECT_NE(data.read(kUserFileName), c.content);
        // Once kept, the next save does not copy the (now sound) file again.
        ASSERT_TRUE(QFile::remove(data.dir.filePath(kBackupName)));
        ASSERT_TRUE(db.save());
        EXPECT_FALSE(QFile::exists(data.dir.filePath(kBackupName)));
    }

    // Without a place for the copy the damaged file is not overwritten.
    const QByteArray damaged = R"({"wordLists":["kaputt"]})";
    writeUserFile(damaged);
    // A folder that bears the backup's name blocks the copy. The loop above has removed the last
    // backup, so the name is free.
    ASSERT_TRUE(QDir(data.dir.path()).mkdir(kBackupName));
    auto db = database();
    LogCapture log;
    db.reload();
    // Drops the warnings of reload, so that the single one counted below comes from save.
    log.clear();
    EXPECT_FALSE(db.save());
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(data.read(kUserFileName), damaged);
}

TEST(LanguageCode, IsAJsonString)
{
    using Json = nlohmann::ordered_json;
    EXPECT_EQ(Json(LanguageCode("de")).dump(), R"("de")");
    EXPECT_EQ(Json::parse(R"("DE")").get<LanguageCode>(), LanguageCode("DE"));
    EXPECT_NE(LanguageCode("de"), LanguageCode("DE"));
    for (const char* text : {"5", "null", "[]", "{}", "true"}) {
        try {
            (void)Json::parse(text).get<LanguageCode>();
            ADD_FAILURE() << text;
        } catch (const Json::type_error& error) {
            // The prefix "[json.exception.type_error.302] " is 32 characters long, so the message
            // has to begin right after it.
            EXPECT_EQ(std::string(error.what()).find("type must be string, but is "), 32u) << error.what();
        }
    }
}
