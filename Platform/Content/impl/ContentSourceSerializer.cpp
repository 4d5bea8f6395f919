/*
 * Converts content lists to JSON descriptions and back. For writing, describe produces one object
 * per content. For reading, the file overload checks size and syntax, then hands the root object
 * to the other overload, which passes the array's entries to readDescription. A bad entry is
 * dropped with a warning while the others still load, whereas an unreadable file or a root of the
 * wrong shape gives an empty list.
 */
#include <Content/impl/ContentSourceSerializer.h>

#include <Content/ContentNames.h>
#include <Content/Contents.h>
#include <Content/NamePath.h>

#include <Core/BaseException.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <optional>

namespace JXV::content {

namespace {

const QString contentsKey = QStringLiteral("contents");

QJsonObject describe(const IContent& content)
{
    // Checksum and metadata come from types that a content need not have; without them an empty
    // text and an empty object are written, so the keys are present either way.
    const auto* basic = dynamic_cast<const IBasicContent*>(&content);
    const auto* plain = dynamic_cast<const ContentBase*>(&content);
    QJsonObject description;
    description.insert(QStringLiteral("checksum"), basic ? basic->checksum() : QString());
    // The folder is left out on purpose of the format: readDescription rebuilds a bare file name
    // from checksum and suffix, and the reader's user decides on the folder.
    description.insert(QStringLiteral("suffix"), content.path() ? content.path()->suffix() : QString());
    description.insert(QStringLiteral("type"), QString::fromStdString(content.getType()));
    description.insert(QStringLiteral("name"), content.getName());
    description.insert(QStringLiteral("metaData"), plain ? QJsonObject::fromVariantMap(plain->metaData()) : QJsonObject());
    return description;
}

// A text member, or nothing with a warning naming the key when it is present but no text.
std::optional<QString> textMember(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    // An absent key passes as an empty text. A key set to null is present without being a text, so
    // it leads to the warning and the description is dropped.
    if (value.isUndefined())
        return QString();
    if (!value.isString()) {
        JXV_WARN("Skipped a content description whose \"" + key.toStdString() + "\" is not a text");
        return std::nullopt;
    }
    return value.toString();
}

std::shared_ptr<IContent> readDescription(const QJsonValue& value)
{
    if (!value.isObject()) {
        JXV_WARN("Skipped a content description that is not an object");
        return nullptr;
    }
    const QJsonObject object = value.toObject();
    const auto checksum = textMember(object, QStringLiteral("checksum"));
    const auto suffix = textMember(object, QStringLiteral("suffix"));
    const auto type = textMember(object, QStringLiteral("type"));
    const auto name = textMember(object, QStringLiteral("name"));
    // The four members are read before this check, so a description with two bad keys gives two
    // warnings.
    if (!checksum || !suffix || !type || !name)
        return nullptr;
    // These two texts form a file name below, so they are checked before any path is made from
    // them.
    if (!isPlainChecksum(*checksum) || !isPlainSuffix(*suffix)) {
        JXV_WARN("Skipped a content description whose \"checksum\" or \"suffix\" is not a plain name");
        return nullptr;
    }
    const QJsonValue metaData = object.value(QStringLiteral("metaData"));
    // Null is accepted like a missing key; toObject gives an empty object for both, and no
    // metadata is set.
    if (!metaData.isUndefined() && !metaData.isObject() && !metaData.isNull()) {
        JXV_WARN("Skipped a content description whose \"metaData\" is not an object");
        return nullptr;
    }
    auto content = std::make_shared<BasicContent>(*checksum);
    // Checksum "ab12" and suffix "png" give "ab12.png", the same pattern by which
    // ContentSourceManager::store names its files. ContentSourceManager::load relies on this to
    // find them.
    content->setPath(std::make_shared<NamePath>(suffix->isEmpty() ? *checksum : *checksum + QLatin1Char('.') + *suffix));
    content->setType(type->toStdString());
    content->setName(*name);
    const QVariantMap values = metaData.toObject().toVariantMap();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        content->setMetaData(it.key(), it.value());
    return content;
}

} // namespace

void ContentSourceSerializer::serialize(const ContentList& contents, QJsonObject& target) const
{
    QJsonArray descriptions;
    // Null contents are left out, so the array can be shorter than the list.
    for (const auto& content : contents)
        if (content)
            descriptions.append(describe(*content));
    target.insert(QStringLiteral("formatVersion"), 1);
    target.insert(contentsKey, descriptions);
}

bool ContentSourceSerializer::serialize(const ContentList& contents,
                                        const std::shared_ptr<const FileSystem::IPath>& file) const
{
    if (!file)
        return false;
    QJsonObject root;
    serialize(contents, root);
    if (file->write(QJsonDocument(root).toJson(QJsonDocument::Indented)))
        return true;
    JXV_WARN("Failed to write content descriptions to '" + file->toString().toStdString() + "'");
    return false;
}

ContentList ContentSourceSerializer::deserialize(const std::shared_ptr<const FileSystem::IPath>& file, int flags) const
{
    if (!file || !file->isFile())
        return {};
    const std::string where = file->toString().toStdString();
    // Checked before reading, so that an oversized file is not pulled into memory.
    if (file->size() > MAX_FILE_SIZE) {
        JXV_WARN("Content descriptions '" + where + "' are too large to read");
        return {};
    }
    // Asking for one byte more than allowed reveals a file that has grown since the size check:
    // 16777216 bytes pass, 16777217 are refused.
    const auto data = file->readAll(MAX_FILE_SIZE + 1);
    if (!data || data->size() > MAX_FILE_SIZE) {
        JXV_WARN("Content descriptions '" + where + "' could not be read");
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    // Valid JSON is not enough: a document whose root is an array is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        JXV_WARN("Content descriptions '" + where + "' are no JSON object");
        return {};
    }
    return deserialize(document.object(), flags);
}

// The number has no influence here; whatever a caller passes, the result is the same.
ContentList ContentSourceSerializer::deserialize(const QJsonObject& source, int) const
{
    const QJsonValue value = source.value(contentsKey);
    // A missing or null list counts as empty and gives no warning, unlike a value of another type.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray()) {
        JXV_WARN("Content descriptions whose \"contents\" is not an array are ignored");
        return {};
    }
    const QJsonArray descriptions = value.toArray();
    // The list is refused as a whole and not cut short: 100000 entries are read, 100001 give none.
    if (descriptions.size() > MAX_CONTENTS) {
        JXV_WARN("Content descriptions with more than " + std::to_string(MAX_CONTENTS) + " \"contents\" are ignored");
        return {};
    }
    ContentList contents;
    for (const QJsonValue& description : descriptions)
        if (auto content = readDescription(description))
            contents.push_back(std::move(content));
    return contents;
}

} // namespace JXV::content
