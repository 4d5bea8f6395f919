#include <Trovia/impl/QvStoryContentFactory.h>

#include <Trovia/QvDocumentDefines.h>
#include <Trovia/impl/PackageXml.h>

#include <Content/AbstractContents.h>

#include <Core/JsonUtils.h>
#include <Core/XmlNesting.h>

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QXmlStreamReader>

#include <optional>

namespace JXV::trovia {

namespace {

constexpr const char* kStorySource = "Libraries/Trovia/impl/QvStoryContentFactory";

// False only when the first element is read and is not <stories>: a package folder's other description
// files (category_v2.xml, asset.xml) are offered to this factory too, and their own readers report them.
bool mayBeCollection(const QString& text)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.qualifiedName() == QLatin1String("stories");
    return true;
}

// The parsed collection; none when the file cannot be read, is too large, declares a document type,
// is another kind of XML file or does not parse.
std::optional<QDomDocument> readCollection(const std::shared_ptr<FileSystem::IPath>& path)
{
    if (!path || path->size() > MAX_XML_FILE_BYTES)
        return std::nullopt;
    const auto bytes = path->readAll(MAX_XML_FILE_BYTES + 1);
    if (!bytes || !isParsableXml(*bytes))
        return std::nullopt;
    const int end = bytes->indexOf('\0');
    const QString text = QString::fromUtf8(bytes->constData(), end < 0 ? bytes->size() : end);
    if (!mayBeCollection(text))
        return std::nullopt;
    if (const QString problem = xmlNestingProblem(text); !problem.isEmpty()) {
        Logger::warning() << throwSitePrefix(kStorySource, std::to_string(__LINE__), "readCollection")
                          << "Refused the story collection " << path->toString() << ": " << problem;
        return std::nullopt;
    }
    QDomDocument document;
    if (!document.setContent(text))
        return std::nullopt;
    return document;
}

[[noreturn]] void throwGone(const std::shared_ptr<FileSystem::IPath>& path, int line, const char* function)
{
    const std::string file = path ? path->toString().toStdString() : std::string();
    FileLoadException error(FileLoadError{FileLoadReason::NotFound, FILE_DELETED_MESSAGE, Version()}, file,
                            FileLoadException::UNDEFINED_FILE_TYPE);
    Logger::warning() << throwSitePrefix(kStorySource, std::to_string(line), function) << "Exception thrown! " << error.what();
    error.setSourceLocation(kStorySource, std::to_string(line), function);
    throw error;
}

void throwIfGone(const std::shared_ptr<FileSystem::IPath>& path, int line, const char* function)
{
    if (!path || (!path->isAvailable() && !path->exists()))
        throwGone(path, line, function);
}

// The story's trimmed text; none when the file does not parse.
std::optional<QString> storyText(const std::shared_ptr<FileSystem::IPath>& path, std::uint64_t index)
{
    const auto document = readCollection(path);
    if (!document)
        return std::nullopt;
    const QDomNodeList stories = document->documentElement().childNodes();
    if (index >= static_cast<std::uint64_t>(stories.count()))
        return QString();
    return stories.at(static_cast<int>(index)).toElement().text().trimmed();
}

// The pieces between commas, empty ones dropped before trimming (so a blank piece stays, empty).
QStringList listOf(const QString& value)
{
    QStringList pieces = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& piece : pieces)
        piece = piece.trimmed();
    return pieces;
}

} // namespace

QvStoryContentFactory::QvStoryContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration)
    : AbstractContentFactory(content::TEXT_CONTENT_TYPE, configuration, {QStringLiteral("xml")}, false, -1)
{
}

bool QvStoryContentFactory::createContentInternally(content::ContentList& contents, const QString& name,
                                                    const std::shared_ptr<FileSystem::IPath>& path) const
{
    const auto document = readCollection(path);
    if (!document)
        return false;
    const QDomElement root = document->documentElement();
    if (root.tagName() != QLatin1String("stories"))
        return false;
    const QDomNodeList stories = root.childNodes();
    if (stories.isEmpty())
        return false;
    const QString language = root.attribute(QStringLiteral("lang"));
    const std::weak_ptr<const QvStoryContentFactory> factory =
        std::static_pointer_cast<const QvStoryContentFactory>(weak_from_this().lock());
    for (int index = 0; index < stories.count(); ++index) {
        const auto story = static_cast<std::uint64_t>(index);
        auto data = std::make_shared<content::VariableData<QString>>();
        data->setSynchronousMethod([factory, path, story](const DataCallback& deliver) {
            const auto self = factory.lock();
            if (!self)
                throwGone(path, __LINE__, "extractData");
            self->extractData(path, story, deliver);
        });
        auto preview = std::make_shared<content::VariableData<QString>>();
        preview->setSynchronousMethod([factory, path, story](const PreviewCallback& deliver) {
            const auto self = factory.lock();
            if (!self)
                throwGone(path, __LINE__, "extractPreview");
            self->extractPreview(path, story, deliver);
        });
        auto text = std::make_shared<content::TextContent>(name, data, preview);
        const QDomElement element = stories.at(index).toElement();
        text->setName(element.attribute(QStringLiteral("title")));
        if (element.hasAttribute(QStringLiteral("visibility")))
            text->setVisibility(static_cast<content::ContentVisibility>(
                element.attribute(QStringLiteral("visibility")).toInt(nullptr, 10)));
        if (!language.isEmpty())
            text->setMetaData(QStringLiteral("language"), language);
        if (element.hasAttribute(QStringLiteral("author")))
            text->setMetaData(QStringLiteral("author"), element.attribute(QStringLiteral("author")));
        if (element.hasAttribute(QStringLiteral("type")))
            text->setMetaData(QStringLiteral("Text Type"), element.attribute(QStringLiteral("type")));
        const QStringList categories = listOf(element.attribute(QStringLiteral("categories")));
        if (!categories.isEmpty())
            text->setMetaData(QStringLiteral("Text Categories"), categories);
        const QStringList tags = listOf(element.attribute(QStringLiteral("tags")));
        if (!tags.isEmpty())
            text->setTags(tags);
        contents.push_back(std::move(text));
    }
    return true;
}

void QvStoryContentFactory::extractData(const std::shared_ptr<FileSystem::IPath>& path, std::uint64_t index,
                                        const DataCallback& callback) const
{
    throwIfGone(path, __LINE__, "extractData");
    if (const auto text = storyText(path, index))
        callback(*text);
}

void QvStoryContentFactory::extractPreview(const std::shared_ptr<FileSystem::IPath>& path, std::uint64_t index,
                                           const PreviewCallback& callback) const
{
    throwIfGone(path, __LINE__, "extractPreview");
    auto text = storyText(path, index);
    if (!text)
        return;
    if (text->size() > PREVIEW_LENGTH) {
        int cut = PREVIEW_LENGTH - 3;
        // Half a surrogate pair shows as a broken character.
        if (text->at(cut - 1).isHighSurrogate())
            --cut;
        *text = text->left(cut) + QStringLiteral("...");
    }
    callback(*text);
}

} // namespace JXV::trovia
