// Services the host application registers for the libraries. Cell texts are measured from their
// characters and lines; the account's credentials come from the environment.

#include "ContentSourceServices.h"
#include "PreviewServices.h"
#include "TableTextServices.h"
#include "UserContentServices.h"
#include "HostFontFactor.h"

#include <Tessel/LegacyContentSerializer.h>

#include <Dodidure/TablePrintManager.h>

#include <Vistrel/ViewFontMetricsProvider.h>


#include <Content/IContentRefFactory.h>
#include <Content/IContentSourceManager.h>
#include <Content/IContentSourceSerializer.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/IObjectRegistry.h>
#include <Core/AsyncRequestFactory.h>
#include <Core/DiskServices.h>
#include <Core/TimerFactory.h>
#include <Strata/NetworkClientFactory.h>
#include <Wirely/Authentication/IAuthDataProvider.h>

#include <QStandardPaths>
#include <QtGlobal>

namespace {

// The content copies of documents, over the path, reference and content services of the registry.
std::shared_ptr<JXV::IRegisteredObject> makeLegacyContentSerializer(JXV::IObjectRegistry& registry)
{
    using namespace JXV;
    // Four services are looked up when the serializer is asked for, not at start, so their own
    // registrations must be reachable by then. The content source manager comes under FALLBACK_ID,
    // while the other three use their plain ID.
    return std::make_shared<worksheet::model::LegacyContentSerializer>(
        registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID),
        registry.getObject<content::IContentRefFactory>(content::IContentRefFactory::ID),
        registry.getObject<content::IContentSourceManager>(content::IContentSourceManager::FALLBACK_ID),
        registry.getObject<content::IContentSourceSerializer>(content::IContentSourceSerializer::ID));
}

// The account the network library signs in with: VELMORA_AUTH_USER and VELMORA_AUTH_PASSWORD, read once;
// without them the credentials are empty and no token is ever requested.
class EnvironmentAuthDataProvider : public JXV::network::IAuthDataProvider, public JXV::AbstractRegisteredObject
{
public:
    // Hands out a copy of the value taken at construction; there is no setter, so it stays the
    // same for the object's life.
    std::string userName() const override { return m_userName; }
    std::string password() const override { return m_password; }
    // The reference is not const so that listeners can connect. The credentials stay fixed after
    // construction, so this class has no change of its own to announce.
    JXV::Signals::Signal<>& authDataChangedSignal() override { return m_changed; }

private:
    // An unset variable gives a null QString and so an empty string here, the same as one set to
    // nothing. The initializer runs when the provider is constructed, so a variable changed later
    // is not seen by it.
    std::string m_userName = qEnvironmentVariable("VELMORA_AUTH_USER").toStdString();
    // Read on its own, independently of the user name: setting just one of the two variables gives
    // a half-filled pair, not an empty one.
    std::string m_password = qEnvironmentVariable("VELMORA_AUTH_PASSWORD").toStdString();
    JXV::Signals::Signal<> m_changed;
};

} // namespace

// Runs for one requested id, which the macro supplies along with registry, and takes at most one
// branch. An id not matched by name goes to the content source services, then to the user content
// services, and to the preview services when both have returned false. That order matters if two
// of them ever know the same id: the earlier one wins.
JXV_REGISTER_OBJECT_ENTRY
{
    if (id == JXV::worksheet::model::tableX::ITableXTextSizeCalculator::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::Host::TableTextSizeCalculator>());
    else if (id == JXV::worksheet::model::IFontManagerProvider::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::Host::FontManagerProvider>());
    else if (id == "VIEW_FONT_METRICS_PROVIDER")
        // The base UI registers the provider; the host hands it its factor before anything is measured.
    {
        // This branch adds no object; it configures one already registered and does nothing when
        // there is none. The lambda captures nothing and multiplies anew at each call, so a
        // changed host factor takes effect without setting the calculator again. With a host
        // factor of 1 the result is kLpPerPoint itself.
        if (const auto provider = registry->getObjectIfAvailable<JXV::uibase::ViewFontMetricsProvider>(id))
            provider->setPointToLpFontSizeFactorCalculator(
                [] { return JXV::uibase::hostPointToLpFactor() * JXV::uibase::kLpPerPoint; });
    }
    else if (id == JXV::worksheet::model::ILegacyContentSerializer::ID)
        registry->addRegisteredObject(id, makeLegacyContentSerializer(*registry));
    else if (id == JXV::ITimerFactory::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::TimerFactory>());
    else if (id == JXV::IAsyncRequestFactory::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::AsyncRequestFactory>());
    else if (id == JXV::FileSystem::IDiskSpace::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::FileSystem::DiskSpace>());
    else if (id == JXV::ILockerFactory::ID)
        registry->addRegisteredObject(
            id, std::make_shared<JXV::LockerFactory>(
                    QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/locks")));
    else if (id == JXV::network::AUTH_DATA_PROVIDER_ID)
        registry->addRegisteredObject(id, std::make_shared<EnvironmentAuthDataProvider>());
    else if (id == JXV::printery::IPrintManager::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::printery::TablePrintManager>());
    else if (id == JXV::network::INetworkClientFactory::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::network::NetworkClientFactory>());
    else if (!JXV::Host::registerContentSourceService(id, registry) && !JXV::Host::registerUserContentService(id, registry))
        JXV::Host::registerPreviewService(id, *registry);
}
