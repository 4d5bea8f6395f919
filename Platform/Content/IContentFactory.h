// IContentFactory, which recognises the files of one kind of content and makes contents of them.
#pragma once

#include <Content/IContent.h>

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <memory>
#include <string>

namespace JXV::content {

class IContentSource;

// Recognises files of one kind of content ("AUDIO_CONTENT_FACTORY_ID" for sounds) and makes
// contents of them.
class IContentFactory : public virtual IRegisteredObject
{
public:
    // The content type of a file, e.g. "AUDIO_CONTENT_TYPE"; empty or "UNDEFINED_CONTENT_TYPE" when
    // the factory does not handle it.
    virtual std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const = 0;
    virtual bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const = 0;

    // One content of the file (or of its preview file); a non-empty contentType equal to the
    // factory's own skips the suffix test. Empty when the factory made nothing.
    virtual std::shared_ptr<IContent> createContent(const std::shared_ptr<FileSystem::IPath>&,
                                                    const std::shared_ptr<FileSystem::IPath>&, bool,
                                                    const std::string&) const
    {
        return nullptr;
    }
    // Appends the contents of the file to contents; whether it made any.
    virtual bool createContent(ContentList&, const std::shared_ptr<FileSystem::IPath>&,
                               const std::shared_ptr<FileSystem::IPath>&) const
    {
        return false;
    }
    // Whether the factory makes its contents from files.
    virtual bool isFileBased() const { return true; }
    // A content source of the file's own, for factories whose files hold sources; empty otherwise.
    virtual std::shared_ptr<IContentSource> createContentSource(const std::shared_ptr<FileSystem::IPath>&) const
    {
        return nullptr;
    }
    // A content with no file behind it, for factories that offer one; empty otherwise.
    virtual std::shared_ptr<IContent> createEmptyContent() const { return nullptr; }
};

} // namespace JXV::content
