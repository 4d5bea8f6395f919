// IEventDesc, one recorded outcome of a component (a request, a token fetch, a server start).
#pragma once

#include <QDateTime>
#include <QString>

#include <string>

namespace JXV {

// One recorded outcome of a component (a request, a token fetch, a server start). Events are
// immutable once made and shared read-only between threads.
class IEventDesc
{
public:
    enum Category
    {
        Failure = 0,
        // A success or a change of state.
        Success = 1,
    };

    virtual ~IEventDesc() = default;

    virtual Category category() const = 0;
    // The class's type name, which listeners compare to tell events apart.
    virtual std::string type() const = 0;
    virtual QDateTime timeStamp() const = 0;
    // The whole log line of the event.
    virtual QString logMsg() const = 0;
};

} // namespace JXV
