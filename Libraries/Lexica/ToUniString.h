// The UniString of a QString's UTF-8 bytes (toUniString).
#pragma once

#include <Lexica/LexicaExport.h>
#include <Lexica/UniString.h>

class QString;

namespace JXV::worksheet::model {

// The UniString of the QString's UTF-8 bytes.
JXV_LEXICA_EXPORT UniString toUniString(const QString& text);

} // namespace JXV::worksheet::model
