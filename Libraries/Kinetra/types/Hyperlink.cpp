/*
 * Converts hyperlinks and their content types to and from JSON, with one name table serving both
 * directions.
 */
#include <Kinetra/types/Hyperlink.h>

#include <Kinetra/types/JsonRead.h>

#include <array>
#include <utility>

namespace JXV::Kinetra {

namespace {

constexpr std::array<std::pair<ContentType, const char*>, 3> contentTypeNames = {{
    {ContentType::Image, "image"},
    {ContentType::Video, "video"},
    {ContentType::Website, "website"},
}};

} // namespace

void to_json(Json& json, ContentType contentType)
{
    // A value missing from the table falls through to "image" below.
    for (const auto& [value, name] : contentTypeNames)
        if (value == contentType)
        {
            json = name;
            return;
        }
    json = "image";
}

void from_json(const Json& json, ContentType& contentType)
{
    // A JSON value that is not a string equals none of the names, so numbers and null end at the
    // fallback too.
    for (const auto& [value, name] : contentTypeNames)
        if (json == name)
        {
            contentType = value;
            return;
        }
    contentType = ContentType::Image;
}

void to_json(Json& json, const Hyperlink& hyperlink)
{
    Json written = Json::object();
    // Json keeps insertion order, so these three assignments fix the order of the keys in the
    // text.
    written["url"] = hyperlink.url;
    written["contentType"] = hyperlink.contentType;
    written["securityLevel"] = hyperlink.securityLevel;
    json = std::move(written);
}

void from_json(const Json& json, Hyperlink& hyperlink)
{
    const Json& url = readJsonKey(json, "url");
    if (!url.is_string())
        throwJsonTypeError("string", url);
    // Filled separately, so an exception from a later key leaves the caller's hyperlink as it was.
    Hyperlink read;
    read.url = url.get<std::string>();
    read.contentType = readJsonKey(json, "contentType").get<ContentType>();
    read.securityLevel = readJsonInt(readJsonKey(json, "securityLevel"), "securityLevel");
    hyperlink = std::move(read);
}

} // namespace JXV::Kinetra
