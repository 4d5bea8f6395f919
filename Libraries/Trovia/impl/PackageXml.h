#pragma once

#include <QByteArray>

#include <cstdint>

namespace JXV::trovia {

// Description files and story collections larger than this are not parsed.
inline constexpr std::int64_t MAX_XML_FILE_BYTES = std::int64_t(16) * 1024 * 1024;

// Whether an XML file from a package or a story collection may be parsed: at most MAX_XML_FILE_BYTES,
// and no document type or entity declaration (in UTF-8 or UTF-16), so no entity can expand.
bool isParsableXml(const QByteArray& bytes);

} // namespace JXV::trovia
