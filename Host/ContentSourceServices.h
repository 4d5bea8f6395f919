// The two content source factories the host serves: folder sources and online sources.
#pragma once

#include <Core/IObjectRegistry.h>

#include <memory>
#include <string>

namespace JXV::Host {

// The content sources of the host's registry configuration are made by two factories it serves:
// "CONTENT_SOURCE_FACTORY" (folder sources) and "ONLINE_CONTENT_SOURCE_FACTORY" ("Type" "Online": a
// source over the HTTP access with the adapter the adapter factory makes of "Adapter"; "Type"
// "Combined": the sources named by "Sources" switched together). The search address may be
// replaced by VELMORA_PIXABAY_URL, and VELMORA_PIXABAY_KEY adds the account key to it: neither is
// kept in the configuration file. False for any other id.
bool registerContentSourceService(const std::string& id, const std::shared_ptr<IObjectRegistry>& registry);

} // namespace JXV::Host
