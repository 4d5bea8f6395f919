// The fallback decision of the legacy content serializer and its three lookups.
#include <Tessel/LegacyContentSerializer.h>

#include <Tessel/impl/ContentLog.h>
#include <Tessel/impl/ImageFitting.h>

#include <Content/ContentNames.h>
#include <Content/OnlineContentDeserializationException.h>

#include <QFileInfo>
#include <QVariantList>

namespace JXV::worksheet::model {

namespace {

// Also used by the helpers for the name check, the attaching and the exception, so their log lines
// appear under the decision they belong to.
const char* const decisionFunction = "createFallbackContentIfNecessary";

// Keeps the order of the texts; an empty vector gives an empty list, not an invalid variant.
QVariant textList(const std::vector<std::string>& texts)
{
    QVariantList list;
    for (const std::string& text : texts)
        list.append(QVariant(QString::fromStdString(text)));
    return list;
}

QString quoted(const QString& text) { return QStringLiteral("'") + text + QStringLiteral("'"); }

} // namespace

// A name that is not plain is turned into an empty one, so the callers need only one test for "no
// name". A name that was empty from the start passes without a warning.
QString LegacyContentSerializer::usableFallbackName(const IContentWrapper& wrapper)
{
    const QString name = QString::fromStdString(wrapper.fallbackFileName());
    if (name.isEmpty() || content::isPlainContentName(name))
        return name;
    JXV_CONTENT_WARN(decisionFunction, "Ignored the fallback file name " + quoted(name) + ", which is no plain name");
    return {};
}

// Tries the sources in a fixed order: the cache, then the fallback source or the restored
// descriptions, then the document folder or the given image data. The first content found is
// attached to the wrapper; if there is none, the name is noted as missing.
void LegacyContentSerializer::createFallbackContentIfNecessary(const std::shared_ptr<IContentWrapper>& wrapper,
                                                               const std::shared_ptr<QByteArray>& data) const
{
    if (!wrapper) {
        JXV_CONTENT_WARN(decisionFunction, QStringLiteral("No content wrapper for fallback-content"));
        return;
    }
    if (wrapper->baseContent()) {
        JXV_CONTENT_DEBUG(decisionFunction, QStringLiteral("Original content is resolved - no fallback content necessary"));
        return;
    }
    const QString name = usableFallbackName(*wrapper);

    ContentPtr candidate;
    if (!name.isEmpty()) {
        const auto cached = m_fallbackCache.find(name);
        if (cached != m_fallbackCache.end())
            candidate = cached->second;
        // A cache entry can hold an empty pointer, because getContentFromDocument stores its
        // result even when no content was made. Testing the pointer and not just the entry lets
        // such a name be looked up again.
        if (!candidate)
            candidate = m_restoredDescriptions.empty() ? getContentFromFallbackSource(name)
                                                       : getContentFromDocumentContent(name);
    }
    if (!candidate) {
        // These branches exclude each other: with a document folder and a usable name the image
        // data is not tried, even if the folder has no match. Empty data returns at once, before
        // anything is noted as missing; a null data pointer falls through to the missing case.
        if (m_documentFolder && !name.isEmpty()) {
            candidate = getContentFromDocument(name);
        } else if (data && data->isEmpty()) {
            JXV_CONTENT_WARN(decisionFunction, QStringLiteral("Image-data for required fallback-content is empty"));
            return;
        } else if (data) {
            if (const auto manager = m_manager.lock())
                candidate = manager->createContentFromData(data, imageTypeOf(*data).suffix, nullptr);
        }
    }

    const auto original = wrapper->originalContentRef();
    if (!candidate) {
        const auto path = original ? original->path() : nullptr;
        // Notes the best name there is: the fallback name, else the path of the original, else an
        // empty string.
        noteMissing(!name.isEmpty() ? name : path ? path->toString() : QString());
        if (original) {
            // Only an online original makes missing content an error that stops the caller; any
            // other original returns without a further warning.
            if (path && path->isOnline())
                throwOnlineContentMissing(path);
            return;
        }
        JXV_CONTENT_WARN(decisionFunction,
                         QStringLiteral("No fallback content set") + (name.isEmpty() ? QString() : " at " + quoted(name)));
        return;
    }
    attachFallback(*wrapper, candidate, name);
}

void LegacyContentSerializer::throwOnlineContentMissing(const std::shared_ptr<FileSystem::IPath>& path) const
{
    content::OnlineContentDeserializationException exception({path});
    // Taken once so that the log line and the exception report the same line number.
    const std::string line = std::to_string(__LINE__);
    Logger::warning() << throwSitePrefix(__FILE__, line, decisionFunction) << "Exception thrown! " << exception.what();
    exception.setSourceLocation(__FILE__, line, decisionFunction);
    throw exception;
}

void LegacyContentSerializer::attachFallback(IContentWrapper& wrapper, const ContentPtr& candidate,
                                             const QString& name) const
{
    const auto original = wrapper.originalContentRef();
    const auto originalPath = original ? original->path() : nullptr;
    if (original) {
        // The original's path and variant choice are stored on the fallback content itself. The
        // ids are written only when there are switch ids, and the variant ids are those at index
        // 0.
        if (originalPath)
            candidate->setMetaData(QStringLiteral("originalPath"), QVariant(originalPath->toString()));
        const auto& switchIDs = wrapper.variantSwitchIDs();
        if (!switchIDs.empty()) {
            candidate->setMetaData(QStringLiteral("originalSwitchIDs"), textList(switchIDs));
            candidate->setMetaData(QStringLiteral("originalVariantIDs"), textList(wrapper.variantIDs(std::size_t{0})));
        }
    }
    if (const auto refFactory = m_refFactory.lock())
        wrapper.setFallbackContentRef(refFactory->createContentRef(std::static_pointer_cast<content::IContent>(candidate)));

    // With the path p/a.png, the unresolved path q/a.png and the name c.png the line reads:
    // Fallback content set for 'p/a.png' (q/a.png) at 'c.png'. Each part without a value is left
    // out.
    QString line = QStringLiteral("Fallback content set");
    if (originalPath)
        line += " for " + quoted(originalPath->toString()) + " (" + originalPath->unresolvedPath() + ")";
    if (!name.isEmpty())
        line += " at " + quoted(name);
    JXV_CONTENT_DEBUG(decisionFunction, line);
}

// Used when no descriptions were restored. A missing manager, folder or source gives an empty
// pointer without a warning, as does content that is no IBasicContent; the result is not put into
// the cache.
std::shared_ptr<content::IBasicContent> LegacyContentSerializer::getContentFromFallbackSource(const QString& name) const
{
    const auto manager = m_manager.lock();
    const auto folder = manager ? manager->folderForName(name, 0) : nullptr;
    const auto source = manager ? manager->contentSource() : nullptr;
    if (!folder || !source)
        return nullptr;
    return std::dynamic_pointer_cast<content::IBasicContent>(source->getContentByPath(folder->child(name)));
}

// The first match wins. Descriptions that are empty, are no IBasicContent or have no checksum are
// passed over.
std::shared_ptr<content::IContent> LegacyContentSerializer::describedContent(const QString& checksum) const
{
    for (const auto& description : m_restoredDescriptions) {
        const auto basic = std::dynamic_pointer_cast<content::IBasicContent>(description);
        if (basic && basic->hasChecksum() && basic->checksum() == checksum)
            return description;
    }
    return nullptr;
}

std::shared_ptr<content::IBasicContent> LegacyContentSerializer::getContentFromDocumentContent(const QString& name) const
{
    const char* const function = "getContentFromDocumentContent";
    if (m_restoredDescriptions.empty())
        return nullptr;
    // The file name without its last suffix serves as the checksum: ab12.png looks for ab12, and
    // ab.12.png for ab.12.
    const auto description = describedContent(QFileInfo(name).completeBaseName());
    if (!description) {
        JXV_CONTENT_WARN(function, "Could not restore document-content-object of " + quoted(name));
        return nullptr;
    }
    const auto manager = m_manager.lock();
    ContentPtr candidate;
    if (m_cachedData) {
        // Data that is no text counts as missing, like a missing key.
        const QJsonValue encoded = m_cachedData->value(QFileInfo(name).completeBaseName());
        if (!encoded.isString()) {
            JXV_CONTENT_WARN(function, "Could not restore basic cached-content-object of " + quoted(name));
            return nullptr;
        }
        // Qt's default decoding skips characters outside the Base64 alphabet, so malformed text
        // yields fewer or other bytes and not an error.
        const auto bytes = std::make_shared<QByteArray>(QByteArray::fromBase64(encoded.toString().toLatin1()));
        if (manager)
            candidate = manager->createContentFromData(bytes, QFileInfo(name).suffix(), description);
        JXV_CONTENT_DEBUG(function, "Added cachedData as fallback for " + quoted(name));
    } else {
        // The file name is built from the description and not taken from the wrapper's name, so it
        // needs its own check for a plain name. A failed check and an absent document folder both
        // end as a missing file below.
        const QString fileName =
            createFallbackFileName(std::dynamic_pointer_cast<content::IBasicContent>(description));
        const auto file = m_documentFolder && content::isPlainContentName(fileName)
                              ? m_documentFolder->child(QString::fromLatin1(FALLBACK_FOLDER))->child(fileName)
                              : nullptr;
        if (!file || !file->exists()) {
            JXV_CONTENT_WARN(function, "Unable to find content-data for required fallback-content " + quoted(name));
            return nullptr;
        }
        if (manager)
            candidate = manager->createContentFromFile(file, description);
        JXV_CONTENT_DEBUG(function, "Added document data as fallback for " + quoted(name));
    }
    // An empty result is not stored here, so the next request for the name starts afresh.
    if (candidate)
        m_fallbackCache[name] = candidate;
    return candidate;
}

// Needs a document folder, which the caller has tested. The exact name is tried first, then an
// entry with the same base name: if ab12.png is absent, ab12.jpg is taken. Among several such
// entries the first listed wins, with a warning.
std::shared_ptr<content::IBasicContent> LegacyContentSerializer::getContentFromDocument(const QString& name) const
{
    const char* const function = "getContentFromDocument";
    const auto folder = m_documentFolder->child(QString::fromLatin1(FALLBACK_FOLDER));
    auto file = folder->child(name);
    if (!file->exists()) {
        const QString baseName = QFileInfo(name).completeBaseName();
        std::vector<std::shared_ptr<FileSystem::IPath>> candidates;
        for (const auto& entry : folder->entries(false))
            if (QFileInfo(entry->name()).completeBaseName() == baseName)
                candidates.push_back(entry);
        if (candidates.size() > 1)
            JXV_CONTENT_WARN(function, QStringLiteral("Found more than one VO871-candidate for fallback-content"));
        if (!candidates.empty())
            file = candidates.front();
    }
    // Without a candidate the file is still the absent one from the exact name, so this one test
    // covers both attempts.
    if (!file->exists()) {
        JXV_CONTENT_WARN(function, "Could not restore content-object of " + quoted(name));
        return nullptr;
    }
    const auto manager = m_manager.lock();
    ContentPtr result = manager ? manager->createContentFromFile(file, nullptr) : nullptr;
    m_fallbackCache[name] = result;
    JXV_CONTENT_DEBUG(function, "Added legacy data as fallback for " + quoted(name));
    return result;
}

} // namespace JXV::worksheet::model
