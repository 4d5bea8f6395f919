// The -kinetra-export and -kinetra-simulate jobs over a scene file.
#pragma once

#include <Core/IObjectRegistry.h>

#include <QString>

#include <iosfwd>
#include <memory>

namespace JXV::Host {

// -kinetra-export FILE: prints the interactive document of the scene in FILE, made by the library's
// "INTERACTIVE_DOCUMENT_EXPORTER" from a fresh scene. 0 on success, 2 for a scene file that cannot be
// read (its behaviour graph is built while reading: a node the engine cannot make is the file's
// fault), 1 when the export fails.
int runKinetraExportJob(const std::shared_ptr<IObjectRegistry>& registry, const QString& file, std::ostream& out,
                        std::ostream& err);

// -kinetra-simulate FILE: runs the scene's scripted input on a fresh simulator and prints each step's
// scene events, what the host made of them and the items' states; with expectations in FILE, whether
// the run met them. 0 when it did (or there were none and nothing failed); 2 for a scene file that
// cannot be read (its behaviour graph included) or has input beyond its steps; 1 otherwise. Every error goes to err as
// "Failed: FILE: what".
int runKinetraSimulateJob(const QString& file, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
