// IApplication, the host application as the network classes see it: proxy settings, name and version.
#pragma once

#include <Strata/StrataExport.h>

#include <Core/Version.h>

#include <QString>

#include <nod/nod.hpp>

#include <functional>

class CHttpProxySettings;

// The host application as the network classes see it: its proxy settings, name and version. The
// host sets g_pInstance; while it is null no user agent is sent and no proxy is installed.
class STRATA_EXPORT IApplication
{
public:
    virtual ~IApplication() = default;

    virtual void readProxySettings(CHttpProxySettings* settings) = 0;
    virtual QString applicationName() const = 0;
    virtual JXV::Version applicationVersion() const = 0;
    // Start-up progress from 0 to 1, reported on the GUI thread while the libraries load. A host
    // that reports none hands back an empty connection.
    virtual nod::connection connectStartupProgress(std::function<void(double)> slot)
    {
        (void)slot;
        return {};
    }

    static IApplication* g_pInstance;
};
