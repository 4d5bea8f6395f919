// Rich text from outside with only its web links left as plain anchors.
#pragma once

#include <Core/CoreExport.h>

#include <QString>

namespace JXV {

// Rich text from outside with only its web links left: an anchor whose address begins with
// "http://" or "https://" is kept (as a plain anchor of that address), every other anchor (any other
// scheme, an encoded or missing one, no address at all) is reduced to its text.
JXV_CORE_EXPORT QString withWebLinksOnly(const QString& richText);

} // namespace JXV
