#include <Trovia/QvStoryContentFactory.h>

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
#include <vector>

namespace JXV::trovia {

namespace {

constexpr const char* kStorySource = "Libraries/Trovia/impl/QvStoryContentFactory";

// What one streamed pass finds before the file is parsed whole: whether it may be a collection (false
// only when its first element is read and is not <stories>), and its stories, the child nodes of the
// root the parse keeps (elements, comments, instructions, text that is not only white space), counted
// up to one past the limit. A file that does not read stops the count; the parse names its fault.
struct Outline
{
    bool mayBeCollection = true;
    int stories = 0;
};

Outline outlineOf(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    Outline outline;
    int depth = 0;
    while (!reader.atEnd() && outline.stories <= QvStoryContentFactory::MAX_STORIES) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth == 0 && reader.qualifiedName() != QLatin1String("stories"))
                return {false, 0};
            outline.stories += depth == 1 ? 1 : 0;
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            outline.stories += depth == 1 ? 1 : 0;
            break;
        case QXmlStreamReader::Characters:
            outline.stories += depth == 1 && (reader.isCDATA() || !reader.isWhitespace()) ? 1 : 0;
            break;
        default:
            break;
        }
    }
    return outline;
}

// The parsed collection, or why the file is not read as one. Another kind of XML file (its first
// element is not <stories>) is passed over without a word: a package folder's other description files
// (category_v2.xml, asset.xml) are offered to this factory too, and their own readers report them.
struct Collection
{
    std::optional<QDomDocument> document;
    QString problem;
};

Collection refused(const QString& problem) { return {std::nullopt, problem}; }

Collection readCollection(const std::shared_ptr<FileSystem::IPath>& path)
{
    const QString tooLarge = QStringLiteral("it is larger than %1 MiB").arg(MAX_XML_FILE_BYTES >> 20);
    if (!path)
        return refused(QStringLiteral("it has no path"));
    if (path->size() > MAX_XML_FILE_BYTES)
        return refused(tooLarge);
    const auto bytes = path->readAll(MAX_XML_FILE_BYTES + 1);
    if (!bytes)
        return refused(QStringLiteral("it cannot be read"));
    if (bytes->size() > MAX_XML_FILE_BYTES)
        return refused(tooLarge);
    if (!isParsableXml(*bytes))
        return refused(QStringLiteral("it declares a document type or entities"));
    const int end = bytes->indexOf('\0');
    // Looked at as bytes first: a collection refused for its size never takes the memory of its text.
    const QByteArray head = QByteArray::fromRawData(bytes->constData(), end < 0 ? bytes->size() : end);
    const Outline outline = outlineOf(head);
    if (!outline.mayBeCollection)
        return {};
    if (outline.stories > QvStoryContentFactory::MAX_STORIES)
        return refused(QStringLiteral("it holds more than %1 stories").arg(QvStoryContentFactory::MAX_STORIES));
    const QString text = QString::fromUtf8(head);
    if (const QString problem = xmlNestingProblem(text); !problem.isEmpty())
        return refused(problem);
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &error, &line, &column))
        return refused(QStringLiteral("the XML does not parse: %1 (line %2, column %3)").arg(error).arg(line).arg(column));
    return {std::move(document), QString()};
}

// The collection as readCollection gives it, the refusal logged with the file's name and its cause.
std::optional<QDomDocument> reportedCollection(const std::shared_ptr<FileSystem::IPath>& path, int line,
                                               const char* function)
{
    Collection collection = readCollection(path);
    if (!collection.problem.isEmpty())
        Logger::warning() << throwSitePrefix(kStorySource, std::to_string(line), function)
                          << "Refused the story collection " << (path ? path->toString() : QString()) << ": "
                          << collection.problem;
    return std::move(collection.document);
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

// The trimmed text of every story of a collection, read from the file at the first ask and kept for
// the others: each story's value asks once, and reading the whole file for each would make a collection
// cost in proportion to the square of its stories. None when the file does not parse.
class StoryTexts
{
public:
    const std::optional<std::vector<QString>>& of(const std::shared_ptr<FileSystem::IPath>& path, const char* function)
    {
        if (!m_read) {
            m_read = true;
            if (const auto document = reportedCollection(path, __LINE__, function)) {
                const QDomNodeList stories = document->documentElement().childNodes();
                std::vector<QString> texts;
                texts.reserve(static_cast<std::size_t>(stories.count()));
                for (int index = 0; index < stories.count(); ++index)
                    texts.push_back(stories.at(index).toElement().text().trimmed());
                m_texts = std::move(texts);
            }
        }
        return m_texts;
    }

private:
    bool m_read = false;
    std::optional<std::vector<QString>> m_texts;
};

// The story's trimmed text, the empty text past the last story; none when the file does not parse.
std::optional<QString> storyText(StoryTexts& collection, const std::shared_ptr<FileSystem::IPath>& path,
                                 std::uint64_t index, const char* function)
{
    const auto& texts = collection.of(path, function);
    if (!texts)
        return std::nullopt;
    return index < texts->size() ? (*texts)[static_cast<std::size_t>(index)] : QString();
}

QString previewOf(QString text)
{
    if (text.size() > QvStoryContentFactory::PREVIEW_LENGTH) {
        int cut = QvStoryContentFactory::PREVIEW_LENGTH - 3;
        // Half a surrogate pair shows as a broken character.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text = text.left(cut) + QStringLiteral("...");
    }
    return text;
}

// Delivers the story's text, or its preview; nothing when the file does not parse. Throws
// FileLoadException when the file is gone.
template <class Callback>
void deliverStory(StoryTexts& texts, const std::shared_ptr<FileSystem::IPath>& path, std::uint64_t index,
                  bool preview, const Callback& deliver, const char* function)
{
    throwIfGone(path, __LINE__, function);
    if (const auto text = storyText(texts, path, index, function))
        deliver(preview ? previewOf(*text) : *text);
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
    const auto document = reportedCollection(path, __LINE__, "createContentInternally");
    if (!document)
        return false;
    const QDomElement root = document->documentElement();
    if (root.tagName() != QLatin1String("stories"))
        return false;
    const QDomNodeList stories = root.childNodes();
    if (stories.isEmpty()) {
        Logger::warning() << throwSitePrefix(kStorySource, std::to_string(__LINE__), "createContentInternally")
                          << "Refused the story collection " << path->toString() << ": it holds no stories";
        return false;
    }
    const QString language = root.attribute(QStringLiteral("lang"));
    const std::weak_ptr<const QvStoryContentFactory> factory =
        std::static_pointer_cast<const QvStoryContentFactory>(weak_from_this().lock());
    // The stories' values read the file once between them.
    const auto texts = std::make_shared<StoryTexts>();
    for (int index = 0; index < stories.count(); ++index) {
        const auto story = static_cast<std::uint64_t>(index);
        auto data = std::make_shared<content::VariableData<QString>>();
        data->setSynchronousMethod([factory, path, story, texts](const DataCallback& deliver) {
            if (!factory.lock())
                throwGone(path, __LINE__, "extractData");
            deliverStory(*texts, path, story, false, deliver, "extractData");
        });
        auto preview = std::make_shared<content::VariableData<QString>>();
        preview->setSynchronousMethod([factory, path, story, texts](const PreviewCallback& deliver) {
            if (!factory.lock())
                throwGone(path, __LINE__, "extractPreview");
            deliverStory(*texts, path, story, true, deliver, "extractPreview");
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
    StoryTexts texts;
    deliverStory(texts, path, index, false, callback, "extractData");
}

void QvStoryContentFactory::extractPreview(const std::shared_ptr<FileSystem::IPath>& path, std::uint64_t index,
                                           const PreviewCallback& callback) const
{
    StoryTexts texts;
    deliverStory(texts, path, index, true, callback, "extractPreview");
}

} // namespace JXV::trovia
