// Unicode strings go through the generic property for values with JSON adapters; the
// Serialization library itself knows nothing of them.
#include <Serialization/SerializationObject.h>

#include <Lexica/UniString.h>
#include <Lexica/UniSymbol.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace JXV::serialization {
namespace {

// Covers the three shapes a value can take here: plain, in a vector and in an optional. The
// properties stand in the order title, initial, words, mark, which is also the order of the keys
// in the written text.
class Labels : public AbstractSerializationPropContainer
{
public:
    UniString title;
    UniSymbol initial{"A"};
    // Starts filled, so that a list left alone can be told from one that null has emptied.
    std::vector<UniString> words{UniString("old")};
    std::optional<UniSymbol> mark;
    // Counts calls of the words setter. It is no property, so it is neither written nor compared.
    int wordsSet = 0;

private:
    SerializationProperty<UniString> m_title{this, "title", [this] { return title; },
                                             [this](const UniString& value) { title = value; }};
    SerializationProperty<UniSymbol> m_initial{this, "initial", [this] { return initial; },
                                               [this](const UniSymbol& value) { initial = value; }};
    SerializationProperty<std::vector<UniString>> m_words{this, "words", [this] { return words; },
                                                          [this](const std::vector<UniString>& value) {
                                                              words = value;
                                                              ++wordsSet;
                                                          }};
    SerializationProperty<std::optional<UniSymbol>> m_mark{this, "mark", [this] { return mark; },
                                                           [this](const std::optional<UniSymbol>& value) {
                                                               mark = value;
                                                           }};
};

TEST(UniStringProperties, RoundTripAsUtf8Text)
{
    Labels labels;
    labels.title = UniString("Grüße 👋🏽");
    labels.initial = UniSymbol("é");
    labels.words = {UniString("eins"), UniString("zwei")};
    labels.mark = UniSymbol("x");
    const Json json = labels.toJson(JsonPointer(), nullptr);
    EXPECT_EQ(json.dump(), R"J({"title":"Grüße 👋🏽","initial":"é","words":["eins","zwei"],"mark":"x"})J");

    Labels read;
    read.fromJson(JsonPointer(), json, nullptr);
    // The counters differ here, 0 in labels and 1 in read, so equality has to rest on the
    // properties alone.
    EXPECT_TRUE(read == labels);
    EXPECT_EQ(read.wordsSet, 1) << "the list is handed over once";
}

TEST(UniStringProperties, AListIsSetOnlyWhenEveryElementWasRead)
{
    Labels labels;
    Json json = Json::object();
    // The first element is good and the second is not, so a setter called per element would
    // already have changed the list.
    json["words"] = Json::array({"fine", 5});
    EXPECT_THROW(labels.fromJson(JsonPointer(), json, nullptr), BaseException);
    // The bytes FF FE never occur in UTF-8. The element is still a JSON string, so it is its
    // content that gets refused, not its type.
    json["words"] = Json::array({"fine", std::string("\xff\xfe")});
    EXPECT_THROW(labels.fromJson(JsonPointer(), json, nullptr), BaseException);
    EXPECT_EQ(labels.wordsSet, 0);
    EXPECT_EQ(labels.words, std::vector<UniString>{UniString("old")});

    // Null counts as an empty list and goes through the setter once, taking the counter from 0 to
    // 1.
    labels.fromJson(JsonPointer(), Json::parse(R"J({"words": null, "title": "t"})J"), nullptr);
    EXPECT_TRUE(labels.words.empty());
    EXPECT_EQ(labels.wordsSet, 1);
}

} // namespace
} // namespace JXV::serialization
