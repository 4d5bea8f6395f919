/*
 * Declares a switchable object that follows the content search and keeps at most one online
 * request for it. Enabling subscribes to the content search, whose changes arrive in update; the
 * request's own signals arrive in updateMoreAvailableFlag and onRequestStateChanged. Other code
 * listens through the connect methods.
 */
#pragma once

#include <Trovia/IContentOnlineSearchAL.h>
#include <Trovia/IContentSearchAL.h>
#include <Trovia/TroviaExport.h>

#include <Core/IObjectRegistry.h>
#include <Core/Switchable.h>

namespace JXV::content::AL {

// Hands the keywords of each keyword search to the Pixabay source and keeps its one request.
class JXV_TROVIA_EXPORT ContentOnlineSearchAL : public virtual IContentOnlineSearchAL, public AbstractRegisteredObject, public Switchable
{
public:
    explicit ContentOnlineSearchAL(const std::shared_ptr<IObjectRegistry>& registry);
    ~ContentOnlineSearchAL() override;
    // The connected callbacks capture this, so a copy would leave them bound to the first object.
    ContentOnlineSearchAL(const ContentOnlineSearchAL&) = delete;
    ContentOnlineSearchAL& operator=(const ContentOnlineSearchAL&) = delete;

    bool isActive() const override { return m_active; }
    void setActive(bool active);
    nod::connection connectStateChanged(std::function<void(bool)> slot) override;
    void fetchMore() override;
    nod::connection connectMoreAvailableChanged(std::function<void(bool)> slot) override;
    nod::connection connectFirstFetchMoreResultsReceived(std::function<void()> slot) override;
    nod::connection connectErrorOccured(std::function<void(std::shared_ptr<IOnlineContentSource>, int)> slot) override;

    // The value as of the last updateMoreAvailableFlag, not a fresh question to the request.
    bool isMoreAvailable() const { return m_moreAvailable; }
    // Set by fetchMore, even without a request; it ends when the request finishes or stops, or
    // when searching turns inactive.
    bool isFetchMorePending() const { return m_fetchMorePending; }
    const std::shared_ptr<IOnlineSearchRequest>& currentRequest() const { return m_request; }

    void update();
    void updateMoreAvailableFlag();
    void onRequestStateChanged(FileSystem::IAsyncRequest::RequestState state);

protected:
    void enablingChanged() override;

private:
    void dropRequest();

    bool m_active = false;
    bool m_moreAvailable = false;
    bool m_fetchMorePending = false;
    nod::signal_type<nod::multithread_policy, void(bool)> m_stateChanged;
    std::weak_ptr<IContentSearchAL> m_contentSearch;
    nod::scoped_connection m_searchChangedConnection;
    // Compared with the new keywords to tell whether a new request is needed; empty while
    // inactive.
    QStringList m_lastKeywords;
    nod::signal_type<nod::multithread_policy, void(bool)> m_moreAvailableChanged;
    nod::signal_type<nod::multithread_policy, void()> m_firstFetchMoreResults;
    nod::signal_type<nod::multithread_policy, void(std::shared_ptr<IOnlineContentSource>, int)> m_errorOccured;
    std::weak_ptr<IContentSource> m_allOnlineSources;
    std::weak_ptr<IOnlineContentSource> m_pixabaySource;
    std::shared_ptr<IOnlineSearchRequest> m_request;
    // Declared after the request, so on destruction these connections are cut before the request
    // is released.
    nod::scoped_connection m_moreAvailableConnection;
    nod::scoped_connection m_stateConnection;
    nod::scoped_connection m_errorConnection;
};

} // namespace JXV::content::AL
