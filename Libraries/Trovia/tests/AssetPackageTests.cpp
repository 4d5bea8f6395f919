/*
 * Builds small asset packages as archives or folders and checks the contents, categories, metadata
 * and log lines that come out of them. Contents come by one of two paths: an inventory.json lists
 * them element by element, and without one the resource folders are walked and a post-processor is
 * called for each folder read. Tests that use services.load() get a package that is already
 * initialised. Those that use services.open() call init() themselves, to catch its exception or
 * capture its log. A few tests construct a package directly and fill it through addContent() and
 * setMetaData(), with no file behind it.
 */
#include "TroviaTestSupport.h"

#include <Core/JsonUtils.h>
#include <Core/LogCapture.h>

using namespace JXV;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

// The title and id return in the log line "Loaded package #7 'Pkg'".
const QByteArray kPkgJson = R"({"description": {"title": "Pkg"}, "productID": 7})";

TEST(AssetPackage, LoadsTheInventoryElementByElement)
{
    // Nine elements, of which five become contents. Dropped are the one whose two files are
    // missing, the one without paths, data.bin, for which no content is made, and the bare number
    // 3.
    const QByteArray inventory = R"({"content": [
        {"filePath": "pics/a.png", "previewPath": "previews/a.png", "name": "Ant", "visibility": 1,
         "tagList": ["x", 3], "description": "An ant"},
        {"previewPath": "previews/b.png"},
        {"filePath": "pics/gone.png", "previewPath": "previews/gone.png"},
        {"name": "nothing"},
        {"filePath": "pics/c.png", "previewPath": "previews/none.png", "name": "", "description": ""},
        {"filePath": "pics/d.png", "lengthInMs": 500, "tagList": "no list", "visibility": 1.5},
        {"filePath": "sounds/e.mp3", "lengthInMs": 1500},
        {"filePath": "data.bin"},
        3
    ]})";
    PackageFolder folder;
    const PackageServices services;
    // The archive leaves out both gone.png files and previews/none.png on purpose.
    // resources/more/z.png would turn up as a further content if the folders were walked as well.
    const QString file = folder.zip(
        "Pkg.jxap", {{"package.json", kPkgJson}, {"inventory.json", inventory}, {"pics/a.png", pngOf(2, 2)},
                     {"previews/a.png", pngOf(2, 2)}, {"previews/b.png", pngOf(2, 2)}, {"pics/c.png", pngOf(2, 2)},
                     {"pics/d.png", pngOf(2, 2)}, {"sounds/e.mp3", "sound"}, {"data.bin", "x"},
                     {"resources/more/z.png", pngOf(2, 2)}});
    // Starts before the load, because the warnings are written while the inventory is read.
    LogCapture log;
    const auto package = services.load(file);
    ASSERT_TRUE(package);
    const content::ContentList& contents = package->contents();
    // The inventory wins: "resources" is not walked.
    ASSERT_EQ(namesOf(contents), QStringList({"Ant", "b", "c", "d", "e"}));
    // The numbers count the contents kept, not the elements: c is the fifth element but the third
    // content, so it gets 3.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(contents[i]->getMetaDataValue("Original order number"), QVariant(i + 1));

    const auto* ant = dynamic_cast<content::AbstractBasicContent*>(contents[0].get());
    EXPECT_EQ(ant->visibility(), content::ContentVisibility::LimitedlyVisible);
    // A tag that is not a string stays in the list as an empty one, so 3 becomes "".
    EXPECT_EQ(ant->tags(), QStringList({"x", ""}));
    EXPECT_EQ(ant->getMetaDataValue("Description"), "An ant");
    EXPECT_FALSE(ant->previewFlag());
    // The flag marks a content that has only its preview file. b has no data path; c keeps its
    // data file and merely lacks the preview, so its flag stays false.
    EXPECT_TRUE(dynamic_cast<content::AbstractBasicContent*>(contents[1].get())->previewFlag());
    const auto* c = dynamic_cast<content::AbstractBasicContent*>(contents[2].get());
    EXPECT_FALSE(c->previewFlag());
    // An empty description is not stored at all, just as an empty name falls back to the file's
    // base name, "c".
    EXPECT_FALSE(c->hasMetaData("Description"));
    const auto* d = dynamic_cast<content::AbstractBasicContent*>(contents[3].get());
    EXPECT_TRUE(d->tags().isEmpty());
    // 1.5 is not a whole number and ends as Hidden. It is not cut to 1, which means
    // LimitedlyVisible for Ant.
    EXPECT_EQ(d->visibility(), content::ContentVisibility::Hidden);
    // A length is taken over only for a sound. The same key on the picture d leads to the warning
    // checked below.
    EXPECT_EQ(dynamic_cast<TestSound*>(contents[4].get())->durationInMs(), 1500);

    const auto warnings = log.warnings();
    EXPECT_TRUE(logged(warnings, "None of the given paths exist:"));
    EXPECT_TRUE(logged(warnings, "  Data path: " + (file + "/pics/gone.png").toStdString()));
    EXPECT_TRUE(logged(warnings, "  Preview path: " + (file + "/previews/gone.png").toStdString()));
    EXPECT_TRUE(logged(warnings, "Content defined without data- or preview-path"));
    EXPECT_TRUE(logged(warnings, "Trying to set duration for non-audio-content 'd'"));
    EXPECT_TRUE(logged(log.texts(LogStream::Level::Info), "Loaded package #7 'Pkg'"));
}

// Names from the inventory never leave the package: each is a file that does not exist.
TEST(AssetPackage, RefusesInventoryNamesThatLeaveThePackage)
{
    PackageFolder folder;
    const PackageServices services;
    // The names climb out directly or from inside a folder, are absolute, start with a
    // placeholder, or are empty. The four backslashes in C++ become two in the JSON text and one
    // in the name that is read.
    for (const char* name : {"../x.png", "/etc/passwd", "C:\\\\x.png", "$(UserData)/x.png", "pics/../../x.png", ""}) {
        SCOPED_TRACE(name);
        // The same name is used for the data and the preview, so neither path can supply a file
        // for the other.
        const QByteArray inventory =
            QByteArray("{\"content\": [{\"filePath\": \"") + name + "\", \"previewPath\": \"" + name + "\"}]}";
        const QString file = folder.zip("Pkg.jxap", {{"package.json", kPkgJson}, {"inventory.json", inventory},
                                                     {"pics/a.png", pngOf(2, 2)}});
        LogCapture log;
        const auto package = services.load(file);
        // A refused name costs its own element only; the package itself still loads.
        ASSERT_TRUE(package);
        EXPECT_TRUE(package->contents().empty());
        EXPECT_TRUE(logged(log.warnings(), "None of the given paths exist:"));
    }
}

// In a package that is a folder, names that leave it would reach real files: they are refused too.
TEST(AssetPackage, RefusesInventoryNamesThatLeaveAFolderPackage)
{
    QTemporaryDir dir;
    // The picture really exists, so a name that was followed would show up as a content. An empty
    // result could not be explained by a missing file.
    const QString outside = dir.path() + "/outside.png";
    writeFile(outside, pngOf(2, 2));
    const QString package = dir.path() + "/Folder.jxap";
    // The outside picture is named in three ways: relative, absolute and through pics/../.., which
    // resolves to the same file. Only the fourth element stays inside the folder.
    const QByteArray inventory = QByteArray(R"({"content": [{"filePath": "../outside.png"}, {"filePath": ")") +
                                 outside.toUtf8() + R"("}, {"previewPath": "pics/../../outside.png"}, {"filePath": "pics/a.png"}]})";
    writeFile(package + "/package.json", kPkgJson);
    writeFile(package + "/inventory.json", inventory);
    writeFile(package + "/pics/a.png", pngOf(2, 2));
    const PackageServices services;
    const auto loaded = services.load(package);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(namesOf(loaded->contents()), QStringList({"a"}));
}

TEST(AssetPackage, LeavesInitialisationOnAnUnreadableInventory)
{
    struct Row
    {
        const char* label;
        QByteArray inventory;
        int reason;
    };
    // A lone brace is reported as Empty, not under a reason of its own. The last row has 17 * 1024
    // * 1024 = 17,825,792 spaces, and its size is reported rather than the missing JSON.
    const std::vector<Row> rows = {
        {"newer syntax", R"({"SyntaxVersion": "1.1", "content": []})", FileLoadReason::InvalidVersionNumber},
        {"not JSON", "{", FileLoadReason::Empty},
        {"over the size cap", QByteArray(17 * 1024 * 1024, ' '), FileLoadReason::TooBig},
    };
    PackageFolder folder;
    const PackageServices services;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Opened without init(), so that the exception comes out of the call inside the try block.
        const auto package = services.open(
            folder.zip("Pkg.jxap", {{"package.json", kPkgJson}, {"inventory.json", row.inventory}, {"a.png", pngOf(2, 2)}}));
        ASSERT_TRUE(package);
        LogCapture log;
        try {
            package->init();
            ADD_FAILURE() << "no exception";
        } catch (const FileLoadException& error) {
            ASSERT_FALSE(error.errors.empty());
            EXPECT_EQ(error.errors.front().second.reason, row.reason);
        }
        // After the exception the package has no contents, a.png included, and no line claims that
        // it was loaded.
        EXPECT_TRUE(package->contents().empty());
        EXPECT_FALSE(logged(log.texts(LogStream::Level::Info), "Loaded package"));
    }
}

TEST(AssetPackage, ReadsInventoriesOfTheWrongShapeAsEmpty)
{
    PackageFolder folder;
    const PackageServices services;
    // All four are valid JSON but have no array under "content": an object, a string, a root that
    // is an array, and another key. Unlike the unreadable inventories above, these do not throw.
    for (const char* inventory : {R"({"content": {}})", R"({"content": "a.png"})", "[]", R"({"other": []})"}) {
        SCOPED_TRACE(inventory);
        const auto package = services.load(
            folder.zip("Pkg.jxap", {{"package.json", kPkgJson}, {"inventory.json", inventory}, {"a.png", pngOf(2, 2)}}));
        ASSERT_TRUE(package);
        EXPECT_TRUE(package->contents().empty());
    }
}

// 200,000 elements: the first 100,000 are read, the rest is left out with a warning.
TEST(AssetPackage, BoundsTheElementsOfAnInventory)
{
    QByteArray inventory = R"({"content": [)";
    // A comma precedes each element but the first. With about 21 bytes per element the text is
    // some 4.2 million bytes long, and the load shows that this stays under the size cap, so the
    // element limit is what takes effect.
    for (int i = 0; i < 200000; ++i)
        inventory += i ? R"(,{"filePath":"a.png"})" : R"({"filePath":"a.png"})";
    inventory += "]}";
    PackageFolder folder;
    const PackageServices services;
    const auto package = services.open(
        folder.zip("Pkg.jxap", {{"package.json", kPkgJson}, {"inventory.json", inventory}, {"a.png", pngOf(2, 2)}}));
    ASSERT_TRUE(package);
    LogCapture log;
    package->init();
    // All elements name the same picture. Duplicates are not merged, so one file gives 100,000
    // contents.
    EXPECT_EQ(package->contents().size(), 100000u);
    EXPECT_TRUE(logged(log.warnings(), "The inventory lists more than 100000 contents"));
}

TEST(AssetPackage, WalksTheResourceFoldersDeepestFirst)
{
    PackageFolder folder;
    const PackageServices services;
    // Holds files that must give no content: the sound, data.bin, and the pictures in the two
    // worksheets folders, which are skipped whatever the case of their name.
    const QString file = folder.zip(
        "Pkg.jxap", {{"package.json", kPkgJson}, {"resources/animals/cat.png", pngOf(2, 2)},
                     {"resources/animals/deep/x.png", pngOf(2, 2)}, {"resources/animals/note.txt", "text"},
                     {"resources/animals/song.mp3", "sound"}, {"resources/animals/WorkSheets/w.png", pngOf(2, 2)},
                     {"resources/animals/worksheets/v.png", pngOf(2, 2)}, {"resources/animals/data.bin", "x"}});
    const auto package = services.load(file);
    ASSERT_TRUE(package);
    // x comes first because a sub-folder is read before the files beside it.
    EXPECT_EQ(namesOf(package->contents()), QStringList({"x", "cat", "note"}));
    // The sound factory is not even asked about song.mp3, whereas an inventory can list sounds.
    EXPECT_EQ(services.sounds->calls, 0);

    const auto& calls = services.postProcessor->calls;
    // One call for each folder read, made after its sub-folders and with the contents gathered up
    // to then: deep has x, animals has x, cat and note. The skipped worksheets folders cause no
    // call.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].folder, file + "/resources/animals/deep");
    EXPECT_EQ(calls[0].names, QStringList({"x"}));
    EXPECT_EQ(calls[1].folder, file + "/resources/animals");
    EXPECT_EQ(calls[1].names, QStringList({"x", "cat", "note"}));
    EXPECT_EQ(calls[2].folder, file + "/resources");
    EXPECT_EQ(calls[3].folder, file);
    EXPECT_EQ(calls[3].names, QStringList({"x", "cat", "note"}));

    // One sub-folder and no category: one category of the translated package name, given only to the text.
    ASSERT_EQ(package->categories().size(), 1u);
    EXPECT_EQ(package->categories()[0].name, "T:Pkg");
    EXPECT_EQ(package->categories()[0].visibility, 2);
    EXPECT_EQ(named(package->contents(), "note")->getMetaDataValue("Category"), "T:Pkg");
    EXPECT_FALSE(named(package->contents(), "cat")->hasMetaData("Category"));
}

TEST(AssetPackage, DerivesCategoriesFromTheContents)
{
    struct Row
    {
        const char* label;
        // Names relative to the resource folder; the loop below puts "resources/" in front.
        Tree resources;
        std::map<QString, QString> categories; // given by the post-processor
        // Text spliced into package.json right after the description, which is why it starts with
        // a comma.
        const char* filter;
        std::map<QString, QString> expected;   // name -> category; "-" for none
        QStringList categoryNames;
    };
    // With the two folders farm and wild, each picture's category gets the package title in front:
    // Farm becomes "Pkg: Farm", and lion, which has none, gets "Pkg: ". With one folder and the
    // single category Farm, the text takes Farm and pig stays without. With a filter the text
    // still gets "T:Pkg", but the package lists no category.
    const std::vector<Row> rows = {
        {"two sub-folders prefix every picture",
         {{"farm/cow.png", pngOf(2, 2)}, {"wild/lion.png", pngOf(2, 2)}, {"wild/info.txt", "t"}},
         {{"cow", "Farm"}},
         "",
         {{"cow", "Pkg: Farm"}, {"lion", "Pkg: "}, {"info", "T:Pkg"}},
         {"Pkg: Farm", "Pkg: "}},
        {"one category names the texts",
         {{"farm/cow.png", pngOf(2, 2)}, {"farm/pig.png", pngOf(2, 2)}, {"farm/info.txt", "t"}},
         {{"cow", "Farm"}},
         "",
         {{"cow", "Farm"}, {"pig", "-"}, {"info", "Farm"}},
         {"Farm"}},
        {"filters keep the default category out",
         {{"farm/cow.png", pngOf(2, 2)}, {"farm/info.txt", "t"}},
         {},
         R"(, "filter": {"age": ["6"]})",
         {{"cow", "-"}, {"info", "T:Pkg"}},
         {}},
    };
    PackageFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Made anew for each row, so that no categories or recorded calls carry over from the row
        // before.
        const PackageServices services;
        // Set before the load, because the post-processor hands the categories out while the
        // package is read.
        services.postProcessor->categories = row.categories;
        Tree tree{{"package.json", QByteArray(R"({"description": {"title": "Pkg"})") + row.filter + "}"}};
        for (const auto& [name, bytes] : row.resources)
            tree["resources/" + name] = bytes;
        const auto package = services.load(folder.zip("Pkg.jxap", tree));
        ASSERT_TRUE(package);
        for (const auto& [name, category] : row.expected) {
            const auto item = named(package->contents(), name);
            ASSERT_TRUE(item) << name.toStdString();
            if (category == "-")
                EXPECT_FALSE(item->hasMetaData("Category")) << name.toStdString();
            else
                EXPECT_EQ(item->getMetaDataValue("Category").toString(), category) << name.toStdString();
        }
        QStringList names;
        for (const auto& category : package->categories())
            names.push_back(category.name);
        // Compared as lists, so the order of the categories counts too.
        EXPECT_EQ(names, row.categoryNames);
    }
}

// Past the walk's depth the folders are not read; a package of either kind loads what lies above.
TEST(AssetPackage, BoundsTheDepthOfTheWalk)
{
    // Forty folders below "resources", while top.png lies in the first of them.
    QString deep = "resources";
    for (int level = 0; level < 40; ++level)
        deep += "/d";
    PackageFolder folder;
    const PackageServices services;
    const Tree tree{{"package.json", kPkgJson}, {"resources/d/top.png", pngOf(2, 2)}, {deep + "/bottom.png", pngOf(2, 2)}};
    const QString archive = folder.zip("Pkg.jxap", tree);
    // The same tree as a folder whose name has the package suffix.
    const QString plain = folder.path() + "/tree-0";
    // Relies on the helper leaving the tree it packed under the name "tree-0". The check stops the
    // test here if that is not so, instead of letting the rename fail for no visible reason.
    ASSERT_TRUE(QFileInfo(plain + "/package.json").exists());
    ASSERT_TRUE(QDir().rename(plain, folder.path() + "/Folder.jxap"));
    for (const QString& file : {archive, folder.path() + "/Folder.jxap"}) {
        SCOPED_TRACE(file.toStdString());
        const auto package = services.load(file);
        // Too deep a tree is not an error: the package loads, and only bottom.png is left out.
        ASSERT_TRUE(package);
        EXPECT_EQ(namesOf(package->contents()), QStringList({"top"}));
    }
}

TEST(AssetPackage, PassesItsVisibilityAndMinimumVersionToItsContents)
{
    using V = content::ContentVisibility;
    struct Row
    {
        V package;
        const char* minimum; // "" for none
        std::vector<std::pair<V, QString>> before;
        std::vector<std::pair<V, QString>> after;
    };
    // The stricter visibility wins: under a LimitedlyVisible package a FullyVisible item drops to
    // LimitedlyVisible, while a Hidden one stays Hidden. The higher version wins as well: with a
    // minimum of 2.0, "2.1" stays, and "1.5" and an empty version become "2.0". Without a minimum,
    // "1.0" is left alone.
    const std::vector<Row> rows = {
        {V::LimitedlyVisible, "", {{V::FullyVisible, ""}, {V::Hidden, "1.0"}, {V::LimitedlyVisible, ""}},
         {{V::LimitedlyVisible, ""}, {V::Hidden, "1.0"}, {V::LimitedlyVisible, ""}}},
        {V::Hidden, "", {{V::FullyVisible, ""}, {V::LimitedlyVisible, ""}}, {{V::Hidden, ""}, {V::Hidden, ""}}},
        {V::FullyVisible, "2.0", {{V::FullyVisible, "2.1"}, {V::Hidden, "1.5"}, {V::LimitedlyVisible, ""}},
         {{V::FullyVisible, "2.1"}, {V::Hidden, "2.0"}, {V::LimitedlyVisible, "2.0"}}},
    };
    for (const Row& row : rows) {
        // Needs no factories or file, since nothing is loaded. The visibility and minimum are set
        // first, and addContent() then applies them to the items it is given.
        AssetPackage package("P", nullptr, nullptr, pathOf("/packages/P.jxap"), {}, {});
        package.setVisibility(row.package);
        if (*row.minimum)
            package.setMetaData("Min app-version", QString(row.minimum));
        content::ContentList contents;
        for (const auto& [visibility, version] : row.before) {
            auto item = std::make_shared<content::AbstractBasicContent>(content::IMAGE_CONTENT_TYPE, "c");
            item->setVisibility(visibility);
            item->setFeatureVersion(version);
            contents.push_back(item);
        }
        package.addContent(contents);
        ASSERT_EQ(package.contents().size(), row.after.size());
        for (std::size_t i = 0; i < row.after.size(); ++i) {
            const auto* item = dynamic_cast<content::AbstractBasicContent*>(package.contents()[i].get());
            EXPECT_EQ(item->visibility(), row.after[i].first) << i;
            EXPECT_EQ(item->featureVersion(), row.after[i].second) << i;
        }
    }
}

TEST(AssetPackage, FindsContentsOnlyInsideThePackage)
{
    AssetPackage package("P", nullptr, nullptr, pathOf("/packages/P.jxap"), {}, {});
    auto inside = std::make_shared<content::AbstractBasicContent>(content::IMAGE_CONTENT_TYPE, "a");
    inside->setDataPath(pathOf("/packages/P.jxap/pics/a.png"));
    auto outside = std::make_shared<content::AbstractBasicContent>(content::IMAGE_CONTENT_TYPE, "b");
    // This item is added to the package too, so the null result below comes from the comparison of
    // paths and not from a missing item.
    outside->setDataPath(pathOf("/packages/P.jxap2/b.png"));
    package.addContent(content::ContentList{inside, outside});
    EXPECT_EQ(package.getContentByPath(pathOf("/packages/P.jxap/pics/a.png")), inside);
    // The prefix ends at a separator: a sibling whose name begins alike is outside.
    EXPECT_EQ(package.getContentByPath(pathOf("/packages/P.jxap2/b.png")), nullptr);
    EXPECT_EQ(package.getContentByPath(pathOf("/elsewhere/a.png")), nullptr);
    EXPECT_EQ(package.getContentByPath(pathOf("/packages/P.jxap/pics/none.png")), nullptr);
    // A null path is allowed and finds nothing.
    EXPECT_EQ(package.getContentByPath(nullptr), nullptr);
}

TEST(AssetPackage, ReportsItsMetadataThroughTheAccessors)
{
    AssetPackage package("P", nullptr, nullptr, pathOf("/packages/P.jxap"), {}, {});
    // Without metadata the id is 0, the same value that an unusable id gives below.
    EXPECT_EQ(package.productID(), 0);
    EXPECT_FALSE(package.isLegacyContent());
    struct Row
    {
        QVariant version;
        std::vector<int> parts;
    };
    // The version may be a number or a text: 3 gives one part, "2.1" gives 2 and 1. An invalid
    // value gives no parts, and also shows that the parts of the row before do not linger.
    for (const Row& row : std::vector<Row>{{3, {3}}, {QString("2.1"), {2, 1}}, {QVariant(), {}}}) {
        package.setMetaData("Version", row.version);
        EXPECT_EQ(package.version().parts(), row.parts);
    }
    // Only a whole number that fits an int is taken. The text "42" and the fraction 4.5 give 0,
    // and so does 1e12, which lies far above 2,147,483,647; the unsigned 64-bit 5 fits and is
    // kept.
    for (const auto& [id, expected] : std::vector<std::pair<QVariant, int>>{
             {42, 42}, {QString("42"), 0}, {4.5, 0}, {1e12, 0}, {qulonglong(5), 5}}) {
        package.setMetaData("Unique ID", id);
        EXPECT_EQ(package.productID(), expected) << id.toString().toStdString();
    }
    package.setName("Renamed");
    EXPECT_EQ(package.getName(), "Renamed");
    // The qualified call bypasses any override, so the base class must have received the new name
    // as well.
    EXPECT_EQ(package.AbstractContentSource::getName(), "Renamed");
}

TEST(AssetPackage, ListsItsGalleryAndLogsPreviewLoads)
{
    PackageFolder folder;
    const PackageServices services;
    const auto package = services.open(folder.zip(
        "Pkg.jxap-preview", {{"package.json", kPkgJson}, {"gallery/a.png", pngOf(2, 2)}, {"gallery/b.png", pngOf(2, 2)}}));
    ASSERT_TRUE(package);
    QStringList names;
    // The gallery can be listed before init() has run, and its images come in the order of their
    // names.
    for (const auto& path : package->galleryImagePaths())
        names.push_back(path->name());
    EXPECT_EQ(names, QStringList({"a.png", "b.png"}));
    // Started after the package was opened, so that it captures what init() logs. The package
    // counts as a preview by its file suffix, which adds "(Preview)" to the line.
    LogCapture log;
    package->init();
    EXPECT_TRUE(logged(log.texts(LogStream::Level::Info), "Loaded package #7 'Pkg' (Preview)"));
}

} // namespace
