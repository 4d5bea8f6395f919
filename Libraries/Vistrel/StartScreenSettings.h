// The maker's addresses that the start screen and its update strip link to.
#pragma once

// The maker's addresses that the start screen and its update strip link to. Neutral placeholders:
// a deployment puts its own sites here; the page paths are fixed.
namespace JXV::uibase::StartScreenSettings {

inline constexpr const char* academyUrl = "https://example.invalid";
inline constexpr const char* websiteUrl = "https://example.invalid";
inline constexpr const char* supportEmailAddress = "support@example.invalid";

inline constexpr const char* webinarsPath = "/de/hilfe/webinare";
inline constexpr const char* faqPath = "/de/hilfe/faq";
inline constexpr const char* downloadPath = "/de/downloads/vollversion";

} // namespace JXV::uibase::StartScreenSettings
