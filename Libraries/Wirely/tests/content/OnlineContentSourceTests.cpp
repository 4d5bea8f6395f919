// An online source paging through a loopback stub of a picture service, over the HTTP access.
#include <Wirely/tests/access/AccessTestSupport.h>

#include <Content/OnlineContentSource.h>

#include <Core/FileSystem/UrlPath.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace JXV::content {
namespace {

using FileSystem::IAsyncRequest;
using network::test::waitUntil;

// Queries "<search address>?per_page=N&page=P&q=TEXT"; replies {"total": n, "items": [{"id", "url", "title"}]}.
class StubAdapter : public IOnlineContentSourceAdapter, public AbstractRegisteredObject
{
public:
    explicit StubAdapter(QString searchUrl) : m_search(std::make_shared<FileSystem::UrlPath>(std::move(searchUrl))) {}

    std::shared_ptr<FileSystem::IPath> providerBaseURL() const override { return m_search; }
    std::shared_ptr<FileSystem::IPath> createQueryPath(const QString& text, int pageSize) const override
    {
        // Page 1 is a starting value that adaptQueryPath replaces. The text comes last so that
        // everything from "&q=" on can be kept. A size of 2 and the text dog give
        // "?per_page=2&page=1&q=dog".
        return m_search->child(QStringLiteral("?per_page=%1&page=1&q=%2").arg(pageSize).arg(text));
    }
    void adaptQueryPath(std::shared_ptr<FileSystem::IPath> path, int page) const override
    {
        const QString text = path->toString();
        // Finds the first character after "&page=", which is 6 characters long. The leading &
        // matters: "per_page=" contains "page=" too, but not with & in front of it.
        const int start = text.indexOf("&page=") + 6;
        // Changes the given path in place. For page 3, "...&page=1&q=dog" becomes
        // "...&page=3&q=dog"; the old number is dropped whatever its length.
        path->setPath(text.left(start) + QString::number(page) + text.mid(text.indexOf("&q=")));
    }
    // An object without an items array, such as the empty one Qt yields for broken JSON, counts as
    // invalid.
    bool isResponseValid(const QJsonObject& response) const override { return response.value("items").isArray(); }
    // A missing or non-numeric total reads as 0.
    int extractTotalResultCount(const QJsonObject& response) const override { return response.value("total").toInt(); }
    void extractContentDescriptions(const QJsonObject& response, QJsonArray& descriptions) const override
    {
        // Replaces what the array held; it does not append.
        descriptions = response.value("items").toArray();
    }
    QString extractOnlineId(const QJsonObject& item) const override { return QString::number(item.value("id").toInt()); }
    std::shared_ptr<FileSystem::IPath> extractDataPath(const QJsonObject& item) const override
    {
        return std::make_shared<FileSystem::UrlPath>(item.value("url").toString());
    }
    std::shared_ptr<FileSystem::IPath> extractPreviewPath(const QJsonObject& item) const override
    {
        // The stub's items have a single address, which serves as both content and preview.
        return extractDataPath(item);
    }
    QString extractDescription(const QJsonObject&) const override { return {}; }
    QString extractTitle(const QJsonObject& item) const override { return item.value("title").toString(); }
    void extractSpecificMetaData(const QJsonObject&, std::shared_ptr<IContent>&) const override {}

private:
    std::shared_ptr<FileSystem::IPath> m_search;
};

// Five hits for any text but "fail" (status 500) and "garbage" (not JSON).
void searchRoute(httplib::Server& server, std::vector<std::string>* pages)
{
    // The handler runs on a server thread and writes through this pointer, so the vector must
    // outlive the server. Tests read it once their requests have ended.
    server.Get("/search", [pages](const httplib::Request& request, httplib::Response& response) {
        const std::string text = request.get_param_value("q");
        const int page = std::stoi(request.get_param_value("page"));
        const int perPage = std::stoi(request.get_param_value("per_page"));
        // Recorded before the failing branches, so those queries are listed as well. An entry
        // looks like "red cat:2".
        pages->push_back(text + ":" + std::to_string(page));
        if (text == "fail") {
            response.status = 500;
            return;
        }
        if (text == "garbage") {
            // Cut off inside the array and sent without an error status, so the failure has to be
            // noticed in parsing, not from the status.
            response.set_content("{\"total\": 5, \"items\": [", "application/json");
            return;
        }
        constexpr int total = 5;
        QJsonArray items;
        // Indices count from 0, ids from 1. With 2 per page, page 1 covers indices 0 and 1, and
        // page 3 covers index 4 alone, as min(5, 6) ends the loop at 5. A page past the end gives
        // an empty array.
        for (int index = (page - 1) * perPage; index < std::min(total, page * perPage); ++index)
            items.append(QJsonObject{{"id", index + 1},
                                     {"url", QStringLiteral("https://pictures.example/%1.png").arg(index + 1)},
                                     {"title", QStringLiteral("%1 %2").arg(QString::fromStdString(text)).arg(index + 1)}});
        const QJsonObject reply{{"total", total}, {"items", items}};
        response.set_content(QJsonDocument(reply).toJson().toStdString(), "application/json");
    });
}

class OnlineContentSourceTest : public network::test::AccessTest
{
protected:
    std::shared_ptr<OnlineContentSource> makeSource()
    {
        // Each call makes an independent source, but all share the fixture's access. The page size
        // of 2 spreads the five hits over three pages.
        return std::make_shared<OnlineContentSource>("Stub", std::make_shared<StubAdapter>(server.url("/search")), access, 2);
    }

    static bool ended(const std::shared_ptr<IOnlineSearchRequest>& request)
    {
        return IAsyncRequest::hasEnded(request->state());
    }

    // Declared before the server, whose route writes to it: constructed first and destroyed last.
    std::vector<std::string> pages;
    StrataTesting::LoopbackServer server{[this](httplib::Server& s) { searchRoute(s, &pages); }};
};

QStringList titlesOf(const ContentList& contents)
{
    QStringList titles;
    for (const auto& content : contents)
        titles << content->getName();
    return titles;
}

TEST_F(OnlineContentSourceTest, PagesThroughTheServiceUntilNothingIsLeft)
{
    const auto source = makeSource();
    // The terms reach the service as one text joined by a space, as the titles and the recorded
    // pages show.
    const auto request = source->search({"red", "cat"});
    std::vector<bool> moreChanges;
    // Connected before the wait, so that the change made by the first page is recorded.
    request->connectMoreAvailableChanged([&](bool more) { moreChanges.push_back(more); });

    ASSERT_TRUE(waitUntil([&] { return ended(request); }));
    EXPECT_EQ(request->state(), IAsyncRequest::Finished);
    EXPECT_EQ(titlesOf(request->results()), (QStringList{"red cat 1", "red cat 2"}));
    EXPECT_TRUE(request->moreAvailable());

    // The same request is used again: each fetchMore adds its page to the earlier results and ends
    // in Finished once more. Page 2 brings hits 3 and 4, page 3 only hit 5.
    for (int page = 2; page <= 3; ++page) {
        request->fetchMore();
        ASSERT_TRUE(waitUntil([&] { return ended(request); }));
        EXPECT_EQ(request->state(), IAsyncRequest::Finished);
    }
    EXPECT_EQ(titlesOf(request->results()), (QStringList{"red cat 1", "red cat 2", "red cat 3", "red cat 4", "red cat 5"}));
    EXPECT_FALSE(request->moreAvailable());
    // Signalled on change only: true after page 1, nothing after page 2, where more was still
    // available, and false after page 3.
    EXPECT_EQ(moreChanges, (std::vector<bool>{true, false}));
    // Nothing is left: no further page is asked for.
    request->fetchMore();
    // Checked without waiting: the call must leave the finished request as it is, not start it
    // again.
    EXPECT_EQ(request->state(), IAsyncRequest::Finished);
    EXPECT_EQ(pages, (std::vector<std::string>{"red cat:1", "red cat:2", "red cat:3"}));

    // The hits are the source's contents, at online addresses.
    ASSERT_EQ(source->contents().size(), 5u);
    const auto path = source->contents()[4]->dataPath();
    EXPECT_EQ(path->toString(), "https://pictures.example/5.png");
    EXPECT_TRUE(path->isOnline());
    // The path leads back to the very content it came from, not to a copy.
    EXPECT_EQ(source->getContentByPath(path), source->contents()[4]);
}

TEST_F(OnlineContentSourceTest, AFailedPageReportsAFailureState)
{
    const auto source = makeSource();
    // One text fails by its status, the other by a body that cannot be parsed; both must look
    // alike to the caller.
    for (const char* text : {"fail", "garbage"}) {
        const auto request = source->search({text});
        std::vector<int> errors;
        request->connectError([&](int code) { errors.push_back(code); });
        ASSERT_TRUE(waitUntil([&] { return ended(request); })) << text;
        EXPECT_TRUE(request->state() == IAsyncRequest::FailedWithError || request->state() == IAsyncRequest::Failed)
            << text << " " << request->state();
        // A code is required only in the state that promises one; plain Failed may come without
        // it.
        if (request->state() == IAsyncRequest::FailedWithError) {
            EXPECT_NE(request->errorCode(), 0) << text;
        }
        EXPECT_TRUE(request->results().empty());
        EXPECT_FALSE(request->moreAvailable());
    }
    // Both searches ran on this one source, and neither may leave anything behind in it.
    EXPECT_TRUE(source->contents().empty());
}

} // namespace
} // namespace JXV::content

namespace JXV::content {
namespace {

TEST_F(OnlineContentSourceTest, TheCombinedSourceFindsAndSwitchesItsSources)
{
    const auto first = makeSource();
    const auto second = makeSource();
    CombinedOnlineContentSource all("All", {first, second});
    // Only the second source searches, so the first stays empty and the combined lookup has to go
    // on past it.
    const auto request = second->search({"dog"});
    ASSERT_TRUE(waitUntil([&] { return ended(request); }));
    // A newly made path, so the match must be by address and not by pointer. Hit 2 is on the first
    // page, at index 1.
    const auto path = std::make_shared<FileSystem::UrlPath>("https://pictures.example/2.png");
    EXPECT_EQ(all.getContentByPath(path), second->contents()[1]);
    // The stub has five hits, so no source knows 9.png, and the lookup gives null.
    EXPECT_EQ(all.getContentByPath(std::make_shared<FileSystem::UrlPath>("https://pictures.example/9.png")), nullptr);

    // The combined source passes the switch on to the sources it holds, in both directions.
    all.setEnabled(false);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    all.setEnabled(true);
    EXPECT_TRUE(second->isEnabled());
}

} // namespace
} // namespace JXV::content
