// AbstractEventDesc, the category and time stamp every recorded event has, and its log message.
#pragma once

#include <Core/CoreExport.h>
#include <Core/IEventDesc.h>

namespace JXV {

// The category and time stamp every event has; concrete events name their type and extend the
// base log message with one blank and their own text.
class JXV_CORE_EXPORT AbstractEventDesc : public IEventDesc
{
public:
    Category category() const override { return m_category; }
    QDateTime timeStamp() const override { return m_timeStamp; }
    // "[<UTC time stamp with milliseconds>] Success" or "... Failure".
    QString logMsg() const override;

protected:
    // The time stamp is the moment of construction, in UTC.
    explicit AbstractEventDesc(Category category);
    // With a text the base message is followed by one blank and the text.
    AbstractEventDesc(Category category, QString text);

private:
    Category m_category;
    QDateTime m_timeStamp;
    QString m_text;
};

} // namespace JXV
