// The stores of the user content that the host serves once the user's folders are named.
#pragma once

#include <Core/IObjectRegistry.h>

#include <memory>
#include <string>

namespace JXV::Host {

// The stores of the user content that the host serves once the user's folders are named:
// "USER_CONTENT_SOURCE" (where the persistent user content lists the user's own pictures and sounds),
// "RECENT_EXTERNAL_CONTENT_SOURCE" (the recently used outside files, read from
// "$(UserContent)/RecentExternalContentSource.json") and "DISAPPEARING_FILES_HANDLER". False for
// any other id.
bool registerUserContentService(const std::string& id, const std::shared_ptr<IObjectRegistry>& registry);

} // namespace JXV::Host
