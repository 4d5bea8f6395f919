/*
 * Manages the contents of a source and fills them from a folder tree. The abstract part keeps the
 * list, the contents' back references and the change signals. The local part walks its root on
 * initialisation, lets factories turn files into contents, and tracks those that are sources
 * themselves as children. m_madeOfFile records which contents a file gave, so that loading it
 * again replaces them and removing it drops them. The content list, m_madeOfFile and m_children
 * have to change together, which is the work of loadContent and forget.
 */
#include <Content/AbstractContentSource.h>
#include <Content/Contents.h>
#include <Content/LocalFileSystemContentSource.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace JXV::content {

namespace {

bool samePath(const std::shared_ptr<FileSystem::IPath>& candidate, const QString& text)
{
    return candidate && candidate->toString() == text;
}

// Folders below the root are walked at most this deep and listed up to this many files, and linked
// folders are not followed, so a link loop or a hostile tree ends.
constexpr int kMaxFolderDepth = 32;
constexpr std::size_t kMaxFiles = 100000;

} // namespace

void AbstractContentSource::claim(IContent& content)
{
    auto* base = dynamic_cast<ContentBase*>(&content);
    // A content that already reports a source keeps it, so listing it in a second source does not
    // change where it belongs.
    if (!base || base->getSource())
        return;
    const std::weak_ptr<AbstractContentSource> self = weak_from_this();
    // weak_from_this is empty while no shared_ptr owns the source, for instance during
    // construction. Contents added then are listed without a back reference.
    if (!self.expired())
        base->setSource(std::weak_ptr<IContentSource>(self.lock()));
}

void AbstractContentSource::release(IContent& content) const
{
    auto* base = dynamic_cast<ContentBase*>(&content);
    // The back reference is cleared just when it points to this source; a content claimed by
    // another one keeps its link.
    if (base && base->getSource().get() == static_cast<const IContentSource*>(this))
        base->setSource({});
}

void AbstractContentSource::addContent(std::shared_ptr<IContent> content)
{
    if (!content)
        return;
    claim(*content);
    m_contents.push_back(std::move(content));
    notifyContentsChanged();
}

void AbstractContentSource::addContent(const ContentList& contents)
{
    // Comparing sizes gives one notification for the whole batch, and none when the list held
    // nothing but nulls.
    const auto before = m_contents.size();
    for (const auto& content : contents)
        if (content) {
            claim(*content);
            m_contents.push_back(content);
        }
    if (m_contents.size() != before)
        notifyContentsChanged();
}

void AbstractContentSource::setFilters(const std::set<ContentFilter>& filters)
{
    if (filters == m_filters)
        return;
    // The old filters are copied before they are overwritten, and the signal comes last, so a slot
    // that queries the source already sees the new set.
    const std::vector<ContentFilter> previous(m_filters.begin(), m_filters.end());
    m_filters = filters;
    m_filtersChanged.emit(std::vector<ContentFilter>(m_filters.begin(), m_filters.end()), previous);
}

std::size_t AbstractContentSource::removeContents(const ContentList& contents)
{
    const auto before = m_contents.size();
    // Contents are matched by pointer, and one listed twice is removed twice and counted as 2. The
    // back reference must be cleared inside the predicate, because remove_if leaves moved-from
    // pointers behind the new end. Dereferencing works without a check since addContent lets no
    // null in.
    m_contents.erase(std::remove_if(m_contents.begin(), m_contents.end(),
                                    [&](const auto& content) {
                                        if (std::find(contents.begin(), contents.end(), content) == contents.end())
                                            return false;
                                        release(*content);
                                        return true;
                                    }),
                     m_contents.end());
    if (m_contents.size() != before)
        notifyContentsChanged();
    return before - m_contents.size();
}

std::shared_ptr<IContent> AbstractContentSource::getContentByPath(const std::shared_ptr<FileSystem::IPath>& path) const
{
    if (!path)
        return nullptr;
    // Paths are compared as text, so another spelling of the same location does not match. The
    // first content in list order wins, by its path, data path or preview path.
    const QString text = path->toString();
    for (const auto& content : m_contents)
        if (samePath(content->path(), text) || samePath(content->dataPath(), text) ||
            samePath(content->previewPath(), text))
            return content;
    return nullptr;
}

void AbstractContentSource::adaptCategories(const std::vector<Category>& categories, const std::vector<Category>&)
{
    if (categories == m_categories)
        return;
    // The previous list reported to slots is the one held here; the caller's second argument is
    // ignored.
    const std::vector<Category> previous = std::exchange(m_categories, categories);
    m_categoriesChanged.emit(m_categories, previous);
}

LocalFileSystemContentSource::LocalFileSystemContentSource(
    const QString& name, std::shared_ptr<FileSystem::IPath> rootPath, bool recursive, bool initChildSources,
    std::vector<std::shared_ptr<IContentFactory>> factories,
    std::vector<std::shared_ptr<IContentSourcePostProcessor>> postProcessors)
    : AbstractContentSource(name)
    , m_rootPath(std::move(rootPath))
    , m_recursive(recursive)
    , m_initChildSources(initChildSources)
    , m_factories(std::move(factories))
    , m_postProcessors(std::move(postProcessors))
{
}

LocalFileSystemContentSource::~LocalFileSystemContentSource()
{
    // The slots capture a raw this. A child held elsewhere can outlive this source, and without
    // disconnecting, its next state change would call into a destroyed object.
    for (auto& child : m_children)
        child.enabling.disconnect();
}

ContentSourceList LocalFileSystemContentSource::childSources() const
{
    ContentSourceList sources;
    for (const auto& child : m_children)
        sources.push_back(child.source);
    return sources;
}

nod::connection LocalFileSystemContentSource::connectChildSourcesChanged(SourcesChanged slot)
{
    return m_childSourcesChanged.connect(std::move(slot));
}

nod::connection LocalFileSystemContentSource::connectChildStateChangedSource(SourcesChanged slot)
{
    return m_childStateChanged.connect(std::move(slot));
}

void LocalFileSystemContentSource::internalInit() { loadContent(filesBelowRoot()); }

LocalFileSystemContentSource::PathList LocalFileSystemContentSource::filesBelowRoot() const
{
    PathList files;
    if (!m_rootPath)
        return files;
    // A stack replaces recursion. The root has depth 0; folders at depth 32 are still listed, but
    // their subfolders are not pushed.
    std::vector<std::pair<std::shared_ptr<FileSystem::IPath>, int>> folders{{m_rootPath, 0}};
    while (!folders.empty()) {
        // This has to be a copy, because pop_back destroys the element it is taken from.
        const auto [folder, depth] = folders.back();
        folders.pop_back();
        for (auto& file : folder->files())
            if (files.size() < kMaxFiles)
                files.push_back(std::move(file));
        if (m_recursive && depth < kMaxFolderDepth)
            for (auto& sub : folder->subFolders())
                if (!QFileInfo(sub->toString()).isSymLink())
                    folders.emplace_back(std::move(sub), depth + 1);
    }
    // The walk yields files in the order in which folders are listed and popped. Sorting by path
    // text makes the order of the contents independent of that.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a->toString() < b->toString(); });
    return files;
}

void LocalFileSystemContentSource::collectContentFromFiles(const std::shared_ptr<FileSystem::IPath>& rootPath,
                                                           PathList files, ContentList& contents)
{
    // A list of its own lets the post processors see just this batch and not what the caller's
    // list already holds.
    ContentList made;
    for (const auto& file : files) {
        if (!file)
            continue;
        // The first factory that accepts the file ends the search, so their order sets the
        // priority. A file that none accepts gives no content.
        for (const auto& factory : m_factories)
            if (factory && factory->createContent(made, file, nullptr))
                break;
    }
    for (const auto& processor : m_postProcessors)
        if (processor)
            processor->processContent(rootPath, made);
    contents.insert(contents.end(), made.begin(), made.end());
}

std::shared_ptr<FileSystem::IPath> LocalFileSystemContentSource::fileOf(const IContent& content) const
{
    // The text of this path is the key under which loadContent files a content. It has to equal
    // the text of the listed file for forget to find the content again.
    return content.dataPath() ? content.dataPath() : content.path();
}

// Drops what a file gave before; an unknown key is ignored. Dropped child sources are collected in
// removed and not announced here, so the caller can send one signal for many files.
void LocalFileSystemContentSource::forget(const QString& key, ContentSourceList& removed)
{
    const auto found = m_madeOfFile.find(key);
    if (found == m_madeOfFile.end())
        return;
    removeContents(found->second);
    for (const auto& content : found->second) {
        const auto child = std::find_if(m_children.begin(), m_children.end(), [&](const Child& candidate) {
            return std::dynamic_pointer_cast<IContent>(candidate.source) == content;
        });
        if (child == m_children.end())
            continue;
        // The child may live on elsewhere, so its slot is cut before the entry that holds the
        // connection goes.
        child->enabling.disconnect();
        removed.push_back(child->source);
        m_children.erase(child);
    }
    // Erased last, since the steps above still read the list stored in this entry.
    m_madeOfFile.erase(found);
}

void LocalFileSystemContentSource::loadContent(const PathList& files)
{
    ContentList made;
    // The new contents are made before the old ones are forgotten, so an exception from a factory
    // or post processor leaves the loaded state as it was.
    collectContentFromFiles(m_rootPath, files, made);

    ContentSourceList removed;
    for (const auto& file : files)
        if (file)
            forget(file->toString(), removed);

    ContentSourceList added;
    for (const auto& content : made) {
        if (!content)
            continue;
        auto source = std::dynamic_pointer_cast<AbstractContentSource>(content);
        // Initialising comes before the content is entered anywhere, so a child that throws leaves
        // no trace in the three collections. If child initialisation is switched off, the child is
        // added as it is.
        if (source && m_initChildSources) {
            // A damaged child is left out; the rest of the folder still loads.
            try {
                source->init();
            } catch (const std::exception& error) {
                const auto file = fileOf(*content);
                JXV_WARN("The content source '" + (file ? file->toString() : content->getName()).toStdString() +
                         "' could not be loaded: " + error.what());
                continue;
            }
        }
        const auto file = fileOf(*content);
        m_madeOfFile[file ? file->toString() : QString()].push_back(content);
        addContent(content);
        if (!source)
            continue;
        // The slot is stored in the child's own signal. A shared pointer captured there would make
        // the child keep itself alive, hence the weak one.
        const std::weak_ptr<AbstractContentSource> weakSource = source;
        auto connection = source->connectEnablingChanged([this, weakSource](bool enabled) {
            const auto child = weakSource.lock();
            if (!child)
                return;
            // An enabled child is reported in the first list and a disabled one in the second, in
            // the same way as added and removed children.
            const ContentSourceList changed{child};
            if (enabled)
                m_childStateChanged(changed, {});
            else
                m_childStateChanged({}, changed);
        });
        m_children.push_back({source, connection});
        added.push_back(source);
    }
    // Sent once, after m_children is complete, so that slots calling childSources see the final
    // list. Loading a child's file again reports the new object as added and the old one as
    // removed.
    if (!added.empty() || !removed.empty())
        m_childSourcesChanged(added, removed);
}

void LocalFileSystemContentSource::removeContent(const PathList& files)
{
    ContentSourceList removed;
    for (const auto& file : files)
        if (file)
            forget(file->toString(), removed);
    // This signal concerns child sources; the removal of plain contents has already been announced
    // by removeContents within forget.
    if (!removed.empty())
        m_childSourcesChanged({}, removed);
}

} // namespace JXV::content
