/*
 * Reads and writes the marketplace catalogue as one JSON file in a folder, and makes sample
 * catalogues with pictures. Reading is strict: CatalogueReader walks the tree from the root,
 * carries the key path along, and throws at the first wrong value, so a caller gets a complete
 * catalogue or an exception. Writing leaves out optional values that are empty, which the reader
 * replaces by defaults. sampleCatalogue derives its content from counters alone, so equal counts
 * give equal catalogues, and writeSampleCatalogue draws the pictures that those entries name.
 */
#include <Agora/MarketplaceCatalogue.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/FileWriting.h>
#include <Serialization/Json.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <climits>
#include <limits>

namespace JXV::marketplace {

using serialization::Json;

namespace {

// Reads one catalogue file, naming the key path in every error.
class CatalogueReader
{
public:
    // The name serves just the error messages; the JSON has been read already.
    explicit CatalogueReader(QString fileName) : m_fileName(std::move(fileName)) {}

    MarketplaceCatalogue read(const Json& root)
    {
        MarketplaceCatalogue catalogue;
        requireObject(root, "");
        // The lists of categories and worksheets must be present, though they may be empty; the
        // warning may be left out.
        catalogue.groups = readGroups(member(root, "groups", ""), "groups", 1);
        const Json& documents = member(root, "documents", "");
        requireArray(documents, "documents");
        catalogue.documents.reserve(documents.size());
        for (std::size_t index = 0; index < documents.size(); ++index)
            catalogue.documents.push_back(readDocument(documents[index], "documents[" + std::to_string(index) + "]"));
        if (const Json* warning = optional(root, "warning"))
            catalogue.warning = text(*warning, "warning");
        return catalogue;
    }

private:
    // Does not return, so the checks that call it can go on to use the value without an else
    // branch.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const
    {
        JXV_THROW(BaseException, "Marketplace catalogue '" + m_fileName.toStdString() + "': " +
                                     (path.empty() ? std::string("root") : path) + " " + problem);
    }
    void requireObject(const Json& value, const std::string& path) const
    {
        if (!value.is_object())
            fail(path, std::string("must be an object, but is ") + value.type_name());
    }
    void requireArray(const Json& value, const std::string& path) const
    {
        if (!value.is_array())
            fail(path, std::string("must be an array, but is ") + value.type_name());
    }
    const Json* optional(const Json& object, const char* key) const
    {
        // A key that is present with the value null is found, and then fails the type check of its
        // reader. The object must have passed requireObject before.
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }
    const Json& member(const Json& object, const char* key, const std::string& path) const
    {
        // For the path "documents[3]" and the key "title" the error reads "documents[3].title is
        // missing"; at the root the key stands alone.
        const Json* value = optional(object, key);
        if (!value)
            fail(path.empty() ? key : path + "." + key, "is missing");
        return *value;
    }
    static std::string join(const std::string& path, const char* key) { return path + "." + key; }

    std::uint64_t number(const Json& value, const std::string& path, std::uint64_t maximum) const
    {
        // Json keeps a negative number as signed, so the sign is tested before the value is taken
        // as unsigned; otherwise -1 would turn into a huge number. A value written as 3.0 is no
        // integer and is refused.
        if (!value.is_number_integer() || (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() < 0))
            fail(path, "must be a whole number from 0 to " + std::to_string(maximum) + ", but is " +
                           (value.is_number() ? value.dump() : std::string(value.type_name())));
        const std::uint64_t result = value.get<std::uint64_t>();
        if (result > maximum)
            fail(path, "must be at most " + std::to_string(maximum) + ", but is " + std::to_string(result));
        return result;
    }
    QString text(const Json& value, const std::string& path) const
    {
        if (!value.is_string())
            fail(path, std::string("must be a string, but is ") + value.type_name());
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    bool flag(const Json& object, const char* key, const std::string& path, bool fallback) const
    {
        const Json* value = optional(object, key);
        // Just a missing key takes the fallback; 0, 1 or "true" are errors and are not converted.
        if (!value)
            return fallback;
        if (!value->is_boolean())
            fail(join(path, key), std::string("must be a boolean, but is ") + value->type_name());
        return value->get<bool>();
    }
    QString fileName(const Json& value, const std::string& path) const
    {
        const QString name = text(value, path);
        // Names are checked while reading, so the entries of a catalogue that was read hold no
        // path leading out of its folder.
        if (!MarketplaceCatalogue::isSafeFileName(name))
            fail(path, "names a file outside the catalogue: " + name.toStdString());
        return name;
    }

    std::vector<MarketplaceGroup> readGroups(const Json& list, const std::string& path, int depth) const
    {
        requireArray(list, path);
        // Roots have depth 1. An empty list one level below the limit is accepted, because it adds
        // no category.
        if (depth > MarketplaceCatalogue::MAX_GROUP_DEPTH && !list.empty())
            fail(path, "nests categories deeper than " + std::to_string(MarketplaceCatalogue::MAX_GROUP_DEPTH) + " levels");
        std::vector<MarketplaceGroup> groups;
        groups.reserve(list.size());
        for (std::size_t index = 0; index < list.size(); ++index) {
            const std::string itemPath = path + "[" + std::to_string(index) + "]";
            const Json& item = list[index];
            requireObject(item, itemPath);
            // The category tree keeps ids as unsigned int.
            const auto id = number(member(item, "id", itemPath), join(itemPath, "id"), UINT_MAX);
            // The nested list is read before its parent is built, since the parent takes its
            // children over on construction. Errors name the whole way, such as
            // "groups[0].children[2].id".
            std::vector<MarketplaceGroup> children;
            if (const Json* nested = optional(item, "children"))
                children = readGroups(*nested, join(itemPath, "children"), depth + 1);
            groups.emplace_back(static_cast<unsigned long>(id), text(member(item, "name", itemPath), join(itemPath, "name")),
                                std::move(children), flag(item, "locked", itemPath, false),
                                flag(item, "misc", itemPath, false));
        }
        return groups;
    }

    CatalogueDocument readDocument(const Json& item, const std::string& path) const
    {
        requireObject(item, path);
        CatalogueDocument document;
        // Id and title are required; what else is missing keeps the defaults of CatalogueDocument.
        // Two entries may have the same id here, and the loading client decides between them.
        document.id = number(member(item, "id", path), join(path, "id"), std::numeric_limits<std::uint64_t>::max());
        document.title = text(member(item, "title", path), join(path, "title"));
        if (const Json* value = optional(item, "description"))
            document.description = text(*value, join(path, "description"));
        if (const Json* value = optional(item, "groupId"))
            document.groupId = static_cast<unsigned long>(number(*value, join(path, "groupId"), UINT_MAX));
        if (const Json* value = optional(item, "uploadDate")) {
            // A day that does not exist, such as 2021-02-30, parses to an invalid date and is
            // refused as well.
            document.uploadDate = QDate::fromString(text(*value, join(path, "uploadDate")), Qt::ISODate);
            if (!document.uploadDate.isValid())
                fail(join(path, "uploadDate"), "is not a date of the form yyyy-MM-dd");
        }
        if (const Json* value = optional(item, "popularity"))
            document.popularity = number(*value, join(path, "popularity"), std::numeric_limits<std::uint64_t>::max());
        // Must be read before the pages, whose number is compared with it below.
        if (const Json* value = optional(item, "pageCount"))
            document.pageCount = static_cast<unsigned int>(number(*value, join(path, "pageCount"), MarketplaceCatalogue::MAX_PAGE_COUNT));
        // The largest value is 3, both DocumentRestriction flags together (1 + 2).
        if (const Json* value = optional(item, "restrictions"))
            document.restrictions = static_cast<int>(number(*value, join(path, "restrictions"), 3));
        if (const Json* value = optional(item, "refusal"))
            document.refusal = text(*value, join(path, "refusal"));
        document.previewsAvailable = flag(item, "previewsAvailable", path, true);
        if (const Json* value = optional(item, "preview"))
            document.preview = fileName(*value, join(path, "preview"));
        if (const Json* value = optional(item, "pages")) {
            requireArray(*value, join(path, "pages"));
            // Fewer pictures than pages are allowed; the pages without one simply have no picture.
            if (value->size() > document.pageCount)
                fail(join(path, "pages"), "lists more pictures than the worksheet has pages");
            for (std::size_t index = 0; index < value->size(); ++index)
                document.pages.push_back(fileName((*value)[index], join(path, "pages") + "[" + std::to_string(index) + "]"));
        }
        if (const Json* value = optional(item, "file"))
            document.file = fileName(*value, join(path, "file"));
        document.compressed = flag(item, "compressed", path, false);
        return document;
    }

    QString m_fileName;
};

// Turns the category tree into the form readGroups expects. Flags that are false and empty child
// lists are left out, as the reader assumes just these values for missing keys.
Json groupsJson(const std::vector<MarketplaceGroup>& groups)
{
    Json list = Json::array();
    for (const MarketplaceGroup& group : groups) {
        Json item = {{"id", group.id()}, {"name", group.name().toStdString()}};
        if (group.isLocked())
            item["locked"] = true;
        if (group.isMiscGroup())
            item["misc"] = true;
        if (!group.children().empty())
            item["children"] = groupsJson(group.children());
        list.push_back(std::move(item));
    }
    return list;
}

} // namespace

bool MarketplaceCatalogue::isSafeFileName(const QString& name)
{
    // Accepts a relative path with forward slashes, such as "previews/preview_0.png". A leading
    // slash, a backslash or a colon would allow an absolute path or a drive on some platform, and
    // an empty name is refused too.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    // "a//b" and "a/" give an empty piece, and "a/../b" gives "..", so each of them is refused.
    for (const QString& piece : name.split(QLatin1Char('/')))
        if (piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String(".."))
            return false;
    return true;
}

MarketplaceCatalogue MarketplaceCatalogue::read(const QString& folder)
{
    const QString file = QDir(folder).filePath(QString::fromLatin1(FILE_NAME));
    if (!QFile::exists(file))
        JXV_THROW(BaseException, "Marketplace catalogue '" + file.toStdString() + "' does not exist");
    // A category level takes two levels of JSON, its list and its object. The limit is wider than
    // that, so a tree slightly too deep still reaches readGroups, which names the place in its
    // error.
    serialization::JsonLimits limits;
    // Deep enough for the deepest category tree allowed.
    limits.maxDepth = 4 * MAX_GROUP_DEPTH + 8;
    return CatalogueReader(file).read(serialization::readJsonFile(file, limits));
}

void MarketplaceCatalogue::write(const QString& folder) const
{
    Json documentList = Json::array();
    for (const CatalogueDocument& document : documents) {
        Json item = {{"id", document.id},
                     {"title", document.title.toStdString()},
                     {"description", document.description.toStdString()},
                     {"groupId", document.groupId},
                     {"popularity", document.popularity},
                     {"pageCount", document.pageCount},
                     {"restrictions", document.restrictions},
                     {"previewsAvailable", document.previewsAvailable}};
        // An invalid date has to be left out, because the reader would refuse its empty text.
        if (document.uploadDate.isValid())
            item["uploadDate"] = document.uploadDate.toString(Qt::ISODate).toStdString();
        if (!document.refusal.isEmpty())
            item["refusal"] = document.refusal.toStdString();
        // The same holds for the names of files: an empty one does not pass isSafeFileName, so
        // writing it would make the catalogue unreadable.
        if (!document.preview.isEmpty())
            item["preview"] = document.preview.toStdString();
        if (!document.pages.isEmpty()) {
            Json pages = Json::array();
            for (const QString& page : document.pages)
                pages.push_back(page.toStdString());
            item["pages"] = std::move(pages);
        }
        if (!document.file.isEmpty()) {
            item["file"] = document.file.toStdString();
            // Written just along with a file; without one the flag reads back as false.
            item["compressed"] = document.compressed;
        }
        documentList.push_back(std::move(item));
    }
    Json root = {{"groups", groupsJson(groups)}, {"documents", std::move(documentList)}};
    if (!warning.isEmpty())
        root["warning"] = warning.toStdString();
    const std::string text = root.dump(1);
    const auto written = FileSystem::writeFile(QDir(folder).filePath(QString::fromLatin1(FILE_NAME)),
                                               QByteArray::fromStdString(text));
    // A failed write becomes an exception that carries the cause, so a normal return means the
    // file was written.
    if (!written)
        JXV_THROW(BaseException, "Marketplace catalogue could not be written to '" + folder.toStdString() + "': " +
                                     written.cause().toStdString());
}

MarketplaceCatalogue sampleCatalogue(int groupCount, int documentCount)
{
    static const char* const subjects[] = {"Mathematik", "Deutsch", "Englisch", "Sachkunde", "Musik",
                                           "Kunst", "Religion", "Ethik", "Sport", "Französisch"};
    MarketplaceCatalogue catalogue;
    std::vector<unsigned long> leafIds;
    unsigned long nextId = 1;
    // Ten roots, each with children and grandchildren, until groupCount categories exist.
    const int roots = std::clamp(groupCount / 4, 1, 10);
    // Example with 12 categories: 12 / 4 gives 3 roots with ids 1 to 3. Then come id 4 with 5 to 7
    // below it, id 8 with 9 to 11, and id 12 alone, as the count is reached.
    int made = 0;
    for (int root = 0; root < roots && made < groupCount; ++root, ++made)
        catalogue.groups.emplace_back(nextId++, QString::fromUtf8(subjects[root % 10]));
    // The children go to the roots in turn. There is at least one root whenever this loop runs,
    // since the loop above has made one for a positive count.
    for (int child = 0; made < groupCount; ++child) {
        MarketplaceGroup& parent = catalogue.groups[static_cast<std::size_t>(child % roots)];
        MarketplaceGroup group(nextId++, QStringLiteral("Klasse %1 – Teil %2").arg(child % 4 + 1).arg(child), {},
                               child % 7 == 3, child % 11 == 5);
        ++made;
        for (int grandchild = 0; grandchild < 3 && made < groupCount; ++grandchild, ++made) {
            group.children().emplace_back(nextId, QStringLiteral("Thema_%1-%2").arg(child).arg(grandchild));
            // The id is counted up here and not in the line above, so the category and the list
            // get the same number.
            leafIds.push_back(nextId++);
        }
        // Despite the list's name, the middle categories are added too, so worksheets lie on both
        // lower levels. In the example above the list is 5, 6, 7, 4, 9, 10, 11, 8, 12.
        leafIds.push_back(group.id());
        parent.children().push_back(std::move(group));
    }
    // With so few categories that no child was made, the worksheets go to the roots.
    if (leafIds.empty())
        for (const MarketplaceGroup& group : catalogue.groups)
            leafIds.push_back(group.id());
    static const char* const words[] = {"Übungsblatt", "uebungen", "Arbeitsblatt", "Äpfel zählen", "apfel",
                                        "Zahlenraum", "Wortarten", "Bruchrechnung", "Lesetext", "Uhrzeit"};
    for (int index = 0; index < documentCount; ++index) {
        CatalogueDocument document;
        document.id = static_cast<std::uint64_t>(100000 + index);
        // Worksheet 123 gets word 3 and the number 123 / 10 % 50 = 12, so "Äpfel zählen 12".
        // Titles repeat after 500 worksheets, which gives the title sort equal entries.
        document.title = QStringLiteral("%1 %2").arg(QString::fromUtf8(words[index % 10])).arg(index / 10 % 50);
        document.description = QStringLiteral("Worksheet %1 for class %2.").arg(index).arg(index % 4 + 1);
        // With no categories at all the list is still empty, and the check keeps the remainder
        // from dividing by zero.
        document.groupId = leafIds.empty() ? 0 : leafIds[static_cast<std::size_t>(index) % leafIds.size()];
        document.uploadDate = QDate(2020, 1, 1).addDays(index % 1500);
        // 7919 shares no factor with 1000, so the first 1000 worksheets all differ in popularity:
        // index 1 gives 919 and index 2 gives 838.
        document.popularity = static_cast<std::uint64_t>((index * 7919) % 1000);
        document.pageCount = static_cast<unsigned int>(index % 5 + 1);
        // The first test wins: index 17 gives 1, but 221, a multiple of both 13 and 17, gives 2.
        document.restrictions = index % 13 == 0 ? 2 : (index % 17 == 0 ? 1 : 0);
        if (index % 19 == 0)
            document.refusal = QStringLiteral("This worksheet needs a licence for its category.");
        document.preview = QStringLiteral("previews/preview_%1.png").arg(index % 4);
        // At most two pages are listed although a worksheet may have five, so samples also contain
        // pages without a picture.
        for (unsigned int page = 0; page < document.pageCount && page < 2; ++page)
            document.pages.push_back(QStringLiteral("pages/page_%1.png").arg(page));
        catalogue.documents.push_back(std::move(document));
    }
    return catalogue;
}

void writeSampleCatalogue(const QString& folder, int groupCount, int documentCount)
{
    sampleCatalogue(groupCount, documentCount).write(folder);
    // The first picture that cannot be written ends the whole run with an exception; the catalogue
    // file is there by then.
    const auto writePicture = [&folder](const QImage& image, const QString& name) {
        if (const auto written = FileSystem::writeImage(QDir(folder).filePath(name), image, "PNG"); !written)
            JXV_THROW(BaseException, written.message().toStdString());
    };
    // Portrait paper, landscape paper, tablet and board pictures.
    const QSize sizes[] = {{400, 566}, {566, 400}, {540, 278}, {540, 304}};
    const QColor colours[] = {QColor(250, 240, 210), QColor(210, 235, 250), QColor(220, 250, 215), QColor(245, 215, 240)};
    // The four names match the index % 4 used for the previews in sampleCatalogue, and the first
    // two pictures serve as its two page files as well. Changing one place means changing the
    // other.
    for (int index = 0; index < 4; ++index) {
        QImage image(sizes[index], QImage::Format_RGB32);
        image.fill(colours[index]);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::darkGray, 4));
        // Seven lines at ninths of the height: at 566 pixels the first lie at 62 and 125, rounded
        // down.
        for (int line = 1; line < 8; ++line)
            painter.drawLine(30, line * image.height() / 9, image.width() - 30, line * image.height() / 9);
        // The painter must be finished before the image is saved.
        painter.end();
        writePicture(image, QStringLiteral("previews/preview_%1.png").arg(index));
        if (index < 2)
            writePicture(image, QStringLiteral("pages/page_%1.png").arg(index));
    }
}

} // namespace JXV::marketplace
