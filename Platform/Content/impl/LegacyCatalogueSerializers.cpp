/*
 * Reads two kinds of JSON catalogue, one of contents and one of groups that refer to contents, and
 * builds sources from them. In both serializers a read method checks the file and builds the
 * complete list, throwing at the first bad entry. One deserialize puts that list into a new
 * source; the other replaces what a given source holds and notes the outcome in its event history.
 * The replacement starts only after read has succeeded.
 */
#include <Content/LegacyCatalogueSerializers.h>

#include <Content/ContentGroups.h>
#include <Content/ContentNames.h>
#include <Content/SourceInitializationEvents.h>

#include <Core/BaseException.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <string>

namespace JXV::content {

namespace {

// The parsed catalogue, or an exception naming what is wrong. Qt's parser refuses nesting past its
// own depth limit, so a deeply nested file fails instead of exhausting the stack.
QJsonObject readCatalogue(const std::shared_ptr<FileSystem::IPath>& file)
{
    if (!file || !file->isFile())
        JXV_THROW(BaseException, "Catalogue missing");
    const std::string name = file->toString().toStdString();
    // Checked before reading, so that an oversized file isn't loaded just to be refused.
    if (file->size() > LegacyContentSourceSerializer::maxCatalogueBytes)
        JXV_THROW(BaseException, "Catalogue '" + name + "' is too large");
    // Asking for one byte beyond the limit tells a file of exactly the limit, which passes, from
    // one that has grown since the size check, which yields a byte too many and is refused.
    const auto bytes = file->readAll(LegacyContentSourceSerializer::maxCatalogueBytes + 1);
    if (!bytes || bytes->size() > LegacyContentSourceSerializer::maxCatalogueBytes)
        JXV_THROW(BaseException, "Catalogue '" + name + "' is unreadable");
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(*bytes, &error);
    // Valid JSON isn't enough: a catalogue whose top level is an array is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        JXV_THROW(BaseException, "Catalogue '" + name + "' is no JSON object");
    return document.object();
}

// A missing key gives an undefined value, so it fails just like a value of another type. An empty
// text passes; callers that can't use one have to check for it.
QString stringAt(const QJsonObject& object, const char* key)
{
    const auto value = object.value(QLatin1String(key));
    if (!value.isString())
        JXV_THROW(BaseException, std::string("Catalogue entry without text '") + key + "'");
    return value.toString();
}

// The limit is inclusive: with a limit of 3, three elements pass and four throw. The elements
// themselves are unchecked, so callers test the type of each.
QJsonArray arrayAt(const QJsonObject& object, const char* key, int limit)
{
    const auto value = object.value(QLatin1String(key));
    if (!value.isArray())
        JXV_THROW(BaseException, std::string("Catalogue without list '") + key + "'");
    const auto array = value.toArray();
    if (array.size() > limit)
        JXV_THROW(BaseException, std::string("Catalogue list '") + key + "' is too long");
    return array;
}

// Turns a null path into an exception, so the paths set on contents below are never null.
std::shared_ptr<FileSystem::IPath> pathOf(const FileSystem::IPathFactory& factory, const QString& text)
{
    auto path = factory.createPath(text);
    if (!path)
        JXV_THROW(BaseException, "Catalogue path '" + text.toStdString() + "' is no path");
    return path;
}

constexpr int maxDescriptorCodes = 10000;

ContentGroupDescriptor descriptorOf(const QJsonObject& entry)
{
    ContentGroupDescriptor descriptor;
    // The descriptor is optional: without the key the group gets an empty one. An explicit JSON
    // null is not undefined and therefore throws.
    const auto value = entry.value(QLatin1String("descriptor"));
    if (value.isUndefined())
        return descriptor;
    if (!value.isObject())
        JXV_THROW(BaseException, "Group descriptor is no object");
    const auto object = value.toObject();
    descriptor.text = stringAt(object, "text");
    for (const auto& code : arrayAt(object, "codes", maxDescriptorCodes)) {
        // Compares the number with its own integer part: 7.0 is stored as 7, while 7.5 becomes 7,
        // differs and throws. A text or null is caught by isDouble.
        const double number = code.toDouble(0.5);
        // The range first: converting a number outside int is undefined.
        if (!code.isDouble() || number < -2147483648.0 || number > 2147483647.0 || number != double(int(number)))
            JXV_THROW(BaseException, "Group descriptor code is no integer");
        descriptor.codes.push_back(int(number));
    }
    return descriptor;
}

// Runs read; the history learns how it ended. A failure is passed on.
template <class Read>
void recordingInitialisation(EventHistory* history, Read&& read)
{
    try {
        read();
    } catch (const std::exception& error) {
        if (history)
            history->addEvent(std::make_shared<SourceInitializationFailedEventDesc>(QString::fromStdString(error.what())));
        // The bare throw passes on the original exception with its own type, after the history has
        // its message.
        throw;
    }
    // Stands outside the try block, so an exception raised while recording the success isn't
    // recorded as a failed initialisation.
    if (history)
        history->addEvent(std::make_shared<SourceInitializationSucceededEventDesc>());
}

} // namespace

LegacyContentSourceSerializer::LegacyContentSourceSerializer(std::shared_ptr<FileSystem::IPathFactory> pathFactory)
    : m_pathFactory(std::move(pathFactory))
{
}

std::shared_ptr<ISimpleContentSource>
LegacyContentSourceSerializer::deserialize(const std::shared_ptr<FileSystem::IPath>& file) const
{
    auto source = std::make_shared<SimpleContentSource>(QStringLiteral("OldContentSource"));
    for (auto& content : read(file))
        source->addContent(std::move(content));
    return source;
}

void LegacyContentSourceSerializer::deserialize(const std::shared_ptr<FileSystem::IPath>& file,
                                                ISimpleContentSource& into) const
{
    recordingInitialisation(into.eventHistory(), [&] {
        // The whole catalogue is read before anything is removed: a bad file throws here and
        // leaves the target's contents as they were.
        auto contents = read(file);
        for (const auto& held : into.contentList())
            into.removeContent(held);
        for (auto& content : contents)
            into.addContent(std::move(content));
    });
}

ContentList LegacyContentSourceSerializer::read(const std::shared_ptr<FileSystem::IPath>& file) const
{
    // Checked up front because the factory is dereferenced for each entry further down.
    if (!m_pathFactory)
        JXV_THROW(BaseException, "No path factory for the catalogue");
    ContentList contents;
    const auto catalogue = readCatalogue(file);
    for (const auto& item : arrayAt(catalogue, "contents", maxEntries)) {
        if (!item.isObject())
            JXV_THROW(BaseException, "Content entry is no object");
        const auto entry = item.toObject();
        auto content = std::make_shared<LegacyContent>(stringAt(entry, "type").toStdString(), stringAt(entry, "name"));
        QString dataText;
        // An entry comes in one of two forms. With "path" the text is used as written and no
        // checksum is set; without it both "checksum" and "suffix" must be present.
        if (entry.contains(QLatin1String("path"))) {
            dataText = stringAt(entry, "path");
        } else {
            // The form of the content-source serializer: the file is named by checksum and suffix.
            const QString checksum = stringAt(entry, "checksum");
            const QString suffix = stringAt(entry, "suffix");
            // Both texts become part of a file name, so they are checked before being joined. The
            // checksum must not be empty, since it is the name itself.
            if (!isPlainChecksum(checksum) || checksum.isEmpty() || !isPlainSuffix(suffix))
                JXV_THROW(BaseException, "Catalogue entry whose \"checksum\" or \"suffix\" is no plain name");
            content->setChecksum(checksum);
            // Checksum "ab12" and suffix "png" give "$(UserContentData)/ab12.png"; an empty suffix
            // leaves out the dot as well.
            dataText = QStringLiteral("$(UserContentData)/") + checksum +
                       (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        }
        const auto data = pathOf(*m_pathFactory, dataText);
        content->setPath(data);
        content->setDataPath(data);
        // The preview is optional, but once the key is there its value must be a text that makes a
        // path.
        if (entry.contains(QLatin1String("previewPath")))
            content->setPreviewPath(pathOf(*m_pathFactory, stringAt(entry, "previewPath")));
        contents.push_back(std::move(content));
    }
    return contents;
}

LegacyGroupSourceSerializer::LegacyGroupSourceSerializer(std::shared_ptr<IContentRefFactory> refFactory)
    : m_refFactory(std::move(refFactory))
{
}

std::shared_ptr<IContentGroupSource> LegacyGroupSourceSerializer::deserialize(const std::shared_ptr<FileSystem::IPath>& file) const
{
    auto source = std::make_shared<ContentGroupSource>();
    source->addGroups(read(file));
    return source;
}

void LegacyGroupSourceSerializer::deserialize(const std::shared_ptr<FileSystem::IPath>& file,
                                              IContentGroupSource& into) const
{
    recordingInitialisation(into.eventHistory(), [&] {
        // As with contents, reading comes first, so a failure leaves the existing groups in place.
        auto groups = read(file);
        into.removeGroups(into.groups());
        into.addGroups(groups);
    });
}

ContentGroupList LegacyGroupSourceSerializer::read(const std::shared_ptr<FileSystem::IPath>& file) const
{
    if (!m_refFactory)
        JXV_THROW(BaseException, "No reference factory for the catalogue");
    const auto catalogue = readCatalogue(file);
    ContentGroupList groups;
    // Shared by all groups of one read: two groups that list the same file get the same reference
    // object, not two equal ones.
    std::map<QString, std::shared_ptr<IContentRef>> refsByPath;
    for (const auto& item : arrayAt(catalogue, "groups", LegacyContentSourceSerializer::maxEntries)) {
        if (!item.isObject())
            JXV_THROW(BaseException, "Group entry is no object");
        const auto entry = item.toObject();
        auto group = std::make_shared<ContentGroup>(stringAt(entry, "id").toStdString(), stringAt(entry, "name"));
        group->setDescriptor(descriptorOf(entry));
        ContentRefList refs;
        for (const auto& text : arrayAt(entry, "contents", ContentGroupSourceSerializer::maxContentsPerGroup)) {
            if (!text.isString())
                JXV_THROW(BaseException, "Group content is no path text");
            auto made = m_refFactory->createContentRef(text.toString(), nullptr);
            if (!made || !made->path())
                JXV_THROW(BaseException, "Catalogue path '" + text.toString().toStdString() + "' is no path");
            // The key is the absolute path, so different spellings that resolve to one file meet
            // in one entry. The first use inserts a null and fills it with the new reference;
            // later uses drop theirs and take the stored one.
            auto& ref = refsByPath[made->path()->absolutePath()];
            if (!ref)
                ref = std::move(made);
            // A path listed twice in a group stays twice, in the order of the catalogue.
            refs.push_back(ref);
        }
        group->setContentRefs(std::move(refs));
        groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace JXV::content
