// Services the host application registers for the libraries. Until the content
// libraries exist here, the asset package manager knows no packages; cell texts are measured from
// their characters and lines.

#include "TableTextServices.h"

#include <Core/IObjectRegistry.h>
#include <Strata/NetworkClientFactory.h>
#include <Trovia/IAssetPackageManager.h>

namespace {

class OfflineAssetPackageManager : public JXV::trovia::IAssetPackageManager, public JXV::AbstractRegisteredObject
{
public:
    bool isInitialized() const override { return true; }
    const std::map<int, JXV::trovia::PackageInfo>& availablePackages() const override { return m_packages; }

private:
    std::map<int, JXV::trovia::PackageInfo> m_packages;
};

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    if (id == JXV::trovia::IAssetPackageManager::ID)
        registry->addRegisteredObject(id, std::make_shared<OfflineAssetPackageManager>());
    else if (id == JXV::worksheet::model::tableX::ITableXTextSizeCalculator::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::Host::TableTextSizeCalculator>());
    else if (id == JXV::worksheet::model::IFontManagerProvider::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::Host::FontManagerProvider>());
    else if (id == JXV::network::INetworkClientFactory::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::network::NetworkClientFactory>());
}
