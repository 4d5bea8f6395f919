#pragma once

#include <Content/IContentGroup.h>
#include <Content/IContentRefFactory.h>
#include <Content/ISimpleContentSource.h>

#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/IPathFactory.h>

#include <QtGlobal>

#include <memory>

namespace JXV::content {

// Reads the content catalogue of the older user-content layout: {"formatVersion", "contents": [...]}
// whose entries carry "path" (a path text, "$(…)" allowed), "type", "name" and an optional
// "previewPath". The catalogue is read whole or not at all.
class LegacyContentSourceSerializer
{
public:
    // A catalogue larger than this is refused unread.
    static constexpr qint64 maxCatalogueBytes = 16 * 1024 * 1024;
    static constexpr int maxEntries = 100000;

    explicit LegacyContentSourceSerializer(std::shared_ptr<FileSystem::IPathFactory> pathFactory);

    // A new source named "OldContentSource" with the catalogue's contents (descriptions without data),
    // or BaseException naming what is wrong: missing, too large, not JSON, a missing key or a wrong type.
    std::shared_ptr<ISimpleContentSource> deserialize(const std::shared_ptr<FileSystem::IPath>& file) const;

private:
    std::shared_ptr<FileSystem::IPathFactory> m_pathFactory;
};

// Reads the group catalogue of the older layout: {"groups": [{"id", "name", "descriptor", "contents":
// [path text]}]}. The references come from the given factory, one per file, so groups that share a
// file share its reference.
class LegacyGroupSourceSerializer
{
public:
    explicit LegacyGroupSourceSerializer(std::shared_ptr<IContentRefFactory> refFactory);

    // A new group source, or BaseException naming what is wrong (nothing for a partly usable file).
    std::shared_ptr<IContentGroupSource> deserialize(const std::shared_ptr<FileSystem::IPath>& file) const;

private:
    std::shared_ptr<IContentRefFactory> m_refFactory;
};

} // namespace JXV::content
