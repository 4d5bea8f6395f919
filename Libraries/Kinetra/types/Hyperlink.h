// Hyperlink, a link that a behaviour asks the host to open, and what it leads to.
#pragma once

#include <Kinetra/Json.h>
#include <Kinetra/KinetraExport.h>

#include <cstdint>
#include <string>

namespace JXV::Kinetra {

// What a hyperlink leads to. A value outside the table may be held; it is written as "image".
enum class ContentType : std::int32_t
{
    Image = 0,
    Video = 1,
    Website = 2,
};

// A link that a behaviour asks the host to open.
struct Hyperlink
{
    std::string url;
    ContentType contentType = ContentType::Image;
    // Carried through unchanged; the engine gives it no meaning.
    std::int32_t securityLevel = 0;

    // The url compared byte for byte.
    friend bool operator==(const Hyperlink& left, const Hyperlink& right) = default;
};

// "image", "video" or "website"; any value outside the table gives "image". Unlike the runtime's
// text for a content type, this never fails, so every hyperlink can be exported.
JXV_KINETRA_EXPORT void to_json(Json& json, ContentType contentType);
// One of the three names gives its value; anything else (another text, a number, null) gives Image.
JXV_KINETRA_EXPORT void from_json(const Json& json, ContentType& contentType);

// {"url": <text>, "contentType": <name>, "securityLevel": <integer>}, keys in this order.
JXV_KINETRA_EXPORT void to_json(Json& json, const Hyperlink& hyperlink);
// All three keys are required; "url" must be a text, "securityLevel" a number within the 32-bit range
// (cut toward zero) or a boolean. Nothing is stored unless all three read.
JXV_KINETRA_EXPORT void from_json(const Json& json, Hyperlink& hyperlink);

} // namespace JXV::Kinetra
