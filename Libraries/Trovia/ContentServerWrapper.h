// ContentServerWrapper, which reads the content server's product list.
#pragma once

#include <Trovia/IContentServerWrapper.h>
#include <Trovia/TroviaExport.h>

#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/IApplicationConfiguration.h>
#include <Core/Version.h>

#include <QDomElement>
#include <QUrl>

#include <map>
#include <memory>

class QTextDocument;

namespace JXV::network {
class IHttpAccess;
}

namespace JXV::trovia {

// Reads the content server's product list. Requests go only to the configured server address, and
// the download addresses it hands out are only those on that server's host.
class JXV_TROVIA_EXPORT ContentServerWrapper : public virtual IContentServerWrapper, public AbstractRegisteredObject
{
public:
    // A reply larger than this is refused unread.
    static constexpr qint64 MAX_REPLY_BYTES = qint64(8) << 20;
    // The configuration key that replaces ASSET_PACKAGE_LIBRARY_URL.
    static constexpr const char* SERVER_URL_KEY = "ASSET_PACKAGE_LIBRARY_URL";

    ContentServerWrapper(const std::shared_ptr<FileSystem::IPathFactory>& pathFactory,
                         const std::shared_ptr<network::IHttpAccess>& serverAccess,
                         const std::shared_ptr<IApplicationConfiguration>& configuration);
    ~ContentServerWrapper() override;

    bool isConnected() const override { return m_connected; }
    const std::map<int, PackageInfo>& availablePackages() const override { return m_packages; }
    nod::connection connectAvailablePackagesChanged(const std::function<void()>& slot) override;
    std::shared_ptr<FileSystem::IPath> downloadUrl(int id, bool preview) const override;
    void updateAvailablePackageInfo(bool async) override;

    // The server address in use; empty when no server is configured.
    const QString& serverUrl() const { return m_serverUrl; }
    // The last asynchronous request started; empty before the first.
    std::shared_ptr<FileSystem::IAsyncRequest> lastRequest() const { return m_request; }
    // Fills info from one product element; the id it read.
    int readProductInfo(const QDomElement& product, PackageInfo& info);
    // Reads a reply of the server: the products it lists are stored and the change is told.
    void readReply(const QByteArray& body);
    // Why the last reply read gave no list (too large, no XML, no products); empty when it gave one.
    const QString& lastReplyProblem() const { return m_replyProblem; }

private:
    QString plainText(const QString& html);
    // The path of an address the server gave, or the path of the empty text when it is not on the server.
    std::shared_ptr<FileSystem::IPath> serverPath(FileSystem::IPathFactory& factory, const QString& text) const;

    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    bool m_connected = false;
    std::map<int, PackageInfo> m_packages;
    nod::signal<void()> m_availablePackagesChanged;
    std::shared_ptr<FileSystem::IAsyncRequest> m_request;
    std::weak_ptr<network::IHttpAccess> m_serverAccess;
    Version m_appVersion;
    QString m_serverUrl;
    QUrl m_server;
    QString m_replyProblem;
    // Reused for every HTML text; loads no resource a text names.
    std::unique_ptr<QTextDocument> m_textDocument;
    // Replies that arrive after the client has gone find it gone through this.
    std::shared_ptr<ContentServerWrapper*> m_self = std::make_shared<ContentServerWrapper*>(this);
};

} // namespace JXV::trovia
