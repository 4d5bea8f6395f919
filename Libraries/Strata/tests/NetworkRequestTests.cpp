// What the server receives: user agent, headers, redirects, forms and multipart parts.
#include "NetworkTestSupport.h"

#include <Strata/src/Network/NetworkClient.h>

#include <Core/LogCapture.h>

#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <map>
#include <random>

using StrataTesting::LoopbackServer;
using StrataTesting::ScopedApplication;
using StrataTesting::TestApplication;
using JXV::network::HttpPart;

namespace {

// The last request's method, headers, body, form fields and parts, as the server decoded them.
struct Received
{
    // The server runs its handlers on threads of its own, so record() and header() take this lock.
    // Tests that read the other fields directly do so after their request has finished, when
    // record() has already run.
    std::mutex mutex;
    std::string method;
    httplib::Headers headers;
    std::string body;
    httplib::Params params;
    httplib::MultipartFormDataMap files;
    // Counts up over the life of the object, while the other fields hold just the latest request.
    // A test with several rows therefore compares the difference between two readings.
    int hits = 0;

    // Overwrites the whole snapshot under one lock, so fields of two requests never mix. The
    // handler calls this before it fills in the response, so a client that has its reply finds the
    // request already recorded.
    void record(const httplib::Request& request)
    {
        std::lock_guard<std::mutex> lock(mutex);
        method = request.method;
        headers = request.headers;
        body = request.body;
        params = request.params;
        files = request.files;
        ++hits;
    }
    // Returns each value sent under the name, as a copy made under the lock. Comparing the result
    // with a one-element vector thus checks two things: the value itself, and that the header did
    // not arrive twice. The lookup ignores case, as httplib's header map does.
    std::vector<std::string> header(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> values;
        const auto [first, last] = headers.equal_range(name);
        for (auto entry = first; entry != last; ++entry)
            values.push_back(entry->second);
        return values;
    }
};

// The handlers keep a reference to received, so it has to outlive the server. Tests declare the
// Received first for that reason: locals are destroyed in reverse order, and the server goes
// before the record it writes to.
LoopbackServer echoServer(Received& received)
{
    return LoopbackServer([&received](httplib::Server& server) {
        const auto record = [&received](const httplib::Request& request, httplib::Response& response) {
            received.record(request);
            response.set_content("done", "text/plain");
        };
        server.Get(".*", record);
        server.Post(".*", record);
        server.Patch(".*", record);
        server.Delete(".*", record);
    });
}

// Signs a request with one fixed value. setRawHeader replaces an earlier value of the same name,
// so whichever of the authenticator and the caller's headers is applied last decides what the
// server sees.
class BearerAuthenticator : public JXV::network::IRequestAuthenticator
{
public:
    bool isActive() const override { return true; }
    void setActive(bool) override {}
    void authenticate(QNetworkRequest& request) override { request.setRawHeader("Authorization", "Bearer token"); }
    std::shared_ptr<JXV::EventHistory> eventHistory() const override { return nullptr; }
};

// The first two alternatives are both built from a QString, so the type of the argument could not
// tell a literal value from a file path. The explicit index does: 0 is text, 1 is a path, 2 is a
// blob.
HttpPart valuePart(const QString& name, const QString& value) { return {name, HttpPart::Content(std::in_place_index<0>, value)}; }
HttpPart filePart(const QString& name, const QString& path) { return {name, HttpPart::Content(std::in_place_index<1>, path)}; }
// The part takes a share in the bytes and does not copy them. A null pointer is accepted here;
// what becomes of it is decided when the request is built.
HttpPart blobPart(const QString& name, std::shared_ptr<QByteArray> bytes, const QString& fileName)
{
    return {name, HttpPart::Content(std::in_place_index<2>, HttpPart::Blob{std::move(bytes), fileName})};
}

// Matches by substring, so text that the log puts before or after the message does not matter
// here. Whole warnings come back in log order, and the caller cuts them down.
std::vector<std::string> warningsWith(const JXV::LogCapture& log, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& warning : log.warnings())
        if (warning.find(part) != std::string::npos)
            found.push_back(warning);
    return found;
}

} // namespace

TEST(NetworkRequest, UserAgentIsNameAndThreeVersionComponents)
{
    Received received;
    const LoopbackServer server = echoServer(received);
    struct Row
    {
        QString version;
        std::string userAgent;
    };
    const Row rows[] = {{"7", "Name/7"}, {"5.2.1.30", "Name/5.2.1"}, {"5.2", "Name/5.2"}, {"5.x.1.2", "Name/5.0.1"}};
    for (const Row& row : rows) {
        TestApplication application;
        application.name = "Name";
        application.version = row.version;
        // Declared after application, so it is destroyed first and the previous host is back in
        // place before this row's host disappears.
        const ScopedApplication scoped(&application);
        CNetworkClient client(3, false);
        ASSERT_TRUE(client.getBlocking(QUrl(server.url("/")), nullptr, {}));
        EXPECT_EQ(received.header("User-Agent"), std::vector{row.userAgent}) << row.version.toStdString();
    }
    // Without a host there is no name to send. The loop below asserts just that no agent starts
    // with "Name/"; it would also accept a request with no User-Agent at all.
    const ScopedApplication noHost(nullptr);
    CNetworkClient client(3, false);
    ASSERT_TRUE(client.getBlocking(QUrl(server.url("/")), nullptr, {}));
    for (const std::string& agent : received.header("User-Agent"))
        EXPECT_NE(agent.rfind("Name/", 0), 0u) << agent;
}

TEST(NetworkRequest, CallerHeadersComeLast)
{
    Received received;
    const LoopbackServer server = echoServer(received);
    struct Row
    {
        std::map<QString, QString> headers;
        std::vector<std::string> authorization;
    };
    // The second row is the one that shows the order: the caller's Authorization replaces the
    // authenticator's, and a single value arrives. The third shows that an unrelated header leaves
    // the signature alone.
    const Row rows[] = {
        {{}, {"Bearer token"}},
        {{{"Authorization", "Basic other"}}, {"Basic other"}},
        {{{"X-Extra", "one"}}, {"Bearer token"}},
    };
    for (const Row& row : rows) {
        CNetworkClient client(3, false);
        ASSERT_TRUE(client.getBlocking(QUrl(server.url("/")), std::make_shared<BearerAuthenticator>(), row.headers));
        EXPECT_EQ(received.header("Authorization"), row.authorization);
        if (row.headers.count("X-Extra")) {
            EXPECT_EQ(received.header("X-Extra"), std::vector<std::string>{"one"});
        }
    }
}

TEST(NetworkRequest, RedirectPolicy)
{
    // Records what reaches the second server. It listens on another port than origin, and a
    // different port is enough to make a different origin.
    Received target;
    const LoopbackServer other = echoServer(target);
    // The /away route redirects with an absolute URL to the other server, /home with a relative
    // one that stays here. The handler refers to other, which is declared earlier and so outlives
    // this server.
    const LoopbackServer origin([&other](httplib::Server& server) {
        server.Get("/away", [&other](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(other.url("/landed").toStdString());
        });
        server.Get("/home", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/landed");
        });
        server.Get("/landed", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("here", "text/plain");
        });
    });
    // A status of 0 means that the row does not check the status. otherHits is the number of
    // requests this row alone may add on the second server.
    struct Row
    {
        const char* name;
        bool follow;
        bool signedRequest;
        QString path;
        int status;
        QNetworkReply::NetworkError error;
        int otherHits;
    };
    // Without following, the 302 is itself the final answer and no error. A signed request may
    // follow a redirect inside its own origin, but one that leaves it ends in
    // InsecureRedirectError, and the zero hits show that the bearer token never reached the other
    // server.
    const Row rows[] = {
        {"no policy", false, false, "/away", 302, QNetworkReply::NoError, 0},
        {"followed to another origin", true, false, "/away", 200, QNetworkReply::NoError, 1},
        {"signed stays in its origin", true, true, "/away", 0, QNetworkReply::InsecureRedirectError, 0},
        {"signed within its origin", true, true, "/home", 200, QNetworkReply::NoError, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int hitsBefore = target.hits;
        CNetworkClient client(3, row.follow);
        const auto authenticator = row.signedRequest ? std::make_shared<BearerAuthenticator>() : nullptr;
        // The blocking call reports success exactly when the row expects no error, so a 302 that
        // is not followed still returns true.
        EXPECT_EQ(client.getBlocking(QUrl(origin.url(row.path)), authenticator, {}), row.error == QNetworkReply::NoError);
        EXPECT_EQ(client.error(), row.error);
        if (row.status != 0) {
            EXPECT_EQ(client.m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), row.status);
        }
        EXPECT_EQ(target.hits - hitsBefore, row.otherHits);
    }
}

TEST(NetworkRequest, FormPostsInKeyOrderWithTheirContentType)
{
    Received received;
    const LoopbackServer server = echoServer(received);
    CNetworkClient client(3, false);
    // The pairs are given as b, a but std::map sorts by key, so the body has to read a=1&b=2. This
    // goes through the map overload; the rows further down use the one that takes a QUrlQuery.
    ASSERT_TRUE(client.postBlocking(QUrl(server.url("/form")), std::map<QString, QString>{{"b", "2"}, {"a", "1"}}, nullptr, {}));
    EXPECT_EQ(received.body, "a=1&b=2");
    EXPECT_EQ(received.header("Content-Type"), std::vector<std::string>{"application/x-www-form-urlencoded"});

    // The caller's own entry under the exact key stays; under another spelling it is applied after
    // the form type, so it is what the server sees.
    struct Row
    {
        std::map<QString, QString> headers;
        std::vector<std::string> contentType;
    };
    const Row rows[] = {
        {{{"Content-Type", "text/plain"}}, {"text/plain"}},
        {{{"content-type", "text/plain"}}, {"text/plain"}},
        {{{"X-Other", "1"}}, {"application/x-www-form-urlencoded"}},
    };
    QUrlQuery form;
    form.addQueryItem("key", "value");
    for (const Row& row : rows) {
        CNetworkClient formClient(3, false);
        ASSERT_TRUE(formClient.postBlocking(QUrl(server.url("/form")), form, nullptr, row.headers));
        // Dereferencing begin() relies on each row having at least one header; a row with an empty
        // map would need another label.
        EXPECT_EQ(received.header("Content-Type"), row.contentType) << row.headers.begin()->first.toStdString();
        EXPECT_EQ(received.body, "key=value");
    }
}

TEST(NetworkRequest, RawAndCustomBodies)
{
    Received received;
    const LoopbackServer server = echoServer(received);
    // The length is explicit because the data starts with a zero byte, where a plain C string
    // would end. The 12 bytes are the zero, 0x01, the eight characters of "raw body", 0xFF and the
    // literal's own terminator, so a zero byte must survive at both ends.
    const QByteArray bytes("\x00\x01raw body\xff", 12);
    CNetworkClient raw(3, false);
    ASSERT_TRUE(raw.postBlocking(QUrl(server.url("/raw")), bytes, nullptr, {}));
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, bytes.toStdString());
    // Both verbs carry a body, DELETE included, and the server has to see the verb as given.
    for (const char* verb : {"PATCH", "DELETE"}) {
        CNetworkClient custom(3, false);
        ASSERT_TRUE(custom.customBlocking(QUrl(server.url("/custom")), verb, "payload", nullptr, {}));
        EXPECT_EQ(received.method, verb);
        EXPECT_EQ(received.body, "payload");
    }
}

TEST(NetworkRequest, MultipartPartsAndTheirHeaders)
{
    Received received;
    const LoopbackServer server = echoServer(received);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("order.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 content");
    // Closing flushes the buffered text to disk; the upload opens the file by its path and might
    // otherwise read it short.
    file.close();

    CNetworkClient client(3, false);
    ASSERT_TRUE(client.postBlocking(QUrl(server.url("/upload")),
                                    std::vector{valuePart("action", "create"), filePart("content", path),
                                                blobPart("data", std::make_shared<QByteArray>("bytes"), "b.bin")},
                                    nullptr, {}));
    // Stops the test before the find() calls below, whose results are dereferenced without a
    // check.
    ASSERT_EQ(received.files.size(), 3u);
    const httplib::MultipartFormData& value = received.files.find("action")->second;
    EXPECT_EQ(value.content, "create");
    // A text part has neither a file name nor a content type. The file part below sends just the
    // last component of its path, and file and blob parts both go out as application/octet-stream.
    EXPECT_EQ(value.filename, "");
    EXPECT_EQ(value.content_type, "");
    const httplib::MultipartFormData& stored = received.files.find("content")->second;
    EXPECT_EQ(stored.content, "%PDF-1.4 content");
    EXPECT_EQ(stored.filename, "order.pdf");
    EXPECT_EQ(stored.content_type, "application/octet-stream");
    const httplib::MultipartFormData& blob = received.files.find("data")->second;
    EXPECT_EQ(blob.content, "bytes");
    EXPECT_EQ(blob.filename, "b.bin");
    EXPECT_EQ(blob.content_type, "application/octet-stream");
    // The boundary is generated, so just the fixed beginning of the header is compared.
    EXPECT_EQ(received.header("Content-Type").at(0).rfind("multipart/form-data; boundary=", 0), 0u);
}

TEST(NetworkRequest, MissingOrEmptyContentIsWarnedAndStillSent)
{
    Received received;
    const LoopbackServer server = echoServer(received);
    struct Row
    {
        const char* name;
        HttpPart part;
        std::vector<std::string> warnings;
    };
    // A missing file gives two warnings, one for the absent file and one for the failed open, in
    // that order. An empty blob and a null blob differ in their message but not in their effect:
    // the part is sent without content.
    const Row rows[] = {
        {"missing file", filePart("content", "/nonexistent/order.pdf"),
         {"[makeFilePart] File '/nonexistent/order.pdf' for variable 'content does not exist.",
          "[makeFilePart] File '/nonexistent/order.pdf' for variable 'content could not be opened."}},
        {"empty blob", blobPart("data", std::make_shared<QByteArray>(), "b.bin"),
         {"[makeBlobPart] Blob with name 'b.bin' for variable 'data is empty!"}},
        {"null blob", blobPart("data", nullptr, "b.bin"),
         {"[makeBlobPart] Blob with name 'b.bin' for variable 'data does not exist."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh capture for each row keeps the warnings of the previous row out of the count
        // below.
        JXV::LogCapture log;
        CNetworkClient client(3, false);
        EXPECT_TRUE(client.postBlocking(QUrl(server.url("/upload")), std::vector{valuePart("kept", "yes"), row.part},
                                        nullptr, {}));
        // Each expected text collects its matches, cut so that they start at that text. Anything
        // the log puts in front is dropped, but anything after it stays and fails the comparison.
        // The size check that follows catches warnings no row expected.
        std::vector<std::string> warnings;
        for (const std::string& text : row.warnings)
            for (const std::string& found : warningsWith(log, text))
                warnings.push_back(found.substr(found.find(text)));
        EXPECT_EQ(warnings, row.warnings);
        EXPECT_EQ(log.warnings().size(), row.warnings.size());
        EXPECT_EQ(received.files.count("kept"), 1u);
        ASSERT_EQ(received.files.count(row.part.name.toStdString()), 1u);
        EXPECT_EQ(received.files.find(row.part.name.toStdString())->second.content, "");
    }
}

TEST(NetworkRequest, BlobBytesOutliveTheCallersReference)
{
    Received received;
    const LoopbackServer server = echoServer(received);
    CNetworkClient client(3, false);
    auto bytes = std::make_shared<QByteArray>(300000, 'q');
    std::unique_ptr<QNetworkReply> reply(
        client.postNonBlocking(QUrl(server.url("/upload")), std::vector{blobPart("data", bytes, "q.bin")}, nullptr, {}));
    // No event loop has run since the post, so the request is still to be sent when the caller's
    // reference goes. The 300000 bytes can arrive intact only if the request holds a share of its
    // own.
    bytes.reset();
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply had already finished, its signal would be gone and exec() would never return,
    // hence the check.
    if (!reply->isFinished())
        loop.exec();
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    ASSERT_EQ(received.files.count("data"), 1u);
    EXPECT_EQ(received.files.find("data")->second.content, std::string(300000, 'q'));
}

TEST(NetworkRequest, EmptyPartAlternativeThrows)
{
    struct Throwing
    {
        operator QString() const { throw 1; }
    };
    HttpPart broken{"x", HttpPart::Content(std::in_place_index<0>, QString())};
    try {
        // emplace destroys the old alternative before it converts the argument. The conversion
        // throws, so the variant is left with no alternative at all, a state that cannot be
        // reached by plain assignment of a valid part.
        broken.content.emplace<1>(Throwing());
    } catch (int) {
    }
    ASSERT_TRUE(broken.content.valueless_by_exception());
    CNetworkClient client(3, false);
    // The exception comes out of the call itself while the parts are read, so nothing has to
    // listen at this address.
    EXPECT_THROW(client.postNonBlocking(QUrl("http://127.0.0.1:1/"), std::vector{broken}, nullptr, {}),
                 std::bad_variant_access);
}

// Seeded random forms and part lists reach the server exactly as they were sent.
TEST(NetworkRequest, RandomFormsAndPartsArriveAsSent)
{
    Received received;
    const LoopbackServer server = echoServer(received);
    // The pieces are chosen to break encoding: form separators, characters of two to four UTF-8
    // bytes, a line break, and "%41", which must arrive as those three characters and not as "A".
    const std::vector<QString> pieces = {"a", "Z", "0", "&", "=", "+", "%", "%41", " ", "?", "#", "/", ";", "ä", "€",
                                         "ß", QString::fromUtf8("\xF0\x9F\x98\x80"), "\n", ""};
    // Names travel in a part header that Qt writes as Latin-1: they stay ASCII here.
    const std::vector<QString> namePieces = {"a", "Z", "0", "&", "=", "+", "%", " ", "-", "_"};
    // The fixed seed repeats the same sequence on every run, so a failing round can be reproduced.
    // The distributions may still draw different values under another standard library.
    std::mt19937 random(47);
    // The limit counts pieces, not characters, and a length of 0 gives an empty string.
    const auto text = [&random](const std::vector<QString>& from, int longest) {
        QString result;
        const int length = std::uniform_int_distribution<int>(0, longest)(random);
        for (int index = 0; index < length; ++index)
            result += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        return result;
    };
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::map<QString, QString> fields;
        const int fieldCount = std::uniform_int_distribution<int>(1, 6)(random);
        // The leading index, 0 to 5, keeps the keys distinct and not empty, so the number of
        // fields sent equals the number of keys expected.
        for (int index = 0; index < fieldCount; ++index)
            fields[QString::number(index) + text(pieces, 6)] = text(pieces, 12);
        CNetworkClient formClient(10, false);
        ASSERT_TRUE(formClient.postBlocking(QUrl(server.url("/form")), fields, nullptr, {}));
        ASSERT_EQ(received.params.size(), fields.size());
        for (const auto& [key, value] : fields) {
            const auto found = received.params.find(key.toStdString());
            ASSERT_NE(found, received.params.end()) << key.toStdString();
            EXPECT_EQ(found->second, value.toStdString()) << key.toStdString();
        }

        std::vector<HttpPart> parts;
        // Maps a part's name to its content and file name. Text parts expect an empty file name.
        std::map<std::string, std::pair<std::string, std::string>> expected;
        const int partCount = std::uniform_int_distribution<int>(1, 4)(random);
        for (int index = 0; index < partCount; ++index) {
            const QString name = QString::number(index) + text(namePieces, 6);
            if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
                const QString value = text(pieces, 20);
                parts.push_back(valuePart(name, value));
                expected[name.toStdString()] = {value.toStdString(), ""};
            } else {
                // Mostly small blobs, now and then one of up to 5 MB.
                const bool large = std::uniform_int_distribution<int>(0, 9)(random) == 0;
                // Starts at 1 because an empty blob would log a warning, which has a test of its
                // own.
                const int size = std::uniform_int_distribution<int>(1, large ? 5 * 1024 * 1024 : 4096)(random);
                auto bytes = std::make_shared<QByteArray>(size, '\0');
                for (char& byte : *bytes)
                    byte = char(random());
                // The fixed ends keep the name from being empty and keep random spaces away from
                // its edges.
                const QString fileName = "f" + text(namePieces, 5) + ".bin";
                parts.push_back(blobPart(name, bytes, fileName));
                expected[name.toStdString()] = {bytes->toStdString(), fileName.toStdString()};
            }
        }
        CNetworkClient partClient(30, false);
        ASSERT_TRUE(partClient.postBlocking(QUrl(server.url("/upload")), parts, nullptr, {}));
        ASSERT_EQ(received.files.size(), expected.size());
        // With the sizes equal and the names distinct, finding each expected part also proves that
        // no other part arrived.
        for (const auto& [name, content] : expected) {
            const auto found = received.files.find(name);
            ASSERT_NE(found, received.files.end()) << name;
            EXPECT_EQ(found->second.content, content.first) << name;
            EXPECT_EQ(found->second.filename, content.second) << name;
        }
    }
}
