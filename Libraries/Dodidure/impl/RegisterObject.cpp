#include <Dodidure/IPrintManager.h>
#include <Dodidure/impl/PrinteryServerFactory.h>

#include <Content/IHttpAccess.h>

#include <Core/IApplicationConfiguration.h>
#include <Core/IObjectRegistry.h>

// Serves "PRINTERY_SERVER_FACTORY_ID". The print manager and the HTTP access are required (the typed
// lookups throw and nothing is registered); the application configuration is optional.
JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV;
    using namespace JXV::printery;
    if (id != IPrinteryServerFactory::ID || !registry)
        return;
    const auto printManager = registry->getObject<IPrintManager>(IPrintManager::ID);
    const auto httpAccess = registry->getObject<network::IHttpAccess>("HTTP_ACCESS_ID");
    const auto configuration = registry->getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID);
    registry->addRegisteredObject(id, std::make_shared<PrinteryServerFactory>(printManager, httpAccess, configuration));
}
