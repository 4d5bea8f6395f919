#pragma once

#include <Core/IObjectRegistry.h>

#include <ostream>
#include <string>

namespace JXV::Host {

// Makes the content sources of the host's registry configuration and has the library serve the
// content search and the online search over them (after the named paths are set). Problems are
// written to err; false when the content search could not be made.
bool registerContentSearch(IObjectRegistry& registry, const std::shared_ptr<IObjectRegistry>& shared, std::ostream& err);

// -search WORDS: the keyword search of the content browser over the user's own pictures and the
// installed packages; prints the number of hits and each hit's name and type, in the search's order.
int runContentSearchJob(IObjectRegistry& registry, const std::string& words, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
