/*
 * Copies contents from the web or from local files into a managed folder and removes them from it.
 * copyContentAsync works out a destination, builds a download or a local copy request and queues
 * it by priority; startQueued keeps a limited number running, and copyEnded frees a place and
 * starts the next. Both kinds of request deliver their bytes to blobToCopyReceived, which writes
 * the file and then announces it. The callbacks hold the manager only weakly, so they notice when
 * it is gone.
 */
#include <Content/ContentManager.h>

#include <Core/FileSystem/AsyncRequest.h>
#include <Core/Logger.h>

#include <Content/IHttpAccess.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMetaObject>

#include <algorithm>

namespace JXV::content {

namespace {

// Downloads of packages may be large; the access service's default would cut them off.
constexpr float kDownloadTimeoutSeconds = 600.0f;

// Judged by the start of the unresolved text, without regard to case. Whatever has neither prefix
// is read as a local file.
bool isDownload(const FileSystem::IPath& source)
{
    const QString text = source.unresolvedPath();
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A name a hook gives becomes a file of the folder only as one plain name.
bool isSingleFileName(const QString& name)
{
    // Separators and the two dot names could lead out of the folder, "$(" opens a named location,
    // and a colon in second place looks like a drive, so "C:a.png" is refused.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0)) &&
           !name.contains(QLatin1String("$(")) && !(name.size() >= 2 && name.at(1) == QLatin1Char(':'));
}

// An empty checksum means that none was asked for and passes. toHex gives lower-case digits, so
// the expected text is lowered too before the comparison.
bool checksumMatches(const QByteArray& data, const QString& checksum)
{
    return checksum.isEmpty() ||
           QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()) == checksum.toLower();
}

} // namespace

ContentManager::ContentManager(std::shared_ptr<FileSystem::IPathFactory> pathFactory, const QString& rootNamedPath)
    : m_pathFactory(std::move(pathFactory))
{
    // Without a factory or a name m_root stays null; contentDir then returns null and
    // destinationOf refuses the copy.
    if (m_pathFactory && !rootNamedPath.isEmpty())
        m_root = m_pathFactory->createPath(rootNamedPath);
}

ContentManager::~ContentManager()
{
    // Callers may hold running requests that outlive the manager. Cutting the connections keeps
    // their later states away from a queue that no longer exists.
    for (auto& running : m_running)
        running.second.disconnect();
}

std::shared_ptr<FileSystem::IPath> ContentManager::contentDir(const std::shared_ptr<FileSystem::IPath>&) const
{
    return m_root;
}

QString ContentManager::contentDestinationFileName(const std::shared_ptr<FileSystem::IPath>& source) const
{
    return source ? source->name() : QString();
}

bool ContentManager::isContentValid(const std::shared_ptr<FileSystem::IPath>& path) const
{
    return path && path->exists();
}

// Reports trouble by throwing: localCopyRequest turns that into a failed request, while the
// download handler passes it on to the HTTP access. The added signal goes out only after the write
// has succeeded, so listeners can open the file.
void ContentManager::blobToCopyReceived(const std::shared_ptr<FileSystem::IPath>& path,
                                        const std::shared_ptr<QByteArray>& data)
{
    if (!path || !data)
        JXV_THROW(ContentManagementException, "No data or no destination for a copied content");
    if (const auto written = path->writeChecked(*data); !written)
        JXV_THROW(ContentManagementException, "The copied content could not be written: " + written.message().toStdString());
    emitContentAddedSignal({path});
}

// The source must not be null, as the warning reads its text; copyContentAsync checks this
// beforehand. A null result means there is no usable folder or name, and the copy is not queued.
std::shared_ptr<FileSystem::IPath> ContentManager::destinationOf(const std::shared_ptr<FileSystem::IPath>& source) const
{
    const auto folder = contentDir(source);
    const QString name = contentDestinationFileName(source);
    if (!folder || !isSingleFileName(name)) {
        JXV_WARN("A copy of '" + source->unresolvedPath().toStdString() + "' has no place in the content folder ('" +
                 name.toStdString() + "')");
        return nullptr;
    }
    return folder->child(name);
}

// Returns null if nothing was queued. Otherwise the request may already have been started on
// return, if a running place was free.
std::shared_ptr<FileSystem::IAsyncRequest> ContentManager::copyContentAsync(
    const std::shared_ptr<FileSystem::IPath>& source, const QString& checksum, int priority)
{
    if (!source)
        return nullptr;
    const auto destination = destinationOf(source);
    if (!destination)
        return nullptr;
    auto request = isDownload(*source) ? downloadRequest(source, checksum, destination)
                                       : localCopyRequest(source, checksum, destination);
    if (request)
        enqueue(request, priority);
    return request;
}

std::shared_ptr<FileSystem::IAsyncRequest>
ContentManager::downloadRequest(const std::shared_ptr<FileSystem::IPath>& source, const QString& checksum,
                                const std::shared_ptr<FileSystem::IPath>& destination)
{
    const auto access = m_httpAccess.lock();
    if (!access) {
        JXV_WARN("No HTTP access to download '" + source->unresolvedPath().toStdString() + "'");
        return nullptr;
    }
    // m_self holds a pointer to this manager. The handler keeps only a weak reference to it, whose
    // lock fails once the manager is gone, where a captured this would dangle.
    const std::weak_ptr<ContentManager*> self = m_self;
    // The checksum travels with the request data, so the handler below does not compare it, unlike
    // the local copy.
    network::RequestData data(source->unresolvedPath(), kDownloadTimeoutSeconds, std::nullopt, checksum);
    return access->createRequest(data, [self, destination](std::shared_ptr<QByteArray> bytes) {
        const auto manager = self.lock();
        if (!manager)
            throw ContentManagementException("The content manager of the copy is gone");
        (*manager)->blobToCopyReceived(destination, bytes);
    });
}

std::shared_ptr<FileSystem::IAsyncRequest>
ContentManager::localCopyRequest(const std::shared_ptr<FileSystem::IPath>& source, const QString& checksum,
                                 const std::shared_ptr<FileSystem::IPath>& destination)
{
    auto request = std::make_shared<FileSystem::AsyncRequest>(source->unresolvedPath(), 0.0f);
    // The request will store the start method, which holds the copy closure. A strong pointer in
    // there would make the request own itself, and it would never be freed.
    const std::weak_ptr<FileSystem::AsyncRequest> weakRequest = request;
    const std::weak_ptr<ContentManager*> self = m_self;
    const auto copy = [weakRequest, self, source, checksum, destination]() {
        const auto request = weakRequest.lock();
        const auto manager = self.lock();
        // The copy runs later than the start, so the request may have ended or been released in
        // between; then no file is written.
        if (!request || FileSystem::IAsyncRequest::hasEnded(request->state()))
            return;
        // A source above the limit is not read at all. It gives null bytes and so ends in the same
        // failure as an unreadable file.
        const auto bytes = source->size() <= MAX_LOCAL_COPY_BYTES ? source->readAll(MAX_LOCAL_COPY_BYTES) : nullptr;
        if (!manager || !bytes) {
            request->fail();
            return;
        }
        if (!checksumMatches(*bytes, checksum)) {
            JXV_WARN("MD5-check failed for '" + source->unresolvedPath().toStdString() + "'");
            request->setErrorCode(static_cast<int>(network::NetworkError::ChecksumCheckFailed));
            return;
        }
        // The closure is usually called by Qt's event loop, which exceptions must not pass
        // through, so a failed write becomes a failed request here.
        try {
            (*manager)->blobToCopyReceived(destination, bytes);
        } catch (const std::exception& error) {
            JXV_WARN("The copy of '" + source->unresolvedPath().toStdString() + "' failed: " + error.what());
            request->fail();
            return;
        }
        request->finishSuccessfully();
    };
    // The cancel method is empty because the copy has no transfer to stop; it looks at the
    // request's state when it runs. Without an application object there is no event loop to post
    // to, and the copy runs within start itself.
    request->setStartMethod([weakRequest, copy]() {
        if (const auto request = weakRequest.lock())
            request->setCancelMethod([] {});
        // The copy runs from the event loop, so whoever started it can follow its states first.
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), copy, Qt::QueuedConnection);
        else
            copy();
    });
    return request;
}

void ContentManager::enqueue(const std::shared_ptr<FileSystem::IAsyncRequest>& request, int priority)
{
    // Finds the first entry of lower priority, so equal priorities keep their order of arrival.
    // With 5, 3, 3, 1 waiting, a new 3 goes in front of the 1.
    const auto place = std::find_if(m_queue.begin(), m_queue.end(),
                                     [priority](const QueuedCopy& queued) { return queued.priority < priority; });
    m_queue.insert(place, {request, priority});
    startQueued();
}

void ContentManager::startQueued()
{
    while (m_running.size() < static_cast<std::size_t>(MAX_RUNNING_COPIES) && !m_queue.empty()) {
        const auto request = m_queue.front().request;
        m_queue.pop_front();
        // Started by its owner meanwhile: it runs outside the queue.
        if (request->state() != FileSystem::IAsyncRequest::Created)
            continue;
        const FileSystem::IAsyncRequest* key = request.get();
        const std::weak_ptr<ContentManager*> self = m_self;
        // The raw pointer serves only for comparison in copyEnded. A shared pointer held by the
        // request's own slot would keep the request alive for as long as the slot is connected.
        auto connection = request->connectStateChanged([self, key](FileSystem::IAsyncRequest::RequestState state) {
            if (const auto manager = self.lock(); manager && FileSystem::IAsyncRequest::hasEnded(state))
                (*manager)->copyEnded(key);
        });
        // Entered before the start, since a request may end within start and copyEnded must then
        // find it. That call runs startQueued again from inside this loop, which is why the entry
        // has already left the queue and the loop condition is read afresh.
        m_running.emplace_back(request, connection);
        request->start();
    }
}

void ContentManager::copyEnded(const FileSystem::IAsyncRequest* request)
{
    const auto running = std::find_if(m_running.begin(), m_running.end(),
                                      [request](const auto& entry) { return entry.first.get() == request; });
    if (running == m_running.end())
        return;
    running->second.disconnect();
    // copyEnded runs inside the state signal of the request, so dropping what may be its last
    // owner here could destroy the signal while it is being sent. The request is parked in m_ended
    // until another one ends: when B ends after A, A is released as this call returns and B is
    // parked.
    std::vector<std::shared_ptr<FileSystem::IAsyncRequest>> released;
    released.swap(m_ended);
    m_ended.push_back(running->first);
    m_running.erase(running);
    startQueued();
}

bool ContentManager::deleteContent(const std::shared_ptr<IContent>& content)
{
    if (!content)
        return false;
    // The data file is preferred where a content has one; the content's own path is the fallback.
    const auto file = content->dataPath() ? content->dataPath() : content->path();
    if (!file || !file->exists())
        return false;
    const auto folder = contentDir(file);
    // Only files inside the content folder are removed, so a content that merely refers to a file
    // elsewhere keeps that file.
    if (!folder || !file->liesInside(*folder)) {
        JXV_WARN(QStringLiteral("'%1' is not a content of this manager and is not removed")
                     .arg(file->toString())
                     .toStdString());
        return false;
    }
    // Called while the file still exists. The removal can fail after it, so this call does not
    // promise that the file will go; the deleted signal does, as it is sent only once the file is
    // gone.
    aboutToRemoveContent(file);
    if (!file->remove() || file->exists())
        return false;
    emitContentFilesDeletedSignal({file});
    return true;
}

nod::connection ContentManager::connectContentAdded(FilesChanged slot) { return m_contentAdded.connect(std::move(slot)); }

nod::connection ContentManager::connectContentFilesDeleted(FilesChanged slot)
{
    return m_contentFilesDeleted.connect(std::move(slot));
}

void ContentManager::emitContentAddedSignal(const PathList& files) { m_contentAdded(files); }

void ContentManager::emitContentFilesDeletedSignal(const PathList& files) { m_contentFilesDeleted(files); }

} // namespace JXV::content
