// The -search job and the content sources of the host's registry configuration it takes.
#pragma once

#include <Core/IObjectRegistry.h>

#include <ostream>
#include <string>

namespace JXV::Host {

// Makes the content sources of the host's registry configuration, which the content search and the
// online search take as they are made (after the named paths are set). Nothing without the content
// source factory; problems are written to err.
void registerContentSources(IObjectRegistry& registry, std::ostream& err);

// -search WORDS: the keyword search of the content browser over the user's own pictures and the
// installed packages; prints the number of hits and each hit's name and type, in the search's order.
int runContentSearchJob(IObjectRegistry& registry, const std::string& words, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
