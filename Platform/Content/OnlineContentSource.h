#pragma once

#include <Content/AbstractContentSource.h>
#include <Content/IOnlineContentSource.h>

namespace JXV::network {
class IHttpAccess;
}

namespace JXV::content {

// An online source over the HTTP access service: each search pages through the service's replies
// with its adapter; the hits of every page become contents of the source whose paths are online
// addresses.
class OnlineContentSource : public AbstractContentSource,
                            public IOnlineContentSource,
                            public std::enable_shared_from_this<OnlineContentSource>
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

} // namespace JXV::content
