/*
 * Drives a ParceloCollectionProvider against a fake HTTP access, with the test itself playing the
 * server. The provider creates and starts its request while it is being constructed; the access
 * keeps that request, and the test then calls reply or setState on it. The effects are read from
 * the number of starts, requestCount(), url() and the link changes the fixture gathers.
 * Table-driven tests build a new fixture per row, so no state passes between rows. The last test
 * reaches the provider through the library entry and a registry instead.
 */
#include <Parcelo/ParceloCollectionProvider.h>

#include "AuthFakes.h"

#include <Core/IObjectRegistry.h>
#include <Core/LibraryEntry.h>
#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/CpuTime.h>

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::parcelo;
using JXV::network::test::FakeAuthDataProvider;
using JXV::network::test::ScriptedHttpAccess;
using RequestState = FileSystem::IAsyncRequest::RequestState;

namespace {

// A request the test answers or fails by hand.
class FakeRequest : public FileSystem::IAsyncRequest
{
public:
    explicit FakeRequest(network::IHttpAccess::DataCallback onData) : m_onData(std::move(onData)) {}

    // The same object is started again for each repeat, so starts adds up all sends. Slots already
    // connected hear Waiting before start returns.
    void start() override
    {
        ++starts;
        setState(Waiting);
    }
    void cancel() override { ++cancels; }
    RequestState state() const override { return m_state; }
    nod::connection connectStateChanged(std::function<void(RequestState)> slot) const override
    {
        return m_stateChanged.connect(std::move(slot));
    }
    // Progress and error slots are dropped and an empty connection comes back, so a failure
    // reaches the provider through state changes alone.
    nod::connection connectProgress(std::function<void(double)>) const override { return {}; }
    nod::connection connectError(std::function<void(int)>) const override { return {}; }
    QString name() const override { return {}; }
    float timeout() const override { return 0; }
    double progress() const override { return 0; }
    int errorCode() const override { return 0; }
    unsigned httpStatus() const override { return 0; }
    bool abortedByTimeout() const override { return false; }

    // Hands over the body first and Finished second, both before returning, so a test can check
    // the link right after the call. It may be called repeatedly; each call delivers another body
    // on the same request.
    void reply(const QByteArray& body)
    {
        m_onData(std::make_shared<QByteArray>(body));
        setState(Finished);
    }
    // The state is stored before the signal so that a slot asking state() sees the new value. A
    // slot may call start() from inside the signal: after a Failed that is repeated, the nested
    // call leaves the state at Waiting.
    void setState(RequestState state)
    {
        m_state = state;
        m_stateChanged(state);
    }

    int starts = 0;
    int cancels = 0;

private:
    network::IHttpAccess::DataCallback m_onData;
    RequestState m_state = Created;
    // Mutable because connectStateChanged is const but has to add a slot.
    mutable nod::signal<void(RequestState)> m_stateChanged;
};

// Keeps the data of each request created, but only the latest request object. One entry in created
// with three starts therefore means one request sent three times.
class RequestRecordingAccess : public ScriptedHttpAccess
{
public:
    std::shared_ptr<FileSystem::IAsyncRequest> createRequest(const network::RequestData& data,
                                                             DataCallback onData) const override
    {
        // The overridden method is const, yet recording changes members. The cast is valid only
        // while the object itself was not created const, as with the make_shared calls in these
        // tests.
        auto& self = const_cast<RequestRecordingAccess&>(*this);
        self.created.push_back(data);
        self.request = std::make_shared<FakeRequest>(std::move(onData));
        return self.request;
    }

    std::vector<network::RequestData> created;
    std::shared_ptr<FakeRequest> request;
};

struct Fixture
{
    // The maximum counts all sends, the first included: 3 allows two repeats. The request is
    // already out when the body connects the slot, but no link change is missed, as replies come
    // only from the test.
    explicit Fixture(unsigned long maximum = 3)
        : access(std::make_shared<RequestRecordingAccess>()),
          account(std::make_shared<FakeAuthDataProvider>("pupil@example.invalid", "pw")),
          provider(std::make_unique<ParceloCollectionProvider>(access, account, maximum))
    {
        // The slot captures this, so a fixture has to stay where it was built.
        connection = provider->connectUrlChanged([this](const QString& url) { notified.push_back(url); });
    }

    // Valid only once a request was created; the fixture's provider does that in its constructor.
    FakeRequest& request() { return *access->request; }

    std::shared_ptr<RequestRecordingAccess> access;
    std::shared_ptr<FakeAuthDataProvider> account;
    std::unique_ptr<ParceloCollectionProvider> provider;
    // Declared after the provider, so it is destroyed first and cuts the slot before the provider
    // goes.
    nod::scoped_connection connection;
    std::vector<QString> notified;
};

TEST(ParceloCollectionProviderTest, AsksOnceWithTheAccountsKeyAndTheServiceToken)
{
    Fixture fixture;
    ASSERT_EQ(fixture.access->created.size(), 1u);
    const network::RequestData& data = fixture.access->created[0];
    // The key is the MD5 of the account name: 16 bytes, written as 32 lower-case hex digits.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash("pupil@example.invalid", QCryptographicHash::Md5).toHex());
    EXPECT_EQ(data.url, ParceloCollectionProvider::serviceBaseAddress() +
                            "/api/v2/collections?license_username=" + key);
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(key, key.toLower());
    EXPECT_EQ(data.timeoutInSeconds, 20.0f);
    EXPECT_EQ(data.authenticatorId, "DV_AUTH_SERVICE");
    // Compares the whole map, so an additional header fails as well.
    EXPECT_EQ(data.headers, (std::map<QString, QString>{{"content-type", "application/json"}}));
    EXPECT_EQ(fixture.request().starts, 1);
    EXPECT_EQ(fixture.provider->requestCount(), 1u);
    EXPECT_FALSE(fixture.provider->hasValidUrl());
    EXPECT_FALSE(fixture.provider->url());
}

TEST(ParceloCollectionProviderTest, FailuresAreRepeatedUpToTheMaximum)
{
    struct Case
    {
        const char* name;
        std::vector<RequestState> failures;
        int expectedStarts;
        bool thenReplies;
    };
    // With a maximum of 3, construction makes start 1, the first failure start 2 and the second
    // start 3. A third failure finds the limit reached and starts nothing.
    const std::vector<Case> cases = {
        {"two failures, then a reply", {RequestState::FailedWithError, RequestState::Failed}, 3, true},
        {"three failures", {RequestState::Failed, RequestState::Failed, RequestState::FailedWithError}, 3, false},
        // A time-out or cancel is not repeated.
        {"aborted", {RequestState::Aborted}, 1, false},
        {"progress states", {RequestState::Waiting, RequestState::Running, RequestState::Finished}, 1, false},
    };
    for (const auto& [name, failures, expectedStarts, thenReplies] : cases) {
        SCOPED_TRACE(name);
        Fixture fixture;
        for (const RequestState state : failures)
            fixture.request().setState(state);
        EXPECT_EQ(fixture.request().starts, expectedStarts);
        EXPECT_EQ(fixture.provider->requestCount(), static_cast<unsigned long>(expectedStarts));
        if (thenReplies) {
            fixture.request().reply(R"([{"ulid":"01HZX"}])");
            EXPECT_EQ(fixture.provider->url(), "tolvy://open-parcelo-collection?id=01HZX");
        } else {
            EXPECT_FALSE(fixture.provider->url());
        }
    }
}

TEST(ParceloCollectionProviderTest, AnExtraSendIsCountedAndNotRepeated)
{
    Fixture fixture;
    for (int i = 0; i < 2; ++i)
        fixture.request().setState(RequestState::Failed);
    // The count already stands at the maximum of 3, yet a direct send still goes out and makes it
    // 4. The next failure must see 4 as past the limit; a test for exactly 3 would send again.
    fixture.provider->sendServerRequest();
    EXPECT_EQ(fixture.request().starts, 4);
    EXPECT_EQ(fixture.provider->requestCount(), 4u);
    fixture.request().setState(RequestState::Failed);
    EXPECT_EQ(fixture.request().starts, 4);
    fixture.provider->onNetworkError();
    EXPECT_EQ(fixture.request().starts, 4);
}

TEST(ParceloCollectionProviderTest, LinkChangesFollowTheReplies)
{
    const QString x = "tolvy://open-parcelo-collection?id=X1";
    const QString y = "tolvy://open-parcelo-collection?id=Y2";
    struct Case
    {
        const char* name;
        std::vector<QByteArray> replies;
        std::optional<QString> link;
        std::vector<QString> notified;
    };
    // A notification marks a change of link, not a reply: X1 twice notifies once, and an empty
    // list notifies only if a link existed. The removed link is signalled as an empty string,
    // while url() becomes empty.
    const std::vector<Case> cases = {
        {"reply with an id", {R"([{"ulid":"X1"}])"}, x, {x}},
        {"reply without an id", {"[]"}, std::nullopt, {}},
        {"same id again", {R"([{"ulid":"X1"}])", R"([{"ulid":"X1"}])"}, x, {x}},
        {"another id", {R"([{"ulid":"X1"}])", R"([{"ulid":"Y2"}])"}, y, {x, y}},
        {"link removed", {R"([{"ulid":"X1"}])", "[]"}, std::nullopt, {x, ""}},
        {"only the last element counts", {R"([{"ulid":"A1"},{"ulid":"X1"}])"}, x, {x}},
        {"last element without ulid", {R"([{"ulid":"X1"}])", R"([{"ulid":"A1"},{"name":"B"}])"}, std::nullopt, {x, ""}},
        {"empty ulid", {R"([{"ulid":"X1"}])", R"([{"ulid":""}])"}, std::nullopt, {x, ""}},
    };
    for (const auto& [name, replies, link, notified] : cases) {
        SCOPED_TRACE(name);
        Fixture fixture;
        for (const auto& reply : replies)
            fixture.request().reply(reply);
        EXPECT_EQ(fixture.provider->url(), link);
        EXPECT_EQ(fixture.provider->hasValidUrl(), link.has_value());
        EXPECT_EQ(fixture.provider->collectionId().has_value(), link.has_value());
        EXPECT_EQ(fixture.notified, notified);
    }
}

TEST(ParceloCollectionProviderTest, TheIdIsPercentEncodedInTheLink)
{
    // Reserved characters must not break up the query: "&" becomes %26 and a space %20, not "+".
    // "ü" is two bytes in UTF-8, C3 BC, and each is escaped on its own.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {R"([{"ulid":"01ARZ3NDEKTSV4RRFFQ69G5FAV"}])", "01ARZ3NDEKTSV4RRFFQ69G5FAV"},
        {R"([{"ulid":"a&b=c d/e?"}])", "a%26b%3Dc%20d%2Fe%3F"},
        {R"([{"ulid":"ü#"}])", "%C3%BC%23"},
    };
    for (const auto& [reply, encoded] : cases) {
        Fixture fixture;
        fixture.request().reply(reply);
        EXPECT_EQ(fixture.provider->url(), "tolvy://open-parcelo-collection?id=" + encoded) << reply.constData();
    }
}

TEST(ParceloCollectionProviderTest, BadAndHostileBodiesLeaveNoLink)
{
    // 200000 brackets that are never closed; a parser recursing without a depth limit could
    // exhaust the stack here.
    QByteArray deep(200000, '[');
    // Well-formed JSON with an id of 10485760 characters, so it is size, not syntax, that costs it
    // the link.
    QByteArray huge = R"([{"ulid":")" + QByteArray(10 << 20, 'A') + R"("}])";
    QByteArray many = "[";
    // Each element takes 11 bytes, about 2.2 MB in all, and this body must still be accepted.
    for (int i = 0; i < 200000; ++i)
        many += R"({"ulid":1},)";
    many += R"({"ulid":"X"})";
    many += "]";
    // The body with the NUL byte passes its length, 16, explicitly, since a plain char pointer
    // would end at the NUL.
    const std::vector<std::pair<const char*, QByteArray>> bodies = {
        {"not JSON", "<html>502 Bad Gateway</html>"},
        {"empty", ""},
        {"object", R"({"ulid":"X1"})"},
        {"string", R"("X1")"},
        {"number ulid", R"([{"ulid":17}])"},
        {"array ulid", R"([{"ulid":["X1"]}])"},
        {"null element", R"([{"ulid":"A"},null])"},
        {"invalid UTF-8", "[{\"ulid\":\"\xff\xfe\"}]"},
        {"NUL byte", QByteArray("[{\"ulid\":\"a\0b\"}]", 16)},
        {"deep nesting", deep},
        {"10 MB", huge},
        {"truncated", R"([{"ulid":"X1")"},
    };
    for (const auto& [name, body] : bodies) {
        SCOPED_TRACE(name);
        Fixture fixture;
        // A good reply comes first, so each bad body has to remove an existing link rather than
        // merely fail to set one. That gives the two notifications expected below: the link, then
        // its removal.
        fixture.request().reply(R"([{"ulid":"X1"}])");
        const ThreadCpuTimer cpu;
        EXPECT_NO_THROW(fixture.request().reply(body));
        EXPECT_LT(cpu.milliseconds(), 20000.0);
        EXPECT_FALSE(fixture.provider->url());
        EXPECT_FALSE(fixture.provider->collectionId());
        EXPECT_EQ(fixture.notified.size(), 2u);
    }
    // A long list whose last element is good still counts.
    Fixture fixture;
    fixture.request().reply(many);
    EXPECT_EQ(fixture.provider->collectionId(), "X");
}

TEST(ParceloCollectionProviderTest, WithoutItsServicesNothingIsSent)
{
    auto access = std::make_shared<RequestRecordingAccess>();
    auto account = std::make_shared<FakeAuthDataProvider>("u", "p");
    ParceloCollectionProvider noAccount(access, nullptr, 3);
    ParceloCollectionProvider noAccess(nullptr, account, 3);
    EXPECT_TRUE(access->created.empty());
    // Lacking either service, the provider stays idle even when told to send or to handle a
    // failure, and its count remains 0.
    for (ParceloCollectionProvider* provider : {&noAccount, &noAccess}) {
        EXPECT_EQ(provider->requestCount(), 0u);
        EXPECT_FALSE(provider->hasValidUrl());
        provider->sendServerRequest();
        provider->onNetworkError();
        EXPECT_EQ(provider->requestCount(), 0u);
    }
}

TEST(ParceloCollectionProviderTest, TheLibraryServesTheProviderUnderItsId)
{
    const auto entry = libraryEntryContaining(reinterpret_cast<const void*>(&ParceloCollectionProvider::serviceBaseAddress));
    ASSERT_NE(entry, nullptr);
    auto registry = std::make_shared<ObjectRegistry>();
    auto access = std::make_shared<RequestRecordingAccess>();
    // Both services have to be registered before the entry is called, because it looks them up
    // right then and the provider sends at once.
    registry->addRegisteredObject("HTTP_ACCESS_ID", access);
    registry->addRegisteredObject(network::AUTH_DATA_PROVIDER_ID, std::make_shared<FakeAuthDataProvider>("u", "p"));
    entry("SOMETHING_ELSE", registry);
    EXPECT_FALSE(registry->findRegisteredObject(ParceloCollectionProvider::ID));
    entry(ParceloCollectionProvider::ID, registry);
    const auto provider = registry->getObject<IUrlProvider>(ParceloCollectionProvider::ID);
    ASSERT_TRUE(provider);
    // The request went out on registration, before anyone asked for the link.
    EXPECT_EQ(access->request->starts, 1);
    access->request->reply(R"([{"ulid":"Q"}])");
    EXPECT_EQ(provider->url(), "tolvy://open-parcelo-collection?id=Q");
    registry->releaseRegisteredObjects();
}

} // namespace
