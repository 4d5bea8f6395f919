// IGlimpsoServer, which serves one exported worksheet to the companion web app on a loopback port.
#pragma once

#include <Glimpso/IZaptDataEndpointProvider.h>

#include <Core/Signals/Signal.h>


#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::glimpso {

using DataEndpoint = conveya::ZaptDataEndpoint;

// Serves one exported worksheet to the companion web app on a loopback port and reports the web
// app's control calls. The signals are emitted on the GUI thread only.
class IGlimpsoServer
{
public:
    virtual ~IGlimpsoServer() = default;

    virtual void addDataEndpoints(const std::vector<DataEndpoint>& endpoints) = 0;
    // Reserves a port, adds the control routes, listens and starts following them; throws on failure.
    virtual void start() = 0;
    virtual Signals::Signal<>& pingReceived() = 0;
    virtual Signals::Signal<>& downloadAborted() = 0;
    virtual Signals::Signal<>& downloadFinished() = 0;
    // The port while the server listens.
    virtual std::optional<int> getPort() = 0;
};

} // namespace JXV::glimpso
