// A URL shown up to the end of its authority, never its path, query or fragment.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QString>

#include <string>

namespace JXV::network::ui::utils {

// The URL up to the end of its authority: scheme, "//" and host (with port) when keepScheme is set,
// the host alone otherwise; path, query and fragment never show. A text without "//" is cut before
// its first "/", "?" or "#".
JXV_VISTREL_EXPORT QString urlUIString(const QString& url, bool keepScheme);
// The same for UTF-8 text.
JXV_VISTREL_EXPORT QString urlUIString(const std::string& url, bool keepScheme);

} // namespace JXV::network::ui::utils
