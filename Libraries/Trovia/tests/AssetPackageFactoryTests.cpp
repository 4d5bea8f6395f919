/*
 * Checks how zipped packages are opened, named, previewed and enabled, and how their metadata
 * files become maps of named values. The factory tests take the whole path: a tree of file names
 * and contents is zipped, opened through the services, and the resulting object, the preview
 * called back and the captured log are compared with what is expected. The metadata tests skip the
 * zip and hand parsed JSON or XML straight to the two readers, so that odd values can be tried
 * cheaply. Two sample metadata files are shared by several tests, so a change to their titles, ids
 * or translation entries shows up in more than one place.
 */
#include "TroviaTestSupport.h"

#include <Trovia/impl/PackageMetadata.h>

#include <Core/LogCapture.h>

#include <QDate>
#include <QJsonDocument>

#include <optional>

using namespace JXV;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

// The empty short title is deliberate: it makes the package take its name from the title. The two
// translation entries are counted in a later test, and the gallery entry needs a
// "gallery/cover.png" in the same zip to give a picture.
const QByteArray kAssetXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<assetPackage xmlVersion="1">
  <description><title>Legacy Animals</title><shortTitle></shortTitle></description>
  <product><productId>8</productId><version>2.1</version></product>
  <translations><de filePath="de.qm"/><fr filePath="fr.qm"/></translations>
  <gallery><picture filePath="cover.png"/></gallery>
</assetPackage>)";

// Short title and title differ so that a test can tell which one became the name. The syntax
// version matters too: with it the product id is read from inside "product", not from the top
// level.
const QByteArray kPackageJson = R"({"SyntaxVersion": "1.0",
  "description": {"title": "Animals", "shortTitle": "Zoo"},
  "product": {"productID": 7, "version": 3}})";

struct Preview
{
    // Keeps "never called back" apart from "called back with a null picture"; the picture alone is
    // null in both cases.
    bool called = false;
    QImage picture;
};

// Returns what the factory called back for the file. The callback writes to a local variable that
// is read right after the call, so this works only as long as the factory calls back before
// extractPreview returns.
Preview previewOf(const PackageServices& services, const QString& file)
{
    Preview preview;
    services.factory->extractPreview(pathOf(file), [&preview](const QImage& picture) {
        // Must come before the assignment below, which sets the flag; the other way round even the
        // first call would count as the second.
        EXPECT_FALSE(preview.called) << "called back twice";
        preview = {true, picture};
    });
    return preview;
}

// Metadata and preview of each kind of package file.
TEST(AssetPackageFactory, ReadsEachKindOfPackageFile)
{
    struct Row
    {
        const char* label;
        Tree tree;
        std::optional<QString> name; // none: no package
        int productID;
        QSize preview;               // invalid: no preview called back
        const char* log;
    };
    // Twice as wide as high, so the expected 400 x 200 shows both the scaling by a quarter and the
    // kept proportions.
    const QByteArray cover = pngOf(1600, 800);
    // In the "both" row the two files share the work: name "Zoo" and id 7 come from package.json,
    // while the preview comes from the gallery in asset.xml, as package.json alone gives none.
    const std::vector<Row> rows = {
        {"package.json only", {{"package.json", kPackageJson}}, "Zoo", 7, QSize(), "No preview available for package '"},
        {"asset.xml only", {{"asset.xml", kAssetXml}, {"gallery/cover.png", cover}}, "Legacy Animals", 8, QSize(400, 200), ""},
        {"both", {{"package.json", kPackageJson}, {"asset.xml", kAssetXml}, {"gallery/cover.png", cover}}, "Zoo", 7,
         QSize(400, 200), ""},
        {"neither", {{"inventory.json", "{}"}}, std::nullopt, 0, QSize(), "No meta-data found for package "},
    };
    PackageFolder folder;
    const PackageServices services;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const QString file = folder.zip("Animals.jxap", row.tree);
        // Created before the open and kept through the preview call, because the expected text may
        // come from either: the missing metadata is reported in one row, the missing preview in
        // others.
        LogCapture log;
        const auto package = services.open(file);
        // A failed ASSERT leaves the whole test, so the rows after it are not run; the EXPECTs
        // below let the loop go on.
        ASSERT_EQ(package != nullptr, row.name.has_value());
        // Asked for even when no package was opened: a file without metadata must not call back a
        // preview either.
        Preview preview = previewOf(services, file);
        EXPECT_EQ(preview.called, row.preview.isValid());
        if (row.preview.isValid()) {
            EXPECT_EQ(preview.picture.size(), row.preview);
        }
        // An empty text means that the row makes no claim about the log, not that the log must be
        // empty.
        if (*row.log) {
            EXPECT_TRUE(logged(log.entries(), row.log)) << row.log;
        }
        if (!package)
            continue;
        EXPECT_EQ(package->getName(), *row.name);
        // The qualified call bypasses any override, so this compares the name held by the base
        // class; the two must not drift apart.
        EXPECT_EQ(package->AbstractContentSource::getName(), *row.name);
        EXPECT_EQ(package->productID(), row.productID);
        EXPECT_EQ(package->getType(), "ASSET_PACKAGE_CONTENT_TYPE");
        EXPECT_TRUE(package->isEnabled());
        EXPECT_EQ(package->getMetaDataValue("FileSize").toULongLong(), qulonglong(QFileInfo(file).size()));
    }
}

TEST(AssetPackageFactory, AcceptsSyntaxVersionsUpToOnePointZero)
{
    struct Row
    {
        const char* syntaxVersion; // nullptr: key missing; text beginning with '#': a JSON number
        bool accepted;
    };
    // The number 1 is accepted like the text "1", and a missing key counts as supported. "1.0.0"
    // is refused although it looks equal to "1.0": the extra part puts it outside the accepted
    // range.
    const std::vector<Row> rows = {{nullptr, true}, {"1.0", true}, {"1", true},    {"0.9", true},
                                   {"#1", true},    {"1.0.0", false}, {"1.1", false}, {"2", false}};
    PackageFolder folder;
    const PackageServices services;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.syntaxVersion ? row.syntaxVersion : "missing");
        // The outer brace stays open here so that the version can be appended; the line after the
        // branches closes it.
        QByteArray json = R"({"description": {"title": "T"})";
        // The null test must come first, as the missing-key row has no text to index. For "#1" the
        // pointer is moved past the '#', which gives {"description": {"title": "T"},
        // "SyntaxVersion": 1}, with the number unquoted; the other branch adds the quotes.
        if (row.syntaxVersion && row.syntaxVersion[0] == '#')
            json += QByteArray(R"(, "SyntaxVersion": )") + (row.syntaxVersion + 1);
        else if (row.syntaxVersion)
            json += QByteArray(R"(, "SyntaxVersion": ")") + row.syntaxVersion + '"';
        json += '}';
        LogCapture log;
        const auto package = services.open(folder.zip("p.jxap", {{"package.json", json}}));
        EXPECT_EQ(package != nullptr, row.accepted);
        // Works in both directions: a refused version must be logged, and an accepted one must not
        // leave this warning behind.
        EXPECT_EQ(logged(log.warnings(), "Package with unsupported Version found"), !row.accepted);
    }
}

TEST(AssetPackageFactory, RefusesUnreadableMetadataFiles)
{
    struct Row
    {
        const char* label;
        Tree tree;
        const char* warning;
    };
    // Some defects have two rows, since the general message and the one naming file and cause are
    // checked apart. Positions in the texts depend on the exact input: column 88 is the '>' that
    // ends the document type, and byte 9, counted from 1, is the second comma. The 17 MiB of
    // blanks must be reported as too large, although a short blank file is reported as empty.
    const std::vector<Row> rows = {
        {"empty package.json", {{"package.json", ""}}, "Empty package-inventory found in "},
        {"empty package.json names it", {{"package.json", " \n"}}, "p.jxap/package.json: the file is empty"},
        {"package.json not JSON", {{"package.json", "{\"a\": "}}, "Empty package-inventory found in "},
        {"package.json not JSON names the file and the cause", {{"package.json", "{\"a\": 1,, }"}},
         "p.jxap/package.json: unterminated object at byte 9"},
        {"asset.xml with entities that expand",
         {{"asset.xml", "<!DOCTYPE assetPackage [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                        "<assetPackage><description><title>&b;&b;&b;</title></description></assetPackage>"}},
         "Failed to parse asset XML for file at line 1, column 88. Reason: the XML declares a document type (line 1), "
         "which is not read"},
        {"asset.xml with an external entity",
         {{"asset.xml", "<!DOCTYPE assetPackage SYSTEM \"file:///etc/passwd\"><assetPackage/>"}},
         "Reason: the XML declares a document type (line 1), which is not read"},
        {"asset.xml not XML", {{"asset.xml", "<assetPackage><product>"}}, "Failed to parse asset XML for file at line "},
        {"asset.xml of another root", {{"asset.xml", "<package/>"}}, "Failed to get 'assetPackage' root node in package file"},
        // Far below the size cap, deep enough to overflow the stack of a tree parser.
        {"asset.xml nested 30,000 deep",
         {{"asset.xml", "<assetPackage>" + QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000) +
                            "</assetPackage>"}},
         "asset.xml: the XML nests its elements deeper than 256 levels"},
        {"package.json over the size cap", {{"package.json", QByteArray(17 * 1024 * 1024, ' ')}},
         "p.jxap/package.json: the file cannot be read or is too large"},
    };
    PackageFolder folder;
    const PackageServices services;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        LogCapture log;
        EXPECT_EQ(services.open(folder.zip("p.jxap", row.tree)), nullptr);
        // Prints all captured warnings on failure, so a changed wording can be told from a missing
        // warning.
        EXPECT_TRUE(logged(log.warnings(), row.warning)) << testing::PrintToString(log.warnings());
    }
}

TEST(AssetPackageFactory, FlagsPreviewPackagesBySuffix)
{
    PackageFolder folder;
    const PackageServices services;
    // Both files hold the same package.json, so the flag can only come from the file name's
    // suffix.
    const auto preview = services.open(folder.zip("p.jxap-preview", {{"package.json", kPackageJson}}));
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->previewFlag());
    EXPECT_TRUE(preview->isPreviewSource());
    const auto installed = services.open(folder.zip("p.jxap", {{"package.json", kPackageJson}}));
    ASSERT_TRUE(installed);
    EXPECT_FALSE(installed->previewFlag());
}

TEST(AssetPackageFactory, ReadsFiltersAsASetOfNamesAndValues)
{
    PackageFolder folder;
    const PackageServices services;
    const auto empty = services.open(folder.zip("p.jxap", {{"package.json", R"({"filter": {}})"}}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->filterList().empty());

    const auto package = services.open(folder.zip(
        "p.jxap", {{"package.json", R"({"filter": {"b": ["x", "y"], "a": ["x", "y"], "c": "no list", "d": [1, "z"]}})"}}));
    ASSERT_TRUE(package);
    // Being a set, this ignores the order in which the JSON lists the filters. "a" and "b" have
    // equal values but stay two entries because the name counts as well. A value that is no list
    // leaves the filter with no values, and the number 1 in a list becomes an empty text instead
    // of being dropped.
    const std::set<content::ContentFilter> expected = {
        {"a", {"x", "y"}}, {"b", {"x", "y"}}, {"c", {}}, {"d", {"", "z"}}};
    EXPECT_EQ(package->filterList(), expected);
}

// Translation files are registered in their order; a null element is skipped, a failing file logged
// and skipped, and the package is enabled either way.
TEST(AssetPackageFactory, RegistersTranslationFilesInOrder)
{
    PackageFolder folder;
    const PackageServices services;
    // All three files have the same content, so it is the name, not the data, that makes
    // "broken.qm" fail. It stands before "fr.qm" to show that a failure does not end the loop.
    const QString file = folder.zip(
        "p.jxap", {{"package.json",
                    R"({"translations": [{"filePath": "de.qm"}, null, {"filePath": "broken.qm"}, {"filePath": "fr.qm"}]})"},
                   {"translations/de.qm", "x"}, {"translations/broken.qm", "x"}, {"translations/fr.qm", "x"}});
    LogCapture log;
    const auto package = services.open(file);
    ASSERT_TRUE(package);
    QStringList names;
    for (const auto& path : package->translationPaths())
        names.push_back(path->name());
    EXPECT_EQ(names, QStringList({"de.qm", "broken.qm", "fr.qm"}));
    // The failing file is in this list too: what is recorded is each attempt to register, whether
    // or not it succeeds.
    EXPECT_EQ(services.languageManager->registered,
              QStringList({file + "/translations/de.qm", file + "/translations/broken.qm", file + "/translations/fr.qm"}));
    EXPECT_TRUE(logged(log.warnings(), "Exception thrown while trying to register translation file '" +
                                           (file + "/translations/broken.qm'").toStdString()));
    EXPECT_TRUE(package->isEnabled());

    // asset.xml names them by any element's "filePath".
    const auto legacy = services.open(folder.zip("q.jxap", {{"asset.xml", kAssetXml}}));
    ASSERT_TRUE(legacy);
    // Guards the index below. The zip holds only asset.xml, so the paths are built from the
    // metadata alone, without the files having to exist.
    ASSERT_EQ(legacy->translationPaths().size(), 2u);
    EXPECT_EQ(legacy->translationPaths()[1]->name(), "fr.qm");
}

TEST(AssetPackageFactory, EnablesThePackageWithoutTranslationServices)
{
    PackageFolder folder;
    PackageServices services;
    // Replaces the factory by one that was given null for its services, which is why the services
    // object is not const here. The language manager still exists beside it and can show that
    // nothing was registered.
    services.factory = std::make_shared<AssetPackageFactory>(services.configuration, nullptr, nullptr,
                                                             std::vector<std::shared_ptr<content::IContentFactory>>{},
                                                             nullptr);
    const auto package =
        services.open(folder.zip("p.jxap", {{"package.json", R"({"translations": [{"filePath": "de.qm"}]})"}}));
    ASSERT_TRUE(package);
    EXPECT_TRUE(package->isEnabled());
    EXPECT_TRUE(services.languageManager->registered.isEmpty());
}

TEST(AssetPackageFactory, KeepsTheMandatoryKeysWhenEveryOptionalOneIsAbsent)
{
    PackageFolder folder;
    const PackageServices services;
    const auto package = services.open(folder.zip("Bare.jxap", {{"package.json", "{}"}}));
    ASSERT_TRUE(package);
    // A QVariantMap returns its keys sorted, with capitals before small letters, so "Publisher
    // URL" stands before "Publisher mail". A new mandatory key has to be entered at its sorted
    // place.
    EXPECT_EQ(package->metaData().keys(),
              QStringList({"FileSize", "Long description", "Publisher URL", "Publisher mail", "Publisher name",
                           "Short description", "Short title", "Title", "Unique ID", "Update date", "Version"}));
    // The key is in the list above, yet its value is no date: code that reads it must test
    // validity, not presence.
    EXPECT_FALSE(package->getMetaDataValue("Update date").toDate().isValid());
    EXPECT_EQ(package->productID(), 0);
    EXPECT_FALSE(package->isLegacyContent());
    EXPECT_TRUE(package->minSupportedAppVersion().text().isEmpty());
    // "Title" is there, though empty: the package takes the empty name.
    EXPECT_EQ(package->getName(), "");
}

TEST(AssetPackageFactory, NamesAndShowsThePackageFromItsMetadata)
{
    struct Row
    {
        const char* description;
        const char* visibility;
        QString name;
        content::ContentVisibility expected;
    };
    // The short title wins when it has text, otherwise the title is used, even if that is empty
    // too; the file name "Fallback" must not appear. Visibility 0 is hidden, 1 is limited, and a
    // missing value means fully visible.
    const std::vector<Row> rows = {
        {R"({"shortTitle": "S", "title": "T"})", "", "S", content::ContentVisibility::FullyVisible},
        {R"({"shortTitle": "", "title": "T"})", R"(, "visibility": 1)", "T", content::ContentVisibility::LimitedlyVisible},
        {R"({"title": ""})", R"(, "visibility": 0)", "", content::ContentVisibility::Hidden},
    };
    PackageFolder folder;
    const PackageServices services;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        // The visibility text brings its own leading comma, so an empty one still leaves valid
        // JSON. The second row ends in "product": {"version": 1, "visibility": 1}}.
        const QByteArray json =
            QByteArray(R"({"description": )") + row.description + R"(, "product": {"version": 1)" + row.visibility + "}}";
        const auto package = services.open(folder.zip("Fallback.jxap", {{"package.json", json}}));
        ASSERT_TRUE(package);
        EXPECT_EQ(package->getName(), row.name);
        EXPECT_EQ(package->visibility(), row.expected);
    }
}

// JSON that does not parse becomes an empty object without any report, so a typing error in a
// test's text behaves like "{}".
QVariantMap jsonMetadata(const QByteArray& json) { return readPackageJson(QJsonDocument::fromJson(json).object()); }

// Wraps the fragment in a product element, so callers pass only its children. Unlike its JSON
// counterpart it fails the test when the text does not parse.
QVariantMap xmlMetadata(const QByteArray& product)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent("<assetPackage><product>" + product + "</product></assetPackage>"));
    return readAssetXml(document.documentElement());
}

TEST(PackageMetadata, ReadsIdsAndVersionsWhereTheSyntaxVersionSays)
{
    struct Row
    {
        const char* json;
        QVariant id;
        QVariant version;
    };
    // The first two rows differ only in the syntax version: without it the top-level 1 and 2 are
    // taken, with it the 3 and 4 inside "product". Numbers beyond 32 bits, such as 1e12, become 0
    // rather than the nearest limit, while 2147483647, the largest that fits, is kept.
    const std::vector<Row> rows = {
        {R"({"productID": 1, "version": 2, "product": {"productID": 3, "version": 4}})", 1, 2},
        {R"({"SyntaxVersion": "1.0", "productID": 1, "version": 2, "product": {"productID": 3, "version": 4}})", 3, 4},
        {R"({"SyntaxVersion": null, "product": {"productID": 3.5, "version": "4"}})", 0, 0},
        {R"({"productID": 1e12, "version": -1e12})", 0, 0},
        {R"({"productID": -7, "version": 2147483647})", -7, 2147483647},
        {R"({"productID": [1], "version": {"v": 1}})", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const QVariantMap map = jsonMetadata(row.json);
        EXPECT_EQ(map.value("Unique ID"), row.id);
        EXPECT_EQ(map.value("Version"), row.version);
        // Needed beside the comparison, because QVariant compares numbers across types: a stored
        // double 2.0 would equal the int 2.
        EXPECT_EQ(map.value("Version").type(), QVariant::Int);
    }
    // asset.xml keeps the version as its text and reads the id as a decimal.
    const QVariantMap legacy = xmlMetadata("<productId>12</productId><version>2.1</version>");
    EXPECT_EQ(legacy.value("Unique ID"), 12);
    EXPECT_EQ(legacy.value("Version"), QVariant(QString("2.1")));
    // An exponent is not read as 1000 but refused as a whole, and a number too large for an int
    // gives 0 as well.
    EXPECT_EQ(xmlMetadata("<productId>1e3</productId>").value("Unique ID"), 0);
    EXPECT_EQ(xmlMetadata("<productId>99999999999</productId>").value("Unique ID"), 0);
}

TEST(PackageMetadata, ReadsDatesInEachFilesForm)
{
    struct Row
    {
        QString text;
        bool creationValidInJson;
        bool validInXml; // creation and update in asset.xml, update in package.json
    };
    // The creation date in package.json may carry a time; the other three dates must be the bare
    // day. "2020-02-30" has the right form but names no real day, so the form alone is not enough.
    const std::vector<Row> rows = {
        {"2020-05-06", true, true},
        {"2020-05-06T10:11:12", true, false},
        {"2020-05-06 10:11", true, false},
        {"2020-5-6", false, false},
        {"2020-05-06x", false, false},
        {"2020-02-30", false, false},
        {"", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        // One arg() call replaces both places marked %1, so creation and update date get the same
        // text.
        const QVariantMap json = jsonMetadata(
            QString(R"({"product": {"creationDate": "%1", "updateDate": "%1"}})").arg(row.text).toUtf8());
        EXPECT_EQ(json.value("Creation date").toDate().isValid(), row.creationValidInJson);
        EXPECT_EQ(json.value("Update date").toDate().isValid(), row.validInXml);
        const QVariantMap xml = xmlMetadata(
            QString("<creationDate>%1</creationDate><updateDate>%1</updateDate>").arg(row.text).toUtf8());
        EXPECT_EQ(xml.value("Creation date").toDate().isValid(), row.validInXml);
        EXPECT_EQ(xml.value("Update date").toDate().isValid(), row.validInXml);
    }
    // Midnight UTC is the sharp case: converted to a local time west of Greenwich, it would fall
    // on 30 December.
    EXPECT_EQ(jsonMetadata(R"({"product": {"creationDate": "2021-12-31T00:00:00Z"}})").value("Creation date").toDate(),
              QDate(2021, 12, 31));
}

TEST(PackageMetadata, ReadsTheLegacyFlagAsEachFileWritesIt)
{
    struct Row
    {
        QVariantMap map;
        std::optional<bool> expected; // none: not stored
    };
    // In JSON only the boolean true sets the flag; 1 and "true" are stored as false. In XML the
    // text is read as a number, so 2 is true and "abc" false. An absent entry is left out of the
    // map, which is different from false.
    const std::vector<Row> rows = {
        {jsonMetadata(R"({"product": {"legacyContent": true}})"), true},
        {jsonMetadata(R"({"product": {"legacyContent": 1}})"), false},
        {jsonMetadata(R"({"product": {"legacyContent": "true"}})"), false},
        {jsonMetadata(R"({"product": {}})"), std::nullopt},
        {xmlMetadata("<legacyContent>2</legacyContent>"), true},
        {xmlMetadata("<legacyContent>0</legacyContent>"), false},
        {xmlMetadata("<legacyContent>abc</legacyContent>"), false},
        {xmlMetadata(""), std::nullopt},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].map.contains("LegacyContent"), rows[i].expected.has_value());
        if (rows[i].expected) {
            EXPECT_EQ(rows[i].map.value("LegacyContent"), QVariant(*rows[i].expected));
        }
    }
}

TEST(PackageMetadata, StoresPublisherAndTitlesAlwaysAndTheRestOnlyWhenPresent)
{
    const QVariantMap bare = jsonMetadata("{}");
    for (const char* key : {"Publisher name", "Publisher URL", "Publisher mail", "Title", "Short title"})
        EXPECT_EQ(bare.value(key), QVariant(QString())) << key;
    for (const char* key : {"Author", "License", "Min app-version", "Visibility", "Package family name", "Creation date"})
        EXPECT_FALSE(bare.contains(key)) << key;

    // The title is the number 5 here to show that it is stored as an empty text, not turned into
    // "5".
    const QVariantMap full = jsonMetadata(R"({"description": {"packageFamilyName": "F", "title": 5},
        "product": {"author": "A", "license": "L", "minJxvVersion": "2.0", "visibility": 1},
        "publisher": {"name": "N", "email": "E", "url": "U"}})");
    EXPECT_EQ(full.value("Package family name"), "F");
    EXPECT_EQ(full.value("Title"), QVariant(QString()));
    EXPECT_EQ(full.value("Author"), "A");
    EXPECT_EQ(full.value("License"), "L");
    EXPECT_EQ(full.value("Min app-version"), "2.0");
    EXPECT_EQ(full.value("Visibility"), 1);
    EXPECT_EQ(full.value("Publisher name"), "N");
    EXPECT_EQ(full.value("Publisher mail"), "E");
    EXPECT_EQ(full.value("Publisher URL"), "U");

    // Built by hand because xmlMetadata would add a product element; this case needs a root with
    // nothing below it.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArray("<assetPackage/>")));
    const QVariantMap legacy = readAssetXml(document.documentElement());
    // Author and license are stored even for an empty asset.xml, whereas an empty package.json
    // leaves both out.
    for (const char* key : {"Publisher name", "Publisher URL", "Publisher mail", "Author", "License"})
        EXPECT_TRUE(legacy.contains(key)) << key;
    for (const char* key : {"Min app-version", "Visibility", "LegacyContent", "Package family name"})
        EXPECT_FALSE(legacy.contains(key)) << key;
}

// One PNG chunk: length, type and data, and the CRC of type and data.
QByteArray pngChunk(const QByteArray& typeAndData)
{
    // Highest byte first, as PNG requires: 100000 becomes 00 01 86 a0.
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xff);
        return bytes;
    };
    quint32 crc = 0xffffffffu;
    for (char byte : typeAndData) {
        crc ^= quint8(byte);
        // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
        // constant is mixed in only when the bit shifted out was set.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // The length counts the data without the four type letters, though the CRC covers both: the 17
    // bytes of the header give 13, and "IEND" alone gives 0.
    return bigEndian(quint32(typeAndData.size() - 4)) + typeAndData + bigEndian(crc ^ 0xffffffffu);
}

// A PNG whose header declares the given size, with no pixel data behind it.
QByteArray declaredPng(quint32 width, quint32 height)
{
    // The type, two sizes of four bytes and the five bytes appended below make 17, which leaves
    // the 13 data bytes a PNG header must have.
    QByteArray header("IHDR");
    for (quint32 value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += char((value >> shift) & 0xff);
    header += QByteArray::fromHex("0802000000");
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk(header) + pngChunk("IDAT") + pngChunk("IEND");
}

TEST(AssetPackageFactory, FitsTheFirstGalleryPictureIntoThePreviewSquare)
{
    struct Row
    {
        const char* label;
        QByteArray gallery;
        Tree pictures;
        bool called;
        QSize size; // of the picture called back; invalid for a null picture
        const char* log;
    };
    // The limit is a square of 400, and small pictures are enlarged to it: 100 x 50 grows fourfold
    // to 400 x 200. Only the first node in the gallery counts, so a comment there means no
    // callback, as does an empty gallery. Once a picture is named, the callback does come, with a
    // null picture if it cannot be used. The last row declares ten thousand million pixels in a
    // tiny file, so the refusal must come from the declared size.
    const std::vector<Row> rows = {
        {"large", R"(<picture filePath="a.png"/>)", {{"gallery/a.png", pngOf(1600, 800)}}, true, QSize(400, 200), ""},
        {"small scaled up", R"(<picture filePath="a.png"/>)", {{"gallery/a.png", pngOf(100, 50)}}, true, QSize(400, 200), ""},
        {"comment first", R"(<!-- c --><picture filePath="a.png"/>)", {{"gallery/a.png", pngOf(10, 10)}}, false, QSize(),
         "No preview available for package '"},
        {"empty gallery", "", {}, false, QSize(), "No preview available for package '"},
        {"missing file", R"(<picture filePath="gone.png"/>)", {}, true, QSize(), ""},
        {"not a picture", R"(<picture filePath="a.png"/>)", {{"gallery/a.png", "text"}}, true, QSize(), ""},
        {"outside the gallery", R"(<picture filePath="../asset.xml"/>)", {}, true, QSize(), ""},
        {"absolute name", R"(<picture filePath="/etc/passwd"/>)", {}, true, QSize(), ""},
        {"declares 100,000 x 100,000 pixels", R"(<picture filePath="a.png"/>)",
         {{"gallery/a.png", declaredPng(100000, 100000)}}, true, QSize(), "declares 100000 x 100000 pixels"},
    };
    PackageFolder folder;
    const PackageServices services;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A copy, as the row is const and asset.xml still has to be added around its gallery.
        Tree tree = row.pictures;
        tree["asset.xml"] = "<assetPackage><gallery>" + row.gallery + "</gallery></assetPackage>";
        const QString file = folder.zip("p.jxap", tree);
        LogCapture log;
        const Preview preview = previewOf(services, file);
        EXPECT_EQ(preview.called, row.called);
        EXPECT_EQ(preview.picture.isNull(), !row.size.isValid());
        if (row.size.isValid()) {
            EXPECT_EQ(preview.picture.size(), row.size);
        }
        if (*row.log) {
            EXPECT_TRUE(logged(log.entries(), row.log)) << row.log;
        }
    }
}

TEST(AssetPackageFactory, FillsThePreviewHolderButNeverTheDataHolder)
{
    PackageFolder folder;
    const PackageServices services;
    // Has both metadata files and a usable picture, so an empty data holder cannot be blamed on a
    // missing source.
    const auto package = services.open(
        folder.zip("p.jxap", {{"package.json", kPackageJson}, {"asset.xml", kAssetXml}, {"gallery/cover.png", pngOf(1600, 800)}}));
    ASSERT_TRUE(package);
    EXPECT_EQ(package->previewHolder()->getValue().size(), QSize(400, 200));
    EXPECT_TRUE(package->dataHolder()->getValue().empty());
    bool called = false;
    // Asks the factory directly as well: the callback must not come at all, not even with an empty
    // vector.
    services.factory->extractData(package->packagePath(), [&called](const std::vector<unsigned char>&) { called = true; });
    EXPECT_FALSE(called);
}

} // namespace
