#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <memory>
#include <string>

namespace JXV::content {

// Recognises files of one kind of content ("AUDIO_CONTENT_FACTORY_ID" for sounds).
class IContentFactory : public virtual IRegisteredObject
{
public:
    // The content type of a file, e.g. "AUDIO_CONTENT_TYPE"; empty when the factory does not handle it.
    virtual std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const = 0;
    virtual bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const = 0;
};

} // namespace JXV::content
