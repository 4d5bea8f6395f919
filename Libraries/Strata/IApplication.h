#pragma once

#include <Strata/StrataExport.h>

#include <Core/Version.h>

#include <QString>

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

    static IApplication* g_pInstance;
};
