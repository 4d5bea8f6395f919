// WordListByTopic, one titled word list of a language (header-only).
#pragma once

// Header-only: the exercise library hands these records around without linking Wordling.

#include <Wordling/WordlingExport.h>

#include <Lexica/UniString.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace JXV::Wordling {

// A language code such as "de"; compared byte by byte, so "de" and "DE" differ.
class LanguageCode
{
public:
    LanguageCode() = default;
    LanguageCode(std::string code) : m_code(std::move(code)) {}
    LanguageCode(const char* code) : m_code(code) {}

    const std::string& text() const { return m_code; }
    bool isEmpty() const { return m_code.empty(); }

    bool operator==(const LanguageCode&) const = default;

private:
    std::string m_code;
};

// JSON form: a JSON string. Reading anything else fails with the JSON library's
// "type must be string, but is …".
JXV_WORDLING_EXPORT void to_json(nlohmann::ordered_json& json, const LanguageCode& code);
JXV_WORDLING_EXPORT void from_json(const nlohmann::ordered_json& json, LanguageCode& code);

// One titled word list of a language.
struct WordListByTopic
{
    // Stored as its integer in word-list files.
    enum class DataSource : int {
        Application = 0, // from the application's file, never written
        UserDefined = 1, // the teacher's own list, kept in the user's file
    };

    UniString title;
    // Empty: the list belongs to every language.
    LanguageCode languageCode;
    std::vector<UniString> words;
    DataSource source = DataSource::Application;

    bool operator==(const WordListByTopic&) const = default;
};

} // namespace JXV::Wordling
