/*
 * Checks how UniString and UniSymbol travel through nlohmann JSON, and how a QString becomes a
 * UniString. Each JSON check is a template over the JSON type, and the tests at the end run it for
 * both json and ordered_json. Writing keeps the UTF-8 bytes; reading refuses values that are not
 * strings, invalid UTF-8, and symbols that are not exactly one symbol.
 */
#include <Lexica/ToUniString.h>
#include <Lexica/UniString.h>
#include <Lexica/UniSymbol.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QString>

#include <string>
#include <vector>

using JXV::InvalidStringException;
using JXV::InvalidSymbolException;
using JXV::UniString;
using JXV::UniSymbol;

namespace {

// Runs the read and returns the type_error as its id, a space and its message. Exceptions of other
// types pass through, so they cannot be mistaken for the expected error.
template <typename Json, typename Read>
std::string typeErrorOf(Read read)
{
    try {
        read();
    } catch (const typename Json::type_error& error) {
        return std::to_string(error.id) + " " + error.what();
    }
    return "no error";
}

const std::string kText = "stra\xC3\x9F" "e \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";

} // namespace

template <typename Json>
void checkWritesAndReadsUtf8Strings()
{
    const Json written = UniString(kText.c_str());
    ASSERT_TRUE(written.is_string());
    EXPECT_EQ(written.template get<std::string>(), kText);
    // dump() leaves non-ASCII characters as UTF-8 instead of escaping them, so the output is the
    // text between two quotes.
    EXPECT_EQ(written.dump(), "\"" + kText + "\"");
    EXPECT_EQ(Json::parse(written.dump()).template get<UniString>().toUtf8StdString(), kText);

    // An e with a combining accent is two code points but one symbol. It must come back
    // decomposed, not composed into a single code point.
    const Json symbol = UniSymbol("e\xCC\x81");
    EXPECT_EQ(symbol.template get<std::string>(), "e\xCC\x81");
    EXPECT_EQ(symbol.template get<UniSymbol>().toUtf8StdString(), "e\xCC\x81");

    const std::vector<UniString> list = {"a", "", "b"};
    const Json array = list;
    EXPECT_EQ(array.dump(), R"(["a","","b"])");
    // UniString equality goes by collation, so this is looser than the exact comparison of dump()
    // above.
    EXPECT_EQ(array.template get<std::vector<UniString>>(), list);

    Json object;
    object["word"] = UniString("x");
    UniString target("old");
    object.at("word").get_to(target);
    EXPECT_EQ(target.toUtf8StdString(), "x");
}

template <typename Json>
void checkReadingStopsAtTheFirstNul()
{
    // The JSON value holds all three bytes; the part from the NUL on is lost in reading, without
    // an error.
    const Json withNul = std::string("a\0b", 3);
    EXPECT_EQ(withNul.template get<UniString>().toUtf8StdString(), "a");
    EXPECT_EQ(withNul.template get<UniSymbol>().toUtf8StdString(), "a");
}

template <typename Json>
void checkRejectsOtherJsonTypes()
{
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json(5), "number"},
        {Json(nullptr), "null"},
        {Json(true), "boolean"},
        {Json::array({"a"}), "array"},
        {Json::object({{"a", "b"}}), "object"},
    };
    for (const auto& [value, typeName] : cases) {
        SCOPED_TRACE(typeName);
        // The whole message is compared, so it depends on the wording of the JSON library as well
        // as on the id 302.
        const std::string expected = "302 [json.exception.type_error.302] type must be string, but is " + typeName;
        EXPECT_EQ(typeErrorOf<Json>([&] { (void)value.template get<UniString>(); }), expected);
        EXPECT_EQ(typeErrorOf<Json>([&] { (void)value.template get<UniSymbol>(); }), expected);
    }
}

template <typename Json>
void checkRejectsInvalidText()
{
    // The old text must survive, so the new one has to be validated before the target changes.
    UniString target("kept");
    try {
        Json(std::string("\xC3")).get_to(target);
        FAIL() << "invalid UTF-8 was read";
    } catch (const InvalidStringException& error) {
        EXPECT_STREQ(error.what(), "Construction from invalid data.");
    }
    EXPECT_EQ(target.toUtf8StdString(), "kept");

    try {
        (void)Json("ab").template get<UniSymbol>();
        FAIL() << "two symbols were read as one";
    } catch (const InvalidSymbolException& error) {
        EXPECT_STREQ(error.what(), "The passed string contains more than 1 symbol.");
    }
    // No symbol is refused just as two are.
    EXPECT_THROW((void)Json("").template get<UniSymbol>(), InvalidSymbolException);
}

TEST(LexicaJson, WritesAndReadsUtf8Strings)
{
    checkWritesAndReadsUtf8Strings<nlohmann::json>();
    checkWritesAndReadsUtf8Strings<nlohmann::ordered_json>();
}

TEST(LexicaJson, ReadingStopsAtTheFirstNul)
{
    checkReadingStopsAtTheFirstNul<nlohmann::json>();
    checkReadingStopsAtTheFirstNul<nlohmann::ordered_json>();
}

TEST(LexicaJson, RejectsOtherJsonTypes)
{
    checkRejectsOtherJsonTypes<nlohmann::json>();
    checkRejectsOtherJsonTypes<nlohmann::ordered_json>();
}

TEST(LexicaJson, RejectsInvalidText)
{
    checkRejectsInvalidText<nlohmann::json>();
    checkRejectsInvalidText<nlohmann::ordered_json>();
}

TEST(LexicaToUniString, ConvertsThroughUtf8)
{
    using JXV::worksheet::model::toUniString;
    EXPECT_EQ(toUniString(QString::fromUtf8(kText.c_str())).toUtf8StdString(), kText);
    // A null QString becomes an empty text, not an error.
    EXPECT_TRUE(toUniString(QString()).isEmpty());
    const QString withNul(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    // The length travels with the text here, so the NUL and the b after it survive, unlike in
    // reading from JSON.
    EXPECT_EQ(toUniString(withNul).codePointCount(), 3u);
    // Qt replaces a lone surrogate while encoding, so the result is always valid.
    EXPECT_NO_THROW(toUniString(QString(QChar(0xD800))));
}
