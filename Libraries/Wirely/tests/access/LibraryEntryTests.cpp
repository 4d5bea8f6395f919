// The library's entry, reached as the host reaches it: through the library handler.
#include "AccessTestSupport.h"

#include <Wirely/NetworkEventDescs.h>

#include <Core/LibraryEntry.h>
#include <Core/LibraryHandler.h>
#include <Core/impl/ObjectRegistry.h>

#include <QProcess>

#include <dlfcn.h>

namespace JXV::network::test {
namespace {

using FileSystem::IAsyncRequest;

// Each request pairs a library name with an object id, while the libraries to load are listed
// separately. The handler is returned, not just its registry, so the caller decides how long the
// loaded setup lives.
std::unique_ptr<LibraryHandler> loadLibraries(std::vector<LibraryHandler::Request> requests, const QStringList& libraries)
{
    LibraryHandler::Configuration configuration;
    configuration.applicationMemoryFile = QString();
    configuration.requests = std::move(requests);
    auto handler = std::make_unique<LibraryHandler>(std::move(configuration));
    handler->loadConfiguration(libraries);
    return handler;
}

// This library's own entry: every library of the process exports one of the same name.
RegisterObjectFunction wirelyEntry()
{
    // A lookup by name alone could find another library's entry. The address of withoutUserInfo
    // serves as an anchor instead: the entry is taken from whichever library contains that
    // function.
    return libraryEntryContaining(reinterpret_cast<const void*>(&withoutUserInfo));
}

TEST(WirelyLibraryEntry, WithBothFactoriesTheServiceSendsRequests)
{
    // Declared before the handler, so it is destroyed after it, and the service never outlives the
    // server it talks to.
    FakeService fake;
    const auto handler = loadLibraries({{"HostServices", "ASYNC_REQUEST_FACTORY"},
                                        {"HostServices", "NETWORK_CLIENT_FACTORY_ID"},
                                        {"Wirely", "HTTP_ACCESS_ID"}},
                                       {"HostServices", "Wirely"});
    const auto access = handler->getObjectRegistry()->getObject<IHttpAccess>("HTTP_ACCESS_ID");
    EXPECT_EQ(access->objectID(), "HTTP_ACCESS_ID");

    const HttpResponse response = access->request(RequestData(fake.url("/echo")));
    EXPECT_EQ(response.error, NetworkError::NoError);
    // The empty callback selects the asynchronous overload, which returns a request object that is
    // still to end; hence the wait below.
    const auto request = access->request(RequestData(fake.url("/echo")), {});
    ASSERT_TRUE(request);
    ASSERT_TRUE(waitUntil([&] { return IAsyncRequest::hasEnded(request->state()); }));
    EXPECT_EQ(request->state(), IAsyncRequest::Finished);
    // One event for the blocking request and one for the asynchronous one.
    EXPECT_EQ(access->eventHistory()->events().size(), 2u);
}

TEST(WirelyLibraryEntry, WithoutFactoriesTheServiceIsStillRegistered)
{
    LogCapture log;
    const auto handler = loadLibraries({{"Wirely", "HTTP_ACCESS_ID"}}, {"Wirely"});
    const auto access = handler->getObjectRegistry()->getObject<IHttpAccess>("HTTP_ACCESS_ID");

    // With no client factory loaded there is nothing to send with. The blocking call still returns
    // a response: no body, status 0 and the unknown error.
    const HttpResponse response = access->request(RequestData(QStringLiteral("http://127.0.0.1:9/none")));
    EXPECT_FALSE(response.data);
    EXPECT_EQ(response.error, NetworkError::UnknownNetworkError);
    EXPECT_EQ(response.status, HttpStatus{0});
    EXPECT_EQ(eventTypes(*access->eventHistory()), std::vector<std::string>{RequestFailureEventDesc::s_type});
    // The asynchronous overload has no request to hand out here and returns null, so callers must
    // check the result.
    EXPECT_FALSE(access->request(RequestData(QStringLiteral("http://127.0.0.1:9/none")), {}));
}

TEST(WirelyLibraryEntry, ServesOnlyItsOwnId)
{
    const RegisterObjectFunction entry = wirelyEntry();
    ASSERT_TRUE(entry);
    const auto registry = std::make_shared<ObjectRegistry>();
    // Ids are matched exactly: neither the lower-case spelling nor the one with a trailing space
    // registers anything.
    for (const char* id : {"NETWORK_CLIENT_FACTORY_ID", "ASYNC_REQUEST_FACTORY", "http_access_id", "HTTP_ACCESS_ID ", ""})
        entry(id, registry);
    EXPECT_TRUE(registry->registeredObjectIds().empty());

    entry("HTTP_ACCESS_ID", registry);
    EXPECT_EQ(registry->registeredObjectIds(), std::vector<std::string>{"HTTP_ACCESS_ID"});
    const auto first = registry->getObject<IHttpAccess>("HTTP_ACCESS_ID");
    // Each request makes a new service, which the registry keeps in place of the first.
    entry("HTTP_ACCESS_ID", registry);
    EXPECT_NE(registry->getObject<IHttpAccess>("HTTP_ACCESS_ID"), first);
    // A null registry must be tolerated; the call only has to return.
    entry("HTTP_ACCESS_ID", nullptr);
}

TEST(WirelyLibraryEntry, TheLibraryExportsItsOwnEntry)
{
    Dl_info info{};
    // dladdr returns 0 on failure, otherwise it fills in the path of the file that contains the
    // address.
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(wirelyEntry()), &info), 0);
    const QString library = QString::fromLocal8Bit(info.dli_fname);
    EXPECT_TRUE(library.endsWith(QStringLiteral("/libWirely.so"))) << library.toStdString();

    QProcess nm;
    // -D reads the dynamic symbol table, the one dlsym searches, and --defined-only leaves out
    // symbols that are merely imported.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
    ASSERT_TRUE(nm.waitForFinished(60000) && nm.exitStatus() == QProcess::NormalExit)
        << "nm (Debian binutils) is needed";
    const QString symbols = QString::fromLocal8Bit(nm.readAllStandardOutput());
    // T marks a global symbol in the code section. The space before it and the line break after
    // the name make the match exact, so a mangled or longer name does not pass.
    EXPECT_TRUE(symbols.contains(QStringLiteral(" T registerObject\n"))) << symbols.toStdString();
}

} // namespace
} // namespace JXV::network::test
