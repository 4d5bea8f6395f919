#pragma once

#include <QString>

#include <ostream>

namespace JXV::Hostwork {
class DorvaneApplication;
}

namespace JXV::content::al {
class IUserContentManager;
}

namespace JXV::Host {

// Binds "$(UserContent)" to folder, "$(UserContentData)" to folder/Data, "$(UserContentPreviews)" to
// folder/Previews and "$(FallbackContent)" to folder/Fallback, reads the contents and group files
// found there, starts the user content manager over them (registered as "USER_CONTENT_MANAGER_ID",
// so it cleans up at close) and prints what the start-up did. 1 when it could not start.
int runUserContentJob(Hostwork::DorvaneApplication& application, const QString& folder, std::ostream& out,
                      std::ostream& err);

// The manager's user and system groups with their sizes, then its event history.
void printUserContent(const content::al::IUserContentManager& manager, std::ostream& out);

} // namespace JXV::Host
