/*
 * Keeps copies of document content beside a document or inside its JSON, and reads them back.
 * Contents and sizes are first collected by putContentOnStorage; storeCachedContent then writes
 * them, either as files plus a descriptions file or as base64 under one key. A restore call loads
 * the descriptions and remembers the folder or the embedded data, while single content records are
 * read from a stream into wrappers. The path factory, reference factory and serializer are locked
 * at each use and may be gone by then. Collected contents outlive a store call until
 * clearCachedContent drops them.
 */
#include <Tessel/LegacyContentSerializer.h>

#include <Tessel/impl/ContentLog.h>
#include <Tessel/impl/ImageFitting.h>

#include <Content/ContentNames.h>

#include <QJsonDocument>

namespace JXV::worksheet::model {

namespace {

const char* const storeFunction = "storeCachedContentObject";
const QString contentKey = QStringLiteral("Content");
const QString dataKey = QStringLiteral("data");

// Bytes still to read, the bound of counts read from the stream.
qint64 remainingBytes(const QDataStream& stream)
{
    const QIODevice* device = stream.device();
    if (!device)
        return 0;
    // A sequential device has no size or position to subtract, so what is available now is the
    // bound.
    return device->isSequential() ? device->bytesAvailable() : device->size() - device->pos();
}

bool streamOk(const QDataStream& stream) { return stream.status() == QDataStream::Ok; }

// The member as an object; an empty one when it is missing, or, with a warning, of another type.
QJsonObject objectMember(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    // A JSON null is not undefined, so it warns too; toObject() turns a value of the wrong type
    // into an empty object.
    if (!value.isUndefined() && !value.isObject())
        JXV_CONTENT_WARN("restoreCachedContent", "Ignored cached content whose \"" + key + "\" is not an object");
    return value.toObject();
}

// A switch id and a variant id take at least the two 32-bit lengths.
constexpr qint64 smallestVariantPair = 8;

} // namespace

LegacyContentSerializer::LegacyContentSerializer(const std::shared_ptr<FileSystem::IPathFactory>& pathFactory,
                                                 const std::shared_ptr<content::IContentRefFactory>& refFactory,
                                                 const std::shared_ptr<content::IContentSourceManager>& manager,
                                                 const std::shared_ptr<content::IContentSourceSerializer>& serializer)
    : m_pathFactory(pathFactory), m_refFactory(refFactory), m_manager(manager), m_serializer(serializer)
{
}

QString ILegacyContentSerializer::createFallbackFileName(const std::shared_ptr<content::IBasicContent>& content)
{
    if (!content) {
        JXV_WARN("createFallbackFileName - no contentObject");
        return {};
    }
    const auto path = content->path();
    if (!path) {
        JXV_WARN("createFallbackFileName - no content path");
        return {};
    }
    // Built from checksum and suffix, so equal data of one type shares a name: checksum ab12 with
    // suffix png gives ab12.png.
    return content->checksum() + QStringLiteral(".") + path->suffix();
}

void LegacyContentSerializer::putContentOnStorage(const int& storageFlags,
                                                  const std::shared_ptr<content::IBasicContent>& content,
                                                  const QVariant& size)
{
    if (!(storageFlags & STORE_CONTENT))
        return;
    // A null pointer is collected as well; the folder store warns about it and the JSON store
    // passes over it.
    m_storedContents.insert(content);
    if (!content)
        return;
    // A use without a size is recorded as an invalid QVariant instead of being left out, so the
    // list for a checksum has one entry per use and fittedImage sees the unsized ones too.
    const bool withSize = (storageFlags & STORE_SIZE) && size.isValid();
    m_recordedSizes[content->checksum()].append(withSize ? size : QVariant());
}

void LegacyContentSerializer::clearCachedContent()
{
    // m_storeProblem is not among these: the next folder store clears it at its start.
    m_recordedSizes.clear();
    m_storedContents.clear();
    m_restoredDescriptions.clear();
    m_fallbackCache.clear();
    m_documentFolder.reset();
    m_cachedData.reset();
    m_missingContents.clear();
}

void LegacyContentSerializer::noteStoreProblem(const QString& line)
{
    // The first problem wins, so the order in which callers report decides which cause is kept.
    if (m_storeProblem.isEmpty())
        m_storeProblem = line;
}

void LegacyContentSerializer::noteMissing(const QString& name) const
{
    if (!name.isEmpty() && !m_missingContents.contains(name))
        m_missingContents.append(name);
}

std::shared_ptr<const FileSystem::IPath> LegacyContentSerializer::pathOf(const QString& text) const
{
    const auto factory = m_pathFactory.lock();
    // Without a factory the folder overloads receive a null path, on which storing returns false
    // and restoring stops after its resets.
    if (!factory) {
        JXV_WARN("No path factory for '" + text.toStdString() + "'");
        return nullptr;
    }
    return factory->createPath(text);
}

bool LegacyContentSerializer::storeCachedContent(const QString& folder, bool fitImages)
{
    return storeCachedContent(pathOf(folder), fitImages);
}

bool LegacyContentSerializer::storeCachedContent(const std::shared_ptr<const FileSystem::IPath>& folder, bool fitImages)
{
    m_storeProblem.clear();
    const auto serializer = m_serializer.lock();
    if (!folder || !serializer) {
        JXV_CONTENT_WARN(storeFunction, QStringLiteral("No folder or content-source serializer to store fallback-content"));
        noteStoreProblem(QStringLiteral("No folder or content-source serializer to store the content copies"));
        return false;
    }
    bool written = true;
    const auto fallbackFolder = folder->child(QString::fromLatin1(FALLBACK_FOLDER));
    // The copies' own writes say why their folder cannot be made, where there are copies to write.
    QString folderProblem;
    // A failure here does not end the store: the copies are still tried and the descriptions still
    // written, but the result is false.
    if (!fallbackFolder->exists() && !fallbackFolder->createFolder()) {
        JXV_CONTENT_WARN(storeFunction, "Failed to create '" + fallbackFolder->toString() + "'");
        folderProblem = "Cannot make the folder '" + fallbackFolder->toString() + "'";
        written = false;
    }
    // The descriptions list only the copies that are there to be found.
    content::ContentList stored;
    for (const auto& content : m_storedContents) {
        const CopyOutcome outcome = storeContentObject(content, *fallbackFolder, fitImages);
        if (outcome == CopyOutcome::InPlace)
            stored.push_back(content);
        // Only a failed write turns the result false, and no later success turns it back; a
        // skipped content leaves it as it was.
        written = outcome != CopyOutcome::WriteFailed && written;
    }
    // Has an effect only if no copy has noted its own problem before, as noteStoreProblem keeps
    // the first.
    if (!folderProblem.isEmpty())
        noteStoreProblem(folderProblem);
    // The descriptions' file is written here rather than by the serializer, so that its failure keeps
    // its cause.
    QJsonObject descriptions;
    serializer->serialize(stored, descriptions);
    const auto described =
        folder->child(QString::fromLatin1(DESCRIPTIONS_FILE))->writeChecked(QJsonDocument(descriptions).toJson(QJsonDocument::Indented));
    if (!described) {
        JXV_WARN("Failed to write content descriptions to '" + described.file().toStdString() + "'");
        noteStoreProblem(described.message());
    }
    return described && written;
}

LegacyContentSerializer::CopyOutcome LegacyContentSerializer::storeContentObject(
    const ContentPtr& content, const FileSystem::IPath& fallbackFolder, bool fitImages)
{
    if (!content) {
        JXV_CONTENT_WARN(storeFunction, QStringLiteral("Failed to store undefined content"));
        return CopyOutcome::Skipped;
    }
    const auto path = content->path();
    if (!path) {
        JXV_CONTENT_WARN(storeFunction, QStringLiteral("Failed to store content without path in DocumentContentSource"));
        return CopyOutcome::Skipped;
    }
    if (path->toString().isEmpty()) {
        JXV_CONTENT_WARN(storeFunction, QStringLiteral("Failed to store content with empty path in DocumentContentSource"));
        return CopyOutcome::Skipped;
    }
    const QString name = createFallbackFileName(content);
    // The name comes from the content's checksum and suffix and is joined to the folder below, so
    // it is checked first.
    if (!content::isPlainContentName(name)) {
        JXV_CONTENT_WARN(storeFunction, "Refused to store fallback-content under the name '" + name + "'");
        return CopyOutcome::Skipped;
    }
    const auto target = fallbackFolder.child(name);
    // The checksum in the name stands for the data, so a file already there is kept; it is neither
    // rewritten nor fitted to sizes recorded since.
    if (target->exists())
        return CopyOutcome::InPlace;
    const QByteArray output = storedBytes(content, fitImages);
    if (output.isEmpty())
        JXV_CONTENT_WARN(storeFunction, QStringLiteral("Storing empty fallback-content in document"));
    const auto written = target->writeChecked(output);
    if (written)
        return CopyOutcome::InPlace;
    JXV_CONTENT_WARN(storeFunction, "Failed to write fallback-content '" + target->toString() + "'");
    noteStoreProblem(written.message());
    return CopyOutcome::WriteFailed;
}

// The data unchanged, or re-encoded for the recorded sizes of a picture; the unchanged data again
// when re-encoding yields nothing, so the copy stays usable.
QByteArray LegacyContentSerializer::storedBytes(const ContentPtr& content, bool fitImages) const
{
    const auto data = content->dataAsBlob();
    if (!data || data->isEmpty())
        return {};
    if (!fitImages || content->getType() != content::IMAGE_CONTENT_TYPE)
        return *data;
    // Looked up by the checksum that putContentOnStorage used as the key; without recorded sizes
    // there is nothing to fit to.
    const auto sizes = m_recordedSizes.find(content->checksum());
    if (sizes == m_recordedSizes.end() || sizes->second.isEmpty())
        return *data;
    const QByteArray fitted = fittedImage(*data, sizes->second);
    return fitted.isEmpty() ? *data : fitted;
}

void LegacyContentSerializer::storeCachedContent(QJsonObject& target)
{
    QJsonObject data;
    content::ContentList stored;
    for (const auto& content : m_storedContents) {
        if (!content)
            continue;
        const auto blob = content->dataAsBlob();
        // A content without data still gets an entry, an empty string; pictures are embedded
        // unfitted.
        data.insert(content->checksum(), QString::fromLatin1(blob ? blob->toBase64() : QByteArray()));
        stored.push_back(content);
    }
    QJsonObject source;
    if (const auto serializer = m_serializer.lock())
        serializer->serialize(stored, source);
    // Added after serialize() has filled the object, so its output cannot displace the data;
    // without a serializer the object holds the data alone.
    source.insert(dataKey, data);
    target.insert(contentKey, source);
}

void LegacyContentSerializer::restoreDocumentContent(const QString& folder)
{
    restoreDocumentContent(pathOf(folder));
}

void LegacyContentSerializer::restoreDocumentContent(const std::shared_ptr<const FileSystem::IPath>& folder)
{
    // Cleared before the early return, so a restore that stops there does not leave the previous
    // document's descriptions in place.
    m_restoredDescriptions.clear();
    m_missingContents.clear();
    m_documentFolder = folder;
    const auto serializer = m_serializer.lock();
    if (!folder || !serializer)
        return;
    const auto descriptions = folder->child(QString::fromLatin1(DESCRIPTIONS_FILE));
    if (descriptions->exists())
        m_restoredDescriptions = serializer->deserialize(descriptions, 1);
}

void LegacyContentSerializer::restoreCachedContent(const QJsonObject& source)
{
    m_restoredDescriptions.clear();
    const QJsonObject content = objectMember(source, contentKey);
    if (const auto serializer = m_serializer.lock())
        m_restoredDescriptions = serializer->deserialize(content, 1);
    // Holds base64 text keyed by checksum, the form the JSON store writes; it is set even without
    // a serializer.
    m_cachedData = std::make_shared<QJsonObject>(objectMember(content, dataKey));
}

void LegacyContentSerializer::restoreContentWrapper(QDataStream& stream, const int& storageFlags,
                                                    const std::shared_ptr<IContentWrapper>& wrapper,
                                                    bool withoutVersion) const
{
    restoreContent(stream, storageFlags, wrapper, withoutVersion);
    createFallbackContentIfNecessary(wrapper, nullptr);
}

// Reading ends at the first field the stream cannot give; the wrapper still gets every call with
// what was read.
void LegacyContentSerializer::restoreContent(QDataStream& stream, const int& storageFlags,
                                             const std::shared_ptr<IContentWrapper>& wrapper, bool withoutVersion) const
{
    // Nothing is read in this case, so the stream still stands at the start of the record.
    if (!wrapper) {
        JXV_WARN("No content wrapper to restore a content record into");
        return;
    }
    // The fields come in a fixed order: version, reference, variant pairs, fallback name and one
    // flag. Version 0, also assumed when the caller says there is none, has no pairs, and its name
    // is read only with STORE_CONTENT.
    qint32 version = 0;
    if (!withoutVersion)
        stream >> version;

    QString reference;
    if (streamOk(stream))
        stream >> reference;
    const auto refFactory = m_refFactory.lock();
    wrapper->setOriginalContentRef(reference.isEmpty() || !refFactory ? nullptr
                                                                      : refFactory->createContentRef(reference, nullptr));

    if (version > 0 && streamOk(stream)) {
        qint32 count = 0;
        stream >> count;
        std::vector<std::string> switchIDs;
        std::vector<std::string> variantIDs;
        if (streamOk(stream) && count > 0) {
            // A pair takes at least 8 bytes, so with 40 bytes left a count of 6 exceeds 40 / 8 = 5
            // and marks the stream corrupt; this skips the loop and the later reads.
            if (count > remainingBytes(stream) / smallestVariantPair)
                stream.setStatus(QDataStream::ReadCorruptData);
            for (qint32 index = 0; index < count && streamOk(stream); ++index) {
                QString switchID;
                QString variantID;
                stream >> switchID >> variantID;
                // Leaves before either push, so both vectors keep the same length and equal
                // indexes stay one pair.
                if (!streamOk(stream))
                    break;
                switchIDs.push_back(switchID.toStdString());
                variantIDs.push_back(variantID.toStdString());
            }
        }
        if (!switchIDs.empty())
            wrapper->setVariantData(switchIDs, variantIDs);
    }

    QString fallbackName;
    const bool named = (storageFlags & STORE_CONTENT) || version > 0;
    if (named && streamOk(stream))
        stream >> fallbackName;
    if (!(storageFlags & STORE_CONTENT) && version == 1 && !fallbackName.isEmpty() && streamOk(stream)) {
        bool dropped = false;
        // Read only to carry the stream past the field; the value is not used.
        stream >> dropped;
    }
    wrapper->setFallbackFileName(fallbackName.toStdString());
}

} // namespace JXV::worksheet::model
