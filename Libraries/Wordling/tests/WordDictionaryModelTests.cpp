/*
 * Exercises the dictionary model on small files written for each test: how a file's bytes become
 * words, and how the words are then filtered, counted and indexed. Loading appends to the model,
 * and a dictionary loaded as base_de answers to the code de. The tests load in a fixed order and
 * compare results with that order kept.
 */
#include "WordlingTestSupport.h"

#include <Wordling/impl/WordDictionaryModel.h>

#include <Core/LogCapture.h>

#include <QTextCodec>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::Wordling;
using namespace JXV::Wordling::test;

namespace {

// Makes the process locale's codec Latin-1 for one test, as under a C locale.
class Latin1Locale
{
public:
    // The old codec is stored by the initialiser list, before the body replaces it.
    Latin1Locale() : m_previous(QTextCodec::codecForLocale())
    {
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    }
    // A copy would put the old codec back while the original still counts on Latin-1.
    Latin1Locale(const Latin1Locale&) = delete;
    Latin1Locale& operator=(const Latin1Locale&) = delete;
    ~Latin1Locale() { QTextCodec::setCodecForLocale(m_previous); }

private:
    QTextCodec* m_previous;
};

} // namespace

TEST(WordDictionaryModel, LoadsOneTrimmedWordPerNonBlankLine)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        std::vector<std::string> words;
    };
    // The UTF-16 bytes contain zeros, which would end a C string, so the length is given: two
    // bytes of mark and five characters of two bytes make 12.
    const Case cases[] = {
        {"padded words and a blank line", "  Haus  \n\nBaum", {"Haus", "Baum"}},
        {"blank lines only", " \n\t\n\r\n   ", {}},
        {"empty file", "", {}},
        {"byte-order mark and CRLF", "\xef\xbb\xbfHaus\r\nBaum\r\n", {"Haus", "Baum"}},
        {"UTF-16 with its byte-order mark", QByteArray("\xff\xfeH\0a\0u\0s\0\n\0", 12), {"Haus"}},
        {"inner spaces, digits and punctuation stay; no comments",
         "Grüne Wiese\n3D-Drucker\n# kein Kommentar\n",
         {"Grüne Wiese", "3D-Drucker", "# kein Kommentar"}},
        {"duplicates and case stay", "Haus\nhaus\nHaus\n", {"Haus", "haus", "Haus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData data;
        WordDictionaryModel model;
        LogCapture log;
        // Success means at least one word: a file of blank lines can be read, yet the load reports
        // false and the id is not listed.
        EXPECT_EQ(model.loadDictionary(data.write("dictionary.txt", c.content), "base_de"), !c.words.empty());
        EXPECT_EQ(texts(model.allWords(0, "de")), c.words);
        EXPECT_EQ(model.dictionaryList(), c.words.empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{"base_de"});
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST(WordDictionaryModel, DecodesUtf8WhateverTheLocaleSays)
{
    // Has to stand before the load. Read as Latin-1, the two UTF-8 bytes of ß (C3 9F) would turn
    // into two characters.
    Latin1Locale latin1;
    UserData data;
    WordDictionaryModel model;
    ASSERT_TRUE(model.loadDictionary(data.write("de.txt", "Straße\nÄpfel\n"), "base_de"));
    EXPECT_EQ(texts(model.allWords(0, "de")), (std::vector<std::string>{"Straße", "Äpfel"}));
}

TEST(WordDictionaryModel, UnreadableFileAddsNothing)
{
    UserData data;
    WordDictionaryModel model;
    LogCapture log;
    EXPECT_FALSE(model.loadDictionary(data.file("missing.txt"), "base_de"));
    EXPECT_FALSE(model.loadDictionary(data.path(QStringLiteral("$(UserData)")), "base_de")) << "a folder";
    // A null path is a plain failure, not a crash or an exception.
    EXPECT_FALSE(model.loadDictionary(nullptr, "base_de"));
    EXPECT_EQ(model.wordCount(), 0u);
    EXPECT_TRUE(model.dictionaryList().empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST(WordDictionaryModel, LoadingTwiceDoublesTheWordsAndTheListing)
{
    UserData data;
    const auto file = data.write("de.txt", "Haus\nBaum\n");
    WordDictionaryModel model;
    ASSERT_TRUE(model.loadDictionary(file, "base_de"));
    ASSERT_TRUE(model.loadDictionary(file, "base_de"));
    // Neither ids nor words are made unique; the second load is simply appended.
    EXPECT_EQ(model.dictionaryList(), (std::vector<std::string>{"base_de", "base_de"}));
    EXPECT_EQ(texts(model.allWords(0, "de")), (std::vector<std::string>{"Haus", "Baum", "Haus", "Baum"}));
}

TEST(WordDictionaryModel, AllWordsFiltersByExactCodeAndSymbolCount)
{
    UserData data;
    WordDictionaryModel model;
    // "é" written as e and a combining acute accent: one symbol, two code points.
    ASSERT_TRUE(model.loadDictionary(data.write("de.txt", "Ei\nHaus\ne\xcc\x81\n"), "base_de"));
    ASSERT_TRUE(model.loadDictionary(data.write("nrw.txt", "Büdchen\n"), "base_nrw"));
    ASSERT_TRUE(model.loadDictionary(data.write("en.txt", "tree\nox\n"), "base_en"));

    struct Case
    {
        std::size_t minimum;
        const char* code;
        std::vector<std::string> words;
    };
    const std::vector<std::string> everything = {"Ei", "Haus", "e\xcc\x81", "Büdchen", "tree", "ox"};
    // An exact code selects its dictionaries; a code that no dictionary has, such as DE or de-DE,
    // selects them all, and the minimum applies either way. So 5 with fr leaves Büdchen, while 5
    // with de leaves nothing: the code is known, and a lack of long words does not trigger the
    // fallback. The accented e counts as one symbol, so it passes 1 and fails 2.
    const Case cases[] = {
        {0, "de", {"Ei", "Haus", "e\xcc\x81"}},
        {1, "de", {"Ei", "Haus", "e\xcc\x81"}},
        {2, "de", {"Ei", "Haus"}},
        {4, "de", {"Haus"}},
        {5, "de", {}},
        {0, "en", {"tree", "ox"}},
        {3, "en", {"tree"}},
        {0, "fr", everything},
        {0, "DE", everything},
        {0, "de-DE", everything},
        {0, "", everything},
        {5, "fr", {"Büdchen"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(model.allWords(c.minimum, c.code)), c.words) << c.minimum << " '" << c.code << "'";
    // The words read in place are those allWords gives, in its order.
    for (const char* code : {"de", "en", "fr", ""}) {
        std::vector<UniString> visited;
        model.forEachWord(code, [&visited](const UniString& word) { visited.push_back(word); });
        EXPECT_EQ(texts(visited), texts(model.allWords(0, code))) << code;
    }
}

TEST(WordDictionaryModel, IndexesRunAcrossDictionariesAndAreChecked)
{
    UserData data;
    WordDictionaryModel model;
    ASSERT_TRUE(model.loadDictionary(data.write("de.txt", "Haus\nBaum\n"), "base_de"));
    // A file without words takes up no index, so tree follows Baum directly at 2.
    ASSERT_FALSE(model.loadDictionary(data.write("nrw.txt", "\n"), "base_nrw"));
    ASSERT_TRUE(model.loadDictionary(data.write("en.txt", "tree\n"), "base_en"));

    ASSERT_EQ(model.wordCount(), 3u);
    EXPECT_EQ(model.word(1).toUtf8StdString(), "Baum");
    EXPECT_EQ(model.wordDictionaryID(1), "base_de");
    EXPECT_EQ(model.word(2).toUtf8StdString(), "tree");
    EXPECT_EQ(model.wordDictionaryID(2), "base_en");
    EXPECT_THROW(model.word(3), std::out_of_range);
    EXPECT_THROW(model.wordDictionaryID(3), std::out_of_range);
    // The largest std::size_t: adding one to it wraps to 0, so a check that compares index + 1
    // with the count would let it through.
    EXPECT_THROW(model.word(std::size_t(-1)), std::out_of_range);
}
