// Test support: the model's libraries loaded through a library handler of their own, as the host does.
#pragma once

#include <Core/LibraryHandler.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// The model's libraries loaded through a library handler of their own, as the host configures them,
// with the application memory kept in memory: the one way tests and benchmarks load the model. The
// exercise library serves the generator manager that the generator-backed items fetch, the word
// lists the word search items' configurations and generator are bound to.
inline std::unique_ptr<LibraryHandler> loadModelLibraries(const QString& libraryFolder)
{
    auto configuration = LibraryHandler::Configuration::builtIn();
    configuration.searchPaths << libraryFolder;
    configuration.applicationMemoryFile = QString();
    auto handler = std::make_unique<LibraryHandler>(std::move(configuration));
    handler->loadConfiguration(
        {"Content", "HostServices", "Trovia", "Vistrel", "Plinth", "Tessel", "Wordling", "Drillforge"});
    return handler;
}

} // namespace JXV::worksheet::model
