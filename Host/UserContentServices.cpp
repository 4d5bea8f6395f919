/*
 * Makes the user content services on request: registerUserContentService is given an id, builds
 * the matching object and puts it in the registry. The source of recently used outside files is
 * filled from its file while it is being made, so "$(UserContent)" has to be bound by then. The
 * handler for disappearing files starts empty and learns of files through takeFile.
 */
#include "UserContentServices.h"

#include <Trovia/UserContentManager.h>

#include <Content/IContentSourceSerializer.h>
#include <Content/ISimpleContentSource.h>
#include <Core/FileSystem/IDisappearingFilesHandler.h>
#include <Core/BaseException.h>
#include <Core/FileSystem/IPathFactory.h>

#include <QHash>

#include <map>

namespace JXV::Host {

namespace {

// Remembers the files taken from each folder with their figures and forgets those gone when the
// folder is looked at again.
class DisappearingFilesHandler : public FileSystem::IDisappearingFilesHandler, public AbstractRegisteredObject
{
public:
    void updateFolder(const std::shared_ptr<FileSystem::IPath>& folder) override
    {
        if (!folder)
            return;
        // A folder not seen before gets an empty entry here, and the loop then has nothing to do.
        auto& files = m_files[folder->toString()];
        // erase returns the entry after the removed one, so the iterator stays valid while entries
        // are dropped.
        for (auto it = files.begin(); it != files.end();)
            it = it->second.file->exists() ? std::next(it) : files.erase(it);
    }

    void takeFile(const std::shared_ptr<FileSystem::IPath>& file, const std::shared_ptr<FileSystem::IPath>& folder,
                  int first, int second) override
    {
        // Taking the same file from the same folder again replaces its two figures.
        if (file && folder)
            m_files[folder->toString()][file->toString()] = {file, first, second};
    }

private:
    struct Taken
    {
        std::shared_ptr<FileSystem::IPath> file;
        int first = 0;
        int second = 0;
    };
    // Folder path first, then file path. The keys are texts, so two path objects with the same
    // text share an entry.
    std::map<QString, std::map<QString, Taken>> m_files;
};

std::shared_ptr<IRegisteredObject> makeRecentExternalSource(IObjectRegistry& registry)
{
    const auto paths = registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    const auto serializer = registry.getObject<content::IContentSourceSerializer>(content::IContentSourceSerializer::ID);
    auto recent = std::make_shared<content::al::RecentExternalContentSource>(
        QStringLiteral("RecentExternalContent"),
        paths->createPath(QStringLiteral("$(UserContent)/RecentExternalContentSource.json")));
    // An unreadable file leaves the list empty; the next change writes it anew.
    try {
        // deserialize returns the whole list before the first addContent, so a failed read adds
        // nothing.
        for (const auto& content : serializer->deserialize(recent->file(), 1))
            recent->addContent(content);
    } catch (const BaseException& error) {
        JXV_WARN(std::string("Recently used outside files not read: ") + error.what());
    }
    return recent;
}

} // namespace

// Returns false for an id it does not know and leaves the registry unchanged, so the caller can
// tell that the service is still to be made.
bool registerUserContentService(const std::string& id, const std::shared_ptr<IObjectRegistry>& registry)
{
    if (id == content::al::RecentExternalContentSource::ID)
        registry->addRegisteredObject(id, makeRecentExternalSource(*registry));
    else if (id == "USER_CONTENT_SOURCE")
        registry->addRegisteredObject(id, std::make_shared<content::SimpleContentSource>(QStringLiteral("UserContent")));
    else if (id == "DISAPPEARING_FILES_HANDLER")
        registry->addRegisteredObject(id, std::make_shared<DisappearingFilesHandler>());
    else
        return false;
    return true;
}

} // namespace JXV::Host
