/*
 * Pictures described by a JSON database are turned into content here, and the result is inspected.
 * Two tests call applyMetaData and mergeVariants directly on hand-made items. The others write a
 * database into a temporary storage folder made by MetacomStorage and run init(), which reads it
 * and fills contents() and categories(). Where the reason for a result matters, a LogCapture made
 * before init() shows what the source reported.
 */
#include "TroviaTestSupport.h"

#include <Trovia/impl/MetacomContentSource.h>

#include <Core/LogCapture.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace JXV;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

// Built from the plain application ID even when the folder above carries a suffix such as -9, so
// the file's name is the same in each generation's folder.
const QString kDatabaseName = QString(MetacomContentSource::METACOM_APPLICATION_ID) + ".metacom-directory-data.json";

// Empty lists become empty arrays, so the keys are there even for a symbol without keywords or
// categories.
QJsonObject symbol(const QString& name, const QStringList& keywords, const QStringList& categories)
{
    return QJsonObject{{"symbolName", name},
                       {"keywords", QJsonArray::fromStringList(keywords)},
                       {"categories", QJsonArray::fromStringList(categories)}};
}

// Three directories, of which two matter: picture paths come from the files of the first, symbols
// from hiddenSymbols of the second. The third holds a file that must not be counted; the import
// test would notice it, as it expects five files in the log.
QByteArray database(const QStringList& files, const QJsonArray& symbols, const QString& linked = {})
{
    const QJsonArray directories{
        QJsonObject{{"name", "PNG_ohne_Rahmen"}, {"files", QJsonArray::fromStringList(files)}},
        QJsonObject{{"name", "PNG_mit_Rahmen"}, {"hiddenSymbols", symbols}},
        QJsonObject{{"name", "Other"}, {"files", QJsonArray{"ignored.png"}}},
    };
    return QJsonDocument(QJsonObject{{"metacom-directories", directories}, {"linked-directory", linked}}).toJson();
}

// The outside application's storage folder in a temporary directory, with its pictures.
class MetacomStorage
{
public:
    // The application name becomes the folder above storage, and it is what the generation test
    // varies.
    explicit MetacomStorage(const QString& application = MetacomContentSource::METACOM_APPLICATION_ID)
        : storage(m_dir->path() + "/" + application + "/storage")
    {
        QDir().mkpath(storage);
    }

    // Writes a real 4 by 4 picture and returns its full path, the form in which the database lists
    // files. The folder part of relative is not just for order, as the source derives tags and a
    // category from it.
    QString picture(const QString& relative)
    {
        const QString file = storage + "/pictures/" + relative;
        writeFile(file, pngOf(4, 4));
        return file;
    }
    QString root() const { return m_dir->path(); }
    QString databaseFile() const { return storage + "/" + kDatabaseName; }

    // Gives a new, uninitialised source on each call. The database need not exist: two tests use
    // such a source without ever writing one.
    MetacomContentSource source() const
    {
        return MetacomContentSource("Metacom", pathOf(databaseFile()), m_pathFactory, {m_images});
    }

private:
    // Made before the folders named after it.
    std::unique_ptr<QTemporaryDir> m_dir = std::make_unique<QTemporaryDir>();

public:
    const QString storage;

private:
    std::shared_ptr<FileSystem::IPathFactory> m_pathFactory = plainPathFactory();
    std::shared_ptr<content::IContentFactory> m_images =
        std::make_shared<content::ImageContentFactory>(std::make_shared<ApplicationConfiguration>());
};

// Named "x" so that a correct name can only come from applyMetaData, which takes it from the path.
// The file itself does not have to exist.
std::shared_ptr<content::AbstractBasicContent> drawing(const QString& file)
{
    auto item = std::make_shared<content::AbstractBasicContent>(content::IMAGE_CONTENT_TYPE, "x");
    item->setDataPath(pathOf(file));
    return item;
}

TEST(MetacomContentSource, NamesTagsAndCategorisesEachSymbol)
{
    struct Row
    {
        const char* file;
        QString name;
        QStringList tags;
        QString category; // "-" for none
    };
    // The symbol tisch is listed twice and the later entry wins outright: Later and Wins appear in
    // the result, Möbel and Wohnen do not. The symbol bett has keywords but no category, and its
    // item then gets none from the folder either.
    const QJsonArray symbols{symbol("tisch", {"Möbel"}, {"Wohnen", "Haus", "Küche"}), symbol("bett", {"Schlafen"}, {}),
                             symbol("tisch", {"Later"}, {"Wins"})};
    // An ending counts only as the last part and only after another one: engl.png keeps the name
    // Engl, and in weg_li_x the li stays in the name. In the rows without a symbol the tags after
    // Metacom are in code point order, capitals first, so Wort comes before rechts. A symbol's
    // keywords replace the folder's tags, as in the two rows from folder X.
    const std::vector<Row> rows = {
        {"/m/Gebaeude_Wohnen/haus_gross_engl.png", "Haus Gross", {"Metacom", "Gebaeude", "Wohnen", "englisch"},
         "Metacom: Gebaeude Wohnen"},
        {"/m/Tuer/Schild_r.png", "Schild", {"Metacom", "Raumschild-Layout", "Tuer"}, "Metacom: Tuer"},
        {"/m/Tuer/Schild_text.png", "Schild", {"Metacom", "Raumschild-Layout", "Text", "Tuer"}, "Metacom: Tuer"},
        {"/m/Wort/engl.png", "Engl", {"Metacom", "Wort"}, "Metacom: Wort"},
        {"/m/Wort/haus_fran.png", "Haus", {"Metacom", "Wort", "französisch"}, "Metacom: Wort"},
        {"/m/Wort/tuer_text.png", "Tuer", {"Metacom", "Raumschild-Layout", "Text", "Wort"}, "Metacom: Wort"},
        {"/m/Wort/weg_re.png", "Weg", {"Metacom", "Wort", "rechts"}, "Metacom: Wort"},
        {"/m/Wort/weg_li_x.png", "Weg Li X", {"Metacom", "Wort"}, "Metacom: Wort"},
        {"/m/X/tisch.png", "Tisch", {"Metacom", "Later"}, "Metacom: Wins"},
        {"/m/X/bett.png", "Bett", {"Metacom", "Schlafen"}, "-"},
    };
    MetacomStorage storage;
    const auto source = storage.source();
    content::ContentList contents;
    for (const Row& row : rows)
        contents.push_back(drawing(row.file));
    // The items are changed in place and keep their order, so index i still pairs a result with
    // its row.
    source.applyMetaData(symbols, contents);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].file);
        const auto* item = dynamic_cast<content::AbstractBasicContent*>(contents[i].get());
        EXPECT_EQ(item->getName(), rows[i].name);
        EXPECT_EQ(item->tags(), rows[i].tags);
        // Asks whether the entry exists at all, so a category that is present but empty would fail
        // the row.
        if (rows[i].category == "-")
            EXPECT_FALSE(item->hasMetaData("Category"));
        else
            EXPECT_EQ(item->getMetaDataValue("Category").toString(), rows[i].category);
    }

    // Several categories: the first is the category, the others follow the keywords as tags.
    content::ContentList described{drawing("/m/Y/stuhl.png")};
    source.applyMetaData(QJsonArray{symbol("stuhl", {"K1", "K2"}, {"C1", "C2", "C3"})}, described);
    EXPECT_EQ(dynamic_cast<content::AbstractBasicContent*>(described[0].get())->tags(),
              QStringList({"Metacom", "K1", "K2", "C2", "C3"}));
    EXPECT_EQ(described[0]->getMetaDataValue("Category"), "Metacom: C1");
}

// No data path is set: merging is tested on names and tags alone.
std::shared_ptr<content::IContent> namedDrawing(const QString& name, const QStringList& tags)
{
    auto item = std::make_shared<content::AbstractBasicContent>(content::IMAGE_CONTENT_TYPE, name);
    item->setTags(tags);
    return item;
}

// Each result: its name, then each variant as "<id>=<drawing's original name>", default first.
QStringList describe(const content::ContentList& contents, const std::map<const content::IContent*, QString>& origins)
{
    QStringList lines;
    for (const auto& item : contents) {
        // A drawing left unmerged is not a VariantContent and is looked up by its own address.
        // at() throws for an object that the test did not put in, so a copy or an invented item
        // fails the test.
        const auto* merged = dynamic_cast<const content::VariantContent*>(item.get());
        if (!merged) {
            lines.push_back("plain " + origins.at(item.get()));
            continue;
        }
        EXPECT_EQ(merged->switchID(), "DRAWING_STYLE_SWITCH");
        EXPECT_EQ(merged->getType(), content::IMAGE_CONTENT_TYPE);
        // The quotes make an empty name and a trailing blank visible, which the rows with SW and
        // Tisch SW depend on.
        QString line = "'" + merged->getName() + "' default " + QString::fromStdString(merged->defaultVariantID());
        // The map is keyed by address, so each variant has to be the very drawing that went in,
        // not a copy of it.
        for (const std::string& id : merged->variantIDs())
            line += " " + QString::fromStdString(id) + "=" + origins.at(merged->variantContent(id).get());
        lines.push_back(line);
    }
    return lines;
}

// The ending of a name picks the style: grau gives blackwhite, SW gives contour, other names count
// as coloured. Drawings whose remaining name and tags agree become one item, so Tisch, Tischgrau
// and TischSW with the same tags merge under Tisch.
TEST(MetacomContentSource, MergesTheDrawingStylesOfOneSymbol)
{
    struct Row
    {
        const char* label;
        std::vector<std::pair<QString, QStringList>> drawings;
        QStringList expected;
    };
    const QStringList a{"Metacom", "A"};
    const QStringList b{"Metacom", "B"};
    // The default is the first style present in the order colored, blackwhite, contour, so Bank
    // without a coloured drawing starts with blackwhite. A lone coloured drawing stays as it is,
    // while a lone grey or outline one is still wrapped. SW may leave an empty name, but grau
    // alone is not cut. The last row shows that the results are ordered by name: Baum comes before
    // Haus although it was given second.
    const std::vector<Row> rows = {
        {"three styles", {{"Tisch", a}, {"Tischgrau", a}, {"TischSW", a}},
         {"'Tisch' default colored colored=Tisch blackwhite=Tischgrau contour=TischSW"}},
        {"grey with other tags", {{"Tisch", a}, {"Tischgrau", b}, {"TischSW", a}},
         {"'Tisch' default colored colored=Tisch contour=TischSW", "'Tisch' default blackwhite blackwhite=Tischgrau"}},
        {"grey and outline alone", {{"Bankgrau", a}, {"BankSW", a}},
         {"'Bank' default blackwhite blackwhite=Bankgrau contour=BankSW"}},
        {"grau alone stays coloured", {{"grau", a}}, {"plain grau"}},
        {"SW alone is an outline", {{"SW", a}}, {"'' default contour contour=SW"}},
        {"no trimming", {{"Tisch", a}, {"Tisch SW", a}},
         {"plain Tisch", "'Tisch ' default contour contour=Tisch SW"}},
        {"coloured alone", {{"Haus", a}, {"Baum", a}}, {"plain Baum", "plain Haus"}},
    };
    MetacomStorage storage;
    const auto source = storage.source();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        content::ContentList contents;
        std::map<const content::IContent*, QString> origins;
        for (const auto& [name, tags] : row.drawings) {
            contents.push_back(namedDrawing(name, tags));
            // The address stays valid as a key: the vector may grow and the drawing may be
            // wrapped, but the object itself does not move.
            origins[contents.back().get()] = name;
        }
        source.mergeVariants(contents);
        EXPECT_EQ(describe(contents, origins), row.expected);
    }
}

TEST(MetacomContentSource, ImportsTheCollectionWithItsCategories)
{
    MetacomStorage storage;
    // Five files are listed but only four exist, because gone.png is never written. Tisch,
    // Tischgrau and TischSW merge into one item and hund gives the other, which makes the 2 out of
    // 5 checked in the log below.
    const QStringList files{storage.picture("Moebel_Wohnen/Tisch.png"), storage.picture("Moebel_Wohnen/Tischgrau.png"),
                            storage.picture("Moebel_Wohnen/TischSW.png"), storage.picture("Tiere/hund.png"),
                            storage.storage + "/pictures/Tiere/gone.png"};
    writeFile(storage.databaseFile(), database(files, QJsonArray{symbol("hund", {"Haustier"}, {"Tiere"})}));
    auto source = storage.source();
    LogCapture log;
    source.init();
    // Fatal on purpose, since the lines below index into the list. The order is by name, so Hund
    // comes before Tisch although it is listed later.
    ASSERT_EQ(source.contents().size(), 2u);
    EXPECT_EQ(source.contents()[0]->getName(), "Hund");
    const auto* table = dynamic_cast<const content::VariantContent*>(source.contents()[1].get());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getName(), "Tisch");
    EXPECT_EQ(table->variantIDs(), (std::vector<std::string>{"colored", "blackwhite", "contour"}));
    // Leads from the merged item back to the grey picture's own file: merging keeps the path of
    // each drawing.
    EXPECT_EQ(table->variantContent("blackwhite")->dataPath()->name(), "Tischgrau.png");
    // The merged drawing keeps no category of its own; its coloured drawing has one.
    ASSERT_EQ(source.categories().size(), 1u);
    EXPECT_EQ(source.categories()[0].name, "Metacom: Tiere");
    EXPECT_EQ(source.categories()[0].visibility, 2);
    const auto info = log.texts(LogStream::Level::Info);
    // A folder named with the bare application ID counts as generation 8; the names with a suffix
    // have their own test.
    EXPECT_TRUE(logged(info, "=== METACOM 8 ==="));
    EXPECT_TRUE(logged(info, "   ... Created 2 content-objects out of 5 Metacom-files"));
}

TEST(MetacomContentSource, StaysEmptyWhenTheCollectionCannotBeRead)
{
    struct Row
    {
        const char* label;
        std::optional<QByteArray> database; // none: no file
        bool marker;
        LogStream::Level level;
        std::string message;
    };
    MetacomStorage storage;
    // This picture exists in all rows, so an empty result cannot come from a missing picture.
    const QString picture = storage.picture("Tiere/hund.png");
    // The rows fail at different stages: there is no database, the marker switches the import off,
    // the content cannot be parsed, or it parses but lacks usable files or symbols. The first two
    // are normal situations and logged as information, the rest as warnings. The marker row has a
    // complete database, so only the marker can be the reason there.
    const std::vector<Row> rows = {
        {"no file", std::nullopt, false, LogStream::Level::Info, "No Metacom-db found at "},
        {"marker", database({picture}, {symbol("hund", {}, {})}), true, LogStream::Level::Info,
         "Metacom-import ignored because "},
        {"not JSON", QByteArray("{"), false, LogStream::Level::Warning, "Empty Metacom-db found"},
        {"empty file", QByteArray(), false, LogStream::Level::Warning, "Empty Metacom-db found"},
        {"over the size cap", QByteArray(17 * 1024 * 1024, ' '), false, LogStream::Level::Warning, "Empty Metacom-db found"},
        {"empty hiddenSymbols", database({picture}, {}), false, LogStream::Level::Warning, "Invalid Metacom-db found"},
        {"no files", database({}, {symbol("hund", {}, {})}), false, LogStream::Level::Warning, "Invalid Metacom-db found"},
        {"wrong types", R"({"metacom-directories": {"name": "PNG_ohne_Rahmen"}})", false, LogStream::Level::Warning,
         "Invalid Metacom-db found"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The rows share one storage folder, so what the previous row wrote has to go first.
        // Removing a file that is not there only returns false.
        QFile::remove(storage.databaseFile());
        QFile::remove(storage.storage + "/" + MetacomContentSource::IGNORE_MARKER);
        // Without a value no file is written, whereas an empty array writes a file of zero bytes:
        // two cases with different messages.
        if (row.database)
            writeFile(storage.databaseFile(), *row.database);
        if (row.marker)
            writeFile(storage.storage + "/" + MetacomContentSource::IGNORE_MARKER, "");
        auto source = storage.source();
        // A new capture for each row, so a message from an earlier row cannot satisfy this one.
        LogCapture log;
        source.init();
        EXPECT_TRUE(source.contents().empty());
        EXPECT_TRUE(logged(log.texts(row.level), row.message));
    }
}

TEST(MetacomContentSource, TellsTheGenerationFromTheStorageFolder)
{
    // Both folders get the same kind of database under the same file name, so only the suffix of
    // the folder name can tell the generations apart.
    for (const auto& [application, generation] : std::vector<std::pair<QString, std::string>>{
             {QString(MetacomContentSource::METACOM_APPLICATION_ID) + "-9", "9"},
             {QString(MetacomContentSource::METACOM_APPLICATION_ID) + "-8", "8"}}) {
        MetacomStorage storage(application);
        writeFile(storage.databaseFile(), database({storage.picture("A/a.png")}, {symbol("a", {}, {})}));
        auto source = storage.source();
        LogCapture log;
        source.init();
        EXPECT_TRUE(logged(log.texts(LogStream::Level::Info), "=== METACOM " + generation + " ==="));
    }
}

// Only the outside application's own files are read: in its storage folder or its picture folder.
TEST(MetacomContentSource, ReadsNoFileOutsideItsFolders)
{
    MetacomStorage storage;
    const QString inside = storage.picture("Tiere/hund.png");
    // Lies beside the application's folder and is accepted only because the database names it as
    // the linked directory.
    const QString linkedFolder = storage.root() + "/linked";
    const QString linked = linkedFolder + "/Tiere/katze.png";
    writeFile(linked, pngOf(4, 4));
    const QString outside = storage.root() + "/outside/evil.png";
    writeFile(outside, pngOf(4, 4));
    // Differs from the storage folder by one added character. Comparing paths as plain text would
    // let it in, so whole folder names have to match.
    const QString sibling = storage.storage + "2/evil.png";
    writeFile(sibling, pngOf(4, 4));
    // Only the first two entries may be read. The one with two steps up begins inside the storage
    // folder as text but leads to the existing file outside it, so it is not left out merely for
    // being absent. The last two use path placeholders, which must not add anything either.
    const QStringList files{inside,
                            linked,
                            outside,
                            sibling,
                            storage.storage + "/../../outside/evil.png",
                            "$(UserData)/evil.png",
                            "$(Unknown)/evil.png"};
    // The symbol matches none of the pictures. It is there because a database with empty
    // hiddenSymbols is rejected as invalid, and the test would then see no content at all.
    writeFile(storage.databaseFile(), database(files, QJsonArray{symbol("x", {}, {})}, linkedFolder));
    auto source = storage.source();
    source.init();
    // Names are compared instead of a count, so a failure shows which file got in.
    QStringList names;
    for (const auto& item : source.contents())
        names.push_back(item->getName());
    EXPECT_EQ(names, QStringList({"Hund", "Katze"}));
}

} // namespace
