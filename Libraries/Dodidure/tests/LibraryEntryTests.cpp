// The library's entry, reached as the host reaches it: through the library handler, with the host's print
// manager and the HTTP access loaded beside it.
#include "PrinteryTestSupport.h"

#include <Dodidure/IPrinteryServerFactory.h>

#include <Core/LibraryEntry.h>
#include <Core/LibraryHandler.h>
#include <Core/impl/ObjectRegistry.h>

namespace JXV::printery::test {
namespace {

// Builds a handler whose requests are in the configuration before the library list is loaded. An
// exception from loadConfiguration passes straight through to the caller, and the unique_ptr
// destroys the half-used handler on the way; the test without a print manager depends on that.
std::unique_ptr<LibraryHandler> loadLibraries(std::vector<LibraryHandler::Request> requests, const QStringList& libraries)
{
    LibraryHandler::Configuration configuration;
    configuration.applicationMemoryFile = QString();
    configuration.requests = std::move(requests);
    auto handler = std::make_unique<LibraryHandler>(std::move(configuration));
    handler->loadConfiguration(libraries);
    return handler;
}

// Only the address of appendError is used; the function is not called here. The cast compiles
// because a plain function address converts to const void*, so appendError has to stay a static,
// non-overloaded member for this helper to build.
RegisterObjectFunction dodidureEntry() { return libraryEntryContaining(reinterpret_cast<const void*>(&CPrinteryServer::appendError)); }

// The position of the print manager matters: WithoutThePrintManagerNothingIsRegistered erases
// index 3 of a copy. A request inserted ahead of it would make that test drop a different service.
const std::vector<LibraryHandler::Request> kHostRequests = {{"HostServices", "ASYNC_REQUEST_FACTORY"},
                                                            {"HostServices", "NETWORK_CLIENT_FACTORY_ID"},
                                                            {"Wirely", "HTTP_ACCESS_ID"},
                                                            {"HostServices", "PRINT_MANAGER_ID"},
                                                            {"Dodidure", "PRINTERY_SERVER_FACTORY_ID"}};

TEST(DodidureLibraryEntry, TheHostsFactoryMakesClientsThatConnect)
{
    LogCapture log;
    FakePrintShop shop;
    shop.setReply("fetchSupportedFeatures", featuresJson().dump());
    const auto handler = loadLibraries(kHostRequests, {"HostServices", "Wirely", "Dodidure"});
    const auto registry = handler->getObjectRegistry();
    // The fake listens on a free port, so its address is known only at run time. It is set before
    // the factory makes a client, so that the connect below reaches the fake and not the default
    // production address.
    registry->getObject<ApplicationConfiguration>(IApplicationConfiguration::ID)
        ->setValue(CPrinteryServer::PRODUCTION_URL_KEY, shop.productionUrl());

    const auto factory = registry->getObject<IPrinteryServerFactory>(IPrinteryServerFactory::ID);
    EXPECT_EQ(factory->objectID(), "PRINTERY_SERVER_FACTORY_ID");
    // The casts give access to defaultTimeoutSeconds and yield null if the factory makes another
    // class, which the assertion catches before either pointer is used. The two arguments show
    // both cases: -1 falls back to 10 seconds, 30 is taken as given.
    const auto first = std::dynamic_pointer_cast<CPrinteryServer>(factory->create(-1));
    const auto second = std::dynamic_pointer_cast<CPrinteryServer>(factory->create(30));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->defaultTimeoutSeconds(), 10);
    EXPECT_EQ(second->defaultTimeoutSeconds(), 30);

    QString errors;
    EXPECT_EQ(first->connect(errors), IPrinteryServer::Connected) << errors.toStdString();
    // The host's print manager knows the service's paper names.
    EXPECT_EQ(first->bindingFeatures(BindingType::SpiralWireO).supportedPaperFormats.size(), 2u);
    // The fake records a form before it answers, so the form is there once connect has returned.
    // at(0) throws if nothing was recorded, where an index would be undefined behaviour.
    EXPECT_EQ(shop.forms().at(0).value("jxvVersion"), "1.0.0");
}

// All three libraries are still loaded and only the request for the print manager is gone, so the
// exception comes from the unmet need and not from an absent library.
TEST(DodidureLibraryEntry, WithoutThePrintManagerNothingIsRegistered)
{
    LogCapture log;
    std::vector<LibraryHandler::Request> requests = kHostRequests;
    requests.erase(requests.begin() + 3);
    EXPECT_THROW(loadLibraries(requests, {"HostServices", "Wirely", "Dodidure"}), BaseException);
}

// Calls the entry function directly on registries filled by hand, without a library handler, so
// each registry holds exactly the services a step needs.
TEST(DodidureLibraryEntry, ServesOnlyItsIdAndNeedsPrintManagerAndAccessButNoConfiguration)
{
    LogCapture log;
    const RegisterObjectFunction entry = dodidureEntry();
    ASSERT_TRUE(entry);
    const auto registry = std::make_shared<ObjectRegistry>();
    const auto printManager = std::make_shared<TablePrintManager>();
    const auto clients = std::make_shared<network::NetworkClientFactory>();
    const auto requests = std::make_shared<AsyncRequestFactory>();
    const auto access = std::make_shared<network::HttpAccess>(clients, requests, nullptr, std::vector<network::AuthenticatorConfig>{});

    // Any other id does nothing.
    registry->addRegisteredObject("PRINT_MANAGER_ID", printManager);
    registry->addRegisteredObject("HTTP_ACCESS_ID", access);
    // The ids differ from the served one by case, by a trailing space, by being another service's
    // id and by being empty, so a comparison that trims or ignores case would fail here.
    for (const char* id : {"printery_server_factory_id", "PRINTERY_SERVER_FACTORY_ID ", "HTTP_ACCESS_ID", ""})
        entry(id, registry);
    // The print manager was added first but is expected second, so the list does not follow the
    // order of registration.
    EXPECT_EQ(registry->registeredObjectIds(), (std::vector<std::string>{"HTTP_ACCESS_ID", "PRINT_MANAGER_ID"}));

    // A missing required service throws and registers nothing.
    for (const char* missing : {"PRINT_MANAGER_ID", "HTTP_ACCESS_ID"}) {
        SCOPED_TRACE(missing);
        const auto partial = std::make_shared<ObjectRegistry>();
        // Each pass adds just the service that is not under test: with PRINT_MANAGER_ID missing,
        // only HTTP_ACCESS_ID is registered, and the other way round.
        if (std::string(missing) != "PRINT_MANAGER_ID")
            partial->addRegisteredObject("PRINT_MANAGER_ID", printManager);
        if (std::string(missing) != "HTTP_ACCESS_ID")
            partial->addRegisteredObject("HTTP_ACCESS_ID", access);
        EXPECT_THROW(entry("PRINTERY_SERVER_FACTORY_ID", partial), BaseException);
        EXPECT_FALSE(partial->findRegisteredObject("PRINTERY_SERVER_FACTORY_ID"));
    }
    // A service of another type under the print manager's id is refused the same way.
    const auto wrong = std::make_shared<ObjectRegistry>();
    // The access object stands under both ids, so both lookups find something and only the type of
    // the first can be the reason for the exception.
    wrong->addRegisteredObject("PRINT_MANAGER_ID", access);
    wrong->addRegisteredObject("HTTP_ACCESS_ID", access);
    EXPECT_THROW(entry("PRINTERY_SERVER_FACTORY_ID", wrong), BaseException);

    // No application configuration: registered all the same; its clients run in production.
    entry("PRINTERY_SERVER_FACTORY_ID", registry);
    // This is the registry the stray ids left unchanged, so the factory found here comes from the
    // one call just above.
    const auto factory = registry->getObject<IPrinteryServerFactory>("PRINTERY_SERVER_FACTORY_ID");
    const auto made = factory->create(0);
    EXPECT_TRUE(made->isProductionMode());
    EXPECT_EQ(made->serverBaseUrl(), QString::fromLatin1(CPrinteryServer::DEFAULT_PRODUCTION_URL));
}

} // namespace
} // namespace JXV::printery::test
