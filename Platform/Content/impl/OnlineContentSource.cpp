/*
 * Searches an online service page by page over HTTP and turns its JSON replies into contents. A
 * search request shows one lasting state to the outside, while a separate HTTP request fetches
 * each page. The reply is parsed by contentsOf, then pageStateChanged adds the contents to the
 * request and to the source and ends the outer state. An adapter supplies what is specific to the
 * service, from the query to the fields of a reply. Several sources can be combined into one that
 * looks contents up in each by turn.
 */
#include <Content/AbstractContents.h>
#include <Content/OnlineContentSource.h>

#include <Core/FileSystem/AsyncRequest.h>
#include <Core/FileSystem/UrlPath.h>
#include <Core/Logger.h>
#include <Core/Signals/Signal.h>

#include <Content/IHttpAccess.h>

#include <QJsonDocument>

#include <algorithm>

namespace JXV::content {

namespace {

// An online address as the content's path: such content cannot be reached from a document alone.
std::shared_ptr<FileSystem::IPath> onlinePath(const std::shared_ptr<FileSystem::IPath>& path)
{
    // A missing or empty address gives null, so a content without a preview gets a null preview
    // path.
    if (!path || path->isEmpty())
        return nullptr;
    return std::make_shared<FileSystem::UrlPath>(path->toString(), true);
}

} // namespace

// The paged request: an own AsyncRequest carries the state, one HTTP request per page feeds it.
class OnlineSearchRequest : public IOnlineSearchRequest, public std::enable_shared_from_this<OnlineSearchRequest>
{
public:
    OnlineSearchRequest(std::weak_ptr<OnlineContentSource> source, std::shared_ptr<FileSystem::IPath> query, float timeout)
        : m_source(std::move(source)), m_query(std::move(query)),
          m_state(std::make_shared<FileSystem::AsyncRequest>(m_query->toString(), 0.0f)), m_timeout(timeout)
    {
    }

    // Has to run after construction and before start: weak_from_this() is empty until a shared_ptr
    // owns the object. The callbacks hold the request weakly because the request owns m_state, and
    // a strong pointer would keep both alive for good.
    void prepare()
    {
        const std::weak_ptr<OnlineSearchRequest> self = weak_from_this();
        m_state->setStartMethod([self] {
            if (const auto request = self.lock())
                request->requestPage();
        });
        m_state->setCancelMethod([self] {
            if (const auto request = self.lock(); request && request->m_page)
                request->m_page->cancel();
        });
    }

    void start() override { m_state->start(); }
    void cancel() override { m_state->cancel(); }
    RequestState state() const override { return m_state->state(); }
    nod::connection connectStateChanged(std::function<void(RequestState)> slot) const override
    {
        return m_state->connectStateChanged(std::move(slot));
    }
    nod::connection connectProgress(std::function<void(double)> slot) const override
    {
        return m_state->connectProgress(std::move(slot));
    }
    nod::connection connectError(std::function<void(int)> slot) const override
    {
        return m_state->connectError(std::move(slot));
    }
    QString name() const override { return m_state->name(); }
    float timeout() const override { return m_timeout; }
    double progress() const override { return m_state->progress(); }
    int errorCode() const override { return m_state->errorCode(); }
    unsigned httpStatus() const override { return m_state->httpStatus(); }
    bool abortedByTimeout() const override { return m_state->abortedByTimeout(); }

    // With a total of 50 and 20 results there is more to fetch. An empty page ends it even so, as
    // a service that announces more than it delivers would otherwise be asked again and again.
    bool moreAvailable() const override { return m_total > static_cast<int>(m_results.size()) && m_lastPageGaveAny; }
    void fetchMore() override
    {
        // Starting the same state object again leads to requestPage for the next page. A call
        // while a page is under way is ignored.
        if (moreAvailable() && !isUnderWay(state()))
            m_state->start();
    }
    nod::connection connectMoreAvailableChanged(std::function<void(bool)> slot) const override
    {
        return m_moreAvailableChanged.connect(std::move(slot));
    }
    ContentList results() const override { return m_results; }

private:
    // Code 0 means that no particular error is known, and the state fails without one.
    void fail(int code)
    {
        if (code != 0)
            m_state->setErrorCode(code);
        else
            m_state->fail();
    }

    void requestPage()
    {
        const auto source = m_source.lock();
        const auto access = source ? source->m_access.lock() : nullptr;
        if (!access) {
            m_state->fail();
            return;
        }
        // Pages count from 1, and only finished ones are counted: after two of them page 3 is
        // asked for, and asked for again if it fails.
        const int page = m_pagesReceived + 1;
        source->m_adapter->adaptQueryPath(m_query, page);
        network::RequestData data(m_query->toString(), m_timeout, std::nullopt, {}, false,
                                  source->m_adapter->requestHeaders());
        const std::weak_ptr<OnlineSearchRequest> self = weak_from_this();
        // The parsing callback fills these two and the state callback reads them. Both run after
        // this function may have returned, so they share ownership.
        auto received = std::make_shared<ContentList>();
        auto total = std::make_shared<int>(0);
        m_page = access->createRequest(data, [self, received, total](std::shared_ptr<QByteArray> body) {
            const auto request = self.lock();
            const auto source = request ? request->m_source.lock() : nullptr;
            if (!source || !body)
                throw std::runtime_error("the online source is gone");
            *received = source->contentsOf(*body, total.get());
        });
        // Connected before the page starts, so that even an immediate end is noticed.
        m_pageConnection = m_page->connectStateChanged([self, received, total](RequestState state) {
            if (const auto request = self.lock())
                request->pageStateChanged(state, *received, *total);
        });
        m_page->start();
    }

    void pageStateChanged(RequestState state, const ContentList& received, int total)
    {
        if (!hasEnded(state))
            return;
        // Taken before the counters change, to tell below whether the answer has changed.
        const bool before = moreAvailable();
        // Emptying m_page first matters for the aborted case: m_state->cancel() runs the cancel
        // method, which then finds no page to cancel. The local pointer keeps the ended page alive
        // for its error code.
        const auto page = std::exchange(m_page, nullptr);
        m_pageConnection.disconnect();
        if (state == Finished) {
            ++m_pagesReceived;
            m_total = total;
            m_lastPageGaveAny = !received.empty();
            m_results.insert(m_results.end(), received.begin(), received.end());
            // The request keeps its results even when the source is gone by now.
            if (const auto source = m_source.lock())
                source->addContent(received);
        }
        // Sent before the outer state ends, so moreAvailable() is already up to date for whoever
        // reacts to the end.
        if (moreAvailable() != before)
            m_moreAvailableChanged.emit(moreAvailable());
        if (state == Finished)
            m_state->finishSuccessfully();
        else if (state == Aborted)
            m_state->cancel();
        else
            fail(page ? page->errorCode() : 0);
    }

    std::weak_ptr<OnlineContentSource> m_source;
    // Must stay declared ahead of m_state, whose initialiser reads the text of the query.
    std::shared_ptr<FileSystem::IPath> m_query;
    std::shared_ptr<FileSystem::AsyncRequest> m_state;
    float m_timeout;
    std::shared_ptr<FileSystem::IAsyncRequest> m_page;
    // Disconnects by itself when the request is destroyed, should the page request live longer.
    nod::scoped_connection m_pageConnection;
    int m_pagesReceived = 0;
    // The 0 keeps moreAvailable() false until a first page has told the total.
    int m_total = 0;
    bool m_lastPageGaveAny = true;
    ContentList m_results;
    Signals::Signal<bool> m_moreAvailableChanged;
};

// A page size below 1 is raised to 1: -5 becomes 1, while 20 stays.
OnlineContentSource::OnlineContentSource(const QString& name, std::shared_ptr<IOnlineContentSourceAdapter> adapter,
                                         std::weak_ptr<network::IHttpAccess> access, int pageSize, float timeoutSeconds)
    : AbstractContentSource(name), m_adapter(std::move(adapter)), m_access(std::move(access)),
      m_pageSize(std::max(1, pageSize)), m_timeoutSeconds(timeoutSeconds)
{
}

std::shared_ptr<IOnlineSearchRequest> OnlineContentSource::search(const QStringList& keywords)
{
    // The request gets only a weak pointer, so a running search doesn't keep its source alive. The
    // source itself must be owned by a shared_ptr, or the request finds no source and fails.
    const std::weak_ptr<OnlineContentSource> self =
        std::static_pointer_cast<OnlineContentSource>(weak_from_this().lock());
    auto request = std::make_shared<OnlineSearchRequest>(self,
                                                         m_adapter->createQueryPath(keywords.join(QLatin1Char(' ')), m_pageSize),
                                                         m_timeoutSeconds);
    request->prepare();
    // The request is already running when the caller receives it. A failure for want of HTTP
    // access can thus come before a slot is connected, and is then seen through state().
    request->start();
    return request;
}

ContentList OnlineContentSource::contentsOf(const QByteArray& reply, int* total) const
{
    // Checked before parsing, so an oversized reply costs no JSON work.
    if (reply.size() > maxReplySize)
        throw std::runtime_error("the reply is larger than 16 MiB");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw std::runtime_error("the reply is not a JSON object");
    const QJsonObject response = document.object();
    if (!m_adapter->isResponseValid(response))
        throw std::runtime_error("the reply was refused by the adapter");
    *total = std::max(0, m_adapter->extractTotalResultCount(response));
    QJsonArray descriptions;
    m_adapter->extractContentDescriptions(response, descriptions);
    ContentList contents;
    for (const QJsonValue& value : descriptions) {
        const QJsonObject description = value.toObject();
        // A description that is no object or is refused by the adapter is skipped alone, whereas a
        // bad reply as a whole throws. The list can therefore be shorter than the descriptions.
        if (!value.isObject() || !m_adapter->isContentDescriptionValid(description))
            continue;
        auto content = std::make_shared<AbstractBasicContent>(IMAGE_CONTENT_TYPE, m_adapter->extractTitle(description));
        // The service's own id takes the place of the checksum; it isn't computed from the bytes
        // of the content.
        content->setChecksum(m_adapter->extractOnlineId(description));
        const auto data = onlinePath(m_adapter->extractDataPath(description));
        content->setPath(data);
        content->setDataPath(data);
        content->setPreviewPath(onlinePath(m_adapter->extractPreviewPath(description)));
        const QString text = m_adapter->extractDescription(description);
        if (!text.isEmpty())
            content->setMetaData(QStringLiteral("Description"), text);
        std::shared_ptr<IContent> made = content;
        // The adapter's specific data comes last, when the general fields are already set.
        m_adapter->extractSpecificMetaData(description, made);
        contents.push_back(std::move(made));
    }
    return contents;
}

CombinedOnlineContentSource::CombinedOnlineContentSource(const QString& name,
                                                         std::vector<std::shared_ptr<AbstractContentSource>> sources)
    : AbstractContentSource(name), m_sources(std::move(sources))
{
    // Null sources are dropped once here, so the loops over m_sources need no check.
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), nullptr), m_sources.end());
    for (const auto& source : m_sources)
        source->setEnabled(isEnabled());
}

// The order of the sources decides: the first one that knows the path answers.
std::shared_ptr<IContent> CombinedOnlineContentSource::getContentByPath(const std::shared_ptr<FileSystem::IPath>& path) const
{
    for (const auto& source : m_sources)
        if (auto content = source->getContentByPath(path))
            return content;
    return nullptr;
}

// Hands the combined state down to each source, replacing whatever was set on that source alone.
void CombinedOnlineContentSource::enablingChanged()
{
    for (const auto& source : m_sources)
        source->setEnabled(isEnabled());
}

} // namespace JXV::content
