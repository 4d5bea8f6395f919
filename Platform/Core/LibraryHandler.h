// LibraryHandler, which loads the system's shared libraries and asks each for the services it serves.
#pragma once

#include <Core/CoreExport.h>
#include <Core/IObjectRegistry.h>

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV {

// Loads the system's shared libraries and asks each for the services it serves.
//
// The configuration says where libraries are searched and which library serves which
// id, in the order the ids are requested. It is read from the JSON file given to the
// constructor, else from the file named by VELMORA_CONFIG, else the built-in default:
//   {
//     "searchPaths": ["/opt/velmora/lib"],          // plus VELMORA_LIBRARY_PATH, then Core's own folder
//     "applicationMemory": "/home/u/.config/…json", // "" keeps the memory in this process only
//     "requests": [ {"library": "Hostwork", "id": "APPLICATION_UTILS"},
//                   {"library": "Trovia", "id": "USER_CONTENT_MANAGER_ID", "afterApplication": true}, … ],
//     "features": [ {"id": "…", "requiredVersion": "2.1", "nodeCheckers": [ … ]} ]
//   }
// Requests for libraries that were not asked to load are skipped. Requests marked "afterApplication"
// need the application object ("APPLICATION") and the application's named paths: they wait for
// requestAfterApplication().
class JXV_CORE_EXPORT LibraryHandler
{
public:
    struct Request
    {
        QString library;
        std::string id;
        bool afterApplication = false;
    };

    struct Configuration
    {
        QStringList searchPaths;
        // Absent: the file in the user's configuration folder; empty: in memory only.
        std::optional<QString> applicationMemoryFile;
        std::vector<Request> requests;
        // Feature definitions for the feature registry (see FeatureRegistry::addFeatures).
        QJsonArray features;

        static Configuration builtIn();
        // Throws BaseException for unreadable or malformed configuration files.
        static Configuration fromFile(const QString& fileName);
    };

    explicit LibraryHandler(const QString& configurationFile = {});
    explicit LibraryHandler(Configuration configuration);
    LibraryHandler(const LibraryHandler&) = delete;
    LibraryHandler& operator=(const LibraryHandler&) = delete;
    ~LibraryHandler();

    // Registers the Core services, loads every named library (all of them before any
    // request, so their load-time registrators have run) and then calls each library's
    // registerObject for the configured ids, in configuration order. A library that is
    // missing or has no entry of its own throws a BaseException naming it.
    void loadConfiguration(const QStringList& libraries);
    // Calls, in configuration order, the requests marked afterApplication of the libraries loaded
    // so far; the application calls it once it has registered itself and named its paths. Each
    // request is made once however often this is called. Throws like loadConfiguration.
    void requestAfterApplication();

    std::shared_ptr<IObjectRegistry> getObjectRegistry() const;
    const Configuration& configuration() const;
    // Full file names of the libraries loaded so far, in load order.
    QStringList loadedLibraries() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace JXV
