// QvStoryContentFactory, story collections: one text content per story of an XML file.
#pragma once

#include <Trovia/TroviaExport.h>

#include <Content/AbstractContentFactory.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace JXV::trovia {

// Story collections: an XML file whose root "stories" holds one story per child node becomes one text
// content per story, named, tagged and described by the story's attributes. A story's text and its
// preview (at most 200 characters) are read from the file when first asked for.
class JXV_TROVIA_EXPORT QvStoryContentFactory : public content::AbstractContentFactory<QString, QString>
{
public:
    static constexpr const char* ID = "QV_STORY_CONTENT_FACTORY_ID";
    static constexpr int PREVIEW_LENGTH = 200;
    // A collection file larger than this, or one declaring a document type or entities, is not parsed.
    static constexpr std::int64_t MAX_FILE_BYTES = std::int64_t(16) * 1024 * 1024;
    // A collection of more stories is refused before it is parsed: each story is a content of its own,
    // a few kilobytes however short its text.
    static constexpr int MAX_STORIES = 10000;

    explicit QvStoryContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration);

    // The trimmed text of the story at index; nothing is delivered when the file does not parse.
    // Throws FileLoadException with reason 7 when the file is gone.
    void extractData(const std::shared_ptr<FileSystem::IPath>& path, std::uint64_t index,
                     const DataCallback& callback) const;
    // The same text, cut to 197 characters and "..." when longer than 200 (never inside a surrogate pair).
    void extractPreview(const std::shared_ptr<FileSystem::IPath>& path, std::uint64_t index,
                        const PreviewCallback& callback) const;

    // The single-content forms do nothing: a collection's values know their story.
    void extractData(const std::shared_ptr<FileSystem::IPath>&, const DataCallback&) const override {}
    void extractPreview(const std::shared_ptr<FileSystem::IPath>&, const PreviewCallback&) const override {}

protected:
    bool createContentInternally(content::ContentList& contents, const QString& name,
                                 const std::shared_ptr<FileSystem::IPath>& path) const override;
};

} // namespace JXV::trovia
