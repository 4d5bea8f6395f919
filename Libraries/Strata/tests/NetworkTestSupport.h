#pragma once
// Loopback servers, a stand-in host application and a capture of Qt's debug output, shared by the
// network tests.

#include <Strata/IApplication.h>
#include <Strata/HttpProxySettings.h>

#include <Wirely/testing/LoopbackHttpServer.h>

#include <httplib.h>

#include <QString>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace StrataTesting {

// The host as the network classes see it; proxy mode 2 installs nothing.
class TestApplication : public IApplication
{
public:
    void readProxySettings(CHttpProxySettings* settings) override
    {
        settings->m_nMode = mode;
        settings->m_strHost = proxyHost;
        settings->m_nPort = proxyPort;
        settings->m_strUser = proxyUser;
        settings->m_strPassword = proxyPassword;
        settings->m_bCredentialsPending = credentialsPending;
    }
    QString applicationName() const override { return name; }
    JXV::Version applicationVersion() const override { return JXV::Version(version); }

    QString name = QStringLiteral("VelmoraTests");
    QString version = QStringLiteral("1.2.3");
    int mode = 2;
    QString proxyHost;
    int proxyPort = 0;
    QString proxyUser;
    QString proxyPassword;
    bool credentialsPending = false;
};

// Sets the host application for one test and puts the previous one back.
class ScopedApplication
{
public:
    explicit ScopedApplication(IApplication* application) : m_previous(IApplication::g_pInstance)
    {
        IApplication::g_pInstance = application;
    }
    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;
    ~ScopedApplication() { IApplication::g_pInstance = m_previous; }

private:
    IApplication* m_previous;
};

// A loopback server for one test.
class LoopbackServer : public JXV::network::LoopbackHttpServer
{
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes)
        : LoopbackHttpServer([&routes](httplib::Server& server) {
              routes(server);
              // One request per connection: a kept-alive connection would hold the server's stop.
              server.set_keep_alive_max_count(1);
              server.set_read_timeout(2, 0);
          })
    {
    }
};

// A loopback port whose connections the kernel accepts but nobody ever answers.
class SilentServer
{
public:
    SilentServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket, 16) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no silent loopback port");
        m_port = ntohs(address.sin_port);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    ~SilentServer() { ::close(m_socket); }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Collects what is written to Qt's debug output while it lives.
class QtMessageCapture
{
public:
    QtMessageCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&QtMessageCapture::handle);
    }
    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;
    ~QtMessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    std::vector<std::string> messages() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }
    int count(const std::string& text) const
    {
        int found = 0;
        for (const std::string& message : messages())
            found += message == text ? 1 : 0;
        return found;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (QtMessageCapture* capture = s_current) {
            std::lock_guard<std::mutex> lock(capture->m_mutex);
            capture->m_messages.push_back(text.toStdString());
        }
    }

    static inline QtMessageCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
};

} // namespace StrataTesting
