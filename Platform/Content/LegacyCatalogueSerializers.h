// The readers of the older user-content layout's content and group catalogues.
#pragma once

#include <Content/AbstractContents.h>
#include <Content/ContentExport.h>
#include <Content/IContentGroup.h>
#include <Content/IContentRefFactory.h>
#include <Content/ISimpleContentSource.h>

#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/IPathFactory.h>

#include <QtGlobal>

#include <memory>

namespace JXV::content {

// A content of an older catalogue: its type and name, the file it describes.
class LegacyContent : public AbstractBasicContent
{
public:
    using AbstractBasicContent::AbstractBasicContent;
};

// Reads the content catalogue of the older user-content layout: {"formatVersion", "contents": [...]}
// whose entries carry "type", "name", an optional "previewPath" and either "path" (a path text,
// "$(…)" allowed) or "checksum" and "suffix" (the file "$(UserContentData)/<checksum>.<suffix>").
// The catalogue is read whole or not at all.
class JXV_CONTENT_EXPORT LegacyContentSourceSerializer
{
public:
    // A catalogue larger than this is refused unread.
    static constexpr qint64 maxCatalogueBytes = 16 * 1024 * 1024;
    static constexpr int maxEntries = 100000;

    explicit LegacyContentSourceSerializer(std::shared_ptr<FileSystem::IPathFactory> pathFactory);

    // A new source named "OldContentSource" with the catalogue's contents (descriptions without data),
    // or BaseException naming what is wrong: missing, too large, not JSON, a missing key or a wrong type.
    std::shared_ptr<ISimpleContentSource> deserialize(const std::shared_ptr<FileSystem::IPath>& file) const;
    // Reads into the given source: its contents are replaced only by a sound read. The source's
    // event history records "SourceInitializationSucceededEventDesc" or "…FailedEventDesc"; a
    // failure also throws BaseException.
    void deserialize(const std::shared_ptr<FileSystem::IPath>& file, ISimpleContentSource& into) const;

private:
    ContentList read(const std::shared_ptr<FileSystem::IPath>& file) const;

    std::shared_ptr<FileSystem::IPathFactory> m_pathFactory;
};

// Reads the group catalogue of the older layout: {"groups": [{"id", "name", "descriptor": {"text",
// "codes": [int]}, "contents": [path text]}]} (the descriptor may be left out). The references come
// from the given factory, one per file, so groups that share a file share its reference.
class JXV_CONTENT_EXPORT LegacyGroupSourceSerializer
{
public:
    explicit LegacyGroupSourceSerializer(std::shared_ptr<IContentRefFactory> refFactory);

    // A new group source, or BaseException naming what is wrong (nothing for a partly usable file).
    std::shared_ptr<IContentGroupSource> deserialize(const std::shared_ptr<FileSystem::IPath>& file) const;
    // Reads into the given source, recording its initialisation as the content form does.
    void deserialize(const std::shared_ptr<FileSystem::IPath>& file, IContentGroupSource& into) const;

private:
    ContentGroupList read(const std::shared_ptr<FileSystem::IPath>& file) const;

    std::shared_ptr<IContentRefFactory> m_refFactory;
};

} // namespace JXV::content
