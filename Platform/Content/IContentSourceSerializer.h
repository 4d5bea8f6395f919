// IContentSourceSerializer ("CONTENT_SOURCE_SERIALIZER"), which writes and reads descriptions of contents.
#pragma once

#include <Content/IContent.h>

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <QJsonObject>

#include <memory>
#include <vector>

namespace JXV::content {

// Writes descriptions of contents (checksum, suffix, type, name, metadata) to a file or into a JSON
// object, and reads them back as contents that carry no data ("CONTENT_SOURCE_SERIALIZER").
class IContentSourceSerializer : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "CONTENT_SOURCE_SERIALIZER";

    // False when the file could not be written.
    virtual bool serialize(const ContentList& contents, const std::shared_ptr<const FileSystem::IPath>& file) const = 0;
    virtual void serialize(const ContentList& contents, QJsonObject& target) const = 0;
    // Descriptions that cannot be used are skipped with a warning; flags are reserved (1).
    virtual ContentList deserialize(const std::shared_ptr<const FileSystem::IPath>& file, int flags) const = 0;
    virtual ContentList deserialize(const QJsonObject& source, int flags) const = 0;
};

} // namespace JXV::content
