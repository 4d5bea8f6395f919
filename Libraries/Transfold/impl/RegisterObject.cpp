/*
 * Assembles a migration engine when its id is asked for and adds it to the object registry under
 * that id. One loader and one saver cover the same versions, and 13 trivial steps, from 1.6 to 1.7
 * up to 1.18 to 1.19, link each version with the next. A backup encrypter is handed to the engine
 * as well, and a feature listener passes changes on to it.
 */
#include <Transfold/LoaderFrom_01_06.h>
#include <Transfold/SaverFrom_01_06.h>
#include <Transfold/ZadozudevBackUpEncryptor.h>

#include <Core/IFeatureRegistry.h>
#include <Core/IObjectRegistry.h>
#include <Core/Migration/Migrator.h>

namespace {

// ZadozudevConverterApp::execute asks for the engine by the same text, so the two must change
// together.
constexpr const char* MIGRATOR_ID = "ZADOZUDEV_MIGRATOR";
// One constant serves both the activity check and the subscription, so that they follow the same
// feature.
constexpr const char* INTERNAL_USAGE_FEATURE = "INTERNAL_USAGE_FEATURE";

} // namespace

// Serves "ZADOZUDEV_MIGRATOR": the engine for document containers of the generations 1.6 to 1.19,
// whose backups are restored while "INTERNAL_USAGE_FEATURE" is on.
JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV;
    using namespace JXV::Migration;
    if (id != MIGRATOR_ID || !registry)
        return;
    const auto encrypter = std::make_shared<Zadozudev::ZadozudevBackUpEncryptor>();
    const auto features = registry->getObject<IFeatureRegistry>(IFeatureRegistry::ID);
    if (features->isFeatureActive(INTERNAL_USAGE_FEATURE)) {
        // Held weakly: the registry keeps the listener beyond the engine's life.
        std::weak_ptr<Zadozudev::ZadozudevBackUpEncryptor> weak = encrypter;
        features->subscribe(INTERNAL_USAGE_FEATURE, [weak](bool on) {
            // Once the encrypter is gone the lock fails and the call does nothing. While it
            // succeeds, the locked pointer keeps the encrypter alive until the call is over.
            if (const auto alive = weak.lock())
                alive->enableDecryption(on);
        });
    }
    std::vector<std::shared_ptr<const IMigrationConverter>> steps;
    for (int minor = 6; minor < 19; ++minor)
        steps.push_back(std::make_shared<TrivialMigrationConverter>(QStringLiteral("1.%1").arg(minor),
                                                                    QStringLiteral("1.%1").arg(minor + 1)));
    const auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    const auto lockers = registry->getObject<ILockerFactory>(ILockerFactory::ID);
    registry->addRegisteredObject(
        id, std::make_shared<Migrator>(paths, lockers, std::vector<std::shared_ptr<const FileEncrypter>>{encrypter},
                                       std::vector<std::shared_ptr<const IMigrationLoader>>{
                                           std::make_shared<Zadozudev::Migration::LoaderFrom_01_06>()},
                                       std::move(steps),
                                       std::vector<std::shared_ptr<const IMigrationSaver>>{
                                           std::make_shared<Zadozudev::Migration::SaverFrom_01_06>()}));
}
