/*
 * Checks what Wordling's registration entry puts into an object registry, what it logs and how the
 * registered objects then behave. One test goes through the library handler; the others call the
 * entry directly on a small registry. The two ids that Wordling serves need a path factory in that
 * registry beforehand. Files are written below a temporary folder, and a wrapping path factory can
 * send resource paths there too, so that built-in dictionaries can be swapped, emptied or left
 * out.
 */
#include "WordlingTestSupport.h"

#include <Wordling/IWordDictionaryModel.h>
#include <Wordling/IWordsByTopicDB.h>

#include <Core/FileSystem/IPathProvider.h>
#include <Core/LibraryEntry.h>
#include <Core/LibraryHandler.h>
#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>
#include <Core/impl/ObjectRegistry.h>

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace JXV;
using namespace JXV::Wordling;
using namespace JXV::Wordling::test;

namespace {

// Wordling's own entry: other libraries of the process export one of the same name.
void registerObject(const std::string& id, std::shared_ptr<IObjectRegistry> registry)
{
    using Writer = void (*)(nlohmann::ordered_json&, const LanguageCode&);
    // The lookup goes by an address inside the library, here that of to_json. The cast to Writer
    // picks one overload, since an overloaded name has no single address. Being static, the search
    // runs once for the process.
    static const RegisterObjectFunction entry =
        libraryEntryContaining(reinterpret_cast<const void*>(static_cast<Writer>(&Wordling::to_json)));
    // A fatal assertion leaves only this helper: a null entry is not called, but the calling test
    // goes on.
    ASSERT_NE(entry, nullptr);
    entry(id, std::move(registry));
}

// Resolves ":/…" below a folder, so that a test chooses the host's resources.
class ResourceFolderPathFactory : public FileSystem::IPathFactory, public AbstractRegisteredObject
{
public:
    ResourceFolderPathFactory(std::shared_ptr<FileSystem::IPathFactory> inner, QString folder)
        : m_inner(std::move(inner)), m_folder(std::move(folder))
    {
    }
    std::shared_ptr<FileSystem::IPath> createPath(const QString& text, int option, const Variables& variables) const override
    {
        // mid(1) drops the colon and keeps the slash: with the folder /tmp/x,
        // ":/Dictionaries/a.txt" becomes "/tmp/x/Dictionaries/a.txt". Other texts reach the inner
        // factory unchanged.
        const QString resolved = text.startsWith(QLatin1String(":/")) ? m_folder + text.mid(1) : text;
        return m_inner->createPath(resolved, option, variables);
    }

private:
    std::shared_ptr<FileSystem::IPathFactory> m_inner;
    QString m_folder;
};

// The temporary folder is deleted together with data, so data must outlive every use of the
// registered objects that touches files.
std::shared_ptr<ObjectRegistry> registryWithPaths(const UserData& data)
{
    auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(FileSystem::IPathFactory::ID, data.factory);
    return registry;
}

} // namespace

TEST(WordlingLoading, ServesBothIdsThroughTheLibraryHandlerWithTheirFilesLoaded)
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(WORDLING_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    // EXERCISE_GENERATOR_MANAGER is asked for as well but is not among the ids expected below: a
    // request that Wordling does not serve must pass without a warning.
    configuration.requests = {{"Wordling", "WORD_DICTIONARY_MODEL"},
                              {"Wordling", "EXERCISE_GENERATOR_MANAGER"},
                              {"Wordling", "WORDS_BY_TOPIC_DB"}};
    LibraryHandler handler(configuration);
    const auto registry = handler.getObjectRegistry();
    QTemporaryDir userData;
    registry->getObject<FileSystem::IPathProvider>(FileSystem::IPathProvider::ID)
        ->registerPath(QStringLiteral("UserData"), userData.path(), {});
    const auto before = registry->registeredObjectIds();
    LogCapture log;
    handler.loadConfiguration({"Wordling"});
    EXPECT_TRUE(log.warnings().empty());

    std::vector<std::string> added;
    const auto after = registry->registeredObjectIds();
    // set_difference needs both id lists in ascending order and gives its result in that order.
    // WORDS_BY_TOPIC_DB comes first because 'S' (0x53) is below '_' (0x5F).
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    EXPECT_EQ(added, (std::vector<std::string>{"WORDS_BY_TOPIC_DB", "WORD_DICTIONARY_MODEL"}));

    const auto model = registry->getObject<IWordDictionaryModel>("WORD_DICTIONARY_MODEL");
    EXPECT_EQ(model->objectID(), "WORD_DICTIONARY_MODEL");
    EXPECT_EQ(model->dictionaryList(), (std::vector<std::string>{"base_de", "base_nrw", "base_en"}));
    // The German fixture has a byte-order mark, CRLF line ends, padding, blank lines and a duplicate.
    EXPECT_EQ(texts(model->allWords(0, "de")),
              (std::vector<std::string>{"Haus", "Baum", "Ei", "e\xcc\x81", "Grüne Wiese", "Haus", "Straße"}));
    // No dictionary carries this code, so the words of all three are searched. Straße, with six
    // symbols, just reaches the minimum, while Haus with four falls out.
    EXPECT_EQ(texts(model->allWords(6, "")), (std::vector<std::string>{"Grüne Wiese", "Straße", "Büdchen", "Kabache"}));

    // No user file: the application's lists only.
    const auto database = registry->getObject<IWordsByTopicDB>("WORDS_BY_TOPIC_DB");
    EXPECT_EQ(texts(database->allTopicTitles("de")),
              (std::vector<std::string>{"Ämter", "obst", "Tiere", "Zahlen", "Zoo"}));
    const auto english = database->allLists("en");
    EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](const WordListByTopic& list) {
        return list.source == WordListByTopic::DataSource::Application;
    }));
    EXPECT_TRUE(QDir(userData.path()).isEmpty());
}

// The registry holds no path factory, and asking for one would throw, as the next test shows.
// Getting through the loop without an exception thus proves that an unserved id returns before the
// factory is fetched.
TEST(WordlingLoading, OtherIdsFetchAndRegisterNothing)
{
    auto registry = std::make_shared<ObjectRegistry>();
    LogCapture log;
    for (const char* id : {"EXERCISE_GENERATOR_MANAGER", "word_dictionary_model", "WORDS_BY_TOPIC_DB ", ""})
        registerObject(id, registry);
    EXPECT_TRUE(registry->registeredObjectIds().empty());
    EXPECT_TRUE(log.warnings().empty());
}

TEST(WordlingLoading, WithoutPathFactoryNothingIsRegistered)
{
    for (const char* id : {"WORD_DICTIONARY_MODEL", "WORDS_BY_TOPIC_DB"}) {
        auto registry = std::make_shared<ObjectRegistry>();
        LogCapture log;
        try {
            registerObject(id, registry);
            ADD_FAILURE() << "no exception for " << id;
        } catch (const BaseException& error) {
            EXPECT_EQ(std::string(error.what()), "Object 'PATH_FACTORY_ID' is registered but empty");
        }
        EXPECT_TRUE(registry->registeredObjectIds().empty());
    }
}

// A dictionary that is missing, empty or blank throughout is treated alike: it is left out of the
// list and causes no warning. The others keep the order de, nrw, en.
TEST(WordlingLoading, DictionariesWithoutWordsAreLeftOut)
{
    struct Case
    {
        std::vector<std::pair<const char*, QByteArray>> files;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {{{"de", "Haus\n"}, {"nrw", " \n\n"}, {"en", "tree\n"}}, {"base_de", "base_en"}},
        {{{"nrw", "Büdchen\n"}, {"en", ""}}, {"base_nrw"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        UserData data;
        const QString folder = data.dir.filePath(QStringLiteral("resources"));
        // UserData::write opens files but makes no folders, so the path has to exist first.
        ASSERT_TRUE(QDir().mkpath(folder + "/Dictionaries/Dictionaries"));
        for (const auto& [language, content] : c.files)
            data.write(QStringLiteral("resources/Dictionaries/Dictionaries/WordDictionary_base_%1.txt").arg(language),
                       content);
        auto registry = std::make_shared<ObjectRegistry>();
        registry->addRegisteredObject(FileSystem::IPathFactory::ID,
                                      std::make_shared<ResourceFolderPathFactory>(data.factory, folder));
        LogCapture log;
        registerObject("WORD_DICTIONARY_MODEL", registry);
        EXPECT_EQ(registry->getObject<IWordDictionaryModel>("WORD_DICTIONARY_MODEL")->dictionaryList(), c.listed);
        EXPECT_TRUE(log.warnings().empty());
    }
}

// Registering reads no dictionary: the files are read when the first word is asked for, once, whichever
// thread asks first, and every caller sees the same words in load order.
TEST(WordlingLoading, DictionariesAreReadWhenFirstAskedFor)
{
    UserData data;
    const QString folder = data.dir.filePath(QStringLiteral("resources"));
    ASSERT_TRUE(QDir().mkpath(folder + "/Dictionaries/Dictionaries"));
    auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(FileSystem::IPathFactory::ID,
                                  std::make_shared<ResourceFolderPathFactory>(data.factory, folder));
    registerObject("WORD_DICTIONARY_MODEL", registry);
    const auto model = registry->getObject<IWordDictionaryModel>("WORD_DICTIONARY_MODEL");
    // Written after registering: a model that read its files at once would hold no words.
    for (const auto& [language, content] : {std::pair{"de", QByteArray("Haus\nBaum\n")}, std::pair{"en", QByteArray("tree\n")}})
        data.write(QStringLiteral("resources/Dictionaries/Dictionaries/WordDictionary_base_%1.txt").arg(language), content);

    // Sized before the threads start: each thread assigns to its own element, which stays where it
    // is, so the results need no lock.
    std::vector<std::vector<std::string>> seen(4);
    std::vector<std::thread> readers;
    // The loop variable is a reference to an element of seen, so capturing it by reference stays
    // valid after the iteration ends.
    for (auto& words : seen)
        readers.emplace_back([&model, &words] { words = texts(model->allWords(0, "")); });
    for (auto& reader : readers)
        reader.join();
    for (const auto& words : seen)
        EXPECT_EQ(words, (std::vector<std::string>{"Haus", "Baum", "tree"}));
    EXPECT_EQ(model->dictionaryList(), (std::vector<std::string>{"base_de", "base_en"}));
    EXPECT_EQ(model->wordCount(), 3U);
    EXPECT_EQ(model->wordDictionaryID(2), "base_en");
    // A later load appends after the built-in dictionaries.
    EXPECT_TRUE(model->loadDictionary(data.file("resources/Dictionaries/Dictionaries/WordDictionary_base_en.txt"), "extra"));
    EXPECT_EQ(model->dictionaryList(), (std::vector<std::string>{"base_de", "base_en", "extra"}));
}

TEST(WordlingLoading, HostileUserFilesLeaveTheDatabaseRegistered)
{
    // The shift gives 10485760 letters in a single word. The text is well-formed JSON, so its size
    // is what the reader has to cope with, and its list is not among those kept.
    const QByteArray tenMegabytes = R"({"wordLists":[{"title":"T","langCode":"de","words":[")" +
                                    QByteArray(10 << 20, 'a') + R"("]}]})";
    // The brackets balance, so the nesting itself is the load: a parser that recurses once for
    // each level could use up the stack.
    const QByteArray deep = R"({"wordLists":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    const QByteArray good = R"({"title":"Gut","langCode":"de","words":["a"]})";
    struct Case
    {
        const char* name;
        QByteArray content;
        std::vector<std::string> kept;
    };
    // Damage inside one entry costs that list alone: a number among the words drops the whole list
    // T, not just the word. Cut-off JSON or bad UTF-8 costs the whole user file.
    const Case cases[] = {
        {"not JSON", "{\"wordLists\": [" + good + ", ", {}},
        {"entries that are no objects", R"({"wordLists":[1,"x",null,[],)" + good + "]}", {"Gut"}},
        {"a number as a title", R"({"wordLists":[{"title":5,"langCode":"de","words":[]},)" + good + "]}", {"Gut"}},
        {"a number as a word", R"({"wordLists":[)" + good + R"(,{"title":"T","langCode":"de","words":["a",5]}]})",
         {"Gut"}},
        {"no language code", R"({"wordLists":[{"title":"T","words":[]},)" + good + "]}", {"Gut"}},
        {"10 MB", tenMegabytes, {}},
        {"nesting 100000 deep", deep, {}},
        {"bytes that are not UTF-8", "{\"wordLists\":[{\"title\":\"\xff\",\"langCode\":\"de\"}]}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData data;
        data.write(QStringLiteral("WordSearchPuzzleUserDatabase.json"), c.content);
        auto registry = registryWithPaths(data);
        LogCapture log;
        // Unlike the dictionary model, the database reads its files while it registers: the
        // warnings are already there when the call returns. Timing the registration therefore
        // covers the parsing.
        const ThreadCpuTimer cpu;
        registerObject("WORDS_BY_TOPIC_DB", registry);
        EXPECT_LT(cpu.milliseconds(), 10000);

        const auto warnings = log.warnings();
        ASSERT_FALSE(warnings.empty());
        const bool namesTheFile = std::any_of(warnings.begin(), warnings.end(), [&](const std::string& warning) {
            return warning.find(data.file("WordSearchPuzzleUserDatabase.json")->toString().toStdString()) !=
                   std::string::npos;
        });
        EXPECT_TRUE(namesTheFile);
        const auto database = registry->getObject<IWordsByTopicDB>("WORDS_BY_TOPIC_DB");
        // With a broken neighbour the expected titles are Gut, Ämter, obst, Tiere, Zahlen, Zoo: a
        // bad user file does not cost the application's lists.
        std::vector<std::string> titles = c.kept;
        for (const char* title : {"Ämter", "obst", "Tiere", "Zahlen", "Zoo"})
            titles.push_back(title);
        EXPECT_EQ(texts(database->allTopicTitles("de")), titles);
    }
}
