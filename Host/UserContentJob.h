// The user content jobs, with what the start found in the user content folder.
#pragma once

#include <Core/IObjectRegistry.h>

#include <QString>

#include <map>
#include <optional>
#include <ostream>

namespace JXV::content::al {
class IUserContentManager;
}

namespace JXV::Host {

// What the start found in the user content folder before the user content manager was made.
struct UserContentStart
{
    QString root;
    bool usable = false;
    // The group files, whether each was there.
    std::map<QString, bool> existed;
};

// Runs once the application has named its paths, before the user content services are made. With
// a folder: binds "$(UserContent)" to it, "$(UserContentData)" to folder/Data,
// "$(UserContentPreviews)" to folder/Previews and "$(FallbackContent)" to folder/Fallback. Then reads
// the group files found in "$(UserContent)" into the registered group sources (an unusable file is
// reported and skipped), so the manager starts over what is there.
UserContentStart prepareUserContent(IObjectRegistry& registry, const std::optional<QString>& folder, std::ostream& err);

// Prints what the start-up of the registered user content manager did: the number of contents, the
// group files it wrote, the groups with their sizes and the events. 1 when it could not start.
int runUserContentJob(IObjectRegistry& registry, const UserContentStart& start, std::ostream& out, std::ostream& err);

// The manager's user and system groups with their sizes, then its event history.
void printUserContent(const content::al::IUserContentManager& manager, std::ostream& out);

} // namespace JXV::Host
