// The events of the local server: started, stopped and its failures with their names.
#pragma once

#include <Wirely/NetworkEventDescs.h>
#include <Wirely/WirelyExport.h>
#include <Content/NetworkUtils.h>

#include <QString>

#include <string>

namespace JXV::network {

// The hundreds follow the name prefixes: 1xx Protocol, 2xx Content, 3xx Security, 4xx Debug. Each
// number is written out, so adding an entry does not shift the others; 0 stands for no failure.
enum class ServerFailure : int {
    NoError = 0,
    ProtocolNoFreePort = 101,
    ProtocolListenFailed = 102,
    ContentInvalidPointer = 201,
    ContentNoData = 202,
    SecurityUnauthorizedAccess = 301,
    DebugNoRouteRegistered = 401,
};

// The failure's name; "InvalidErrorCode" for a value outside the table.
JXV_WIRELY_EXPORT QString serverFailureString(ServerFailure failure);

// Carries a failure beside an event rather than being one: it does not derive from the event
// classes, so an event takes it as a second base, as ServerControlFailureEventDesc does. The
// virtual destructor lets a derived object be deleted through this type.
class JXV_WIRELY_EXPORT ServerFailureInfo
{
public:
    explicit ServerFailureInfo(ServerFailure failure) : failure(failure) {}
    virtual ~ServerFailureInfo() = default;
    virtual QString failureString() const;

    // Const, so the failure cannot change after construction; this also rules out assigning one
    // object to another.
    const ServerFailure failure;
};

// For failures that come with an HTTP status; a failure without one uses the plain base.
class JXV_WIRELY_EXPORT ServerResponseFailureInfo : public ServerFailureInfo
{
public:
    ServerResponseFailureInfo(ServerFailure failure, HttpStatus status) : ServerFailureInfo(failure), status(status) {}
    QString failureString() const override;

    const HttpStatus status;
};

// The base of the local server's events: the network address plus the server's name.
class JXV_WIRELY_EXPORT AbstractServerEventDesc : public AbstractNetworkEventDesc
{
public:
    AbstractServerEventDesc(const std::string& serverName, Category category, const std::string& address);
    // logMsg() of the network base appends this text, so a subclass changes its log line by
    // overriding details() alone.
    QString details() const override;

    const std::string serverName;
};

// The creator chooses the category of a server event, whereas the request events take none in
// their constructors.
class JXV_WIRELY_EXPORT ServerStartedEventDesc : public AbstractServerEventDesc
{
public:
    inline static const std::string s_type = "ServerStartedEventDesc";
    ServerStartedEventDesc(const std::string& serverName, Category category, const std::string& address);
    std::string type() const override { return s_type; }
    QString details() const override;
};

class JXV_WIRELY_EXPORT ServerStoppedEventDesc : public AbstractServerEventDesc
{
public:
    inline static const std::string s_type = "ServerStoppedEventDesc";
    ServerStoppedEventDesc(const std::string& serverName, Category category, const std::string& address);
    std::string type() const override { return s_type; }
    QString details() const override;
};

class JXV_WIRELY_EXPORT ResponseSuccessEventDesc : public AbstractServerEventDesc
{
public:
    inline static const std::string s_type = "ResponseSuccessEventDesc";
    ResponseSuccessEventDesc(const std::string& serverName, Category category, const std::string& address,
                             HttpStatus status);
    std::string type() const override { return s_type; }
    QString details() const override;

    const HttpStatus status;
};

// Differs from its base in the type name alone: constructor, status and details() are inherited.
class ResponseConsumedEventDesc : public ResponseSuccessEventDesc
{
public:
    // Hides the base's s_type. type() has to be overridden along with it, since the inherited one
    // would still return "ResponseSuccessEventDesc".
    inline static const std::string s_type = "ResponseConsumedEventDesc";
    using ResponseSuccessEventDesc::ResponseSuccessEventDesc;
    std::string type() const override { return s_type; }
};

// Also a ResponseSuccessEventDesc, so code that tells events apart by a cast meets it under the
// base type too; type() gives the exact one.
class PreflightSuccessEventDesc : public ResponseSuccessEventDesc
{
public:
    inline static const std::string s_type = "PreflightSuccessEventDesc";
    using ResponseSuccessEventDesc::ResponseSuccessEventDesc;
    std::string type() const override { return s_type; }
};

// The base of the two refusals; its texts carry no server name.
class JXV_WIRELY_EXPORT ResponseFailureEventDesc : public AbstractServerEventDesc, public ServerResponseFailureInfo
{
public:
    inline static const std::string s_type = "ResponseFailureEventDesc";
    ResponseFailureEventDesc(const std::string& serverName, Category category, const std::string& address,
                             ServerFailure failure, HttpStatus status);
    std::string type() const override { return s_type; }
    QString details() const override;
};

class JXV_WIRELY_EXPORT ResponseWrongOriginEventDesc : public ResponseFailureEventDesc
{
public:
    inline static const std::string s_type = "ResponseWrongOriginEventDesc";
    ResponseWrongOriginEventDesc(const std::string& serverName, Category category, const std::string& address,
                                 ServerFailure failure, HttpStatus status, const std::string& requestedOrigin);
    std::string type() const override { return s_type; }
    QString details() const override;

    // Passed as a separate argument, because the base constructor takes no origin.
    const std::string requestedOrigin;
};

// A cast to ResponseWrongOriginEventDesc or ResponseFailureEventDesc matches this event as well;
// type() tells them apart.
class PreflightWrongOriginEventDesc : public ResponseWrongOriginEventDesc
{
public:
    inline static const std::string s_type = "PreflightWrongOriginEventDesc";
    using ResponseWrongOriginEventDesc::ResponseWrongOriginEventDesc;
    std::string type() const override { return s_type; }
};

// Takes ServerFailureInfo instead of ServerResponseFailureInfo, so it has no HTTP status to give.
class JXV_WIRELY_EXPORT ServerControlFailureEventDesc : public AbstractServerEventDesc, public ServerFailureInfo
{
public:
    inline static const std::string s_type = "ServerControlFailureEventDesc";
    ServerControlFailureEventDesc(const std::string& serverName, Category category, const std::string& address,
                                  ServerFailure failure);
    std::string type() const override { return s_type; }
    QString details() const override;
};

} // namespace JXV::network
