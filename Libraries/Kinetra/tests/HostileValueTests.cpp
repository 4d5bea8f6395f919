#include "KinetraTestSupport.h"
#include "ValueTestSupport.h"

#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/types/Hyperlink.h>
#include <Kinetra/types/Mat44.h>

#include <exception>
#include <limits>
#include <string>

using namespace JXV::Kinetra;

namespace {

std::string deepArrayText(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// Ten megabytes of zeros in one array.
const Json& hugeArray()
{
    static const Json array = Testing::arrayOfText(10 * 1024 * 1024, "0", "0");
    return array;
}

// A deep value is kept as text and parsed where it is used: copying a parsed one would recurse as
// deep as it nests. For the same reason it is the last member of its object: the parser of ordered
// JSON copies the members it already holds when a later one is added.
struct HostileCase
{
    std::string what;
    std::string text;
    // Empty when the value reads.
    std::string error;
    // In place of the text.
    const Json* json = nullptr;
};

std::vector<HostileCase> fixtureCases(const std::string& type)
{
    static const Json fixture = Json::parse(JXV::Kinetra::Testing::readTestDataFile("hostile-values.json"));
    std::vector<HostileCase> cases;
    for (const Json& entry : fixture.at(type))
        cases.push_back({entry.at("json").dump(), entry.at("json").dump(), entry.at("error").get<std::string>()});
    return cases;
}

// Each case through an input slot's default, the way node entries arrive: a refusal with the given
// text that keeps the previous default, or a read.
template <class T>
void expectHostileCases(const std::string& type, const Json& initial, std::vector<HostileCase> cases)
{
    for (auto& fixed : fixtureCases(type))
        cases.push_back(std::move(fixed));
    JXV::LogCapture log;
    for (const auto& [what, text, error, given] : cases)
    {
        const Json parsed = given ? Json() : Json::parse(text);
        const Json& json = given ? *given : parsed;
        InputSlot<T> slot;
        slot.setDefaultValue(initial);
        try
        {
            slot.setDefaultValue(json);
            EXPECT_EQ(error, "") << type << " " << what.substr(0, 200) << " was read";
        }
        catch (const std::exception& thrown)
        {
            EXPECT_EQ(std::string(thrown.what()), error) << type << " " << what.substr(0, 200);
            EXPECT_EQ(slot.defaultValueToJson(), initial) << type << " " << what.substr(0, 200);
        }
    }
}

} // namespace

TEST(HostileValueTest, VectorsRefuseWhatTheyCannotReadAndIgnoreTheRest)
{
    const std::string deep = deepArrayText(100000);
    expectHostileCases<Vec2>("vector", Json::array({7.0, 8.0}),
                             {{"deep first element", "[" + deep + ", 0]", "[json.exception.type_error.302] type must be number, but is array"},
                              {"deep element after the second", "[1, 2, " + deep + "]", ""},
                              {"ten megabytes", "", "", &hugeArray()}});
}

TEST(HostileValueTest, PlacementsRefuseWhatTheyCannotRead)
{
    const std::string deep = deepArrayText(100000);
    expectHostileCases<Mat44>(
        "placement", Json::parse(R"({"trans":[7.0,8.0],"rot":9.0})"),
        {{"deep translation", R"({"trans": [)" + deep + "]}", "[json.exception.type_error.302] type must be number, but is array"},
         {"deep angle", R"({"trans": [0, 0], "rot": )" + deep + "}", "[json.exception.type_error.302] type must be number, but is array"},
         {"deep unknown key", R"({"trans": [0, 0], "extra": )" + deep + "}", ""},
         {"ten megabytes", "", "[json.exception.type_error.305] cannot use operator[] with a string argument with array", &hugeArray()}});
}

TEST(HostileValueTest, RectanglesRefuseWhatTheyCannotRead)
{
    const std::string deep = deepArrayText(100000);
    expectHostileCases<Rectangle>(
        "rectangle", Json(Rectangle(2, 4)),
        {{"deep corner", R"({"b": [0, 1], "c": [1, 1], "d": [1, 0], "width": 1, "height": 1, "a": )" + deep + "}", "[json.exception.type_error.302] type must be number, but is array"},
         {"ten megabytes", "", "[json.exception.type_error.302] type must be object, but is array", &hugeArray()}});
}

TEST(HostileValueTest, HyperlinksRefuseWhatTheyCannotRead)
{
    const std::string deep = deepArrayText(100000);
    const std::string longUrl(1 << 20, 'u');
    expectHostileCases<Hyperlink>(
        "hyperlink", Json::parse(R"({"url":"kept","contentType":"website","securityLevel":4})"),
        {{"deep url", R"({"contentType": "video", "securityLevel": 1, "url": )" + deep + "}", "[json.exception.type_error.302] type must be string, but is array"},
         {"deep security level", R"({"url": "a", "contentType": "video", "securityLevel": )" + deep + "}", "[json.exception.type_error.302] type must be number, but is array"},
         {"deep content type reads as an image", R"({"url": "a", "securityLevel": 1, "contentType": )" + deep + "}", ""},
         {"long url", Json::object({{"url", longUrl}, {"contentType", "video"}, {"securityLevel", 1}}).dump(), ""},
         {"ten megabytes", "", "[json.exception.type_error.305] cannot use operator[] with a string argument with array", &hugeArray()}});

    // JSON text cannot carry an infinity (the parser refuses 1e400), a value built in memory can.
    const Json infinite = {{"url", "a"}, {"contentType", "video"}, {"securityLevel", -std::numeric_limits<double>::infinity()}};
    InputSlot<Hyperlink> slot;
    EXPECT_THROW(slot.setDefaultValue(infinite), KinetraException);
    EXPECT_EQ(slot.defaultValueToJson(), Json(nullptr));

    // The all-inputs list of links fails at the first element it cannot read.
    AllInputSlot<Hyperlink> links;
    EXPECT_THROW(links.setDefaultValue(hugeArray()), Json::type_error);
    EXPECT_EQ(links.defaultValueToJson(), Json(nullptr));
}
