/*
 * Builds contents from the picture files listed in a Metacom database and offers them as one
 * content source. Initialisation reads the JSON database, turns the listed files into contents,
 * derives names, tags and categories for them, and finally joins coloured, grey and outline
 * drawings of the same symbol into one content with variants. The steps work on one shared list
 * and must run in that order, because the joining compares the names and tags set just before. A
 * missing or unusable database leaves the source empty, with a log entry instead of an error.
 */
#include <Trovia/impl/MetacomContentSource.h>

#include <Trovia/impl/PackagePaths.h>

#include <Content/AbstractContents.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <set>
#include <utility>

namespace JXV::trovia {

namespace {

constexpr const char* kMetacomSource = "Libraries/Trovia/impl/MetacomContentSource";
constexpr const char* kMetacomCategoryKey = "Category";
constexpr const char* DRAWING_STYLE_SWITCH = "DRAWING_STYLE_SWITCH";
// These identifiers name the variants inside a merged content; the default variant must be one
// that is also added under the same identifier.
constexpr const char* COLORED = "colored";
constexpr const char* BLACKWHITE = "blackwhite";
constexpr const char* CONTOUR = "contour";
// Listed files beyond this many are left out.
constexpr int MAX_LISTED_FILES = 100000;

// Reports internalInit as the logging function, so other methods have to call logAt with their own
// name.
LogStreamPtr metacomLog(LogStreamPtr stream, int line) { return logAt(std::move(stream), kMetacomSource, line, "internalInit"); }

QStringList drawingTags(const content::IContent& item)
{
    const auto* basic = dynamic_cast<const content::AbstractBasicContent*>(&item);
    // Contents of other types count as untagged, so two of them with the same name match each
    // other.
    return basic ? basic->tags() : QStringList();
}

QStringList textsOf(const QJsonValue& value)
{
    QStringList texts;
    // A value that is no array gives an empty list; an element that is no string gives an empty
    // text.
    for (const QJsonValue& element : value.toArray())
        texts.push_back(element.toString());
    return texts;
}

// Changes the first letter only: "hund" becomes "Hund" and "hundSW" becomes "HundSW", which keeps
// the ending that mergeVariants looks for.
QString capitalised(const QString& word) { return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1); }

using DrawingMap = std::multimap<QString, std::shared_ptr<content::IContent>>;

// The first drawing of that name with the same tags; end() when none.
DrawingMap::iterator findPartner(DrawingMap& drawings, const QString& name, const QStringList& tags)
{
    // Several drawings can share a name. Tags are compared as lists, so their order matters as
    // well as their content.
    const auto [first, last] = drawings.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (drawingTags(*it->second) == tags)
            return it;
    return drawings.end();
}

// A merged symbol of the given name; its drawings are added by the caller, the default first.
std::shared_ptr<content::VariantContent> variantContent(const QString& name, const char* defaultVariant)
{
    auto merged = std::make_shared<content::VariantContent>(DRAWING_STYLE_SWITCH);
    merged->setType(content::IMAGE_CONTENT_TYPE);
    merged->setName(name);
    merged->setDefaultVariantID(defaultVariant);
    return merged;
}

} // namespace

// Only stores its arguments; no file is touched before internalInit. The path factory is held
// weakly and locked when needed.
MetacomContentSource::MetacomContentSource(const QString& name, std::shared_ptr<FileSystem::IPath> databaseFile,
                                           std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                                           std::vector<std::shared_ptr<content::IContentFactory>> contentFactories)
    : AbstractContentSource(name)
    , m_databaseFile(std::move(databaseFile))
    , m_pathFactory(pathFactory)
    , m_contentFactories(std::move(contentFactories))
{
}

void MetacomContentSource::internalInit()
{
    // A missing database is an ordinary case, logged as information rather than as a warning.
    if (!m_databaseFile || !m_databaseFile->exists()) {
        metacomLog(Logger::info(), __LINE__) << "No Metacom-db found at "
                                             << (m_databaseFile ? m_databaseFile->unresolvedPath() : QString()) << " = "
                                             << (m_databaseFile ? m_databaseFile->toString() : QString());
        return;
    }
    // A marker file next to the database switches the import off without changing the database.
    const auto marker = m_databaseFile->parent()->child(IGNORE_MARKER);
    if (marker->exists()) {
        metacomLog(Logger::info(), __LINE__) << "Metacom-import ignored because " << marker->unresolvedPath() << " = "
                                             << marker->toString() << " exists";
        return;
    }
    // Reading is capped. A read without result becomes a null document and so ends in the same
    // warning as an empty or malformed one.
    const auto bytes = readCapped(m_databaseFile, PackageLimits::MAX_METADATA_BYTES, "internalInit");
    const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
    if (document.isNull() || document.isEmpty()) {
        metacomLog(Logger::warning(), __LINE__) << "Empty Metacom-db found";
        return;
    }
    const QJsonObject root = document.object();
    QStringList files;
    QJsonArray symbols;
    // The two halves come from different entries: the file list from "PNG_ohne_Rahmen", the symbol
    // descriptions from "PNG_mit_Rahmen".
    for (const QJsonValue& value : root.value(QLatin1String("metacom-directories")).toArray()) {
        const QJsonObject directory = value.toObject();
        const QString name = directory.value(QLatin1String("name")).toString();
        if (name == QLatin1String("PNG_ohne_Rahmen"))
            files = textsOf(directory.value(QLatin1String("files")));
        else if (name == QLatin1String("PNG_mit_Rahmen"))
            symbols = directory.value(QLatin1String("hiddenSymbols")).toArray();
    }
    // Both halves are needed. A document whose root is an array also ends here, because object()
    // is then empty.
    if (files.isEmpty() || symbols.isEmpty()) {
        metacomLog(Logger::warning(), __LINE__) << "Invalid Metacom-db found";
        return;
    }
    // Must be set before createContent, which uses it as one of the folders that files may lie in.
    m_linkedDirectory = root.value(QLatin1String("linked-directory")).toString();

    // Affects the log lines only: a path containing the application id followed by "-9" is
    // reported as 9, any other as 8.
    const QString generation =
        m_databaseFile->toString().contains(QLatin1String(METACOM_APPLICATION_ID) + QStringLiteral("-9")) ? QStringLiteral("9")
                                                                                                         : QStringLiteral("8");
    metacomLog(Logger::info(), __LINE__) << "=== METACOM " << generation << " ===";
    metacomLog(Logger::info(), __LINE__) << "   Creating content for Metacom-db found at " << m_databaseFile->unresolvedPath()
                                         << " = " << m_databaseFile->toString();
    metacomLog(Logger::info(), __LINE__) << "   Metacom-content found at " << m_linkedDirectory << " ...";

    content::ContentList contents;
    createContent(files, contents);
    applyMetaData(symbols, contents);
    mergeVariants(contents);
    addContent(contents);

    // The set removes duplicates, since many symbols share a category, and sorts the categories by
    // name.
    std::set<std::pair<QString, int>> categories;
    for (const auto& item : contents)
        if (item->hasMetaData(kMetacomCategoryKey))
            categories.insert({item->getMetaDataValue(kMetacomCategoryKey).toString(), 2});
    std::vector<content::Category> ordered;
    for (const auto& [name, visibility] : categories)
        ordered.push_back({name, visibility});
    adaptCategories(ordered, {});

    // Counted after merging, so the number of contents can be well below the number of files.
    metacomLog(Logger::info(), __LINE__) << "   ... Created " << contents.size() << " content-objects out of "
                                         << files.size() << " Metacom-files";
    metacomLog(Logger::info(), __LINE__) << "=== METACOM " << generation << " ===";
    metacomLog(Logger::info(), __LINE__) << "";
}

void MetacomContentSource::createContent(const QStringList& files, content::ContentList& contents) const
{
    const auto pathFactory = m_pathFactory.lock();
    if (!pathFactory)
        return;
    // The listed files are the outside application's own: inside its storage folder or its picture folder.
    QStringList folders;
    if (m_databaseFile)
        folders.push_back(m_databaseFile->parent()->toString());
    // A relative directory is left out, as it gives no fixed place to compare with. Cleaning
    // removes ".." and doubled separators before the comparison.
    if (QDir::isAbsolutePath(m_linkedDirectory))
        folders.push_back(QDir::cleanPath(m_linkedDirectory));
    int listed = 0;
    for (const QString& text : files) {
        // Counts each listed entry, including those skipped below: entry 100000 is still handled,
        // entry 100001 stops the loop.
        if (++listed > MAX_LISTED_FILES) {
            logAt(Logger::warning(), kMetacomSource, __LINE__, "createContent")
                              << "The Metacom-db lists more than " << MAX_LISTED_FILES << " files; the rest is left out";
            break;
        }
        // Skips entries that begin with a "$(" placeholder instead of a plain path.
        if (text.startsWith(QLatin1String("$(")))
            continue;
        std::shared_ptr<FileSystem::IPath> file;
        // A text that cannot become a path costs only its own entry; the loop goes on with the
        // next one.
        try {
            file = pathFactory->createPath(text, 0, {});
        } catch (const BaseException&) {
            continue;
        }
        if (!file || !file->exists())
            continue;
        const QString resolved = file->toString();
        // Compares the resolved path, not the listed text. With no folder to compare with, none_of
        // is true and every file is left out.
        if (std::none_of(folders.begin(), folders.end(),
                         [&resolved](const QString& folder) { return liesBelow(resolved, folder, false); }))
            continue;
        // The first factory that accepts the file wins, so the order of the factories is their
        // priority. Without the break one file could yield several contents.
        for (const auto& factory : m_contentFactories)
            if (factory && factory->createContent(contents, file, nullptr))
                break;
    }
}

void MetacomContentSource::applyMetaData(const QJsonArray& symbols, content::ContentList& contents) const
{
    std::map<QString, QJsonObject> descriptions;
    for (const QJsonValue& value : symbols) {
        const QJsonObject symbol = value.toObject();
        // If a symbol name occurs twice, the later description replaces the earlier one.
        descriptions[symbol.value(QLatin1String("symbolName")).toString()] = symbol;
    }
    for (const auto& item : contents) {
        QStringList tags{QStringLiteral("Metacom")};
        // The name is taken from the path, else from the data path; the content's own name serves
        // only when it has neither.
        const auto file = item->path() ? item->path() : item->dataPath();
        QString baseName = file ? file->baseName() : item->getName();
        // The layout ending is cut before the lookup, so "haus_r" and "haus_text" both find the
        // description of "haus" and differ only in their tags.
        if (baseName.endsWith(QLatin1String("_r"))) {
            baseName.chop(2);
            tags << QStringLiteral("Raumschild-Layout");
        } else if (baseName.endsWith(QLatin1String("_text"))) {
            baseName.chop(5);
            tags << QStringLiteral("Raumschild-Layout") << QStringLiteral("Text");
        }

        const auto found = descriptions.find(baseName);
        if (found != descriptions.end()) {
            tags << textsOf(found->second.value(QLatin1String("keywords")));
            const QStringList categories = textsOf(found->second.value(QLatin1String("categories")));
            // The first category becomes the content's category and the others become tags:
            // "Tiere", "Haustiere" gives "Metacom: Tiere" and the tag "Haustiere". With an empty
            // list no category is set.
            if (!categories.isEmpty()) {
                item->setMetaData(kMetacomCategoryKey, QStringLiteral("Metacom: ") + categories.front());
                tags << categories.mid(1);
            }
        } else {
            // Without a description the folder name stands in: a file in "Essen_Trinken" gets the
            // tags "Essen" and "Trinken" and the category "Metacom: Essen Trinken".
            const auto folder = file ? file->parent() : nullptr;
            const QStringList parts = (folder ? folder->baseName() : QString()).split(QLatin1Char('_'));
            tags << parts;
            item->setMetaData(kMetacomCategoryKey, QStringLiteral("Metacom: ") + parts.join(QLatin1Char(' ')));
        }

        static const std::vector<std::pair<QString, QStringList>> lastWords = {
            {QStringLiteral("engl"), {QStringLiteral("englisch")}},
            {QStringLiteral("fran"), {QStringLiteral("französisch")}},
            {QStringLiteral("r"), {QStringLiteral("Layout mit Tür")}},
            {QStringLiteral("text"), {QStringLiteral("Layout mit Tür"), QStringLiteral("Text")}},
            {QStringLiteral("re"), {QStringLiteral("rechts")}},
            {QStringLiteral("li"), {QStringLiteral("links")}},
        };
        QStringList words = baseName.split(QLatin1Char('_'));
        // A single word is never cut, so a symbol called "re" keeps its name. For "hund_engl" the
        // last word becomes the tag "englisch" and the name ends as "Hund".
        if (words.size() >= 2)
            for (const auto& [word, wordTags] : lastWords)
                if (words.back() == word) {
                    tags << wordTags;
                    words.removeLast();
                    // At most one ending is removed: "hund_li_engl" loses "engl" and keeps "li".
                    // Going on would also compare the shortened list with the remaining entries.
                    break;
                }
        QString name;
        for (const QString& word : words) {
            if (!name.isEmpty())
                name += QLatin1Char(' ');
            name += capitalised(word);
        }
        // The name and the tags belong to different base types, so each is set only where the
        // content supports it.
        if (auto* plain = dynamic_cast<content::ContentBase*>(item.get()))
            plain->setName(name);
        if (auto* basic = dynamic_cast<content::AbstractBasicContent*>(item.get()))
            basic->setTags(tags);
    }
}

// Sorts the drawings into three maps by the ending of their name and then rebuilds the list. With
// equal tags, "Hund", "Hundgrau" and "HundSW" become one content "Hund" with three variants. The
// result lists coloured symbols first, then remaining grey ones, then remaining outlines, each
// group sorted by name.
void MetacomContentSource::mergeVariants(content::ContentList& contents) const
{
    DrawingMap colored;
    DrawingMap grey;
    DrawingMap outline;
    const auto rename = [](const std::shared_ptr<content::IContent>& item, const QString& name) {
        if (auto* plain = dynamic_cast<content::ContentBase*>(item.get()))
            plain->setName(name);
    };
    for (const auto& item : contents) {
        QString name = item->getName();
        // The comparison is case-sensitive. The shortened name is also the map key, so pairing
        // works even for a content that rename cannot change.
        if (name.endsWith(QLatin1String("SW"))) {
            name.chop(2);
            rename(item, name);
            outline.emplace(name, item);
        } else if (name.endsWith(QLatin1String("grau")) && name != QLatin1String("grau")) {
            name.chop(4);
            rename(item, name);
            grey.emplace(name, item);
        } else {
            colored.emplace(name, item);
        }
    }
    // The maps hold shared pointers to the drawings, so emptying the list destroys none of them.
    contents.clear();

    for (const auto& [name, drawing] : colored) {
        const QStringList tags = drawingTags(*drawing);
        const auto greyPartner = findPartner(grey, name, tags);
        const auto outlinePartner = findPartner(outline, name, tags);
        // A coloured drawing without partners is passed on as it is, without a variant wrapper.
        if (greyPartner == grey.end() && outlinePartner == outline.end()) {
            contents.push_back(drawing);
            continue;
        }
        auto merged = variantContent(name, COLORED);
        merged->addVariant(COLORED, drawing);
        if (greyPartner != grey.end()) {
            merged->addVariant(BLACKWHITE, greyPartner->second);
            // Erased after its drawing has been added, as the iterator is invalid afterwards. This
            // uses each partner once and leaves only unmatched drawings for the loops below.
            grey.erase(greyPartner);
        }
        if (outlinePartner != outline.end()) {
            merged->addVariant(CONTOUR, outlinePartner->second);
            outline.erase(outlinePartner);
        }
        contents.push_back(merged);
    }
    // What remains here has no coloured partner, so grey becomes the default. Only outline is
    // changed inside the loop, which keeps the iteration over grey valid.
    for (const auto& [name, drawing] : grey) {
        auto merged = variantContent(name, BLACKWHITE);
        merged->addVariant(BLACKWHITE, drawing);
        const auto outlinePartner = findPartner(outline, name, drawingTags(*drawing));
        if (outlinePartner != outline.end()) {
            merged->addVariant(CONTOUR, outlinePartner->second);
            outline.erase(outlinePartner);
        }
        contents.push_back(merged);
    }
    // Outlines without any partner are still wrapped, so the content records that its only drawing
    // is the contour variant.
    for (const auto& [name, drawing] : outline) {
        auto merged = variantContent(name, CONTOUR);
        merged->addVariant(CONTOUR, drawing);
        contents.push_back(merged);
    }
}

} // namespace JXV::trovia
