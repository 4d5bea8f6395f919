// AbstractContentFactory, a content factory whose contents keep data of type T and a preview of type P lazily.
#pragma once

#include <Content/IContentFactory.h>
#include <Content/impl/VariableData.h>

#include <Core/BaseException.h>
#include <Core/IApplicationConfiguration.h>
#include <Core/JsonUtils.h>
#include <Core/Logger.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::content {

// The body of a content factory whose contents keep data of type T and a preview of type P in lazy
// holders. A subclass reads the files through the hooks. Factories live in shared ownership: the
// holders reach their factory weakly, and a holder whose factory is gone refuses with reason 7.
template <class T, class P>
class AbstractContentFactory : public virtual IContentFactory,
                               public AbstractRegisteredObject,
                               public std::enable_shared_from_this<AbstractContentFactory<T, P>>
{
public:
    using DataCallback = std::function<void(const T&)>;
    using PreviewCallback = std::function<void(const P&)>;

    // When the configuration holds no value under this key, the factor is 1 and previews keep
    // their base size.
    static constexpr const char* PREVIEW_SCALING_FACTOR_KEY = "DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR";
    // A larger factor from the configuration is cut to this.
    static constexpr std::int64_t MAX_PREVIEW_SCALING_FACTOR = 8;

    // The base size is widened to 64 bits before the multiplication, so even the largest int times
    // 8 cannot overflow. A base of 256 with a configured factor of 3 gives a preview size of 768.
    // The configuration is read only here, so a later change of the factor does not reach an
    // existing factory.
    AbstractContentFactory(std::string contentType, const std::shared_ptr<IApplicationConfiguration>& configuration,
                           std::vector<QString> fileSuffixes, bool singleContentPerFile, int basePreviewSize)
        : m_contentType(std::move(contentType))
        , m_previewSize(static_cast<std::int64_t>(basePreviewSize) * scalingFactor(configuration))
        , m_fileSuffixes(std::move(fileSuffixes))
        , m_singleContentPerFile(singleContentPerFile)
    {
    }

    const std::string& factoryContentType() const { return m_contentType; }
    // Edge in pixels of the square a preview is fitted into.
    std::int64_t previewSize() const { return m_previewSize; }
    const std::vector<QString>& fileSuffixes() const { return m_fileSuffixes; }
    bool singleContentPerFile() const { return m_singleContentPerFile; }

    // The bool parameter is ignored here. A null path is an ordinary input and gives false, which
    // lets the createContent variants ask about a missing path or preview path without checking
    // first.
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool) const override
    {
        if (!path)
            return false;
        const QString suffix = path->suffix();
        // QString equality is case-sensitive and compares the whole text, so the entries of the
        // list must have exactly the form that suffix() returns. With an empty list no path is
        // accepted.
        return std::find(m_fileSuffixes.begin(), m_fileSuffixes.end(), suffix) != m_fileSuffixes.end();
    }

    std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const override
    {
        return canCreateContent(path, strict) ? m_contentType : std::string(UNDEFINED_CONTENT_TYPE);
    }

    // Returns the content instead of appending it to a caller's list. A matching content type is
    // enough to go on, even if neither path has a known suffix. Null means the factory does not
    // take the file, has no path to work with, or its hook made nothing.
    std::shared_ptr<IContent> createContent(const std::shared_ptr<FileSystem::IPath>& path,
                                            const std::shared_ptr<FileSystem::IPath>& previewPath, bool flag,
                                            const std::string& contentType) const override
    {
        // An empty type counts as not given, and the suffixes alone then decide.
        const bool typeMatches = !contentType.empty() && contentType == m_contentType;
        if (!typeMatches && !canCreateContent(path, false) && !canCreateContent(previewPath, false))
            return nullptr;
        // Checked after the match, so a multi-content factory still answers null for files it does
        // not take and throws only for those it would accept.
        if (!m_singleContentPerFile)
            throwAt(kSource, std::to_string(__LINE__), "createContent",
                    "Calling this createContent-variant is only allowed for single-content-per-file cases");
        // With neither path there is no name to give the content.
        if (!path && !previewPath)
            return nullptr;
        // The list is fresh, so its front is the content made by this call.
        ContentList made;
        createSingleContent(made, contentName(path, previewPath), path, previewPath, flag);
        return made.empty() ? nullptr : made.front();
    }

    // Either path may match. A multi-content factory checks the data path once more in
    // createMultiContent, so a match by the preview path alone ends in false there.
    bool createContent(ContentList& contents, const std::shared_ptr<FileSystem::IPath>& path,
                       const std::shared_ptr<FileSystem::IPath>& previewPath) const override
    {
        if (!canCreateContent(path, false) && !canCreateContent(previewPath, false))
            return false;
        const QString name = contentName(path, previewPath);
        if (m_singleContentPerFile)
            return createSingleContent(contents, name, path, previewPath, true);
        return createMultiContent(contents, name, path, previewPath);
    }

    bool isFileBased() const override { return true; }
    std::shared_ptr<IContentSource> createContentSource(const std::shared_ptr<FileSystem::IPath>&) const override
    {
        return nullptr;
    }
    std::shared_ptr<IContent> createEmptyContent() const override { return nullptr; }

    // Appends one content whose holders read the files through extractData and extractPreview. If
    // the hook gives null, the result is false and the caller's list is untouched.
    virtual bool createSingleContent(ContentList& contents, const QString& name,
                                     const std::shared_ptr<FileSystem::IPath>& path,
                                     const std::shared_ptr<FileSystem::IPath>& previewPath, bool flag) const
    {
        // Captured weakly so that a content does not keep its factory alive. For a factory without
        // a shared owner weak_from_this gives an empty pointer rather than throwing, and the
        // failure then shows up in lockFactory when a holder loads.
        const std::weak_ptr<const AbstractContentFactory> factory = this->weak_from_this();
        auto data = std::make_shared<VariableData<T>>(T());
        data->setSynchronousMethod([factory, path](const DataCallback& callback) {
            // The shared pointer that lockFactory returns lives until the end of this statement,
            // so the factory cannot be destroyed while extractData runs.
            lockFactory(factory, path)->extractData(path, callback);
        });
        // Without a preview file the preview is made from the data file itself.
        const std::shared_ptr<FileSystem::IPath> previewSource = previewPath ? previewPath : path;
        auto preview = std::make_shared<VariableData<P>>(P());
        preview->setSynchronousMethod([factory, previewSource](const PreviewCallback& callback) {
            lockFactory(factory, previewSource)->extractPreview(previewSource, callback);
        });
        // The hook gets the preview path as given, possibly null, not the substitute that the
        // preview holder reads from.
        std::shared_ptr<IContent> content = createContentInternally(name, path, previewPath, data, preview, flag);
        if (!content)
            return false;
        // Set after the hook, so these paths replace any the subclass assigned while making the
        // content.
        content->setDataPath(path);
        content->setPreviewPath(previewPath);
        contents.push_back(std::move(content));
        return true;
    }

    // Lets the hook make any number of contents from one file, then gives each of them the same
    // two paths. No lazy holders are built here; that is left to the hook.
    virtual bool createMultiContent(ContentList& contents, const QString& name,
                                    const std::shared_ptr<FileSystem::IPath>& path,
                                    const std::shared_ptr<FileSystem::IPath>& previewPath) const
    {
        if (!canCreateContent(path, false))
            return false;
        // A separate list keeps the contents already in the caller's list from getting this file's
        // paths.
        ContentList made;
        const bool result = createContentInternally(made, name, path);
        for (auto& content : made) {
            if (!content)
                continue;
            content->setDataPath(path);
            content->setPreviewPath(previewPath);
            contents.push_back(std::move(content));
        }
        // This is the hook's own answer, not whether something was added: a hook that fills in two
        // contents and returns false still leaves both in the caller's list.
        return result;
    }

protected:
    // The hook of single-content factories.
    virtual std::shared_ptr<IContent> createContentInternally(const QString&, const std::shared_ptr<FileSystem::IPath>&,
                                                              const std::shared_ptr<FileSystem::IPath>&,
                                                              const std::shared_ptr<VariableData<T>>&,
                                                              const std::shared_ptr<VariableData<P>>&, bool) const
    {
        return nullptr;
    }
    // The hook of multi-content factories.
    virtual bool createContentInternally(ContentList&, const QString&, const std::shared_ptr<FileSystem::IPath>&) const
    {
        return false;
    }
    // The defaults of both extract hooks return without calling the callback, so a subclass that
    // relies on the holders has to override them.
    virtual void extractData(const std::shared_ptr<FileSystem::IPath>&, const DataCallback&) const {}
    virtual void extractPreview(const std::shared_ptr<FileSystem::IPath>&, const PreviewCallback&) const {}

private:
    static constexpr const char* kSource = "Libraries/Content/impl/AbstractContentFactory";

    // The data path names the content whenever there is one; the preview path serves only as a
    // substitute.
    static QString contentName(const std::shared_ptr<FileSystem::IPath>& path,
                               const std::shared_ptr<FileSystem::IPath>& previewPath)
    {
        const auto& named = path ? path : previewPath;
        return named ? named->baseName() : QString();
    }

    // A holder may outlive its factory; it then refuses as for a missing file and stays unloaded.
    static std::shared_ptr<const AbstractContentFactory> lockFactory(const std::weak_ptr<const AbstractContentFactory>& weak,
                                                                     const std::shared_ptr<FileSystem::IPath>& path)
    {
        // A single lock() both tests for the factory and takes ownership, leaving no gap in which
        // it could vanish between the check and the use.
        auto factory = weak.lock();
        if (factory)
            return factory;
        const std::string file = path ? path->unresolvedPath().toStdString() : std::string();
        FileLoadException error(FileLoadReason::NotFound, file, FileLoadException::UNDEFINED_FILE_TYPE, Version(),
                                Version());
        Logger::warning() << throwSitePrefix(kSource, std::to_string(__LINE__), "getValue")
                          << "Exception thrown! The content factory of '" << file << "' no longer exists";
        error.setSourceLocation(kSource, std::to_string(__LINE__), "getValue");
        throw error;
    }

    // Base size × factor in 64 bits: the factor is the configuration's number, bounded to 0..8;
    // a value that is no number gives 0.
    static std::int64_t scalingFactor(const std::shared_ptr<IApplicationConfiguration>& configuration)
    {
        if (!configuration || !configuration->hasValue(PREVIEW_SCALING_FACTOR_KEY))
            return 1;
        bool isNumber = false;
        const qlonglong factor = configuration->value(PREVIEW_SCALING_FACTOR_KEY).toLongLong(&isNumber);
        // With a factor of 0 the preview size becomes 0 as well, unlike a missing value, which
        // keeps the base size.
        if (!isNumber)
            return 0;
        // The bounds themselves pass without a warning. A factor of -3 is read as 0 and one of 20
        // as 8, each with a log entry.
        if (factor < 0 || factor > MAX_PREVIEW_SCALING_FACTOR) {
            const std::int64_t bounded = factor < 0 ? 0 : MAX_PREVIEW_SCALING_FACTOR;
            Logger::warning() << throwSitePrefix(kSource, std::to_string(__LINE__), "AbstractContentFactory")
                              << "The preview scaling factor " << static_cast<long long>(factor) << " is read as "
                              << static_cast<long long>(bounded);
            return bounded;
        }
        return factor;
    }

    // These members are const: they are fixed at construction, and factories cannot be assigned to
    // one another.
    const std::string m_contentType;
    const std::int64_t m_previewSize;
    const std::vector<QString> m_fileSuffixes;
    const bool m_singleContentPerFile;
};

} // namespace JXV::content
