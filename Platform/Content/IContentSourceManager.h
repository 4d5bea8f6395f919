// IContentSourceManager, which keeps contents in a folder of its own and makes them from files or bytes.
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

    // While held, the manager keeps its changes in memory; when the last one is freed it stores
    // them. free() throws BaseException when that store fails; a second free() does nothing.
    class IPersistenceBlocker
    {
    public:
        virtual ~IPersistenceBlocker() = default;
        virtual void free() = 0;
    };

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

    virtual std::shared_ptr<IPersistenceBlocker> getPersistenceBlocker() = 0;
    // Renames a content of this manager (stored unless a blocker is held); false for a content it
    // does not hold or an empty name.
    virtual bool renameContent(const std::shared_ptr<IContent>& content, const QString& name) = 0;
};

} // namespace JXV::content
