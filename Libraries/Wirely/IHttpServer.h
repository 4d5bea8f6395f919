// IHttpServer, a loopback server (127.0.0.1 and ::1 on one port) serving GET routes to one web origin.
#pragma once

#include <QByteArray>

#include <memory>
#include <optional>
#include <string>

namespace JXV {
class EventHistory;
}

namespace JXV::network {

// How a static-content route answers once it has been consumed.
struct RouteOptions
{
    // The content is answered until one request consumes it; afterwards consumedStatus, empty.
    bool consumable = false;
    // Only a reply with a 2xx status consumes the route.
    bool consumeOnlyOnSuccess = false;
    int consumedStatus = 404;
};

// A loopback server (127.0.0.1 and ::1 on one port) serving GET routes to one allowed web origin.
// Routes are literal paths and are added before the start.
class IHttpServer
{
public:
    virtual ~IHttpServer() = default;

    virtual void configureAllowOriginInPreflightForRoute(const std::string& route) = 0;
    virtual void addGetStaticContentRoute(const std::string& route, const std::string& contentType,
                                          const std::string& content, const RouteOptions& options) = 0;
    // Streams the bytes of content, shared and never modified, for as long as the route exists.
    virtual void addGetContentRoute(const std::string& route, std::shared_ptr<QByteArray> content,
                                    const std::string& contentType) = 0;
    // The first port of the range free on both hosts; the port already reserved once one is.
    virtual std::optional<int> reserveFreePortOnLocalhostFromRange(int firstPort, int lastPort) = 0;
    virtual bool startServerOnLocalhost() = 0;
    virtual bool isRunning() = 0;
    virtual std::optional<int> getPort() = 0;
    virtual const std::string& getServerName() = 0;
    virtual EventHistory& eventHistory() const = 0;
};

} // namespace JXV::network
