// Typing into the content browser up to the online picture pages: the content search, the online
// search, the online source with the Pixabay adapter and the real HTTP access against a loopback
// stand-in of the picture service.
#include "../FakeContentServer.h"
#include "SearchTestSupport.h"

#include <Trovia/impl/ContentOnlineSearchAL.h>
#include <Trovia/impl/PixabayAdapter.h>

#include <Content/OnlineContentSource.h>

#include <Core/impl/Localization.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::content::AL;
using namespace JXV::trovia::test;

namespace {

// Thirty pictures, served twenty to a page; every request's parameters are kept as the service reads them.
class PictureService
{
public:
    // One request as the server decoded it. The number of "q" parameters is kept as well, because
    // get_param_value alone would not show that a query had been split into several.
    struct Asked
    {
        std::string q;
        std::string page;
        std::string perPage;
        std::string lang;
        std::size_t qCount;
    };

    PictureService()
        : m_server([this](httplib::Server& routes) {
            routes.Get("/api/", [this](const httplib::Request& request, httplib::Response& response) {
                const Asked asked{request.get_param_value("q"), request.get_param_value("page"),
                                  request.get_param_value("per_page"), request.get_param_value("lang"),
                                  request.get_param_value_count("q")};
                {
                    // The handler runs on a thread of the server while the test reads the list on
                    // its own, so both sides take the lock. The block ends it before the reply is
                    // built.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_asked.push_back(asked);
                }
                // atoi gives 0 for a missing or non-numeric page, which is raised to page 1.
                const int page = std::max(1, std::atoi(asked.page.c_str()));
                QJsonArray hits;
                // Page 1 yields the pictures 0 to 19 and page 2 the pictures 20 to 29. From page 3
                // on, the start lies beyond 30 and the list stays empty.
                for (int i = (page - 1) * 20; i < std::min(30, page * 20); ++i)
                    hits.append(QJsonObject{{"id", 100 + i},
                                            {"pageURL", QStringLiteral("https://pixabay.example/photos/cat-%1/").arg(i)},
                                            {"previewURL", QStringLiteral("https://cdn.pixabay.example/%1.jpg").arg(i)},
                                            {"fullHDURL", QStringLiteral("https://pixabay.example/get/%1.jpg").arg(i)}});
                // The total is 30 on each page, so the client can work out from it whether more
                // pictures remain.
                response.set_content(
                    QJsonDocument(QJsonObject{{"totalHits", 30}, {"hits", hits}}).toJson().toStdString(), "application/json");
            });
        })
    {
    }

    // Returns a copy made under the lock, so callers can go through it while further requests
    // arrive.
    std::vector<Asked> asked() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }
    QString searchUrl() const { return m_server.url(QStringLiteral("/api/")); }

private:
    mutable std::mutex m_mutex;
    std::vector<Asked> m_asked;
    // Must stay the last member: the handlers use the mutex and the list, so the server has to
    // start after both exist and stop before they are destroyed.
    StrataTesting::LoopbackServer m_server;
};

// Follows typed words to the fetched pages. The timers are fake and advanced by hand, but the HTTP
// requests really run, so their results have to be awaited.
TEST(OnlineEndToEnd, TypedWordsFetchPageByPage)
{
    PictureService service;
    AccessSetUp access;
    SearchRegistry services;
    services.registry->addRegisteredObject(ILocalization::ID, std::make_shared<Localization>());
    // Only the search URL leads to the loopback server. The base URL is the one under which the
    // served pages lie.
    const auto adapter = trovia::PixabayAdapter().clone({{"Type", "PixabayAdapter"},
                                                         {"ProviderBaseURL", "https://pixabay.example"},
                                                         {"ProviderSearchURL", service.searchUrl()}},
                                                        services.registry);
    // The 20 is the page size sent to the service and equals the number of hits the server puts on
    // a page.
    const auto pixabay = std::make_shared<OnlineContentSource>(QStringLiteral("Pixabay"), adapter, access.access, 20);
    const auto all = std::make_shared<CombinedOnlineContentSource>(
        QStringLiteral("Online"), std::vector<std::shared_ptr<AbstractContentSource>>{pixabay});
    const auto search = services.makeSearch();
    services.registry->addRegisteredObject(IContentSearchAL::ID, search);
    services.registry->addRegisteredObject("PIXABAY_SOURCE", pixabay);
    services.registry->addRegisteredObject(IOnlineContentSource::ALL_ONLINE_SOURCES_ID, all);
    // Takes the content search and the sources from the registry, so all three have to be
    // registered by now.
    const auto online = std::make_shared<ContentOnlineSearchAL>(services.registry);
    int firstMore = 0;
    nod::scoped_connection more = online->connectFirstFetchMoreResultsReceived([&] { ++firstMore; });

    search->searchKeywordsDelayed(QStringLiteral("black cat"));
    // Typed before the pause is over, so it replaces "black cat" and just one request may reach
    // the server. The "&page=9" checks that typed text cannot turn into a parameter of its own.
    search->searchKeywordsDelayed(QStringLiteral("black cat&page=9"));
    EXPECT_TRUE(service.asked().empty());
    services.timers->advance(500);
    EXPECT_EQ(services.main->filter_->acceptedValues(), (QStringList{"black", "cat&page=9"}));
    ASSERT_TRUE(online->currentRequest());
    ASSERT_TRUE(waitUntil([&] { return online->currentRequest()->state() == FileSystem::IAsyncRequest::Finished; }));
    // Copies the recorded requests anew on each call. The assertion on the size guards the
    // indexing that follows.
    ASSERT_EQ(service.asked().size(), 1u);
    // The keywords "black" and "cat&page=9" come back joined by a space and with the ampersand
    // intact, in one "q". The page is still 1, not 9.
    EXPECT_EQ(service.asked()[0].q, "black cat&page=9");
    EXPECT_EQ(service.asked()[0].qCount, 1u);
    EXPECT_EQ(service.asked()[0].page, "1");
    EXPECT_EQ(service.asked()[0].perPage, "20");
    EXPECT_EQ(service.asked()[0].lang, "en");
    // 20 of the 30 pictures have arrived, so another page is available.
    EXPECT_TRUE(online->isMoreAvailable());
    EXPECT_EQ(online->currentRequest()->results().size(), 20u);

    online->fetchMore();
    // The signal reports the end of the page asked for by fetchMore, so the results can be read
    // once it has arrived.
    ASSERT_TRUE(waitUntil([&] { return firstMore == 1; }));
    ASSERT_EQ(service.asked().size(), 2u);
    EXPECT_EQ(service.asked()[1].page, "2");
    EXPECT_EQ(service.asked()[1].q, "black cat&page=9");
    // The second page is appended to the first: 20 and 10 give 30. Index 25 is thus a picture from
    // page 2, and its name comes from the last part of its page URL, ".../cat-25/".
    const auto results = online->currentRequest()->results();
    ASSERT_EQ(results.size(), 30u);
    EXPECT_EQ(results[25]->getName(), QStringLiteral("cat-25"));
    // Every hit is the picture service's: the source search and the relatives name it.
    for (const auto& hit : results)
        EXPECT_EQ(contentSourceOf(*hit), std::shared_ptr<IContentSource>(pixabay));
    EXPECT_FALSE(online->isMoreAvailable());
}

// Replies that are no page of pictures: the request fails, or the page is empty, and the search goes on.
TEST(OnlineEndToEnd, HostileRepliesFailThePageOrGiveNothing)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Replies with a missing or wrongly typed "hits", very large padding or extremely deep nesting
    // must fail the request. The third is an exception: its list is valid, so the request finishes
    // although the entries are unusable and the total is far outside the integer range.
    const struct
    {
        std::string reply;
        bool fails;
    } cases[] = {
        {R"({"totalHits": 3})", true},
        {R"({"hits": {"a": 1}, "totalHits": 3})", true},
        {R"({"hits": [1, "x", null, {"id": "7", "fullHDURL": "file:///etc/passwd"}], "totalHits": 1e300})", false},
        {std::string(R"({"hits": [], "pad": ")") + std::string(50 * 1024 * 1024, 'x') + R"("})", true},
        {deep, true},
        {R"({"hits": [)" + deep + "]}", true},
    };
    // Selects the reply the handler sends. It is shared with the server by reference, so the loop
    // moves it on only after waiting for the current request to end.
    std::size_t index = 0;
    StrataTesting::LoopbackServer server([&](httplib::Server& routes) {
        routes.Get("/api/", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(cases[index].reply, "application/json");
        });
    });
    AccessSetUp access;
    SearchRegistry services;
    services.registry->addRegisteredObject(ILocalization::ID, std::make_shared<Localization>());
    const auto adapter = trovia::PixabayAdapter().clone({{"Type", "PixabayAdapter"},
                                                         {"ProviderBaseURL", "https://pixabay.example"},
                                                         {"ProviderSearchURL", server.url(QStringLiteral("/api/"))}},
                                                        services.registry);
    // One source serves all cases, so a failed reply must not keep the next search from working.
    const auto pixabay = std::make_shared<OnlineContentSource>(QStringLiteral("Pixabay"), adapter, access.access, 20);
    for (index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        const auto request = pixabay->search({QStringLiteral("cat")});
        // Waits for any end state, since waiting for Finished would never succeed in the cases
        // that are meant to fail.
        ASSERT_TRUE(waitUntil([&] { return FileSystem::IAsyncRequest::hasEnded(request->state()); }));
        EXPECT_EQ(request->state() != FileSystem::IAsyncRequest::Finished, cases[index].fails);
        EXPECT_FALSE(request->moreAvailable());
        // Holds for an empty list as well. If the source does make a content from an odd entry,
        // the "file:" address must not have become its data path.
        for (const auto& content : request->results())
            EXPECT_FALSE(content->dataPath());
    }
}

} // namespace
