#pragma once

#include <Content/IBasicContent.h>
#include <Content/IContentSource.h>

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace JXV::content {

// Keeps contents in a folder of its own and makes them from files or bytes
// ("FALLBACK_CONTENT_MANAGER" holds the temporary stand-ins of missing contents).
class IContentSourceManager : public virtual IRegisteredObject
{
public:
    static constexpr const char* FALLBACK_ID = "FALLBACK_CONTENT_MANAGER";

    // The folder where a content of that name is kept; option is reserved (0). Empty when the
    // manager has no folder.
    virtual std::shared_ptr<FileSystem::IPath> folderForName(const QString& name, int option) const = 0;
    virtual std::shared_ptr<IContentSource> contentSource() const = 0;

    // A content for the file; its checksum, type, name and metadata come from the description when
    // one is given. Empty when the file cannot be read.
    virtual std::shared_ptr<IBasicContent> createContentFromFile(const std::shared_ptr<FileSystem::IPath>& file,
                                                                 const std::shared_ptr<IContent>& description) = 0;
    // The same for an absolute path text, described by a content of an older catalogue.
    virtual std::shared_ptr<IBasicContent> createContentFromFile(const QString& absolutePath,
                                                                 const std::shared_ptr<IBasicContent>& legacy) = 0;
    // A content holding the bytes, its path named by checksum and suffix. Empty for no data.
    virtual std::shared_ptr<IBasicContent> createContentFromData(const std::shared_ptr<QByteArray>& data,
                                                                 const QString& suffix,
                                                                 const std::shared_ptr<IContent>& description) = 0;
};

} // namespace JXV::content
