// IContent, one piece of content: a picture, a sound, a document.
#pragma once

#include <Core/FileSystem/IPath.h>

#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

namespace JXV::content {

// Feature id of the user's own sounds.
inline constexpr const char* AUDIO_USER_CONTENT_FEATURE = "AUDIO_USER_CONTENT_FEATURE";
// Content type that the audio content factory gives for sound files.
inline constexpr const char* AUDIO_CONTENT_TYPE = "AUDIO_CONTENT_TYPE";
// Content type of pictures.
inline constexpr const char* IMAGE_CONTENT_TYPE = "IMAGE_CONTENT_TYPE";
inline constexpr const char* FONT_CONTENT_TYPE = "FONT_CONTENT_TYPE";
inline constexpr const char* TEXT_CONTENT_TYPE = "TEXT_CONTENT_TYPE";
// What a content factory answers for a file it does not handle.
inline constexpr const char* UNDEFINED_CONTENT_TYPE = "UNDEFINED_CONTENT_TYPE";

// One piece of content: a picture, a sound, a document.
class IContent
{
public:
    virtual ~IContent() = default;

    // The application version the content needs; empty when none.
    virtual QString featureVersion() const = 0;
    virtual std::string getType() const = 0;
    virtual QString getName() const = 0;
    virtual std::shared_ptr<FileSystem::IPath> dataPath() const = 0;
    virtual std::shared_ptr<FileSystem::IPath> path() const = 0;
    virtual bool hasMetaData(const QString& key) const = 0;
    virtual QVariant getMetaDataValue(const QString& key) const = 0;
    virtual void setMetaData(const QString& key, const QVariant& value) = 0;

    // The files a content was made from; contents that keep no paths ignore them.
    virtual void setDataPath(std::shared_ptr<FileSystem::IPath>) {}
    virtual void setPreviewPath(std::shared_ptr<FileSystem::IPath>) {}
    virtual std::shared_ptr<FileSystem::IPath> previewPath() const { return nullptr; }
    // Drops one metadata entry; contents that keep none ignore it.
    virtual void removeMetaData(const QString&) {}
    // Whether the content stands for that place: its path, data path or preview path.
    virtual bool matchesPath(const FileSystem::IPath& other) const
    {
        for (const auto& own : {path(), dataPath(), previewPath()})
            if (own && own->matches(other))
                return true;
        return false;
    }
};

using ContentList = std::vector<std::shared_ptr<IContent>>;

} // namespace JXV::content
