// Services the host application registers for the libraries. Until the content
// libraries exist here, the asset package manager knows no packages; cell texts are measured from
// their characters and lines.

#include "TableTextServices.h"

#include <Tessel/impl/LegacyContentSerializer.h>

#include <Content/IContentRefFactory.h>
#include <Content/IContentSourceManager.h>
#include <Content/IContentSourceSerializer.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/IObjectRegistry.h>
#include <Core/impl/AsyncRequestFactory.h>
#include <Core/impl/TimerFactory.h>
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

// The content copies of documents, over the path, reference and content services of the registry.
std::shared_ptr<JXV::IRegisteredObject> makeLegacyContentSerializer(JXV::IObjectRegistry& registry)
{
    using namespace JXV;
    return std::make_shared<worksheet::model::LegacyContentSerializer>(
        registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID),
        registry.getObject<content::IContentRefFactory>(content::IContentRefFactory::ID),
        registry.getObject<content::IContentSourceManager>(content::IContentSourceManager::FALLBACK_ID),
        registry.getObject<content::IContentSourceSerializer>(content::IContentSourceSerializer::ID));
}

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    if (id == JXV::trovia::IAssetPackageManager::ID)
        registry->addRegisteredObject(id, std::make_shared<OfflineAssetPackageManager>());
    else if (id == JXV::worksheet::model::tableX::ITableXTextSizeCalculator::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::Host::TableTextSizeCalculator>());
    else if (id == JXV::worksheet::model::IFontManagerProvider::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::Host::FontManagerProvider>());
    else if (id == JXV::worksheet::model::ILegacyContentSerializer::ID)
        registry->addRegisteredObject(id, makeLegacyContentSerializer(*registry));
    else if (id == JXV::ITimerFactory::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::TimerFactory>());
    else if (id == JXV::IAsyncRequestFactory::ID)
        registry->addRegisteredObject(id, std::make_shared<JXV::AsyncRequestFactory>());
}
