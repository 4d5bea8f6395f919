// OnlineContentSource, an online source over the HTTP access service that pages through replies with its adapter.
#pragma once

#include <Content/AbstractContentSource.h>
#include <Content/ContentExport.h>
#include <Content/IOnlineContentSource.h>

namespace JXV::network {
class IHttpAccess;
}

namespace JXV::content {

// An online source over the HTTP access service: each search pages through the service's replies
// with its adapter; the hits of every page become contents of the source whose paths are online
// addresses.
class JXV_CONTENT_EXPORT OnlineContentSource : public AbstractContentSource, public IOnlineContentSource
{
public:
    OnlineContentSource(const QString& name, std::shared_ptr<IOnlineContentSourceAdapter> adapter,
                        std::weak_ptr<network::IHttpAccess> access, int pageSize, float timeoutSeconds = 20.0f);

    std::shared_ptr<IOnlineSearchRequest> search(const QStringList& keywords) override;
    using AbstractContentSource::getContentByPath;

    // A reply larger than this fails its page.
    static constexpr qint64 maxReplySize = 16 * 1024 * 1024;

private:
    friend class OnlineSearchRequest;
    ContentList contentsOf(const QByteArray& reply, int* total) const;

    std::shared_ptr<IOnlineContentSourceAdapter> m_adapter;
    std::weak_ptr<network::IHttpAccess> m_access;
    int m_pageSize;
    float m_timeoutSeconds;
};

// The online sources together ("ALL_ONLINE_SOURCES"): their contents found by path, and switched on
// and off together.
class JXV_CONTENT_EXPORT CombinedOnlineContentSource : public AbstractContentSource
{
public:
    CombinedOnlineContentSource(const QString& name, std::vector<std::shared_ptr<AbstractContentSource>> sources);

    std::shared_ptr<IContent> getContentByPath(const std::shared_ptr<FileSystem::IPath>& path) const override;
    const std::vector<std::shared_ptr<AbstractContentSource>>& sources() const { return m_sources; }

protected:
    void enablingChanged() override;

private:
    std::vector<std::shared_ptr<AbstractContentSource>> m_sources;
};

} // namespace JXV::content
