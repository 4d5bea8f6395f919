// The host stand-in: plays the host application that creates the application object,
// has the libraries loaded and drives the system from its command line.

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/IPathProvider.h>
#include <Hostwork/impl/DorvaneApplication.h>
#include <Hostwork/impl/JxvPathInitializer.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>

#include <iostream>

namespace {

const char* const usage =
    "Usage: velmora-host [-libraries Name,Name,...]\n"
    "Creates the application object, loads the libraries, lists the services they\n"
    "registered and shuts down again.\n";

// Used only when the command line gives no -libraries value.
QStringList defaultLibraries() { return {"Content", "HostServices", "Hostwork"}; }

// The host decides where the user's data lives; the named paths follow from it.
void initPaths(JXV::IObjectRegistry& registry)
{
    // Both services come from the registry, so this can run only after the libraries that register
    // them have been loaded; main calls it from the post-library handler for that reason.
    const auto factory = registry.getObject<JXV::FileSystem::IPathFactory>(JXV::FileSystem::IPathFactory::ID);
    const auto provider = registry.getObject<JXV::FileSystem::IPathProvider>(JXV::FileSystem::IPathProvider::ID);
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velmora";
    const JXV::Hostwork::JxvPathInitializer paths(factory, userData, userData + "/PremiumTemplates",
                                                  userData + "/PreInstalledAdvancedToolTips",
                                                  userData + "/PreInstalledAssetPackages", {}, {}, {}, std::nullopt);
    paths.initPathProvider(provider);
    paths.ensureAllMandatoryPathsExist();
    paths.ensureAllUserPathsExist();
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the application object, so it is destroyed after it.
    QCoreApplication qtApplication(argc, argv);
    JXV::Hostwork::DorvaneApplication application(argc, argv, "Velmora Host", "Velmora", "Velmora");
    // Answered before initApplication, so asking for help loads no libraries and creates no
    // directories.
    if (application.hasCommandLineParam("-help")) {
        std::cout << usage;
        return 0;
    }

    QStringList libraries = defaultLibraries();
    // The given list replaces the defaults instead of adding to them. Empty parts are dropped:
    // "Content,,Hostwork" gives two names.
    if (const auto value = application.commandLineParamValueAsString("-libraries"))
        libraries = QString::fromStdString(*value).split(QLatin1Char(','), Qt::SkipEmptyParts);

    // The handlers are connected before initApplication so that they are in place when it reaches
    // each stage. Capturing by reference works because the application outlives the call.
    application.connectPostInitLibraryHandler([&application] {
        std::cout << "Libraries loaded.\n";
        initPaths(*application.objectRegistry());
    });
    application.connectPostInitApplication([] { std::cout << "Application initialised.\n"; });
    application.connectPreCloseApplication([] { std::cout << "Closing.\n"; });

    try {
        application.initApplication(libraries);
        std::cout << "Registered services:\n";
        // The ids are listed after initialisation, so they include what the libraries registered.
        for (const std::string& id : application.objectRegistry()->registeredObjectIds())
            std::cout << "  " << id << '\n';
        application.finalCleanup();
    } catch (const JXV::BaseException& e) {
        std::cerr << "Failed: " << e.what() << '\n';
        // Cleanup runs on failure as well, after the message is printed, and the exit code becomes
        // 1. Exceptions not derived from BaseException are not handled here.
        application.finalCleanup();
        return 1;
    }
    return 0;
}
