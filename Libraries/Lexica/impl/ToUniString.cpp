/*
 * Turns Qt text into a UniString through UTF-8, passing the byte count so embedded NULs survive.
 */
#include <Lexica/ToUniString.h>

#include <QByteArray>
#include <QString>

namespace JXV::worksheet::model {

UniString toUniString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return UniString(utf8.constData(), static_cast<size_t>(utf8.size()));
}

} // namespace JXV::worksheet::model
