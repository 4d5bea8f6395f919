/*
 * Hands each source text back as it came, whatever its context.
 */
#include <Core/impl/Localization.h>

namespace JXV {

QString Localization::translate(const QString&, const QString& source) const { return source; }

QString Localization::languageCode() const { return QStringLiteral("en"); }

} // namespace JXV
