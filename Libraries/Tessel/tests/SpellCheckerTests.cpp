/*
 * Pins down how SpellChecker keeps its ignore list: which spellings one added word stores, how
 * lookup and removal treat case, when changedSignal fires and how the list travels through JSON.
 * The tests fill a checker by addToIgnoreList or readJson, then compare the stored entries, in
 * order, through entries(). The two ways in differ: adding derives case forms, skips words already
 * stored and emits, while reading takes the array as it stands and stays silent.
 */
#include <Tessel/SpellChecker.h>

#include <Serialization/testing/ValueTestSupport.h>

namespace JXV::worksheet::model::test {
namespace {

using Words = std::vector<std::string>;

// Keeps stored order and duplicates, so comparing the result with Words checks order and count as
// well as spelling.
Words entries(const SpellChecker& checker)
{
    Words words;
    for (const UniString& entry : checker.ignoreList())
        words.push_back(entry.toUtf8StdString());
    return words;
}

std::vector<UniString> uniStrings(const Words& words)
{
    std::vector<UniString> result;
    for (const std::string& word : words)
        result.emplace_back(word.c_str());
    return result;
}

TEST(SpellCheckerTests, MatchesTheGoldenFileAndIsFoundByItsRunTimeTypeName)
{
    const SpellChecker empty;
    SpellChecker fresh;
    // The word is there to be overwritten: after the golden file check the list of fresh has to be
    // empty again.
    fresh.addToIgnoreList(UniString("haus"));
    expectGoldenFile<SpellChecker>("SpellChecker.json", empty, fresh);
    EXPECT_TRUE(fresh.ignoreList().empty());
    // The type name without its namespace gives a null result here, not an object.
    EXPECT_EQ(readThroughFactory<SpellChecker>(Json{{"$(type)", "SpellChecker"}}), nullptr);
}

TEST(SpellCheckerTests, AddingALowerCaseWordAddsItsUpperAndCapitalForms)
{
    // A word that equals its lower-case form is stored three times over: as given, in upper case
    // and with a capital first letter. Equal forms are not merged, so "123" gives three entries.
    // "Haus" differs from its lower-case form and is stored alone. Upper-casing may lengthen a
    // word: "straße" becomes "STRASSE".
    const struct
    {
        const char* name;
        const char* word;
        Words stored;
    } cases[] = {
        {"lower case", "haus", {"haus", "HAUS", "Haus"}},
        {"not all lower case", "Haus", {"Haus"}},
        {"one letter", "a", {"a", "A", "A"}},
        {"no cased letter", "123", {"123", "123", "123"}},
        {"sharp s", "straße", {"straße", "STRASSE", "Straße"}},
        {"initial sharp s", "ßa", {"ßa", "SSA", "SSa"}},
        {"cluster first", "e\xcc\x81t\xc3\xa9", {"e\xcc\x81t\xc3\xa9", "E\xcc\x81T\xc3\x89", "E\xcc\x81t\xc3\xa9"}},
        {"dotted i", "istanbul", {"istanbul", "ISTANBUL", "Istanbul"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpellChecker checker;
        SignalCounter counter(checker.changedSignal());
        checker.addToIgnoreList(UniString(c.word));
        EXPECT_EQ(entries(checker), c.stored);
        // One call means one signal, even when it stores three entries.
        EXPECT_EQ(counter.count(), 1);
    }
}

TEST(SpellCheckerTests, LooksUpWithCaseAndRemovesWithoutIt)
{
    SpellChecker checker;
    checker.addToIgnoreList(UniString("haus"));
    // Lookup compares exactly with the three stored forms, so "hAUS" fails although it differs
    // from them in case alone.
    for (const auto& [word, listed] : std::vector<std::pair<const char*, bool>>{
             {"haus", true}, {"HAUS", true}, {"Haus", true}, {"hAUS", false}, {"häus", false}, {"", false}}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(checker.isOnIgnoreList(UniString(word)), listed);
    }
    EXPECT_FALSE(SpellChecker().isOnIgnoreList(UniString("haus")));

    checker.addToIgnoreList(UniString("häuser"));
    // The steps share one checker and run on its six entries. The last one names "HAUS" and takes
    // "haus", "HAUS" and "Haus" away together with a single signal.
    expectEmissions(checker.changedSignal(), {
        {"already stored", [&] { checker.addToIgnoreList(UniString("haus")); }, 0},
        {"its upper form is stored", [&] { checker.addToIgnoreList(UniString("HAUS")); }, 0},
        {"remove an absent word", [&] { checker.removeFromIgnoreList(UniString("baum")); }, 0},
        {"accents count", [&] { checker.removeFromIgnoreList(UniString("hauser")); }, 0},
        {"remove in any case", [&] { checker.removeFromIgnoreList(UniString("HAUS")); }, 1},
    });
    EXPECT_EQ(entries(checker), (Words{"häuser", "HÄUSER", "Häuser"}));

    // An entry of the list itself as the word to remove.
    checker.removeFromIgnoreList(checker.ignoreList()[1]);
    // Entry 1 was "HÄUSER"; matching without case removed its two sibling forms as well.
    EXPECT_TRUE(checker.ignoreList().empty());
}

TEST(SpellCheckerTests, AddingSeveralWordsEmitsOnce)
{
    SpellChecker checker;
    // "eins" brings three forms and "Zwei" one, while the second "eins" is already stored and
    // skipped. "EINS" in the next step matches the upper form from the first, so nothing changes
    // and nothing is emitted.
    expectEmissions(checker.changedSignal(), {
        {"three words", [&] { checker.addToIgnoreList(uniStrings({"eins", "Zwei", "eins"})); }, 1},
        {"nothing new", [&] { checker.addToIgnoreList(uniStrings({"EINS", "Zwei"})); }, 0},
        {"none", [&] { checker.addToIgnoreList(std::vector<UniString>()); }, 0},
        {"its own list", [&] { checker.addToIgnoreList(checker.ignoreList()); }, 0},
    });
    EXPECT_EQ(entries(checker), (Words{"eins", "EINS", "Eins", "Zwei"}));
    // Both words are new to the list, so each add is a real change that would emit.
    expectEmissions(checker.changedSignal(), holdSteps(checker.changedSignal(), [&] {
        checker.addToIgnoreList(UniString("drei"));
    }, [&] { checker.addToIgnoreList(UniString("Vier")); }));
}

TEST(SpellCheckerTests, ReadsTheListUnchangedAndComparesInOrder)
{
    SpellChecker checker;
    SignalCounter counter(checker.changedSignal());
    // Reading derives no case forms and drops no duplicates: no "WORT" appears and the second
    // "wort" stays.
    readJson(checker, Json::parse(R"({"ignoreList": ["wort", "wort", "Wort"]})"));
    EXPECT_EQ(entries(checker), (Words{"wort", "wort", "Wort"}));
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(writeJson(checker).dump(), R"({"ignoreList":["wort","wort","Wort"]})");

    // Null replaces the three entries by an empty list, which is written back as [] and not as
    // null.
    readJson(checker, Json::parse(R"({"ignoreList": null})"));
    EXPECT_TRUE(checker.ignoreList().empty());
    EXPECT_EQ(writeJson(checker).dump(), R"({"ignoreList":[]})");

    // The returned pointers are temporaries that live to the end of the full expression, long
    // enough for the comparison of the objects they own.
    const auto listOf = [](const char* json) {
        auto checker = std::make_unique<SpellChecker>();
        readJson(*checker, Json::parse(json));
        return checker;
    };
    EXPECT_TRUE(*listOf(R"({"ignoreList": ["a", "b"]})") == *listOf(R"({"ignoreList": ["a", "b"]})"));
    EXPECT_FALSE(*listOf(R"({"ignoreList": ["a", "b"]})") == *listOf(R"({"ignoreList": ["b", "a"]})"));
    EXPECT_FALSE(*listOf(R"({"ignoreList": ["a", "b"]})") == *listOf(R"({"ignoreList": ["a", "B"]})"));
    EXPECT_FALSE(*listOf(R"({"ignoreList": ["a"]})") == *listOf(R"({"ignoreList": ["a", "a"]})"));
}

TEST(SpellCheckerTests, KeepsValuesForMissingKeysAndRefusesBadOnes)
{
    SpellChecker checker;
    // A list with entries is needed here, as a reset to the empty default would otherwise go
    // unnoticed.
    checker.addToIgnoreList(UniString("wort"));
    expectMissingKeysKeepValues(checker);

    expectBadValuesRefused<SpellChecker>({
        {"ignoreList", Json::array({"gut", 5}), "type must be string, but is number"},
        {"ignoreList", Json::array({nullptr}), "type must be string, but is null"},
        {"ignoreList", true, "type must be string, but is boolean"},
    });
}

} // namespace
} // namespace JXV::worksheet::model::test
