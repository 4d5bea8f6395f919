// The content services the model needs: the reference factory, file and held references and the visibility filter.
#pragma once

#include <Content/ContentExport.h>
#include <Content/IContentFactory.h>
#include <Content/IContentRefFactory.h>
#include <Content/IContentSearchFilterCompare.h>
#include <Content/IContentSourceManager.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/IObjectRegistry.h>

#include <memory>
#include <mutex>
#include <vector>

namespace JXV::content {

// The two signals a reference offers, made when the first slot connects: most references are read
// from files and never watched, and a pair of signals cost more to make and drop than the rest of
// the reference.
class ContentRefSignals
{
public:
    nod::connection connectAvailabilityChanged(std::function<void(bool)> slot) const
    {
        return made().availabilityChanged.connect(std::move(slot));
    }
    nod::connection connectChanged(std::function<void(bool)> slot) const
    {
        return made().changed.connect(std::move(slot));
    }

private:
    struct Signals
    {
        nod::signal<void(bool)> availabilityChanged;
        nod::signal<void(bool)> changed;
    };

    Signals& made() const
    {
        std::call_once(m_once, [this] { m_signals = std::make_unique<Signals>(); });
        return *m_signals;
    }

    mutable std::once_flag m_once;
    mutable std::unique_ptr<Signals> m_signals;
};

class VisibilitySearchFilter : public IContentSearchFilterCompare, public AbstractRegisteredObject
{
public:
    void setAcceptedValues(const QStringList& values) override;
    QStringList acceptedValues() const override;

private:
    mutable std::mutex m_mutex;
    QStringList m_values{QStringLiteral("0")};
};

// A reference to a file; available while the file exists, never when it was made from a text that
// named no known place.
class JXV_CONTENT_EXPORT FileContentRef : public IContentRef
{
public:
    FileContentRef(std::shared_ptr<FileSystem::IPath> path, std::shared_ptr<IContent> content, bool resolvable = true);
    // A reference without content whose path object factory makes when first asked, from the text
    // and folder of a deferred path, since most references read from a file are written back or
    // dropped unasked. The path names the place the text named when it was read. Whoever holds the
    // reference keeps factory and the text's characters alive.
    FileContentRef(const FileSystem::IPathFactory* factory, QStringView text, QString folder);

    bool isEqual(const std::shared_ptr<const IContentRef>& other) const override;
    std::shared_ptr<IContent> content() const override { return m_content; }
    std::shared_ptr<FileSystem::IPath> path() const override;
    bool isAvailable() const override;
    nod::connection connectAvailabilityChanged(std::function<void(bool)> slot) const override;
    nod::connection connectChanged(std::function<void(bool)> slot) const override;

private:
    mutable std::once_flag m_pathMade;
    bool m_resolvable = true;
    mutable std::shared_ptr<FileSystem::IPath> m_path;
    // What makes the path at the first ask; dropped then.
    mutable const FileSystem::IPathFactory* m_pathFactory = nullptr;
    mutable QStringView m_text;
    mutable QString m_folder;
    std::shared_ptr<IContent> m_content;
    ContentRefSignals m_signals;
};

// A reference to a content held in memory; available while it holds one.
class JXV_CONTENT_EXPORT HeldContentRef : public IContentRef
{
public:
    explicit HeldContentRef(std::shared_ptr<IContent> content) : m_content(std::move(content)) {}

    bool isEqual(const std::shared_ptr<const IContentRef>& other) const override;
    std::shared_ptr<IContent> content() const override { return m_content; }
    std::shared_ptr<FileSystem::IPath> path() const override { return m_content ? m_content->path() : nullptr; }
    bool isAvailable() const override { return m_content != nullptr; }
    nod::connection connectAvailabilityChanged(std::function<void(bool)> slot) const override;
    nod::connection connectChanged(std::function<void(bool)> slot) const override;

private:
    std::shared_ptr<IContent> m_content;
    ContentRefSignals m_signals;
};

class JXV_CONTENT_EXPORT ContentRefFactory : public IContentRefFactory, public AbstractRegisteredObject
{
public:
    explicit ContentRefFactory(std::weak_ptr<IObjectRegistry> registry);
    // A private factory over a path factory of its own: paths resolve through it, and a reference
    // carries the content that the added sources, then the manager's source (when given), hold for it.
    // A text that names no path gives no reference, so a reader can refuse it.
    ContentRefFactory(std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                      std::shared_ptr<IContentSourceManager> sourceManager);

    // References made afterwards find the source's contents by path.
    void addContentSource(std::shared_ptr<IContentSource> source);

    std::shared_ptr<IContentRef> createContentRef(const std::shared_ptr<IContent>& content) const override;
    std::shared_ptr<IContentRef> createContentRef(const QString& path, const void* context) const override;
    // Without sources to find contents in, the references of one read share blocks that hold their
    // texts, one location lookup per run of texts naming one location and their path factory, and
    // make their paths when asked.
    std::vector<std::shared_ptr<IContentRef>> createContentRefs(std::vector<QString> paths,
                                                                const void* context) const override;
    std::shared_ptr<IContentRef> createBasicContentRef(const std::shared_ptr<IBasicContent>& content) const override;

private:
    // Texts from documents may name any file: only those inside a named location resolve.
    bool liesInKnownPlace(const FileSystem::IPath& path) const;

    // Whether a reference needs its path at once, to find its content in a source.
    bool resolvesAtOnce(const std::shared_ptr<IContentSource>& managed) const;
    // A reference with its path made now, through the own path factory.
    std::shared_ptr<IContentRef> resolvedRef(const QString& path, const std::shared_ptr<IContentSource>& managed) const;
    // The manager's source, where it has one.
    std::shared_ptr<IContentSource> managedSource() const;
    std::shared_ptr<IContent> contentForPath(const std::shared_ptr<FileSystem::IPath>& path,
                                             const std::shared_ptr<IContentSource>& managed) const;

    std::weak_ptr<IObjectRegistry> m_registry;
    std::shared_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::weak_ptr<IContentSourceManager> m_sourceManager;
    std::vector<std::shared_ptr<IContentSource>> m_sources;
};

// Recognises sound files by their suffix.
class JXV_CONTENT_EXPORT AudioContentFactory : public IContentFactory, public AbstractRegisteredObject
{
public:
    std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const override;
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const override;
};

} // namespace JXV::content
