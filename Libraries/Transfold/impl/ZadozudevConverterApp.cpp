/*
 * Runs one conversion from the command line. internalInit registers the user data folder and loads
 * the features, which has to come first because the document engine asks for a feature's state
 * when it is built. execute then checks the arguments and offers the source to two engines in
 * turn; the first that accepts its suffix does the work. The source and the options are read from
 * the command line at each call, and execute either returns 0 or throws.
 */
#include <Transfold/ZadozudevConverterApp.h>

#include <Hostwork/IApplicationUtils.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPathProvider.h>
#include <Core/IEncryptionFactory.h>
#include <Core/IFeatureRegistry.h>
#include <Core/IObjectRegistry.h>
#include <Core/Migration/IMigrator.h>

namespace JXV::Zadozudev {

ZadozudevConverterApp::ZadozudevConverterApp(int& argc, char** argv)
    : DorvaneApplication(argc, argv, "ZadozudevConverter", "Dorvane GmbH", "Dorvane")
{
}

std::optional<std::int32_t> ZadozudevConverterApp::internalInit()
{
    const auto registry = objectRegistry();
    const auto utils = registry->getObject<Hostwork::IApplicationUtils>(Hostwork::IApplicationUtils::ID);
    // The folder follows from the application name and the company's short name, so changing
    // either one moves the user data.
    const auto userData = utils->userAppDataDir(QString::fromStdString(applicationName()),
                                                QString::fromStdString(companyShortName()));
    const auto provider = registry->getObject<FileSystem::IPathProvider>(FileSystem::IPathProvider::ID);
    provider->registerPath(QStringLiteral("UserData"), userData->nativePath(), {});
    const auto encryption = registry->getObject<IEncryptionFactory>(IEncryptionFactory::ID);
    const auto features = registry->getObject<IFeatureRegistry>(IFeatureRegistry::ID);
    features->loadConfiguration({QString::fromLatin1(FEATURE_CONFIGURATION)}, encryption);
    return std::nullopt;
}

void ZadozudevConverterApp::internalCleanup() {}

// Asks the registry again only when the remembered factory is gone. The member is weak, so the
// application does not prolong the factory's life, and mutable, so this const method can fill it.
std::shared_ptr<FileSystem::IPathFactory> ZadozudevConverterApp::pathFactory() const
{
    if (auto factory = m_pathFactory.lock())
        return factory;
    const auto registry = objectRegistry();
    if (!registry)
        JXV_THROW(BaseException, "The application has no object registry");
    auto factory = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    m_pathFactory = factory;
    return factory;
}

std::optional<QString> ZadozudevConverterApp::optionValue(const char* name) const
{
    const auto value = commandLineParamValueAsString(name);
    if (!value)
        return std::nullopt;
    return QString::fromStdString(*value);
}

std::shared_ptr<FileSystem::IPath> ZadozudevConverterApp::sourceFile() const
{
    const auto first = commandLineArgAt(0);
    // A missing source is an error, whereas a missing option gives null or an empty optional in
    // the getters below.
    if (!first)
        JXV_THROW(BaseException, "Mandatory argument defining the source file not found");
    return pathFactory()->createPath(QString::fromStdString(*first), 0, {});
}

std::shared_ptr<FileSystem::IPath> ZadozudevConverterApp::targetDir() const
{
    const auto folder = optionValue("-targetDir");
    // Null means that no folder was given; migrateWith hands it on as it is and leaves the choice
    // to the engine.
    return folder ? pathFactory()->createPath(*folder, 0, {}) : nullptr;
}

std::optional<QString> ZadozudevConverterApp::targetBaseName() const { return optionValue("-targetBaseName"); }

std::optional<Version> ZadozudevConverterApp::targetVersion() const
{
    const auto text = optionValue("-targetVersion");
    // Without the option no version is made up, so the engine can tell "not given" from a given
    // version.
    return text ? std::optional<Version>(Version(*text)) : std::nullopt;
}

std::optional<QString> ZadozudevConverterApp::encryptionID() const { return optionValue("-encryptionID"); }

bool ZadozudevConverterApp::migrateWith(const char* id) const
{
    const auto migrator = objectRegistry()->getObject<JXV::Migration::IMigrator>(id);
    // The suffix alone decides whether the engine takes the source. After that a failed conversion
    // throws, and no other engine is tried.
    if (!migrator->canMigrate(sourceFile()->suffix()))
        return false;
    const auto written = migrator->migrate(sourceFile(), targetDir(), targetBaseName(), targetVersion(), encryptionID());
    // A returned path is not enough: the document must also exist before the conversion counts as
    // done.
    if (!written || !written->exists())
        JXV_THROW(BaseException, "The conversion of '" + sourceFile()->toString().toStdString() + "' wrote no document");
    return true;
}

int ZadozudevConverterApp::execute()
{
    // Tested first because migrateWith uses the registry without a test of its own.
    if (!objectRegistry())
        JXV_THROW(BaseException, "The application has no object registry");
    // Without this check a command line starting with "-targetDir out" would look for a source
    // file called "-targetDir". A missing first argument passes here and is reported by
    // sourceFile.
    if (const auto first = commandLineArgAt(0); first && first->starts_with('-'))
        JXV_THROW(BaseException, "The first argument names the source file, not the option '" + *first +
                                     "' (velmora-converter SOURCE [-targetDir DIR] ...)");
    // The second engine is fetched only when the first refuses the suffix, so the order decides
    // for a suffix both would take.
    if (migrateWith("ZADOZUDEV_MIGRATOR") || migrateWith("CONTENT_MIGRATOR"))
        return 0;
    // Reached only when both engines have refused the suffix; a conversion that fails has thrown
    // before.
    JXV_THROW(BaseException, "'" + sourceFile()->toString().toStdString() +
                                 "' is not a document the converter knows (expected a worksheet or document container)");
}

} // namespace JXV::Zadozudev
