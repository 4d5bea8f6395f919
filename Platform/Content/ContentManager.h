// ContentManager, which copies package contents into place and removes them, and the caching manager it tells.
#pragma once

#include <Content/ContentExport.h>
#include <Content/IContent.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace JXV::network {
class IHttpAccess;
}

namespace JXV::content {

// A failure of a content manager's copy or removal.
class ContentManagementException : public BaseException
{
public:
    using BaseException::BaseException;
};

// Told before a package file is downloaded anew or removed ("CACHING_MANAGER_ID").
class ICachingManager : public virtual IRegisteredObject
{
public:
    virtual void resetPackage(int productId) = 0;
};

class IContentManager : public virtual IRegisteredObject
{
public:
    using PathList = std::vector<std::shared_ptr<FileSystem::IPath>>;
    using FilesChanged = std::function<void(const PathList&)>;

    virtual std::shared_ptr<FileSystem::IAsyncRequest>
    copyContentAsync(const std::shared_ptr<FileSystem::IPath>& source, const QString& checksum, int priority) = 0;
    virtual bool deleteContent(const std::shared_ptr<IContent>& content) = 0;
    virtual nod::connection connectContentAdded(FilesChanged slot) = 0;
    virtual nod::connection connectContentFilesDeleted(FilesChanged slot) = 0;
};

// Keeps contents as files in its folders. Copies (downloads through the HTTP access service, or
// copies of local files) run through a copy queue, a few at a time, higher priorities first; the
// received bytes go to blobToCopyReceived with the destination that contentDir and
// contentDestinationFileName name. All calls on the GUI thread.
class JXV_CONTENT_EXPORT ContentManager : public virtual IContentManager, public AbstractRegisteredObject
{
public:
    static constexpr int MAX_RUNNING_COPIES = 2;
    // A local file larger than this is not copied.
    static constexpr std::int64_t MAX_LOCAL_COPY_BYTES = std::int64_t(1) << 30;

    ContentManager(std::shared_ptr<FileSystem::IPathFactory> pathFactory, const QString& rootNamedPath);
    ContentManager(const ContentManager&) = delete;
    ContentManager& operator=(const ContentManager&) = delete;
    ~ContentManager() override;

    // The service that downloads online sources; without one they are refused.
    void setHttpAccess(std::weak_ptr<network::IHttpAccess> httpAccess) { m_httpAccess = std::move(httpAccess); }

    // A copy of source into the manager's folder. A non-empty checksum is the MD5 the bytes must
    // have. The request is queued (it starts when a place in the queue is free) and ends in 3, or in 5
    // or 6 when the source could not be read, the checksum differed or the hook threw. Empty when
    // nothing could be started; the naming hooks' exceptions pass on.
    std::shared_ptr<FileSystem::IAsyncRequest> copyContentAsync(const std::shared_ptr<FileSystem::IPath>& source,
                                                                const QString& checksum, int priority) override;
    // Removes the content's file (only inside the manager's folder), after aboutToRemoveContent.
    bool deleteContent(const std::shared_ptr<IContent>& content) override;

    nod::connection connectContentAdded(FilesChanged slot) override;
    nod::connection connectContentFilesDeleted(FilesChanged slot) override;
    void emitContentAddedSignal(const PathList& files);
    void emitContentFilesDeletedSignal(const PathList& files);

    std::shared_ptr<FileSystem::IPathFactory> pathFactory() const { return m_pathFactory; }
    std::size_t queuedCopies() const { return m_queue.size(); }
    std::size_t runningCopies() const { return m_running.size(); }

    // The hooks, in this order; subclasses override them.
    // The folder a content of that path is kept in; the root folder here.
    virtual std::shared_ptr<FileSystem::IPath> contentDir(const std::shared_ptr<FileSystem::IPath>& path) const;
    // Writes the bytes to path, or throws ContentManagementException; announces the new file.
    virtual void blobToCopyReceived(const std::shared_ptr<FileSystem::IPath>& path, const std::shared_ptr<QByteArray>& data);
    // The file name a copy of source gets; the source's own name here.
    virtual QString contentDestinationFileName(const std::shared_ptr<FileSystem::IPath>& source) const;
    // Whether a content's file may be handed out: it exists.
    virtual bool isContentValid(const std::shared_ptr<FileSystem::IPath>& path) const;
    virtual void aboutToRemoveContent(const std::shared_ptr<FileSystem::IPath>&) {}

private:
    struct QueuedCopy
    {
        std::shared_ptr<FileSystem::IAsyncRequest> request;
        int priority;
    };

    std::shared_ptr<FileSystem::IPath> destinationOf(const std::shared_ptr<FileSystem::IPath>& source) const;
    std::shared_ptr<FileSystem::IAsyncRequest> downloadRequest(const std::shared_ptr<FileSystem::IPath>& source,
                                                               const QString& checksum,
                                                               const std::shared_ptr<FileSystem::IPath>& destination);
    std::shared_ptr<FileSystem::IAsyncRequest> localCopyRequest(const std::shared_ptr<FileSystem::IPath>& source,
                                                                const QString& checksum,
                                                                const std::shared_ptr<FileSystem::IPath>& destination);
    void enqueue(const std::shared_ptr<FileSystem::IAsyncRequest>& request, int priority);
    void startQueued();
    void copyEnded(const FileSystem::IAsyncRequest* request);

    std::shared_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::shared_ptr<FileSystem::IPath> m_root;
    std::weak_ptr<network::IHttpAccess> m_httpAccess;
    std::deque<QueuedCopy> m_queue;
    std::vector<std::pair<std::shared_ptr<FileSystem::IAsyncRequest>, nod::connection>> m_running;
    // Ended copies, released at the next end (never inside their own state signal).
    std::vector<std::shared_ptr<FileSystem::IAsyncRequest>> m_ended;
    // Callbacks of copies that outlive the manager find it gone through this.
    std::shared_ptr<ContentManager*> m_self = std::make_shared<ContentManager*>(this);
    nod::signal<void(const PathList&)> m_contentAdded;
    nod::signal<void(const PathList&)> m_contentFilesDeleted;
};

} // namespace JXV::content
