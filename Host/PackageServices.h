#pragma once

#include <Core/IObjectRegistry.h>

#include <string>

namespace JXV::Host {

// Stand-ins for the story content factory ("QV_STORY_CONTENT_FACTORY_ID") and the package folder
// post-processor ("QV_CONTENT_POSTPROCESSOR_ID") until the libraries that make them are built: the
// first makes no content, the second changes none. False for any other id.
bool registerPackageService(const std::string& id, IObjectRegistry& registry);

} // namespace JXV::Host
