/*
 * Tests ContentOnlineSearchAL between a real ContentSearchAL and a fake online source. A keyword
 * search on the content search makes the online search ask the source, which hands out a
 * FakeRequest and keeps it. The test then plays the server by changing the state, the
 * more-available answer or the error of that request by hand. What the online search passes on is
 * collected in the fixture's vectors and counters. No request moves by itself, so the order of the
 * test's calls decides what the online search gets to see.
 */
#include "SearchTestSupport.h"

#include <Trovia/impl/ContentOnlineSearchAL.h>

#include <Content/ISimpleContentSource.h>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::content::AL;
using namespace JXV::trovia::test;

namespace {

using RequestState = FileSystem::IAsyncRequest::RequestState;

// A request whose state, more-available answer and errors the test drives.
class FakeRequest : public IOnlineSearchRequest
{
public:
    explicit FakeRequest(QStringList keywords) : keywords(std::move(keywords)) {}
    // Does nothing, so a request stays in Waiting until the test calls setState.
    void start() override {}
    void cancel() override { ++cancels; }
    RequestState state() const override { return m_state; }
    nod::connection connectStateChanged(std::function<void(RequestState)> slot) const override
    {
        return m_stateChanged.connect(std::move(slot));
    }
    // Progress is never reported here, so the slot is dropped and an empty connection returned.
    nod::connection connectProgress(std::function<void(double)>) const override { return {}; }
    nod::connection connectError(std::function<void(int)> slot) const override { return m_error.connect(std::move(slot)); }
    QString name() const override { return {}; }
    float timeout() const override { return 0; }
    double progress() const override { return 0; }
    int errorCode() const override { return 0; }
    unsigned httpStatus() const override { return 0; }
    bool abortedByTimeout() const override { return false; }
    bool moreAvailable() const override { return m_more; }
    // Only counts the call. The test decides through setState when the page asked for has arrived.
    void fetchMore() override { ++fetches; }
    nod::connection connectMoreAvailableChanged(std::function<void(bool)> slot) const override
    {
        return m_moreChanged.connect(std::move(slot));
    }
    ContentList results() const override { return {}; }

    // Stores the state before it signals, so a slot that asks state() already gets the new value.
    // setMore follows the same order.
    void setState(RequestState state)
    {
        m_state = state;
        m_stateChanged(state);
    }
    void setMore(bool more)
    {
        m_more = more;
        m_moreChanged(more);
    }
    // Emits the error alone and leaves the state as it was, so errors can be tested apart from
    // state changes.
    void fail(int code) { m_error(code); }

    QStringList keywords;
    int fetches = 0;
    int cancels = 0;

private:
    RequestState m_state = RequestState::Waiting;
    bool m_more = false;
    // The signals are mutable because the connect methods of the interface are const.
    mutable nod::signal_type<nod::multithread_policy, void(RequestState)> m_stateChanged;
    mutable nod::signal_type<nod::multithread_policy, void(int)> m_error;
    mutable nod::signal_type<nod::multithread_policy, void(bool)> m_moreChanged;
};

// Makes a new request for each search and keeps them all. The size of the list is the number of
// searches asked for, and a request can still be driven after the online search has let go of it.
class FakeOnlineSource : public IOnlineContentSource, public AbstractContentSource
{
public:
    FakeOnlineSource() : AbstractContentSource(QStringLiteral("Pixabay")) {}
    using AbstractContentSource::getContentByPath;
    std::shared_ptr<IOnlineSearchRequest> search(const QStringList& keywords) override
    {
        requests.push_back(std::make_shared<FakeRequest>(keywords));
        return requests.back();
    }
    std::vector<std::shared_ptr<FakeRequest>> requests;
};

class OnlineSearch : public ::testing::Test
{
protected:
    // The content search and both sources must be registered before the online search is
    // constructed from the registry. The slots are connected afterwards, so the recorded signals
    // cover changes only and not the initial state.
    void SetUp() override
    {
        services.registry->addRegisteredObject(IContentSearchAL::ID, search);
        services.registry->addRegisteredObject("PIXABAY_SOURCE", pixabay);
        services.registry->addRegisteredObject(IOnlineContentSource::ALL_ONLINE_SOURCES_ID, all);
        online = std::make_shared<ContentOnlineSearchAL>(services.registry);
        connections.emplace_back(online->connectStateChanged([this](bool active) { states.push_back(active); }));
        connections.emplace_back(online->connectMoreAvailableChanged([this](bool more) { mores.push_back(more); }));
        connections.emplace_back(online->connectFirstFetchMoreResultsReceived([this] { ++firstResults; }));
        connections.emplace_back(online->connectErrorOccured(
            [this](std::shared_ptr<IOnlineContentSource> source, int code) { errors.push_back({source, code}); }));
    }

    std::shared_ptr<FakeRequest> lastRequest() const { return pixabay->requests.empty() ? nullptr : pixabay->requests.back(); }

    SearchRegistry services;
    // Initialised from services, which therefore has to be declared before it.
    std::shared_ptr<ContentSearchAL> search = services.makeSearch();
    std::shared_ptr<FakeOnlineSource> pixabay = std::make_shared<FakeOnlineSource>();
    std::shared_ptr<SimpleContentSource> all = std::make_shared<SimpleContentSource>(QStringLiteral("AllOnline"));
    std::shared_ptr<ContentOnlineSearchAL> online;
    std::vector<nod::scoped_connection> connections;
    std::vector<bool> states;
    std::vector<bool> mores;
    int firstResults = 0;
    std::vector<std::pair<std::shared_ptr<IOnlineContentSource>, int>> errors;
};

// The online search is active while it is enabled and the content search is in keyword mode. A
// source search ends the activity and drops the request, but leaves the search enabled.
TEST_F(OnlineSearch, FollowsKeywordSearchesOnly)
{
    // Active from the start in the keyword mode, but the empty list asks for nothing.
    EXPECT_TRUE(online->isActive());
    EXPECT_TRUE(pixabay->requests.empty());
    EXPECT_FALSE(online->isMoreAvailable());

    search->searchKeywords(QStringLiteral("Haus Baum"), false);
    ASSERT_EQ(pixabay->requests.size(), 1u);
    EXPECT_EQ(lastRequest()->keywords, (QStringList{"Haus", "Baum"}));
    // The same words again: no new request; another order: a new one.
    search->searchKeywords(QStringLiteral("Haus Baum"), true);
    // The forced repetition makes the content search run again, but the keyword list is unchanged,
    // so the source is not asked a second time. The list is compared in order, which is why "Baum
    // Haus" counts as new.
    EXPECT_EQ(pixabay->requests.size(), 1u);
    search->searchKeywords(QStringLiteral("Baum Haus"), false);
    EXPECT_EQ(pixabay->requests.size(), 2u);

    search->searchSource(QStringLiteral("OwnPictures"));
    EXPECT_FALSE(online->isActive());
    EXPECT_FALSE(online->currentRequest());
    EXPECT_TRUE(online->isEnabled());
    // The active start is not in the list because it was never a change; the single entry comes
    // from the source search.
    EXPECT_EQ(states, (std::vector<bool>{false}));
}

// Switching off also disables the combined source, drops the request and takes back the
// more-available answer, which is why mores ends with false.
TEST_F(OnlineSearch, SwitchingOffDropsTheRequestAndOnAsksAgain)
{
    search->searchKeywords(QStringLiteral("Haus"), false);
    lastRequest()->setMore(true);
    EXPECT_EQ(mores, (std::vector<bool>{true}));
    online->setEnabled(false);
    EXPECT_FALSE(all->isEnabled());
    EXPECT_FALSE(online->currentRequest());
    EXPECT_EQ(states, (std::vector<bool>{false}));
    EXPECT_EQ(mores, (std::vector<bool>{true, false}));
    // Off: searches are not followed.
    search->searchKeywords(QStringLiteral("Baum"), false);
    EXPECT_EQ(pixabay->requests.size(), 1u);

    online->setEnabled(true);
    EXPECT_TRUE(all->isEnabled());
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    ASSERT_EQ(pixabay->requests.size(), 2u);
    // Switching on asks for the words that are current now: "Baum", searched while it was off, and
    // not "Haus" from the dropped request.
    EXPECT_EQ(lastRequest()->keywords, (QStringList{"Baum"}));
    EXPECT_EQ(lastRequest()->cancels, 0);
}

// A call of fetchMore stays pending until the current request ends. Finished clears it and counts
// as first results, even if no more was available and nothing was fetched. A failure or an abort
// clears it without results, so the Finished after Aborted in the last case no longer counts.
// Waiting does not end it.
TEST_F(OnlineSearch, FetchMoreWaitsForTheFirstFinishedPage)
{
    const struct
    {
        bool more;
        std::vector<RequestState> states;
        int fetches;
        int firstResults;
        bool pendingAfter;
    } cases[] = {
        {true, {RequestState::Running, RequestState::Finished}, 1, 1, false},
        {false, {RequestState::Finished}, 0, 1, false},
        {true, {RequestState::Waiting}, 1, 0, true},
        {true, {RequestState::FailedWithError}, 1, 0, false},
        {true, {RequestState::Aborted, RequestState::Finished}, 1, 0, false},
    };
    int round = 0;
    for (const auto& [more, sequence, fetches, first, pendingAfter] : cases) {
        SCOPED_TRACE(round);
        // Uses a new word each round, "Wort1", "Wort2" and so on, because unchanged keywords would
        // bring no new request and the round would work on the old one.
        search->searchKeywords(QStringLiteral("Wort%1").arg(++round), false);
        const auto request = lastRequest();
        ASSERT_TRUE(request);
        request->setMore(more);
        // Starts the count afresh, so the expected number applies to this round alone.
        firstResults = 0;
        online->fetchMore();
        EXPECT_TRUE(online->isFetchMorePending());
        for (const auto state : sequence)
            request->setState(state);
        // The call is passed on to the request at once if more is available, as the Waiting case
        // shows: one fetch while the first page is still outstanding.
        EXPECT_EQ(request->fetches, fetches);
        EXPECT_EQ(firstResults, first);
        EXPECT_EQ(online->isFetchMorePending(), pendingAfter);
    }
}

// A repeated more-available answer is not passed on a second time. An error arrives together with
// the source it came from, or with a null source if that one no longer exists.
TEST_F(OnlineSearch, SignalsOnlyOnChangeAndErrorsCarryTheSource)
{
    search->searchKeywords(QStringLiteral("Haus"), false);
    const auto request = lastRequest();
    request->setMore(true);
    request->setMore(true);
    request->setState(RequestState::Finished);
    EXPECT_EQ(mores, (std::vector<bool>{true}));
    request->fail(7);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, pixabay);
    EXPECT_EQ(errors[0].second, 7);

    // An online search whose source is gone by the time its request fails.
    const auto own = std::make_shared<ObjectRegistry>();
    auto shortLived = std::make_shared<FakeOnlineSource>();
    own->addRegisteredObject(IContentSearchAL::ID, search);
    own->addRegisteredObject("PIXABAY_SOURCE", shortLived);
    own->addRegisteredObject(IOnlineContentSource::ALL_ONLINE_SOURCES_ID, all);
    const auto orphaned = std::make_shared<ContentOnlineSearchAL>(own);
    nod::scoped_connection connection = orphaned->connectErrorOccured(
        [this](std::shared_ptr<IOnlineContentSource> source, int code) { errors.push_back({source, code}); });
    search->searchKeywords(QStringLiteral("Baum"), false);
    // The request is fetched now because the list holding it disappears with the source. This
    // reference keeps the request alive on its own.
    const auto lost = shortLived->requests.back();
    // The registry and the local pointer both own the source, so both have to let go before it is
    // destroyed. The search itself must not keep it alive.
    own->releaseRegisteredObjects();
    shortLived.reset();
    lost->fail(8);
    ASSERT_EQ(errors.size(), 2u);
    // The error is still delivered with its code, but listeners must be ready for an empty source
    // pointer.
    EXPECT_FALSE(errors[1].first);
    EXPECT_EQ(errors[1].second, 8);
}

TEST_F(OnlineSearch, StartsSwitchedLikeTheOnlineSources)
{
    // Removes the fixture's online search first, so a request in the list could only come from the
    // one made below.
    online.reset();
    all->setEnabled(false);
    // Takes its initial switch from the combined source, which was disabled just before. It
    // therefore starts inactive even though the content search is in keyword mode, and the search
    // for "Haus" asks for nothing.
    online = std::make_shared<ContentOnlineSearchAL>(services.registry);
    EXPECT_FALSE(online->isEnabled());
    EXPECT_FALSE(online->isActive());
    search->searchKeywords(QStringLiteral("Haus"), false);
    EXPECT_TRUE(pixabay->requests.empty());
    // Replaces the source by one that cannot search online. The constructor must refuse it with an
    // exception.
    services.registry->addRegisteredObject("PIXABAY_SOURCE", std::make_shared<SimpleContentSource>(QStringLiteral("x")));
    EXPECT_THROW(ContentOnlineSearchAL{services.registry}, BaseException);
}

} // namespace
