// NetworkApplication, the host as the network classes see it: its name and version, no proxy.
#pragma once

#include <Strata/IApplication.h>

#include <nod/nod.hpp>

namespace JXV::Host {

// The host as the network classes see it: its name and version for the user agent, and no proxy
// set-up of its own (mode 2).
class NetworkApplication : public IApplication
{
public:
    void readProxySettings(CHttpProxySettings* settings) override;
    QString applicationName() const override;
    Version applicationVersion() const override;
    nod::connection connectStartupProgress(std::function<void(double)> slot) override;

    // Tells the subscribers (the splash screen) how far the start has come, from 0 to 1.
    void reportStartupProgress(double progress) { m_startupProgress(progress); }

private:
    nod::signal<void(double)> m_startupProgress;
};

// Publishes a host application object for the network classes while it lives.
class PublishedNetworkApplication
{
public:
    PublishedNetworkApplication() { IApplication::g_pInstance = &m_application; }
    PublishedNetworkApplication(const PublishedNetworkApplication&) = delete;
    PublishedNetworkApplication& operator=(const PublishedNetworkApplication&) = delete;
    ~PublishedNetworkApplication() { IApplication::g_pInstance = nullptr; }

    NetworkApplication& application() { return m_application; }

private:
    NetworkApplication m_application;
};

} // namespace JXV::Host
