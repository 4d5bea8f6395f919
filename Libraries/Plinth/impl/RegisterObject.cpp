// The library's entry: serves the generic node factory, the node checker factory and the
// feature-version extractor. "NODE_CHECKER_FACTORY" must be requested before
// "FEATURE_VERSION_EXTRACTOR", which fetches it.

#include <Plinth/impl/FeatureVersionExtractor.h>
#include <Plinth/impl/GenericNodeFactory.h>
#include <Plinth/impl/NodeCheckerFactory.h>

#include <Content/IContentFactory.h>
#include <Core/IFeatureRegistry.h>
#include <Core/IObjectRegistry.h>
#include <Trovia/IAssetPackageManager.h>

namespace {

using namespace JXV;
using namespace JXV::worksheet::model;

std::shared_ptr<IRegisteredObject> createFeatureVersionExtractor(const IObjectRegistry& registry)
{
    // A missing or wrongly typed service throws here, before anything is registered.
    auto features = registry.getObject<IFeatureRegistry>("FEATURE_REGISTRY");
    auto checkerFactory = registry.getObject<INodeCheckerFactory>("NODE_CHECKER_FACTORY");
    auto packageManager = registry.getObject<trovia::IAssetPackageManager>("ASSET_PACKAGE_MANAGER_ID");
    auto audioFactory = registry.getObject<content::IContentFactory>("AUDIO_CONTENT_FACTORY_ID");
    return std::make_shared<FeatureVersionExtractor>(features, checkerFactory, packageManager, audioFactory);
}

std::shared_ptr<IRegisteredObject> createNodeCheckerFactory(const IObjectRegistry& registry)
{
    // Optional: absent or of another type means none.
    auto special = registry.getObjectIfAvailable<INodeCheckerFactory>("SPECIAL_NODE_CHECKER_FACTORY");
    return std::make_shared<NodeCheckerFactory>(special);
}

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    if (!registry)
        return;
    std::shared_ptr<IRegisteredObject> object;
    if (id == "FEATURE_VERSION_EXTRACTOR")
        object = createFeatureVersionExtractor(*registry);
    else if (id == "GENERIC_MODEL_NODE_FACTORY")
        object = std::make_shared<GenericNodeFactory>(registry);
    else if (id == "NODE_CHECKER_FACTORY")
        object = createNodeCheckerFactory(*registry);
    if (object)
        registry->addRegisteredObject(id, object);
}
