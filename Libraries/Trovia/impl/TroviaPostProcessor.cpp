/*
 * Completes the contents of a package folder from the XML files beside them. The asset file names
 * fonts; the category file describes pictures found by file name and lists sounds and worksheets,
 * which are created and appended. Pictures sharing a file name are then joined into one content
 * with a variant per style folder. The steps share the content list and an index that refers to it
 * by position, so the list may only grow until the grouping, which comes last and replaces it.
 * Faults in a file are logged and end or skip that part, leaving what was done before in place.
 */
#include <Trovia/impl/TroviaPostProcessor.h>

#include <Trovia/impl/PackageMetadata.h>
#include <Trovia/impl/PackagePaths.h>
#include <Trovia/impl/PackageXml.h>

#include <Content/IImageContent.h>

#include <Core/FileSystem/IArchiveCacheProvider.h>
#include <Core/Logger.h>
#include <Core/XmlNesting.h>

#include <QDomDocument>
#include <QHash>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace JXV::trovia {

namespace {

constexpr const char* kPostProcessorSource = "Libraries/Trovia/impl/TroviaPostProcessor";
// Static text, so that the key kept on every content and the context of every keyword need no copy.
QString packageCategoryKey() { return QStringLiteral("Category"); }
QString clipartTagContext() { return QStringLiteral("CLIPART_TAG"); }

LogStreamPtr warn(int line, const char* function) { return logAt(Logger::warning(), kPostProcessorSource, line, function); }

std::shared_ptr<FileSystem::IPath> fileOf(const content::IContent& item)
{
    // Null when the content has neither path, which the callers check before they ask for a name
    // or folder.
    return item.path() ? item.path() : item.dataPath();
}

QString fileNameOf(const content::IContent& item)
{
    const auto file = fileOf(item);
    return file ? file->name() : QString();
}

// The name of the folder that directly holds the content's file.
QString styleFolderOf(const content::IContent& item)
{
    const auto file = fileOf(item);
    const auto folder = file ? file->parent() : nullptr;
    // This name is both what a section's style is compared with and the key of a variant: a
    // picture in a folder "contour" has the key "contour".
    return folder ? folder->baseName() : QString();
}

// Pictures as the image factory makes them (by type) or as picture contents; never a variant content.
bool isImageContent(const std::shared_ptr<content::IContent>& item)
{
    if (!item)
        return false;
    // The type first: it spares the costlier cast for the factory's pictures.
    const bool typedImage = item->getType() == content::IMAGE_CONTENT_TYPE;
    // The grouping gives a variant content the type of its first member, so the type alone would
    // take a finished variant for a picture and group it again.
    if (dynamic_cast<const content::IVariantContent*>(item.get()))
        return false;
    return typedImage || dynamic_cast<const content::IImageContent*>(item.get());
}

// Contents that are not a ContentBase keep their name, without a warning.
void setName(content::IContent& item, const QString& name)
{
    if (auto* plain = dynamic_cast<content::ContentBase*>(&item))
        plain->setName(name);
}

// Basic contents and drawing style variants are tried in turn, and a content of another kind stays
// as it is.
void setVisibility(content::IContent& item, int visibility)
{
    if (auto* basic = dynamic_cast<content::AbstractBasicContent*>(&item))
        basic->setVisibility(static_cast<content::ContentVisibility>(visibility));
    else if (auto* variant = dynamic_cast<DrawingStyleVariantContent*>(&item))
        variant->setVisibility(static_cast<content::ContentVisibility>(visibility));
}

content::ContentVisibility shownVisibilityOf(const content::IContent& item)
{
    if (const auto* basic = dynamic_cast<const content::AbstractBasicContent*>(&item))
        return basic->visibility();
    if (const auto* variant = dynamic_cast<const DrawingStyleVariantContent*>(&item))
        return variant->visibility();
    // A content that is neither kind has no visibility to read here, so a variant made from it
    // starts fully visible.
    return content::ContentVisibility::FullyVisible;
}

// Keywords reach basic contents only; for other kinds, variants included, they are dropped.
void setTags(content::IContent& item, const QStringList& tags)
{
    if (auto* basic = dynamic_cast<content::AbstractBasicContent*>(&item))
        basic->setTags(tags);
}

// The name, visibility and keywords of a clipart's content, its kind looked at once.
void setShownData(content::IContent& item, const QString& name, int visibility, const QStringList& tags)
{
    // One cast serves all three values for a basic content. The path below is for the other kinds
    // and passes no keywords on, since setTags would ignore them there.
    if (auto* basic = dynamic_cast<content::AbstractBasicContent*>(&item)) {
        basic->setName(name);
        basic->setVisibility(static_cast<content::ContentVisibility>(visibility));
        basic->setTags(tags);
        return;
    }
    setName(item, name);
    setVisibility(item, visibility);
}

// A whole number attribute; absent or not a decimal number gives the fallback.
int intAttribute(const QDomElement& element, const QString& name, int fallback)
{
    if (!element.hasAttribute(name))
        return fallback;
    // The flag is needed because toInt gives 0 on failure, which could not be told from a real
    // "0". With a fallback of 2, "0" gives 0, while "12px" or a number too large for an int gives
    // 2.
    bool isNumber = false;
    const int value = element.attribute(name).toInt(&isNumber, 10);
    return isNumber ? value : fallback;
}

// A name from a category file naming a file beside it: relative, no "..", "\\" or "$(".
bool isConfinedName(const QString& name) { return name.isEmpty() || FileSystem::isConfinedEntryName(name); }

// What a category file says of one clipart, its shown texts translated.
struct ClipartDescription
{
    QString fileName;
    // 0 stands for missing or not a number, and matchCliparts refuses such a clipart.
    float width = 0;
    // -1 stands for not given; applyClipart stores the pixel sizes only when they are above 0.
    float pixelWidth = -1;
    float pixelHeight = -1;
    QString name;
    int visibility = 2;
    QString credits;
    QString description;
    // German keywords first, then the English ones, in one list without removing duplicates.
    QStringList keywords;
    QVariantList anchors;
};

// Each anchor element's attributes, as a map of names to texts.
QVariantList anchorsOf(const QDomElement& clipart)
{
    QVariantList anchors;
    // Visits only direct children named "anchor", in document order; other children are passed
    // over.
    for (QDomElement anchor = clipart.firstChildElement(QStringLiteral("anchor")); !anchor.isNull();
         anchor = anchor.nextSiblingElement(QStringLiteral("anchor"))) {
        QVariantMap values;
        const QDomNamedNodeMap attributes = anchor.attributes();
        for (int index = 0; index < attributes.count(); ++index) {
            const QDomAttr attribute = attributes.item(index).toAttr();
            values.insert(attribute.name(), attribute.value());
        }
        // An anchor without attributes still adds an empty map, so the list has one entry for each
        // anchor element.
        anchors.push_back(values);
    }
    return anchors;
}

// The English text of an attribute pair, the German one where it is empty.
QString englishOrGerman(const QDomElement& clipart, const QString& english, const QString& german)
{
    const QString text = clipart.attribute(english);
    // A missing attribute reads as empty too, so absent and empty English texts both fall back.
    return text.isEmpty() ? clipart.attribute(german) : text;
}

// translate(context, text) gives a shown text in the user's language.
template <class Translate>
ClipartDescription describedClipart(const QDomElement& clipart, const QString& category, Translate&& translate)
{
    // The untranslated category is the context for the name and the description, while keywords
    // use the clipart tag context. Nothing is refused here: an unusable file name or width is left
    // for matchCliparts to judge.
    ClipartDescription described;
    described.fileName = clipart.attribute(QStringLiteral("file"));
    bool isNumber = false;
    described.width = clipart.attribute(QStringLiteral("width")).toFloat(&isNumber);
    // toFloat can give infinity along with a false flag when the number overflows, so the failed
    // value is replaced by the 0 that matchCliparts tests for.
    if (!isNumber)
        described.width = 0;
    // Read as a whole number although the field is a float: "640" gives 640, while "640.5" is no
    // whole number and gives -1.
    described.pixelWidth = static_cast<float>(intAttribute(clipart, QStringLiteral("pixelWidth"), -1));
    described.pixelHeight = static_cast<float>(intAttribute(clipart, QStringLiteral("pixelHeight"), -1));
    described.name = translate(category, englishOrGerman(clipart, QStringLiteral("name_en"), QStringLiteral("name_de")));
    described.visibility = intAttribute(clipart, QStringLiteral("visibility"), 2);
    described.credits = clipart.attribute(QStringLiteral("credits"));
    described.description = translate(
        category, englishOrGerman(clipart, QStringLiteral("description_en"), QStringLiteral("description_de")));
    // "cat, dog,,bird" gives "cat", "dog" and "bird": pieces with no characters are dropped by the
    // split, and spaces are trimmed afterwards. A piece of spaces only therefore stays as an empty
    // keyword.
    for (const QString& attribute : {QStringLiteral("tags_de"), QStringLiteral("tags_en")})
        for (const QString& keyword : clipart.attribute(attribute).split(QLatin1Char(','), Qt::SkipEmptyParts))
            described.keywords.push_back(translate(clipartTagContext(), keyword.trimmed()));
    described.anchors = anchorsOf(clipart);
    return described;
}

// A section of style "all" takes every content of the file's name, another only the one in its
// style's folder.
bool matchesStyle(const QString& style, const content::IContent& item)
{
    if (style == QLatin1String("all"))
        return true;
    const QString folder = styleFolderOf(item);
    // A "bw" section takes "blackwhite/cat.png" but not "colored/cat.png". A style not listed here
    // matches no content, so its section changes nothing.
    return (style == QLatin1String("color") && folder == QLatin1String("colored")) ||
           (style == QLatin1String("bw") && folder == QLatin1String("blackwhite")) ||
           (style == QLatin1String("contour") && folder == QLatin1String("contour"));
}

// Later cliparts overwrite earlier ones on the same content. The optional entries are written only
// when present, so credits or a description from an earlier match survive a later clipart that has
// none.
void applyClipart(content::IContent& item, const ClipartDescription& clipart, const QString& localizedCategory,
                  int orderNumber, bool showTransparent)
{
    setShownData(item, clipart.name, clipart.visibility, clipart.keywords);
    item.setMetaData(packageCategoryKey(), localizedCategory);
    if (!clipart.credits.isEmpty())
        item.setMetaData(QStringLiteral("Credits"), clipart.credits);
    if (!clipart.description.isEmpty())
        item.setMetaData(QStringLiteral("Description"), clipart.description);
    item.setMetaData(QStringLiteral("Width"), clipart.width);
    // Leaves out both the -1 of an absent attribute and a stated 0, so a stored pixel width is
    // always positive.
    if (clipart.pixelWidth > 0)
        item.setMetaData(QStringLiteral("PixelWidth"), clipart.pixelWidth);
    if (clipart.pixelHeight > 0)
        item.setMetaData(QStringLiteral("PixelHeight"), clipart.pixelHeight);
    if (!clipart.anchors.isEmpty())
        item.setMetaData(QStringLiteral("Anchors"), clipart.anchors);
    item.setMetaData(QStringLiteral("Original order number"), orderNumber);
    item.setMetaData(QStringLiteral("Show Transparent"), showTransparent);
}


} // namespace

// What differs between sounds and worksheets, so that createContents can serve both. It is built
// as a temporary for a single call.
struct TroviaPostProcessor::CreatedKind
{
    // Refers to the processor's own pointer instead of copying it, so this object must not outlive
    // the processor.
    const std::weak_ptr<content::IContentFactory>& factory;
    // The element name expected for each child of the section; a child of another name is logged
    // and skipped.
    const char* tag;
    // Used in the log messages only.
    const char* noun;
    // Whether the length in milliseconds is stored on the created content.
    bool hasLength;
    // The function name shown in the log, so that a warning points to the sounds or the worksheets
    // and not to the shared code.
    const char* function;
};

// Each content's file name, read once per category file, and the contents sharing a lower-cased file
// name chained in list order. Contents appended after a look are indexed at the next `extend`.
class TroviaPostProcessor::FileNameIndex
{
public:
    // Marks the end of a chain and a name that is not found; no position in a list can reach it.
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    // Starts at the first position not yet indexed, so a repeated call costs only the new
    // contents. This holds only while entry i describes contents[i]: removing or reordering
    // contents between calls would make the stored positions point at the wrong ones.
    void extend(const content::ContentList& contents)
    {
        m_entries.reserve(contents.size());
        for (std::size_t position = m_entries.size(); position < contents.size(); ++position) {
            Entry entry;
            // A null content gets an entry as well, to keep positions in step, but joins no chain.
            // Positions handed out by first and next therefore never lead to a null content.
            if (const auto& item = contents[position]) {
                entry.fileName = fileNameOf(*item);
                entry.image = isImageContent(item);
                const QString key = entry.fileName.toLower();
                const auto chain = m_chains.find(key);
                if (chain == m_chains.end()) {
                    m_chains.insert(key, Chain{position, position});
                } else {
                    // Linking at the tail keeps each chain in rising order without walking it.
                    // With "cat.png" at 0, 2 and 5, first gives 0, then next gives 2, 5 and npos.
                    // The old tail is a smaller position, so its entry already exists.
                    m_entries[chain->last].next = position;
                    chain->last = position;
                }
            }
            m_entries.push_back(std::move(entry));
        }
    }

    // The first content whose file name equals the name ignoring case, or npos.
    std::size_t first(const QString& fileName) const
    {
        // Only the key is lower-cased; the entry keeps the spelling of the file, so that callers
        // can notice a difference in case.
        const auto chain = m_chains.constFind(fileName.toLower());
        return chain == m_chains.constEnd() ? npos : chain->first;
    }
    // The next content after that position with the same file name ignoring case, or npos.
    std::size_t next(std::size_t position) const { return m_entries[position].next; }
    const QString& fileName(std::size_t position) const { return m_entries[position].fileName; }
    bool isImage(std::size_t position) const { return m_entries[position].image; }

private:
    // One per position of the content list, with the results of the path look-up and the casts
    // kept so that later steps need not repeat them.
    struct Entry
    {
        QString fileName;
        std::size_t next = npos;
        bool image = false;
    };
    // Both ends of the contents that share a name: the search starts at the first, and extend
    // appends after the last.
    struct Chain
    {
        std::size_t first;
        std::size_t last;
    };
    std::vector<Entry> m_entries;
    QHash<QString, Chain> m_chains;
};

// The factories are only observed: if one has been destroyed by the time a section is read, that
// section creates nothing.
TroviaPostProcessor::TroviaPostProcessor(std::weak_ptr<content::IContentFactory> audioFactory,
                                         std::weak_ptr<content::IContentFactory> worksheetFactory,
                                         std::shared_ptr<ILocalization> localization)
    : m_audioFactory(std::move(audioFactory))
    , m_worksheetFactory(std::move(worksheetFactory))
    , m_localization(std::move(localization))
{
}

QString TroviaPostProcessor::translated(const QString& context, const QString& text) const
{
    // Without a localization the text is shown as the package states it.
    return m_localization ? m_localization->translate(context, text) : text;
}

// The two description files are independent: either may be absent, and a fault in the asset file
// does not keep the category file from being read.
void TroviaPostProcessor::processContent(const std::shared_ptr<FileSystem::IPath>& folder, content::ContentList& contents)
{
    if (!folder)
        return;
    const auto asset = folder->child(QStringLiteral("asset.xml"));
    if (asset && asset->exists())
        checkAssetXml(asset, contents);
    // The older name is tried only when the newer file does not exist. A newer file that exists
    // but is refused is not replaced by the older one.
    auto category = folder->child(QStringLiteral("category_v2.xml"));
    if (!category || !category->exists())
        category = folder->child(QStringLiteral("category.xml"));
    if (category && category->exists())
        checkCategoryXml(category, contents);
}

// Renames font contents that are already in the list. It creates none, and a font element without
// a matching content is passed over in silence.
void TroviaPostProcessor::checkAssetXml(const std::shared_ptr<FileSystem::IPath>& file, content::ContentList& contents) const
{
    const auto bytes = readCapped(file, MAX_XML_FILE_BYTES, "checkAssetXml");
    if (!bytes) {
        warn(__LINE__, "checkAssetXml") << "Failed to parse asset XML for file at line 0, column 0. Reason: the file "
                                        << file->toString() << " is unreadable or too large";
        return;
    }
    const auto document = parseAssetXml(*bytes, file->toString(), kPostProcessorSource, "checkAssetXml");
    if (!document)
        return;
    const QDomElement root = document->documentElement();
    if (root.tagName() != QLatin1String("assetPackage")) {
        warn(__LINE__, "checkAssetXml") << "Failed to get 'assetPackage' root node in package file";
        return;
    }
    // A missing "resources" or "fonts" element gives a null element, which has no children, so the
    // loop below simply does not run.
    const QDomElement fonts =
        root.firstChildElement(QStringLiteral("resources")).firstChildElement(QStringLiteral("fonts"));
    for (QDomNode node = fonts.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement font = node.toElement();
        const QString fileName = font.attribute(QStringLiteral("filePath"));
        for (const auto& item : contents) {
            // The type is checked first so that the file name is fetched only for fonts. The names
            // must agree in case, unlike in the clipart search.
            if (item && item->getType() == content::FONT_CONTENT_TYPE && fileNameOf(*item) == fileName) {
                setName(*item, font.attribute(QStringLiteral("name")));
                // Only the first content with this file name is renamed by a font element.
                break;
            }
        }
    }
}

void TroviaPostProcessor::checkCategoryXml(const std::shared_ptr<FileSystem::IPath>& file,
                                           content::ContentList& contents) const
{
    // The file's tree is gone before the grouping, which needs only the index.
    FileNameIndex index;
    // The grouping runs only after a file that parsed and had a "cliparts" section; otherwise
    // pictures of one name stay separate contents. The index is handed on so that positions
    // already looked at are not read again.
    if (applyCategoryXml(file, contents, index))
        groupDrawingStyles(contents, index);
}

// Gives true when the file was read and had at least one "cliparts" section. Every refusal before
// the walk returns false with the contents unchanged. The log lines carry the name of
// checkCategoryXml, the caller.
bool TroviaPostProcessor::applyCategoryXml(const std::shared_ptr<FileSystem::IPath>& file,
                                           content::ContentList& contents, FileNameIndex& index) const
{
    auto bytes = readCapped(file, MAX_XML_FILE_BYTES, "checkCategoryXml");
    if (!bytes) {
        warn(__LINE__, "checkCategoryXml") << "Failed to initialize DOM for category.xml file " << file->toString()
                                           << ": the file is unreadable or too large";
        return false;
    }
    // Decoded once, as declared: the parser reads the very text whose nesting and declarations were checked.
    QString text;
    const XmlCheck check = decodeOutsideXml(*bytes, text);
    // The raw bytes are not needed once decoded, and dropping them now keeps them from taking
    // memory beside the text and the tree.
    bytes.reset();
    // Nesting faults have their own wording in the log; for the contents both refusals have the
    // same effect.
    if (check.concernsNesting()) {
        warn(__LINE__, "checkCategoryXml") << "Refused the category file " << file->toString() << ": " << check.problem;
        return false;
    }
    if (!check.isReadable()) {
        warn(__LINE__, "checkCategoryXml") << "Failed to initialize DOM for category.xml file " << file->toString()
                                           << ": " << check.problem;
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The false turns namespace processing off, so tag and attribute names are compared below
    // exactly as written in the file.
    if (!document.setContent(text, false, &message, &line, &column)) {
        warn(__LINE__, "checkCategoryXml") << "Failed to initialize DOM for category.xml file " << file->toString()
                                           << ": " << message << " (line " << line << ", column " << column << ")";
        return false;
    }
    // The tree holds its own strings, so the text is released before the contents are worked on.
    text.clear();
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("category")) {
        warn(__LINE__, "checkCategoryXml") << "Failed to get 'category' root node in category.xml file "
                                           << file->toString();
        return false;
    }
    QString category = root.attribute(QStringLiteral("name_en"));
    if (category.isEmpty())
        category = root.attribute(QStringLiteral("name_de"));
    // The category's untranslated name is also its own translation context. It is passed on beside
    // the translated one because the names and descriptions inside the category are looked up
    // under it.
    const QString localizedCategory = translated(category, category);
    bool isNumber = false;
    // An absent attribute reads as "1" and gives true. "0", "2" and "yes" all give false, since
    // only a readable 1 counts.
    const int transparent = root.attribute(QStringLiteral("showTransparent"), QStringLiteral("1")).toInt(&isNumber, 10);
    const bool showTransparent = isNumber && transparent == 1;

    // Climbs from the category file to the first path that is not itself a file, which is where
    // sound and worksheet names are resolved. The result is null if the parents run out first.
    auto holdingFolder = [&file] {
        auto folder = file;
        while (folder && folder->isFile())
            folder = folder->parent();
        return folder;
    };
    int clipartSections = 0;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Comments and text turn into a null element with an empty tag name, so they match no
        // section and are skipped.
        const QString tag = node.toElement().tagName();
        if (tag == QLatin1String("cliparts")) {
            matchCliparts(node, file, category, localizedCategory, showTransparent, contents, index);
            // Counts the section even if matchCliparts stopped early or found no content, so the
            // grouping still follows.
            ++clipartSections;
        } else if (tag == QLatin1String("sounds")) {
            checkCategoryXmlSounds(node, holdingFolder(), category, localizedCategory, contents);
        } else if (tag == QLatin1String("worksheets")) {
            checkCategoryXmlZadozudevs(node, holdingFolder(), category, localizedCategory, contents);
        }
    }
    return clipartSections > 0;
}

// Handles one section on its own, with an index that lasts only for this call. It does not group
// the pictures.
void TroviaPostProcessor::checkCategoryXmlCliparts(const QDomNode& section, const std::shared_ptr<FileSystem::IPath>& file,
                                                   const QString& category, const QString& localizedCategory,
                                                   bool showTransparent, content::ContentList& contents) const
{
    FileNameIndex index;
    matchCliparts(section, file, category, localizedCategory, showTransparent, contents, index);
}

void TroviaPostProcessor::matchCliparts(const QDomNode& section, const std::shared_ptr<FileSystem::IPath>& file,
                                        const QString& category, const QString& localizedCategory, bool showTransparent,
                                        content::ContentList& contents, FileNameIndex& index) const
{
    // A section without a type is treated as "all".
    const QString style = section.toElement().attribute(QStringLiteral("type"), QStringLiteral("all"));
    const auto translate = [this](const QString& context, const QString& text) { return translated(context, text); };
    // A sounds or worksheets section earlier in the file may have appended contents since the last
    // look, and those positions must be known before the search.
    index.extend(contents);
    int orderNumber = 0;
    for (QDomNode node = section.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (!node.isElement() || element.tagName() != QLatin1String("clipart")) {
            warn(__LINE__, "checkCategoryXmlCliparts")
                << "Failed to find clipart tag in category.xml. Found unknown tag: " << element.tagName();
            // A child that is not a clipart, even a comment, ends the whole section. Cliparts
            // before it stay applied, those after it are not read. createContents, in contrast,
            // skips only the one child.
            return;
        }
        const ClipartDescription clipart = describedClipart(element, category, translate);
        // Counted before the checks, so a refused clipart uses up its number: if the second of
        // three is refused, the others get 1 and 3.
        ++orderNumber;
        const QString& fileName = clipart.fileName;
        // A width of 0 covers absent, unreadable and stated zero alike, and each leaves the
        // contents as they are.
        if (fileName.isEmpty() || clipart.width == 0 || !isConfinedName(fileName)) {
            warn(__LINE__, "checkCategoryXmlCliparts")
                << "Failed setting meta data. Filename: " << fileName << ", width: " << clipart.width;
            continue;
        }
        for (std::size_t position = index.first(fileName); position != FileNameIndex::npos;
             position = index.next(position)) {
            const auto& item = contents[position];
            // The search ignores case, so "Cat.png" is found for "cat.png". The difference is
            // logged but does not prevent the match, and it is logged even for a content that the
            // style rules out below.
            if (index.fileName(position) != fileName)
                warn(__LINE__, "checkCategoryXmlCliparts")
                    << "Problem found in " << file->toString() << " with file " << fileName;
            if (!matchesStyle(style, *item))
                continue;
            applyClipart(*item, clipart, localizedCategory, orderNumber, showTransparent);
            // A styled section describes one picture, so the first one in its folder ends the
            // search. A section of style "all" goes on to every content of that name.
            if (style != QLatin1String("all"))
                break;
        }
    }
}

void TroviaPostProcessor::checkCategoryXmlSounds(const QDomNode& section, const std::shared_ptr<FileSystem::IPath>& folder,
                                                 const QString& category, const QString& localizedCategory,
                                                 content::ContentList& contents) const
{
    createContents(section, folder, category, localizedCategory, contents,
                   CreatedKind{m_audioFactory, "sound", "sound", true, "checkCategoryXmlSounds"});
}

void TroviaPostProcessor::checkCategoryXmlZadozudevs(const QDomNode& section,
                                                     const std::shared_ptr<FileSystem::IPath>& folder,
                                                     const QString& category, const QString& localizedCategory,
                                                     content::ContentList& contents) const
{
    createContents(section, folder, category, localizedCategory, contents,
                   CreatedKind{m_worksheetFactory, "zadozudev", "worksheet", false, "checkCategoryXmlZadozudevs"});
}

void TroviaPostProcessor::createContents(const QDomNode& section, const std::shared_ptr<FileSystem::IPath>& folder,
                                         const QString& category, const QString& localizedCategory,
                                         content::ContentList& contents, const CreatedKind& kind) const
{
    // The lock keeps the factory alive for the whole section. If it is already gone, the section
    // is passed over without a warning.
    const auto factory = kind.factory.lock();
    if (!factory)
        return;
    const QString folderText = folder ? folder->toString() : QString();
    int orderNumber = 1;
    // The number rises in the loop header, so it also counts nodes left by "continue", those of
    // another tag included. With an unknown node in second place, the contents around it get 1 and
    // 3.
    for (QDomNode node = section.firstChild(); !node.isNull(); node = node.nextSibling(), ++orderNumber) {
        const QDomElement element = node.toElement();
        if (!node.isElement() || element.tagName() != QLatin1String(kind.tag)) {
            warn(__LINE__, kind.function) << "Failed to find " << kind.noun
                                          << " tag in category.xml. Found unknown tag: " << element.tagName();
            continue;
        }
        const QString filePath = element.attribute(QStringLiteral("filePath"));
        const QString previewPath = element.attribute(QStringLiteral("previewPath"));
        // A name that could leave the package folder is refused like a missing one.
        if ((filePath.isEmpty() && previewPath.isEmpty()) || !isConfinedName(filePath) || !isConfinedName(previewPath)) {
            warn(__LINE__, kind.function) << "Failed extracting " << kind.noun << " data for package '" << folderText
                                          << "'";
            continue;
        }
        // One of the two names may be empty, and its path is then null. Both are null when there
        // is no folder, and the factory is still asked.
        const auto dataFile = filePath.isEmpty() || !folder ? nullptr : folder->child(filePath);
        const auto previewFile = previewPath.isEmpty() || !folder ? nullptr : folder->child(previewPath);
        const auto item = factory->createContent(dataFile, previewFile, true, std::string());
        if (!item) {
            warn(__LINE__, kind.function) << "Failed creating content for " << kind.noun << " '" << filePath << "'/'"
                                          << previewPath << "' of package '" << folderText << "'";
            continue;
        }
        // Read for both kinds, with 0 where it is absent or not a number, but stored only for a
        // kind that has a length.
        const int length = intAttribute(element, QStringLiteral("lengthInMs"), 0);
        extractCommonContentData(element, category, item);
        item->setMetaData(packageCategoryKey(), localizedCategory);
        if (kind.hasLength)
            item->setMetaData(QStringLiteral("LenghtInMs"), length);
        item->setMetaData(QStringLiteral("Original order number"), orderNumber);
        // Added at the end, so positions that an index already holds stay right.
        contents.push_back(item);
    }
}

// Fills in the data that sounds and worksheets have in common. The category comes in untranslated,
// since it is the context for the name and the description; createContents stores the translated
// one itself.
void TroviaPostProcessor::extractCommonContentData(const QDomElement& element, const QString& category,
                                                   const std::shared_ptr<content::IContent>& item) const
{
    if (!item)
        return;
    setName(*item, translated(category, element.attribute(QStringLiteral("name"))));
    if (element.hasAttribute(QStringLiteral("description"))) {
        const QString description = translated(category, element.attribute(QStringLiteral("description")));
        // Tested after the translation, so neither an empty attribute nor an empty translation
        // leaves a description entry.
        if (!description.isEmpty())
            item->setMetaData(QStringLiteral("Description"), description);
    }
    setVisibility(*item, intAttribute(element, QStringLiteral("visibility"), 2));
    QStringList keywords;
    for (const QString& keyword : element.attribute(QStringLiteral("tagList")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        keywords.push_back(translated(clipartTagContext(), keyword.trimmed()));
    // Called even with an empty list, so an element without "tagList" replaces the tags of a basic
    // content by none.
    setTags(*item, keywords);
    const QString credits = element.attribute(QStringLiteral("credits"));
    if (!credits.isEmpty())
        item->setMetaData(QStringLiteral("Credits"), credits);
}

// Groups the list as it stands, with an index built for this call, without reading any category
// file.
void TroviaPostProcessor::createDrawingStyleVariants(content::ContentList& contents) const
{
    FileNameIndex index;
    groupDrawingStyles(contents, index);
}

void TroviaPostProcessor::groupDrawingStyles(content::ContentList& contents, FileNameIndex& index) const
{
    // The walk of the list in place, with removals marked instead of made: each picture absorbs the
    // later pictures of its file name, found through the index instead of a scan of the rest.
    index.extend(contents);
    const std::size_t count = contents.size();
    // Every picture's style key, read before any variant is made.
    std::vector<std::string> styleKeys(count);
    // Null contents are never marked as images by the index, so the content can be dereferenced
    // here.
    for (std::size_t position = 0; position < count; ++position)
        if (index.isImage(position))
            styleKeys[position] = styleFolderOf(*contents[position]).toStdString();
    // Erasing from the list at once would shift the later contents and break the positions held by
    // the index, so removals are only marked until the walk is over.
    std::vector<bool> removed(count, false);
    content::ContentList pending;
    for (std::size_t position = 0; position < count; ++position) {
        // Skips pictures that an earlier one of the same name has already absorbed, so each group
        // is built once, at its first picture.
        if (removed[position] || !index.isImage(position))
            continue;
        const auto& picture = contents[position];
        // Sorted by style key, not by list order. The first entry, which gives the variant its
        // type and name, is thus "blackwhite" even if "colored" came first in the list.
        std::map<std::string, std::shared_ptr<content::IContent>> styles;
        styles[styleKeys[position]] = picture;
        for (std::size_t later = index.next(position); later != FileNameIndex::npos; later = index.next(later)) {
            if (removed[later])
                continue;
            if (index.fileName(later) != index.fileName(position)) {
                const auto file = fileOf(*contents[later]);
                warn(__LINE__, "createDrawingStyleVariants")
                    << "Potential naming problem found with file " << (file ? file->toString() : QString());
            }
            // A sound or other content may share the file name; it stays in the list and joins no
            // variant.
            if (!index.isImage(later))
                continue;
            styles[styleKeys[later]] = contents[later];
            removed[later] = true;
        }
        // A picture known only under the default style gains nothing from a variant and stays a
        // plain content in its place. A lone picture under any other key still becomes a variant
        // with one member.
        if (styles.size() == 1 && styles.begin()->first == DrawingStyleVariantContent::DEFAULT_STYLE)
            continue;
        const auto& first = styles.begin()->second;
        auto variant = std::make_shared<DrawingStyleVariantContent>();
        variant->setType(first->getType());
        variant->setName(first->getName());
        variant->setVisibility(shownVisibilityOf(*first));
        for (const auto& [style, member] : styles)
            variant->addVariant(style, member);
        // Where the default style is missing, the first key in sorted order takes its part, so the
        // default always names a variant that was added.
        variant->setDefaultVariantID(styles.count(DrawingStyleVariantContent::DEFAULT_STYLE) != 0
                                         ? std::string(DrawingStyleVariantContent::DEFAULT_STYLE)
                                         : styles.begin()->first);
        // Held back until the walk ends, so that the list keeps its length and new variants are
        // not visited themselves.
        pending.push_back(std::move(variant));
        removed[position] = true;
    }
    content::ContentList kept;
    // Of five contents, three pictures of one name in three style folders become one variant: 5 -
    // 3 + 1 gives room for 3.
    kept.reserve(count - static_cast<std::size_t>(std::count(removed.begin(), removed.end(), true)) + pending.size());
    // Contents that were not absorbed keep their order, null ones included, and the new variants
    // follow after them in the order of their first pictures.
    for (std::size_t position = 0; position < count; ++position)
        if (!removed[position])
            kept.push_back(std::move(contents[position]));
    for (auto& variant : pending)
        kept.push_back(std::move(variant));
    // From here on the positions in the index no longer fit the list, so the index must not be
    // used again.
    contents = std::move(kept);
}

} // namespace JXV::trovia
