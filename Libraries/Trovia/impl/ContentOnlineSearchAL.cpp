/*
 * Turns the current keyword search into an online search request and reports its progress. While
 * enabled, a change of the content search leads to update, which decides whether online searching
 * is active and replaces the request when the keywords differ. Signals of the request feed the
 * more-available flag and the wait begun by fetchMore. Flags are changed before their signals go
 * out, so listeners read the new state.
 */
#include <Trovia/impl/ContentOnlineSearchAL.h>

namespace JXV::content::AL {

namespace {

constexpr const char* kPixabaySourceId = "PIXABAY_SOURCE";

// Null for a missing source as well as for one that cannot be switched, since dynamic_cast of a
// null pointer yields null.
ISwitchable* switchableOf(const std::shared_ptr<IContentSource>& source)
{
    return dynamic_cast<ISwitchable*>(source.get());
}

} // namespace

ContentOnlineSearchAL::ContentOnlineSearchAL(const std::shared_ptr<IObjectRegistry>& registry)
    : Switchable(true, false)
{
    m_contentSearch = registry->getObject<IContentSearchAL>(IContentSearchAL::ID);
    m_pixabaySource = registry->getObject<IOnlineContentSource>(kPixabaySourceId);
    const auto all = registry->getObject<IContentSource>(IOnlineContentSource::ALL_ONLINE_SOURCES_ID);
    m_allOnlineSources = all;
    const auto* switchable = switchableOf(all);
    Switchable::setEnabled(switchable && switchable->isEnabled());
    // Run directly, so the subscription and the first update take place during construction for
    // either initial value.
    enablingChanged();
}

ContentOnlineSearchAL::~ContentOnlineSearchAL() = default;

void ContentOnlineSearchAL::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_stateChanged(active);
}

nod::connection ContentOnlineSearchAL::connectStateChanged(std::function<void(bool)> slot)
{
    return m_stateChanged.connect(std::move(slot));
}

nod::connection ContentOnlineSearchAL::connectMoreAvailableChanged(std::function<void(bool)> slot)
{
    return m_moreAvailableChanged.connect(std::move(slot));
}

nod::connection ContentOnlineSearchAL::connectFirstFetchMoreResultsReceived(std::function<void()> slot)
{
    return m_firstFetchMoreResults.connect(std::move(slot));
}

nod::connection
ContentOnlineSearchAL::connectErrorOccured(std::function<void(std::shared_ptr<IOnlineContentSource>, int)> slot)
{
    return m_errorOccured.connect(std::move(slot));
}

void ContentOnlineSearchAL::enablingChanged()
{
    if (isEnabled()) {
        if (const auto search = m_contentSearch.lock())
            m_searchChangedConnection = search->connectSearchChanged(
                [this](IContentSearchAL::SearchMode, const QString&, std::shared_ptr<IContent>) { update(); });
    } else {
        m_searchChangedConnection.disconnect();
    }
    if (auto* all = switchableOf(m_allOnlineSources.lock()))
        all->setEnabled(isEnabled());
    update();
}

void ContentOnlineSearchAL::dropRequest()
{
    // The slots go before the request, because another owner may keep the released request alive
    // and its signals would then reach the next search.
    m_moreAvailableConnection.disconnect();
    m_stateConnection.disconnect();
    m_errorConnection.disconnect();
    m_request.reset();
}

void ContentOnlineSearchAL::update()
{
    const auto search = m_contentSearch.lock();
    setActive(isEnabled() && search && search->searchMode() == IContentSearchAL::KeywordSearch);
    if (!m_active) {
        dropRequest();
        // Forgetting the keywords lets the same words start a new request once keyword searching
        // is active again.
        m_lastKeywords.clear();
        m_fetchMorePending = false;
    } else {
        const QStringList keywords = search->actuallySearchedKeywords();
        if (keywords != m_lastKeywords) {
            const auto source = m_pixabaySource.lock();
            // The previous request is released, not cancelled.
            dropRequest();
            m_request = source ? source->search(keywords) : nullptr;
            if (m_request) {
                m_moreAvailableConnection = m_request->connectMoreAvailableChanged([this](bool) { updateMoreAvailableFlag(); });
                m_stateConnection = m_request->connectStateChanged(
                    [this](FileSystem::IAsyncRequest::RequestState state) { onRequestStateChanged(state); });
                m_errorConnection = m_request->connectError([this](int code) { m_errorOccured(m_pixabaySource.lock(), code); });
            }
        }
        // Stored even when no request came about, so a repeated signal with the same words does
        // not try again.
        m_lastKeywords = keywords;
    }
    updateMoreAvailableFlag();
}

void ContentOnlineSearchAL::updateMoreAvailableFlag()
{
    const bool more = m_request && m_request->moreAvailable();
    if (more == m_moreAvailable)
        return;
    m_moreAvailable = more;
    m_moreAvailableChanged(more);
}

void ContentOnlineSearchAL::fetchMore()
{
    // Set before the request is asked, so a state change sent from within fetchMore already
    // counts.
    m_fetchMorePending = true;
    if (m_request && m_request->moreAvailable())
        m_request->fetchMore();
}

void ContentOnlineSearchAL::onRequestStateChanged(FileSystem::IAsyncRequest::RequestState state)
{
    updateMoreAvailableFlag();
    if (!m_fetchMorePending)
        return;
    if (state == FileSystem::IAsyncRequest::Finished) {
        // Cleared before the signal, so a listener that calls fetchMore again keeps its new wait.
        m_fetchMorePending = false;
        m_firstFetchMoreResults();
    } else {
        // Any other state keeps the wait only while the request is under way; a request that
        // stopped without finishing ends it with no signal.
        m_fetchMorePending = m_request && FileSystem::IAsyncRequest::isUnderWay(m_request->state());
    }
}

} // namespace JXV::content::AL
