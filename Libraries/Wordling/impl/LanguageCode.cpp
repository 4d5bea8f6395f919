/*
 * Converts a LanguageCode to and from a plain JSON string; word-list reading and writing reach
 * these through the JSON library's conversions.
 */
#include <Wordling/WordListByTopic.h>

#include <Serialization/Json.h>

namespace JXV::Wordling {

void to_json(nlohmann::ordered_json& json, const LanguageCode& code) { json = code.text(); }

void from_json(const nlohmann::ordered_json& json, LanguageCode& code)
{
    // get_ptr gives null for a non-string, so code is left unchanged when the error is thrown.
    const auto* text = json.get_ptr<const std::string*>();
    if (!text)
        serialization::throwTypeError(json, "string");
    code = LanguageCode(*text);
}

} // namespace JXV::Wordling
