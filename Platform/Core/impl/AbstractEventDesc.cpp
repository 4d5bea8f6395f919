#include <Core/AbstractEventDesc.h>

namespace JXV {

AbstractEventDesc::AbstractEventDesc(Category category)
    : m_category(category), m_timeStamp(QDateTime::currentDateTimeUtc())
{
}

QString AbstractEventDesc::logMsg() const
{
    const QString time = m_timeStamp.toString(Qt::ISODateWithMs);
    return QStringLiteral("[") + time + QStringLiteral("] ") +
           (m_category == Failure ? QStringLiteral("Failure") : QStringLiteral("Success"));
}

} // namespace JXV
