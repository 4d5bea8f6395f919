#pragma once

// Helpers for the value types' JSON tests: golden texts from tests/data and refused reads.

#include <Kinetra/Json.h>
#include <Kinetra/KinetraException.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace JXV::Kinetra::Testing {

// How a read must fail: the JSON library's error of that id (302, 305, 401, 403), or with 0 our own
// KinetraException; the message is compared whole.
struct JsonRefusal
{
    int id;
    std::string message;
};

inline std::string jsonErrorText(const JsonRefusal& refusal)
{
    const char* kind = refusal.id >= 400 ? "out_of_range" : "type_error";
    return "[json.exception." + std::string(kind) + "." + std::to_string(refusal.id) + "] " + refusal.message;
}

// The array that the text "[" item "," item "," … last "]" of at least `bytes` characters parses to,
// built without the text: parsing ten megabytes in the unoptimised test code took most of a test's time.
// The items are laid out at once: growing the array item by item moved millions of values.
inline Json arrayOfText(std::size_t bytes, const std::string& item, const std::string& last)
{
    const std::size_t step = item.size() + 1;
    const std::size_t count = bytes > 1 ? (bytes - 2) / step + 1 : 0;
    Json::array_t items;
    items.reserve(count + 1);
    items.assign(count, Json::parse(item));
    items.push_back(Json::parse(last));
    return Json(std::move(items));
}

// Reads the JSON into a value holding `initial`; the read must fail as given and leave it unchanged.
template <class T>
void expectReadRefused(const std::string& what, const Json& json, const T& initial, const JsonRefusal& refusal)
{
    T value = initial;
    try
    {
        from_json(json, value);
        ADD_FAILURE() << what << " was read";
    }
    catch (const KinetraException& error)
    {
        EXPECT_EQ(refusal.id, 0) << what << ": " << error.what();
        EXPECT_EQ(std::string(error.what()), refusal.message) << what;
    }
    catch (const Json::exception& error)
    {
        EXPECT_EQ(error.id, refusal.id) << what << ": " << error.what();
        EXPECT_EQ(std::string(error.what()), jsonErrorText(refusal)) << what;
    }
    EXPECT_TRUE(value == initial) << what << " changed the value";
}

inline std::string readTestDataFile(const std::string& name)
{
    std::ifstream file(std::string(KINETRA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// "<name> <json text>" per line; the text runs to the end of the line.
inline std::map<std::string, std::string> readGoldenTexts(const std::string& name)
{
    std::map<std::string, std::string> texts;
    std::istringstream lines(readTestDataFile(name));
    std::string line;
    while (std::getline(lines, line))
    {
        const auto space = line.find(' ');
        if (space != std::string::npos)
            texts[line.substr(0, space)] = line.substr(space + 1);
    }
    return texts;
}

// The golden JSON texts of the value types.
inline const std::string& valueGolden(const std::string& name)
{
    static const auto texts = readGoldenTexts("values.golden");
    return texts.at(name);
}

} // namespace JXV::Kinetra::Testing
