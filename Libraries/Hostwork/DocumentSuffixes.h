// The suffixes of the system's document and data files.
#pragma once

// The suffixes of the system's document and data files.
namespace JXV::uibase::DocumentSuffixes {

inline constexpr const char* JXAP = "jxap";
inline constexpr const char* JXAP_PREVIEW = "jxap-preview";
inline constexpr const char* JXVDOC = "jxvdoc";
inline constexpr const char* JXVRECOVERY = "jxvrecovery";
inline constexpr const char* JXVTEMPLATE = "jxvtemplate";
inline constexpr const char* JXVRES = "jxvres";
inline constexpr const char* ZIP = "zip";
inline constexpr const char* MVD = "mvd";
inline constexpr const char* QVT = "qvt";
inline constexpr const char* DOCUMENT = "document";
inline constexpr const char* API_JXVDOC = "api-jxvdoc";
inline constexpr const char* DVDF = "DVDF";
inline constexpr const char* JXVBACKUP = "jxvbackup";
inline constexpr const char* UCBACKUP = "ucbackup";

} // namespace JXV::uibase::DocumentSuffixes
