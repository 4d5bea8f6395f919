#pragma once

#include <Content/ContentExport.h>
#include <Content/IContentSourceSerializer.h>

namespace JXV::content {

// Descriptions as {"formatVersion": 1, "contents": [{"checksum", "suffix", "type", "name", "metaData"}]}.
class JXV_CONTENT_EXPORT ContentSourceSerializer : public IContentSourceSerializer, public AbstractRegisteredObject
{
public:
    // A descriptions file larger than this is refused unread.
    static constexpr std::int64_t MAX_FILE_SIZE = 16 * 1024 * 1024;
    static constexpr int MAX_CONTENTS = 100000;

    bool serialize(const ContentList& contents, const std::shared_ptr<const FileSystem::IPath>& file) const override;
    void serialize(const ContentList& contents, QJsonObject& target) const override;
    ContentList deserialize(const std::shared_ptr<const FileSystem::IPath>& file, int flags) const override;
    ContentList deserialize(const QJsonObject& source, int flags) const override;
};

} // namespace JXV::content
