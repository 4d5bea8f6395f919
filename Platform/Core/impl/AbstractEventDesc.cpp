/*
 * Stamps an event with the UTC time of its construction and formats it as one log line.
 */
#include <Core/AbstractEventDesc.h>

namespace JXV {

AbstractEventDesc::AbstractEventDesc(Category category)
    : m_category(category), m_timeStamp(QDateTime::currentDateTimeUtc())
{
}

AbstractEventDesc::AbstractEventDesc(Category category, QString text)
    : m_category(category), m_timeStamp(QDateTime::currentDateTimeUtc()), m_text(std::move(text))
{
}

QString AbstractEventDesc::logMsg() const
{
    const QString time = m_timeStamp.toString(Qt::ISODateWithMs);
    // Gives "[time] Failure disk full", or just "[time] Failure" without a text. A category other
    // than Failure reads as Success.
    const QString base = QStringLiteral("[") + time + QStringLiteral("] ") +
                         (m_category == Failure ? QStringLiteral("Failure") : QStringLiteral("Success"));
    return m_text.isEmpty() ? base : base + QLatin1Char(' ') + m_text;
}

} // namespace JXV
