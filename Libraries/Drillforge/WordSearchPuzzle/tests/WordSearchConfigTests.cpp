/*
 * Checks the puzzle configuration: how its setters bound and store values, which changes its
 * signal reports, and how it behaves when saved, read, copied and assigned. A test usually brings
 * a Config to its starting state, then connects a Reports recorder, makes a change and compares
 * what was recorded; connecting earlier would record the preparation too. Words come from the
 * custom pool where the Config has a null database, and from topic lists where word pool ids
 * matter. The table tests make a fresh Config for each row, so the order of the rows does not
 * matter.
 */
#include "WordSearchTestSupport.h"

#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gmock/gmock.h>

namespace JXV::exercise::test {
namespace {

using generator::test::expectGolden;
using generator::test::savedJson;

// Records every report of a configuration's change signal.
class Reports
{
public:
    // The handler keeps a pointer to this object, so a recorder has to stay where it was
    // constructed; the tests hold it as a local variable.
    explicit Reports(const Config& config)
        : m_connection(config.changedSignal().connect([this](const Changes& changes) { all.push_back(changes); }))
    {
    }
    // One entry per emission, with the ids reported together: two entries of one id each are not
    // the same as one entry with both.
    std::vector<Changes> all;

private:
    // Declared after the vector and so destroyed before it: the handler is disconnected while the
    // vector still exists.
    nod::scoped_connection m_connection;
};

// The default code equals the default language of a configuration, so an id made from a title
// alone changes no language.
WordSearchPuzzleExerciseConfig::WordPoolID pool(const char* title, const char* code = "de")
{
    return std::pair{UniString(title), std::string(code)};
}

// Gives wort0, wort1 and so on: distinct words, short enough for the default length limit of 20.
std::vector<UniString> numberedWords(int count)
{
    std::vector<UniString> list;
    for (int i = 0; i < count; ++i)
        list.emplace_back(("wort" + std::to_string(i)).c_str());
    return list;
}

TEST(WordSearchConfigTest, DefaultConfigurationMatchesItsGoldenFileAndReadsBackEqual)
{
    WordSearchServices services;
    const auto config = services.config();
    const serialization::Json json = savedJson(*config);
    expectGolden("config-default.json", json);
    // The literal pins the order of the keys as well as the defaults. A configuration without a
    // word pool id writes no wordPoolID key.
    EXPECT_EQ(json.dump(), R"j({"creationMode":"Manual","languageCode":"de","gridSize":[10,10],"spellingOption":0,)j"
                           R"j("difficultyOptions":1,"numWordsToUse":0,"maxWordLength":20,"umlautBehavior":0,)j"
                           R"j("placedWords":[],"customWordPool":[],"highlightInitials":false})j");
    // The saved text says Manual while this getter answers Automatic, so the getter does not echo
    // what is written; storedCreationMode() is the one that gives the value read from JSON.
    EXPECT_EQ(config->creationMode(), ExerciseCreationMode::Automatic);
    const auto read = services.read<Config>(json);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == *config);
}

// A setter bounds its value first and reports only if the bounded value differs from the stored
// one. Difficulty 0 becomes 1, which is the default already, so nothing is reported; 8 has no
// direction bit and becomes 9, which is reported; 6 has two direction bits and stays 6.
TEST(WordSearchConfigTest, SettersStoreBoundedValuesAndReportTheirIds)
{
    struct Row
    {
        std::string name;
        std::function<void(Config&)> set;
        std::function<bool(const Config&)> stored;
        Changes reported;
    };
    // The grid has a lower bound of 2 for each side, but 50 passes unchanged. A count of 25 is cut
    // to the 12 usable words of the pool set below.
    const std::vector<Row> rows{
        {"grid 1x1", [](Config& c) { c.setGridSize({1, 1}); }, [](const Config& c) { return c.gridSize() == GridSize{2, 2}; }, {Changed::GridSize}},
        {"grid 2x50", [](Config& c) { c.setGridSize({2, 50}); }, [](const Config& c) { return c.gridSize() == GridSize{2, 50}; }, {Changed::GridSize}},
        {"grid same", [](Config& c) { c.setGridSize({10, 10}); }, [](const Config& c) { return c.gridSize() == GridSize{10, 10}; }, {}},
        {"difficulty 0", [](Config& c) { c.setDifficultyOptions(0); }, [](const Config& c) { return c.difficultyOptions() == 1; }, {}},
        {"difficulty 8", [](Config& c) { c.setDifficultyOptions(8); }, [](const Config& c) { return c.difficultyOptions() == 9; }, {Changed::DifficultyOptions}},
        {"difficulty 6", [](Config& c) { c.setDifficultyOptions(6); }, [](const Config& c) { return c.difficultyOptions() == 6; }, {Changed::DifficultyOptions}},
        {"count above usable", [](Config& c) { c.setNumWordsToUse(25); }, [](const Config& c) { return c.numWordsToUse() == 12; }, {Changed::NumWordsToUse}},
        {"count 0", [](Config& c) { c.setNumWordsToUse(0); }, [](const Config& c) { return c.numWordsToUse() == 0; }, {}},
        {"language", [](Config& c) { c.setLanguageCode("en"); }, [](const Config& c) { return c.languageCode() == "en"; }, {Changed::LanguageCode}},
        {"spelling", [](Config& c) { c.setSpellingOption(Spelling::LowerCase); }, [](const Config& c) { return c.wordFilterChanged(); }, {Changed::SpellingOption}},
        {"length", [](Config& c) { c.setMaxWordLength(4); }, [](const Config& c) { return c.wordFilterChanged() && c.maxWordLength() == 4; }, {Changed::MaxWordLength}},
        {"umlauts", [](Config& c) { c.setUmlautBehavior(Umlauts::Exclude); }, [](const Config& c) { return c.wordFilterChanged(); }, {Changed::UmlautBehavior}},
        {"placed", [](Config& c) { c.setPlacedWords(words({"a"})); }, [](const Config& c) { return c.placedWords().size() == 1; }, {Changed::PlacedWords}},
        {"highlight", [](Config& c) { c.setHighlightInitials(true); }, [](const Config& c) { return c.highlightInitials(); }, {Changed::HighlightInitials}},
    };
    for (const Row& row : rows) {
        Config config(nullptr);
        // Set before the recorder connects, so that its own report is not counted.
        config.setCustomWordPool(numberedWords(12));
        // Setting the pool leaves the filter flag down, so the rows that expect it up see the
        // effect of their own setter.
        EXPECT_FALSE(config.wordFilterChanged());
        const Reports reports(config);
        row.set(config);
        EXPECT_TRUE(row.stored(config)) << row.name;
        // An empty reported list stands for no emission at all, not for an emission without ids.
        EXPECT_EQ(reports.all, row.reported.empty() ? std::vector<Changes>{} : std::vector<Changes>{row.reported})
            << row.name;
    }
}

// A pool that shrinks from 12 to 5 words pulls a count of 12 down to 5, and both changes arrive in
// one report. Zero stands for the whole pool, so it stays as it is even when the pool becomes
// empty.
TEST(WordSearchConfigTest, WordCountLimitFollowsThePoolButNeverLowersZero)
{
    Config config(nullptr);
    config.setCustomWordPool(numberedWords(12));
    config.setNumWordsToUse(12);
    {
        const Reports reports(config);
        config.setCustomWordPool(numberedWords(5));
        EXPECT_EQ(reports.all, (std::vector<Changes>{{Changed::CustomWordPool, Changed::NumWordsToUse}}));
        EXPECT_EQ(config.numWordsToUse(), 5);
    }
    config.setNumWordsToUse(0);
    // Connected after the count was set to 0, since that change would add a report of its own.
    const Reports reports(config);
    config.setCustomWordPool({});
    EXPECT_EQ(reports.all, (std::vector<Changes>{{Changed::CustomWordPool}}));
    EXPECT_EQ(config.numWordsToUse(), 0);
}

TEST(WordSearchConfigTest, FiltersCountStrasseBaerAndOelByTheirRules)
{
    struct Row
    {
        const char* word;
        int maxLength;
        Spelling spelling;
        Umlauts umlauts;
        int counted;
    };
    // The length is measured on the word as it will be placed. Straße has 6 letters, but 7 as
    // STRASSE, so a limit of 6 drops it in upper case only; Bär grows to 4 letters when its umlaut
    // is replaced, so a limit of 3 drops it. An umlaut value outside the enum still counts Bär.
    const std::vector<Row> rows{
        {"Straße", 6, Spelling::LowerCase, Umlauts::Keep, 1},  {"Straße", 6, Spelling::UpperCase, Umlauts::Keep, 0},
        {"Straße", 7, Spelling::UpperCase, Umlauts::Keep, 1},  {"Öl", 20, Spelling::UpperCase, Umlauts::Keep, 1},
        {"Öl", 20, Spelling::UpperCase, Umlauts::Replace, 1},  {"Öl", 20, Spelling::UpperCase, Umlauts::Exclude, 0},
        {"Bär", 3, Spelling::UpperCase, Umlauts::Keep, 1},     {"Bär", 3, Spelling::UpperCase, Umlauts::Replace, 0},
        {"Bär", 4, Spelling::UpperCase, Umlauts::Replace, 1},  {"Tür", 20, Spelling::AsWritten, Umlauts::Exclude, 0},
        {"Tür", 20, Spelling::AsWritten, Umlauts::Replace, 1}, {"Haus", 20, Spelling::AsWritten, Umlauts::Exclude, 1},
        {"Bär", 20, Spelling::UpperCase, static_cast<Umlauts>(7), 1}};
    for (const Row& row : rows) {
        Config config(nullptr);
        config.setCustomWordPool(words({row.word}));
        config.setMaxWordLength(row.maxLength);
        config.setSpellingOption(row.spelling);
        config.setUmlautBehavior(row.umlauts);
        EXPECT_EQ(config.filteredWordsCount(), row.counted)
            << row.word << " " << row.maxLength << " " << int(row.spelling) << " " << int(row.umlauts);
    }
}

TEST(WordSearchConfigTest, PlacedWordsTakeTheSpelling)
{
    // Upper case turns ß into SS and makes the word one letter longer, lower case keeps ß, and a
    // value outside the enum leaves the word as written.
    const std::vector<std::pair<Spelling, std::string>> rows{{Spelling::UpperCase, "STRASSE"},
                                                             {Spelling::LowerCase, "straße"},
                                                             {Spelling::AsWritten, "Straße"},
                                                             {static_cast<Spelling>(5), "Straße"}};
    for (const auto& [spelling, expected] : rows) {
        Config config(nullptr);
        config.setSpellingOption(spelling);
        config.setPlacedWords(words({"Straße"}));
        EXPECT_EQ(texts(config.placedWordsWithAppliedSpelling()), std::vector<std::string>{expected});
    }
}

// A first pool of more than ten words sets the count to 10. With 8 words the count stays 0,
// meaning all of them, and a change from one list to another leaves the count alone even if the
// new list has 30 words.
TEST(WordSearchConfigTest, WordPoolIdAppliesTheTenWordStartOnlyFromNoPool)
{
    WordSearchServices services;
    services.topics->lists["Tiere"] = numberedWords(25);
    services.topics->lists["Farben"] = numberedWords(8);
    services.topics->lists["Obst"] = numberedWords(30);
    struct Row
    {
        std::string name;
        // Ids applied before the recorder connects; in the row "same list" they have already set
        // the count to 10.
        std::vector<Config::WordPoolID> before;
        Config::WordPoolID id;
        Changes reported;
        int count;
    };
    const std::vector<Row> rows{
        {"25 words, same language", {}, pool("Tiere"), {Changed::WordPoolID, Changed::NumWordsToUse}, 10},
        {"25 words, other language", {}, pool("Tiere", "en"), {Changed::LanguageCode, Changed::NumWordsToUse, Changed::WordPoolID}, 10},
        {"8 words", {}, pool("Farben"), {Changed::WordPoolID}, 0},
        {"between lists", {pool("Farben")}, pool("Obst"), {Changed::WordPoolID}, 0},
        {"same list", {pool("Tiere")}, pool("Tiere"), {}, 10},
        {"empty id", {pool("Farben", "en")}, std::nullopt, {Changed::WordPoolID}, 0}};
    for (const Row& row : rows) {
        // A configuration with a database is needed here, because the length of a topic list
        // decides the count.
        const auto config = services.config();
        for (const auto& id : row.before)
            config->setWordPoolID(id);
        // Read after the earlier ids were applied: in the last row it is "en", so a fall back to
        // the default "de" would be noticed.
        const std::string language = config->languageCode();
        const Reports reports(*config);
        config->setWordPoolID(row.id);
        EXPECT_EQ(reports.all, row.reported.empty() ? std::vector<Changes>{} : std::vector<Changes>{row.reported})
            << row.name;
        EXPECT_EQ(config->numWordsToUse(), row.count) << row.name;
        if (!row.id) {
            EXPECT_EQ(config->languageCode(), language) << "an empty id keeps the language";
        }
    }
}

TEST(WordSearchConfigTest, DelayedReportsArriveAsOneUnionAndBlockedOnesNever)
{
    Config config(nullptr);
    const Reports reports(config);
    {
        // The variable's scope is the delay: the reports are held until the delayer is destroyed,
        // then sent as one.
        const auto delayer = Signals::SignalDelayer::create(config.sharedChangedSignal());
        config.setSpellingOption(Spelling::LowerCase);
        config.setGridSize({12, 12});
        config.setHighlightInitials(true);
        EXPECT_TRUE(reports.all.empty());
    }
    EXPECT_EQ(reports.all, (std::vector<Changes>{{Changed::GridSize, Changed::HighlightInitials, Changed::SpellingOption}}));
    {
        // Changes made under the blocker are dropped and not caught up on later, so the recorder
        // still has its one entry afterwards.
        const auto blocker = Signals::SignalBlocker::create(config.sharedChangedSignal());
        config.setSpellingOption(Spelling::UpperCase);
        config.setGridSize({14, 12});
    }
    EXPECT_EQ(reports.all.size(), 1u);
}

// An assignment compares the two configurations and sends one report with the ids of the values
// that differ, here three.
TEST(WordSearchConfigTest, AssignmentReportsOnceAndCopiesAreIndependent)
{
    Config target(nullptr);
    Config source(nullptr);
    source.setGridSize({12, 9});
    source.setCustomWordPool(words({"Hund", "Katze"}));
    source.setSpellingOption(Spelling::AsWritten);
    const Reports reports(target);
    target = source;
    EXPECT_EQ(reports.all, (std::vector<Changes>{{Changed::CustomWordPool, Changed::GridSize, Changed::SpellingOption}}));
    EXPECT_TRUE(target == source);
    target = source;
    EXPECT_EQ(reports.all.size(), 1u) << "an equal source reports nothing";

    source.fromJson(serialization::JsonPointer(), serialization::Json::parse(R"({"gridSize":[1,1],"creationMode":"Automatic"})"),
                    nullptr);
    EXPECT_EQ(source.gridSize(), (GridSize{1, 1})) << "reading applies no bound";
    // Assignment copies the stored value directly: through setGridSize the size 1x1 would have
    // become 2x2.
    target = source;
    EXPECT_EQ(target.gridSize(), (GridSize{1, 1}));

    const Config copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.storedCreationMode(), ExerciseCreationMode::Automatic);
    // Listens to the source while the copy is altered: if both shared one signal, the copy's
    // report would arrive here.
    const Reports sourceReports(source);
    Config& changedCopy = const_cast<Config&>(copy);
    changedCopy.setGridSize({20, 20});
    EXPECT_TRUE(sourceReports.all.empty());
}

// A wordPoolID key that is absent clears the id, and one that is present is read as a pair of
// title and language code.
TEST(WordSearchConfigTest, ReadingWithoutWordPoolIdEmptiesIt)
{
    Config config(nullptr);
    config.setWordPoolID(pool("Tiere"));
    config.fromJson(serialization::JsonPointer(), serialization::Json::parse(R"({"languageCode":"en"})"), nullptr);
    EXPECT_FALSE(config.wordPoolID());
    config.fromJson(serialization::JsonPointer(), serialization::Json::parse(R"({"wordPoolID":["Farben","fr"]})"), nullptr);
    ASSERT_TRUE(config.wordPoolID());
    EXPECT_EQ(config.wordPoolID()->second, "fr");
}

TEST(WordSearchConfigTest, FactoryAcceptsExactlyItsTwoIdsAndHoldsTheConfiguration)
{
    WordSearchServices services;
    const WordSearchPuzzleExerciseConfigSerializationFactory factory(services.registry);
    // The second id is the mangled name of the class as typeid gives it with GCC and Clang. The
    // comparison is exact: another case, a trailing space or a mere beginning of the name is
    // refused.
    const std::vector<std::pair<std::string, bool>> rows{{"WordSearchPuzzleExerciseConfig", true},
                                                         {"N3JXV8exercise30WordSearchPuzzleExerciseConfigE", true},
                                                         {"wordSearchPuzzleExerciseConfig", false},
                                                         {"WordSearchPuzzleExerciseConfig ", false},
                                                         {"WordSearchPuzzleExercise", false}};
    for (const auto& [id, supported] : rows)
        EXPECT_EQ(factory.isTypeSupported(id), supported) << id;
    const std::any made = factory.createDefaultObject(typeid(Config), serialization::Json());
    const auto config = std::any_cast<std::shared_ptr<Config>>(made);
    ASSERT_TRUE(config);
    // The list is added after the object was made, so the word can be found only through the
    // database the object was given.
    services.topics->lists["Tiere"] = words({"Hund"});
    config->setWordPoolID(pool("Tiere"));
    EXPECT_EQ(texts(config->usedWordPool()), std::vector<std::string>{"Hund"}) << "bound to the database";
    // The same object comes back, not a copy of it. A value of another type throws, while a null
    // pointer is passed on as null.
    EXPECT_EQ(factory.extractObject(typeid(Config), serialization::Json(), made), config);
    EXPECT_THROW(factory.extractObject(typeid(Config), serialization::Json(), std::any(42)), std::bad_any_cast);
    EXPECT_FALSE(factory.extractObject(typeid(Config), serialization::Json(), std::any(std::shared_ptr<Config>())));
}

TEST(WordSearchConfigTest, LostDatabaseGivesAnEmptyPool)
{
    auto database = std::make_shared<StubTopics>();
    database->lists["Tiere"] = words({"Hund", "Katze"});
    Config config(database);
    config.setWordPoolID(pool("Tiere"));
    EXPECT_EQ(config.filteredWordsCount(), 2);
    // Drops the last owner: the configuration must not keep the database alive, and has to ask it
    // again each time instead of keeping the words.
    database.reset();
    EXPECT_TRUE(config.usedWordPool().empty());
    EXPECT_EQ(config.filteredWordsCount(), 0);
}

} // namespace
} // namespace JXV::exercise::test
