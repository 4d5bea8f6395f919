/*
 * Runs the client against a fake HTTP server on the loopback address and checks what it sends, how
 * it turns the XML reply into packages, and what it does when a request overlaps, fails or ends
 * late. The client sends its first request while it is being constructed, so a test sets the
 * configuration and the server's reply before it calls makeClient or answeredClient. Waiting is
 * done on the state of lastRequest. The fixture counts change notifications in changes and filters
 * the captured log down to the client's own warnings.
 */
#include "FakeContentServer.h"
#include "TroviaTestSupport.h"

#include <Trovia/ContentServerWrapper.h>

#include <QDomDocument>

using namespace JXV;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

class ContentServerTest : public ::testing::Test
{
protected:
    ContentServerTest()
    {
        // Has to be in place before a client is made, since the constructor already asks this
        // address. Tests that need another server overwrite the value first.
        configuration->setValue(QString::fromLatin1(ContentServerWrapper::SERVER_URL_KEY), server.apiUrl());
    }

    // The first request is already under way when the callback is connected. Tests that expect one
    // change for the first list rely on its reply being handled only after that. The callback
    // writes into the fixture, so a client must not outlive it.
    std::shared_ptr<ContentServerWrapper> makeClient(std::shared_ptr<network::IHttpAccess> through)
    {
        auto client = std::make_shared<ContentServerWrapper>(pathFactory, through, configuration);
        changes = 0;
        client->connectAvailablePackagesChanged([this] { ++changes; });
        return client;
    }

    // A client whose first list (requested as it is made) has been answered.
    std::shared_ptr<ContentServerWrapper> answeredClient()
    {
        // EXPECT is used here because the ASSERT macros can't be used in a function that returns a
        // value. An ended request need not have succeeded: a refused connection ends too, so
        // callers check isConnected themselves.
        auto client = makeClient(access);
        EXPECT_TRUE(client->lastRequest());
        EXPECT_TRUE(waitUntil([&] { return FileSystem::IAsyncRequest::hasEnded(client->lastRequest()->state()); }));
        return client;
    }

    // The warnings the client itself logged.
    std::vector<std::string> clientWarnings() const
    {
        // Lines are picked by the class name in their text, which leaves out warnings that other
        // parts, such as the network code, logged.
        std::vector<std::string> own;
        for (const auto& line : log.warnings())
            if (line.find("ContentServerWrapper") != std::string::npos)
                own.push_back(line);
        return own;
    }

    // Declared first, so it captures from before the server and the networking start until after
    // they are gone.
    LogCapture log;
    FakeContentServer server;
    // The client holds it weakly.
    std::shared_ptr<FileSystem::IPathFactory> pathFactory = plainPathFactory();
    AccessSetUp networking;
    std::shared_ptr<network::HttpAccess> access = networking.access;
    std::shared_ptr<ApplicationConfiguration> configuration = std::make_shared<ApplicationConfiguration>();
    // Reset by makeClient, so it counts from the making of the latest client.
    int changes = 0;
};

// "id:title:visibility" for each product, in id order.
std::string summary(const std::map<int, PackageInfo>& packages)
{
    std::string text;
    for (const auto& [id, info] : packages) {
        // A comma goes between entries only, so an empty map gives an empty text. A product with
        // id 1, no title and visibility 2 gives "1::2".
        if (!text.empty())
            text += ',';
        text += std::to_string(id) + ":" + info.title.toStdString() + ":" + std::to_string(info.visibility);
    }
    return text;
}

TEST_F(ContentServerTest, AsksWithTheFormFieldsInKeyOrder)
{
    const auto client = answeredClient();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, FakeContentServer::API_PATH);
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    // Compared as one string, so the order of the fields counts as well as their values.
    EXPECT_EQ(requests[0].body, "api=school&app_version=1.0.0&products=true");
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(changes, 1);
}

TEST_F(ContentServerTest, ReadsEachKindOfReply)
{
    // Builds the oversized rows. 30,000 nested elements are far beyond the limit of 256 levels. In
    // the entity row, b stands for ten times a, or 100 characters, so 1,000 references would
    // expand to a title of 100,000 characters.
    const auto repeated = [](const std::string& text, int count) {
        std::string all;
        for (int i = 0; i < count; ++i)
            all += text;
        return all;
    };
    const auto product = [](const std::string& inner) { return "<product>" + inner + "</product>"; };
    // With product this gives the plain frame of a reply: a data root, a products node, and the
    // products in it. Rows that break the frame write their XML out by hand.
    const auto list = [](const std::string& inner) { return "<data><products>" + inner + "</products></data>"; };
    // One reply and what the client must make of it. The packages are in the form summary writes.
    // The warning is a part of the expected log line, and null means that the client must log no
    // warning at all.
    struct Row
    {
        const char* label;
        std::string reply;
        bool connected;
        std::string packages;
        const char* warning;
    };
    // A missing visibility reads as 2, and so do 7 and -1, which are out of range, while the word
    // x reads as 0. An id that is missing or not a number is also 0, and such a product is still
    // kept. Titles are decoded twice: XML turns &amp;amp; into &amp;, then the HTML step makes it
    // & and drops tags such as <b>. The CDATA title skips the XML step, so its &lt; is decoded by
    // the HTML step alone.
    const std::vector<Row> rows = {
        {"not XML", "this is <not xml", false, "", "Failed parsing XML"},
        {"nested 30,000 deep", list(product("<id>1</id>") + repeated("<a>", 30000) + repeated("</a>", 30000)), false, "",
         "The content server's reply is not read: the XML nests its elements deeper than 256 levels"},
        // "<" and ">" as UTF-7 writes them: the reply holds no '<' byte below the declaration.
        {"nested 30,000 deep in UTF-7",
         "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-data+AD4-+ADw-products+AD4-" + repeated("+ADw-a+AD4-", 30000) +
             repeated("+ADw-/a+AD4-", 30000) + "+ADw-/products+AD4-+ADw-/data+AD4-",
         false, "", "The content server's reply is not read: the XML nests its elements deeper than 256 levels"},
        {"entities that expand",
         "<!DOCTYPE data [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
             list(product("<id>1</id><title>" + repeated("&b;", 1000) + "</title>")),
         false, "", "The content server's reply is not read: the XML declares a document type (line 1), which is not read"},
        {"an external entity", "<!DOCTYPE data [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + list(product("<id>1</id><title>&x;</title>")),
         false, "", "The content server's reply is not read: the XML declares a document type (line 1), which is not read"},
        {"a document type in UTF-7",
         "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-!DOCTYPE data+AD4-+ADw-data+AD4-+ADw-products/+AD4-+ADw-/data+AD4-",
         false, "", "The content server's reply is not read: the XML declares a document type"},
        {"an encoding no decoder knows", "<?xml version=\"1.0\" encoding=\"x-none\"?>" + list(""), false, "",
         "The content server's reply is not read: the XML declares the encoding 'x-none', which cannot be read"},
        {"a document type inside CDATA is text",
         list(product("<id>3</id><title><![CDATA[<!DOCTYPE html>T]]></title>")), true, "3:T:2", nullptr},
        {"Latin-1 as declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + list(product("<id>4</id><title>M\xFChle</title>")),
         true, "4:M\xC3\xBChle:2", nullptr},
        {"no data root", "<other><products/></other>", false, "", "Data root node not found"},
        {"no products", "<data><items/></data>", false, "", "Products node not found"},
        {"empty list", list(""), true, "", nullptr},
        {"the later of two ids", list(product("<id>5</id><title>A</title>") + product("<id>5</id><title>B</title>")),
         true, "5:B:2", nullptr},
        {"no id", list(product("<title>X</title>")), true, "0:X:2", nullptr},
        {"a word as id", list(product("<id>five</id><title>Y</title>")), true, "0:Y:2", nullptr},
        {"a comment ends the list",
         list(product("<id>1</id>") + "<!-- end -->" + product("<id>2</id>")), true, "1::2", nullptr},
        {"a sibling of another tag is a product", list(product("<id>1</id>") + "<other><id>3</id></other>"), true,
         "1::2,3::2", nullptr},
        {"the first product tag starts the list", list("<intro><id>9</id></intro>" + product("<id>4</id>")), true,
         "4::2", nullptr},
        {"visibility clamped",
         list(product("<id>1</id><visibility>0</visibility>") + product("<id>2</id><visibility>1</visibility>") +
              product("<id>3</id><visibility>2</visibility>") + product("<id>4</id><visibility>7</visibility>") +
              product("<id>5</id><visibility>-1</visibility>") + product("<id>6</id><visibility>x</visibility>") +
              product("<id>7</id>")),
         true, "1::0,2::1,3::2,4::2,5::2,6::0,7::2", nullptr},
        {"HTML entities and tags",
         list(product("<id>1</id><title>Tom &amp;amp; &lt;b&gt;Jerry&lt;/b&gt;</title>") +
              product("<id>2</id><title><![CDATA[<i>A</i> &lt; B]]></title>")),
         true, "1:Tom & Jerry:2,2:A < B:2", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Set before the client is made, as its constructor fetches the list. The log is cleared
        // so that a warning from the row before can't satisfy or spoil this one.
        server.setList(row.reply);
        log.clear();
        const auto client = answeredClient();
        EXPECT_EQ(client->isConnected(), row.connected);
        // An accepted list is announced once even when it is empty; a rejected one is not
        // announced.
        EXPECT_EQ(changes, row.connected ? 1 : 0);
        EXPECT_EQ(summary(client->availablePackages()), row.packages);
        if (row.warning)
            EXPECT_TRUE(logged(clientWarnings(), row.warning)) << testing::PrintToString(log.warnings());
        else
            EXPECT_TRUE(clientWarnings().empty()) << testing::PrintToString(clientWarnings());
    }
}

TEST_F(ContentServerTest, ReadsEveryFieldOfAProduct)
{
    // The addresses in the reply must lie on the server's own host, or the client would drop them
    // and the checks below would find empty paths.
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port());
    server.setList("<data><products><product><id>12</id><version>1.10</version><minJxvVersion>2.3</minJxvVersion>"
                   "<legacyContent>3</legacyContent><title>T</title><shortDescription>S</shortDescription>"
                   "<updateDescription>&lt;b&gt;U&lt;/b&gt;</updateDescription><publisherName>P</publisherName>"
                   "<descriptionUrl>" + address + "/about/12</descriptionUrl><creationDate>2024-02-29</creationDate>"
                   "<installUrl>" + address + "/packages/12.jxap</installUrl><md5hash>abc</md5hash>"
                   "<fileSize>3000000000</fileSize><previewPackageUrl>" + address +
                   "/packages/12.jxap-preview</previewPackageUrl><previewChecksum>def</previewChecksum>"
                   "</product><product><id>13</id><legacyContent>0</legacyContent></product></products></data>");
    const auto client = answeredClient();
    const PackageInfo& info = client->availablePackages().at(12);
    EXPECT_EQ(info.id, 12);
    EXPECT_EQ(info.version, Version("1.10"));
    EXPECT_EQ(info.minJxvVersion, Version("2.3"));
    // The reply holds 3, so a number other than 1 counts as true as well; the second product's 0
    // reads as false.
    EXPECT_TRUE(info.legacyContent);
    EXPECT_EQ(info.shortDescription, "S");
    // Only the XML escaping is undone here: unlike a title, this text keeps its HTML tags.
    EXPECT_EQ(info.updateDescription, "<b>U</b>");
    EXPECT_EQ(info.publisherName, "P");
    EXPECT_EQ(info.descriptionUrl->unresolvedPath().toStdString(), address + "/about/12");
    EXPECT_EQ(info.creationDate, QDate(2024, 2, 29));
    EXPECT_EQ(info.md5hash, "abc");
    // More than a signed 32-bit integer can hold (2,147,483,647), so the size has to be read and
    // stored as a 64-bit value.
    EXPECT_EQ(info.fileSize, 3000000000LL);
    EXPECT_EQ(info.previewChecksum, "def");
    // The second argument chooses between the package (false) and its preview (true).
    EXPECT_EQ(client->downloadUrl(12, false)->unresolvedPath().toStdString(), address + "/packages/12.jxap");
    EXPECT_EQ(client->downloadUrl(12, true)->unresolvedPath().toStdString(), address + "/packages/12.jxap-preview");

    // Product 13 gives little more than its id and shows the defaults: a null text, an invalid
    // date and a size of 0.
    const PackageInfo& bare = client->availablePackages().at(13);
    EXPECT_FALSE(bare.legacyContent);
    EXPECT_TRUE(bare.updateDescription.isNull());
    EXPECT_FALSE(bare.creationDate.isValid());
    EXPECT_EQ(bare.fileSize, 0);
    // An address that is missing is still a path object, with an empty path. Code that wants to
    // know whether there is an address has to test the path, not the pointer.
    ASSERT_TRUE(bare.installUrl);
    EXPECT_TRUE(bare.installUrl->unresolvedPath().isEmpty());

    // Caught by hand because the message is checked too; ADD_FAILURE reports the case where
    // nothing is thrown.
    try {
        client->downloadUrl(99, false);
        ADD_FAILURE() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(), "Trying to access info of package #99 which is not available");
    }
}

TEST_F(ContentServerTest, KeepsProductsALaterListLacks)
{
    server.setList(listOf({{5}, {6}}));
    const auto client = answeredClient();
    // The second list holds only product 6, now with version 2. Lists are merged by id, so 6 is
    // replaced and 5 stays, with its download address still available.
    server.setList(listOf({{6, "2"}}));
    // With false the call blocks until the request is done, so the results can be checked without
    // waiting.
    client->updateAvailablePackageInfo(false);
    EXPECT_EQ(client->availablePackages().size(), 2u);
    EXPECT_EQ(client->availablePackages().at(6).version, Version("2"));
    EXPECT_NO_THROW(client->downloadUrl(5, false));
    EXPECT_EQ(changes, 2);
}

TEST_F(ContentServerTest, SendsNothingWhileARequestRuns)
{
    // The server keeps its reply back, which leaves the first request running for as long as the
    // test needs.
    server.holdList(true);
    const auto client = makeClient(access);
    // Waits until the server has seen the request, so that the second call surely falls into its
    // running time.
    ASSERT_TRUE(waitUntil([&] { return server.count(FakeContentServer::API_PATH) == 1; }));
    // Holding the first request keeps its address in use, so a new request can't appear at the
    // same address and pass for the old one in the comparisons below.
    const auto first = client->lastRequest();
    client->updateAvailablePackageInfo(true);
    EXPECT_EQ(client->lastRequest(), first);
    server.holdList(false);
    ASSERT_TRUE(waitUntil([&] { return FileSystem::IAsyncRequest::hasEnded(first->state()); }));
    // Checked after the first request has ended: the call made in between was dropped, not queued
    // for later.
    EXPECT_EQ(server.count(FakeContentServer::API_PATH), 1u);

    // Once the earlier request has ended, the same call does send a new one.
    client->updateAvailablePackageInfo(true);
    EXPECT_NE(client->lastRequest(), first);
    ASSERT_TRUE(waitUntil([&] { return server.count(FakeContentServer::API_PATH) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return FileSystem::IAsyncRequest::hasEnded(client->lastRequest()->state()); }));
}

TEST_F(ContentServerTest, ARefusedConnectionChangesNothing)
{
    // The server is started only to obtain a port number. It is gone at the end of the inner
    // block, so a connection to that port is refused.
    int closedPort = 0;
    {
        StrataTesting::LoopbackServer gone([](httplib::Server&) {});
        closedPort = gone.port();
    }
    configuration->setValue(QString::fromLatin1(ContentServerWrapper::SERVER_URL_KEY),
                            QStringLiteral("http://127.0.0.1:%1/API/api.php").arg(closedPort));
    const auto client = makeClient(access);
    ASSERT_TRUE(waitUntil([&] { return FileSystem::IAsyncRequest::hasEnded(client->lastRequest()->state()); }));
    EXPECT_FALSE(client->isConnected());
    // The asynchronous form is silent; the blocking one says it got no list.
    EXPECT_TRUE(clientWarnings().empty()) << testing::PrintToString(clientWarnings());
    // The blocking form runs into the same refusal. It leaves the client unconnected and without
    // packages and announces no change, but it logs a warning.
    client->updateAvailablePackageInfo(false);
    EXPECT_FALSE(client->isConnected());
    EXPECT_TRUE(client->availablePackages().empty());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(logged(clientWarnings(), "package list could not be fetched"));
}

TEST_F(ContentServerTest, NoServerConfiguredAsksNothing)
{
    // An empty address, a scheme other than HTTP, and plain http to a host that is not loopback
    // all count as no server: serverUrl is empty and no request object is made.
    for (const QString& address : {QString(), QStringLiteral("ftp://127.0.0.1/API/api.php"),
                                   QStringLiteral("http://content.example/API/api.php")}) {
        SCOPED_TRACE(address.toStdString());
        configuration->setValue(QString::fromLatin1(ContentServerWrapper::SERVER_URL_KEY), address);
        const auto client = makeClient(access);
        // The blocking form must return as well, although there is no request to wait for.
        client->updateAvailablePackageInfo(false);
        EXPECT_FALSE(client->lastRequest());
        EXPECT_TRUE(client->serverUrl().isEmpty());
        EXPECT_FALSE(client->isConnected());
    }
    // The fake server is running all the time, so this also shows that the client does not fall
    // back to an address used earlier.
    EXPECT_EQ(server.count(FakeContentServer::API_PATH), 0u);
}

TEST_F(ContentServerTest, ALateReplyFindsTheClientGone)
{
    server.holdList(true);
    auto client = makeClient(access);
    ASSERT_TRUE(waitUntil([&] { return server.count(FakeContentServer::API_PATH) == 1; }));
    // Kept apart from the client, so that the end of the request can still be observed when the
    // client no longer exists.
    const auto request = client->lastRequest();
    // The client goes while its reply is still held back. Only then is the reply released, so it
    // must end without reaching the client or its change callback.
    client.reset();
    server.holdList(false);
    ASSERT_TRUE(waitUntil([&] { return FileSystem::IAsyncRequest::hasEnded(request->state()); }));
    EXPECT_EQ(changes, 0);
}

// Addresses the list names are used only on the server's own host, https (http only for a loopback server).
TEST_F(ContentServerTest, UsesOnlyAddressesOnTheServer)
{
    // The server is the configured address, the address is what a product names as its installUrl,
    // and kept tells whether it survives the reading.
    struct Row
    {
        const char* server;
        const char* address;
        bool kept;
    };
    // The host decides, not the port: https without a port is kept for a server on port 9. Upper
    // and lower case in the host make no difference. A user name in the address, a $(...)
    // placeholder anywhere in it, and a local path are all refused. Plain http is kept for the
    // loopback server but refused for content.example, even on the same host.
    const std::vector<Row> rows = {
        {"http://127.0.0.1:9/API/api.php", "http://127.0.0.1:9/packages/1.jxap", true},
        {"http://127.0.0.1:9/API/api.php", "https://127.0.0.1/packages/1.jxap", true},
        {"http://127.0.0.1:9/API/api.php", "$(UserData)/x", false},
        {"http://127.0.0.1:9/API/api.php", "file:///etc/passwd", false},
        {"http://127.0.0.1:9/API/api.php", "http://127.0.0.2/packages/1.jxap", false},
        {"http://127.0.0.1:9/API/api.php", "http://user@127.0.0.1:9/packages/1.jxap", false},
        {"http://127.0.0.1:9/API/api.php", "http://127.0.0.1:9/$(UserData)/1.jxap", false},
        {"https://content.example/API/api.php", "https://content.example/p/1.jxap", true},
        {"https://content.example/API/api.php", "https://CONTENT.example/p/1.jxap", true},
        {"https://content.example/API/api.php", "http://content.example/p/1.jxap", false},
        {"https://content.example/API/api.php", "https://other.example/p/1.jxap", false},
        {"https://content.example/API/api.php", "/etc/passwd", false},
        {"https://content.example/API/api.php", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.server) + " " + row.address);
        configuration->setValue(QString::fromLatin1(ContentServerWrapper::SERVER_URL_KEY), QString::fromLatin1(row.server));
        // No HTTP access: nothing is sent anywhere.
        const auto client = makeClient(nullptr);
        // The product is parsed here and given to readProductInfo directly, which returns its id.
        // The address is escaped first so that it can't break the XML around it.
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QStringLiteral("<product><id>1</id><installUrl>%1</installUrl></product>")
                                            .arg(QString::fromLatin1(row.address).toHtmlEscaped())));
        PackageInfo info;
        EXPECT_EQ(client->readProductInfo(document.documentElement(), info), 1);
        ASSERT_TRUE(info.installUrl);
        // A refused address leaves an empty path behind, not a null pointer.
        EXPECT_EQ(!info.installUrl->unresolvedPath().isEmpty(), row.kept) << info.installUrl->unresolvedPath().toStdString();
    }
}

TEST_F(ContentServerTest, HostileRepliesEndQuietly)
{
    // A reply over the cap is not parsed.
    server.setList(std::string(50 << 20, '<'));
    // The reply is 50 << 20, or 52,428,800, bytes long. The expected warning differs from the
    // "Failed parsing XML" that a short broken reply gives, which shows that it was turned away
    // before parsing.
    auto client = answeredClient();
    EXPECT_FALSE(client->isConnected());
    EXPECT_TRUE(logged(clientWarnings(), "is not read"));

    // 100,000 products are all read.
    std::string many = "<data><products>";
    // The ids run from 0 to 99,999 without repeats. A repeated id would replace the earlier entry
    // and make the final count smaller.
    for (int id = 0; id < 100000; ++id)
        many += "<product><id>" + std::to_string(id) + "</id></product>";
    server.setList(many + "</products></data>");
    client = answeredClient();
    EXPECT_EQ(client->availablePackages().size(), 100000u);

    // Pictures and style sheets an HTML text names are never loaded.
    QTemporaryDir folder;
    // A real picture file, so that the address in the title leads to something that could be
    // loaded.
    const QString picture = folder.path() + QStringLiteral("/p.png");
    writeFile(picture, pngOf(4, 4));
    // The tags are escaped once for the XML, so the title holds real img and link elements by the
    // time it is read as HTML.
    const std::string html = "Hello&lt;img src=\"file://" + picture.toStdString() + "\"&gt;&lt;link rel=\"stylesheet\" href=\"file://" +
                             folder.path().toStdString() + "/s.css\"&gt;";
    server.setList(listOf({{1, "1", "", "", "", "", "<title>" + html + "</title>"}}));
    client = answeredClient();
    const QString title = client->availablePackages().at(1).title;
    // Only the start is compared, which leaves open what the picture element itself leaves behind
    // in the text.
    EXPECT_TRUE(title.startsWith(QStringLiteral("Hello"))) << title.toStdString();
}

} // namespace
